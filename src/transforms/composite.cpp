/*
 * Joins two transforms into one: either the second converts what the first wrote, or a mixer works
 * over the result of a colour transform. The functions at the end check that the ends meet before
 * they build the object, and a shared base holds both parts and loads and unloads them together.
 * Applying hands the buffers to the first part and then to the second, through an intermediate
 * buffer or a copy of the source where one is needed. Optimizing either replaces the pair by a
 * single fast path or optimizes the parts and joins them again.
 */
#include "transforms/composite.h"

#include <cstdlib>

#include "frame/memory.h"
#include "frame/procedure.h"
#include "optimized/optimizer.h"
#include "transforms/procedures.h"
#include "transforms/simple.h"
#include "transforms/tiling.h"

namespace lum {
namespace {

// Holds two parts, which are in use whenever it is.
class LUMCompositeTransform : public LUMTransform {
 public:
  void Validate(const LUMGlobals* root) const override {
    ValidateObject(first_.Get(), root);
    ValidateObject(second_.Get(), root);
  }

  // One part that needs loading makes the pair need it, while being built in or fit for sampling
  // takes both.
  bool NeedsLoad() const override { return first_->NeedsLoad() || second_->NeedsLoad(); }
  bool IsBuiltIn() const override { return first_->IsBuiltIn() && second_->IsBuiltIn(); }
  bool CanSample() const override { return first_->CanSample() && second_->CanSample(); }
  bool ShouldOptimize() override {
    return HasOwnFastPath() || first_->ShouldOptimize() || second_->ShouldOptimize();
  }

 protected:
  // The input is that of the first part; the kind and the output are those of `last`, which is either part.
  LUMCompositeTransform(LUMGlobals& root, LUMTransform& first, LUMTransform& second, const LUMTransform& last)
      : LUMTransform(root, last.Kind(), first.Input(), last.Output(),
                     first.Depth() == NativeDepth::k8Bit ? NativeDepth::k8Bit : second.Depth()),
        first_(&first),
        second_(&second) {
    inputPackings_ = first.InputPackings();
    outputPackings_ = last.OutputPackings();
  }

  // Whether one fast path can replace both parts.
  virtual bool HasOwnFastPath() = 0;

  TransformRef first_;
  TransformRef second_;

 private:
  void LoadResources() override {
    // The first use stays in a local until the second has succeeded: if loading the second part
    // throws, the local gives the first one back and the composite holds neither.
    ScopedUse firstUse(*first_);
    secondUse_ = ScopedUse(*second_);
    firstUse_ = std::move(firstUse);
  }

  void UnloadResources() noexcept override {
    firstUse_ = {};
    secondUse_ = {};
  }

  void ReleaseReferences() noexcept override {
    // The uses end before the references go, for they are uses of objects that these references
    // keep alive.
    UnloadResources();
    first_.Reset();
    second_.Reset();
  }

  ScopedUse firstUse_;
  ScopedUse secondUse_;
};

// Applies `inner` and then `outer`, dropping `shift` fraction bits. False when a coefficient does not fit.
// The product may take the place of either factor.
template <class Outer, class Inner>
bool MultiplyFixed(FixedMatrix<Outer> outer, FixedMatrix<Inner> inner, int shift,
                   FixedMatrix<int16_t>& product) {
  for (size_t row = 0; row < product.size(); ++row) {
    for (size_t column = 0; column < product.size(); ++column) {
      // Starts at half of the last unit kept, which makes the shift round to nearest. With a shift
      // of 16, 65536 (1.0) times 8192 gives 536870912, plus 32768, and back comes 8192.
      int64_t sum = int64_t{1} << (shift - 1);
      for (size_t k = 0; k < product.size(); ++k) sum += int64_t{outer[row][k]} * inner[k][column];
      sum >>= shift;
      // Tested before the value is narrowed to 16 bits. Entries already stored stay changed, so
      // after false the product is of no use, not even as the factor it replaced.
      if (std::abs(sum) > kMaxShaperCoefficient) return false;
      product[row][column] = static_cast<int16_t>(sum);
    }
  }
  return true;
}

// Its kind is that of the second part, so a colour transform followed by a gamut test answers as a
// gamut test, and one followed by a mixer acts as a mixer.
class LUMConcatTransform final : public LUMCompositeTransform {
 public:
  LUMConcatTransform(LUMGlobals& root, LUMTransform& first, LUMTransform& second)
      : LUMCompositeTransform(root, first, second, /*last=*/second) {}

  uint32_t InputChannels() const override { return first_->InputChannels(); }
  bool IsOverRange() const override { return first_->IsOverRange() || second_->IsOverRange(); }

  void ApplyGeneral(const BufferDescriptor& source, const BufferDescriptor& destination, uint32_t rows,
                    uint32_t columns, bool dither, ApplyContext& context) override {
    // The first of the packings that the first part writes natively, so that it need not repack on
    // its way out.
    const PixelPacking between = first_->OutputPackings().first;
    const auto applyThrough = [&](const BufferDescriptor& from, const PackedPixels& middle,
                                  const BufferDescriptor& to, uint32_t height, uint32_t width) {
      const BufferDescriptor halfway = DescriptorOf(middle);
      first_->ApplyGeneral(from, halfway, height, width, dither, context);
      second_->ApplyGeneral(halfway, to, height, width, dither, context);
    };

    // Where it fits, the destination itself holds the intermediate pixels; but a mixer needs what is there.
    TileBuffer buffer(between, rows, columns, context);
    // Equal pixel sizes let each intermediate pixel sit exactly where its result goes, and the
    // second part then converts in place.
    if (PackingBytesPerPixel(between) == PackingBytesPerPixel(destination.packing) &&
        Kind() != TransformKind::kMixer) {
      PackedPixels middle = PixelsOf(destination);
      middle.packing = between;
      return applyThrough(source, middle, destination, rows, columns);
    }
    buffer.Clear();
    buffer.ForEachTile([&](const Tile& tile) {
      const BufferDescriptor to = tile.Of(destination);
      applyThrough(tile.Of(source), buffer.StandingFor(to), to, tile.rows, tile.columns);
    });
  }

  TransformRef Optimize(bool highLevel) override {
    if (!ShouldOptimize()) return NewReference(*this);
    if (!IsOverRange() && HasOwnFastPath()) return MakeOptimizedTransform(*this, highLevel);
    // An over-range first part bars the single fast path above, but when both parts go from RGB to
    // RGB and the second is not over-range, the pair has a way of its own.
    if (first_->IsOverRange() && !second_->IsOverRange() && IsRGBToRGB(*first_) && IsRGBToRGB(*second_)) {
      return MakeOverRangeConcatenation(*first_, *second_, highLevel);
    }
    // Otherwise each part is optimized by itself. Joining them through ConcatenateTransforms
    // checks their ends again and folds away a part that is a no-op.
    const TransformRef first = first_->Optimize(highLevel);
    return ConcatenateTransforms(*first, *second_->Optimize(highLevel));
  }

  bool GetXYZToRGBMatrixShaper(XYZToRGBMatrixShaper& record) override {
    XYZMatrix before;
    // The matrix of the first part acts first and so is the inner factor. Dropping its 16 fraction
    // bits leaves the product with those of the record's own matrix.
    return first_->GetXYZMatrix(before) && second_->GetXYZToRGBMatrixShaper(record) &&
           MultiplyFixed(record.matrix, before, kXYZMatrixBits, record.matrix);
  }

  bool GetRGBToXYZMatrixShaper(RGBToXYZMatrixShaper& record) override {
    XYZMatrix after;
    return first_->GetRGBToXYZMatrixShaper(record) && second_->GetXYZMatrix(after) &&
           MultiplyFixed(after, record.matrix, kXYZMatrixBits, record.matrix);
  }

  bool GetRGBToRGBMatrixShaper(RGBToRGBMatrixShaper& record) override {
    // That is 13: 1.0 times 1.0 is 2^27 with the factors' 27 bits, and shifted by 13 it is 2^14,
    // which is 1.0 in the product.
    constexpr int kSpareBits = 15 + 12 - 14;  // the fraction bits of the factors, less those of the product
    RGBToXYZMatrixShaper toXYZ;
    XYZToRGBMatrixShaper fromXYZ;
    if (!first_->GetRGBToXYZMatrixShaper(toXYZ) || !second_->GetXYZToRGBMatrixShaper(fromXYZ)) return false;
    // XYZ drops out between the two matrices, so the curves and tables at the RGB ends are taken
    // over unchanged.
    record.inputCurves = toXYZ.inputCurves;
    record.outputTables = fromXYZ.outputTables;
    return MultiplyFixed(fromXYZ.matrix, toXYZ.matrix, kSpareBits, record.matrix);
  }

 private:
  static constexpr int kXYZMatrixBits = 16;

  static bool IsRGBToRGB(const LUMTransform& part) {
    return part.Input().space == "RGB "_code && part.Output().space == "RGB "_code;
  }

  bool HasOwnFastPath() override { return first_->CanSample() && IsOptimizable(*this); }
};

// Whether a conversion from one buffer to the other is in place, however each of them is described.
bool ShareFirstPixel(const BufferDescriptor& a, const BufferDescriptor& b) {
  // Two ranges overlap when each starts before the other ends. A one-byte channel at 1002 and a
  // packed four-byte pixel at 1000 do, since 1002 < 1004 and 1000 < 1003. Addresses are compared
  // as integers because < on pointers into unrelated buffers has no specified result.
  const auto startsBeforeEnd = [](const BufferChannel& channel, const BufferChannel& other,
                                  const BufferDescriptor& buffer) {
    const uintptr_t size = buffer.packing ? PackingBytesPerPixel(buffer.packing) : buffer.bytesPerComponent;
    return reinterpret_cast<uintptr_t>(channel.pointer) < reinterpret_cast<uintptr_t>(other.pointer) + size;
  };
  for (const BufferChannel& ofA : ChannelsOf(a)) {
    for (const BufferChannel& ofB : ChannelsOf(b)) {
      if (startsBeforeEnd(ofA, ofB, b) && startsBeforeEnd(ofB, ofA, a)) return true;
    }
  }
  return false;
}

// The first part is the colour transform and the second the mixer.
class LUMMergedTransform final : public LUMCompositeTransform {
 public:
  // The whole passes for a colour transform, with the kind and output of its first part, though
  // the mixer runs last.
  LUMMergedTransform(LUMGlobals& root, LUMTransform& color, LUMTransform& mixer, bool sameInput)
      : LUMCompositeTransform(root, color, mixer, /*last=*/color), sameInput_(sameInput) {}

  uint32_t InputChannels() const override { return first_->InputChannels() + (sameInput_ ? 0 : 1); }

  void ApplyGeneral(const BufferDescriptor& source, const BufferDescriptor& destination, uint32_t rows,
                    uint32_t columns, bool dither, ApplyContext& context) override {
    CheckStack(context);
    if (!sameInput_) return ApplyWithMaskChannel(source, destination, rows, columns, dither, context);
    if (ShareFirstPixel(source, destination)) {
      return ApplyInPlace(source, destination, rows, columns, dither, context);
    }
    // The colour transform has to go first, as the mixer blends into what it finds in the
    // destination.
    first_->ApplyGeneral(source, destination, rows, columns, dither, context);
    second_->ApplyGeneral(source, destination, rows, columns, dither, context);
  }

  TransformRef Optimize(bool highLevel) override {
    if (!ShouldOptimize()) return NewReference(*this);
    if (HasOwnFastPath()) return MakeOptimizedTransform(*this, highLevel);
    const TransformRef color = first_->Optimize(highLevel);
    return MergeTransformsImpl(*color, *second_->Optimize(highLevel), sameInput_);
  }

 private:
  // A mask in a channel of its own rules out the single fast path, so such a pair is optimized
  // part by part.
  bool HasOwnFastPath() override { return sameInput_ && CanSample() && IsOptimizable(*this); }

  void ApplyWithMaskChannel(const BufferDescriptor& source, const BufferDescriptor& destination,
                            uint32_t rows, uint32_t columns, bool dither, ApplyContext& context) {
    // The mask is found by its place as the last channel, so the source must be described by
    // channels. The bounds keep channelCount - 1 from wrapping and the index inside the array.
    Require(source.packing == 0 && source.channelCount >= 1 && source.channelCount <= kLUMMaxBufferChannels,
            "uPac"_code);
    // A copy to edit, at offset 0. For RGB with a mask the count falls from 4 to 3 for the colour
    // transform; then channel 3 moves to place 0 and is read as gray.
    BufferDescriptor part = OffsetBufferDescriptor(source, 0, 0, columns);
    --part.channelCount;
    first_->ApplyGeneral(part, destination, rows, columns, dither, context);

    part.channels[0] = source.channels[source.channelCount - 1];
    part.colorSpace = "GRAY"_code;
    part.channelCount = 1;
    // Of the colour channels' flags, just those for the range and byte order of the samples are
    // kept for the mask.
    part.flags &= kLUMBufferFullRange | kLUMBufferByteSwapped;
    second_->ApplyGeneral(part, destination, rows, columns, dither, context);
  }

  // The mixer has yet to read the source when the colour transform overwrites it, so both work from a copy.
  // A concatenation that ends in a merged transform comes here even when the host's buffers lie apart.
  void ApplyInPlace(const BufferDescriptor& source, const BufferDescriptor& destination, uint32_t rows,
                    uint32_t columns, bool dither, ApplyContext& context) {
    TileBuffer buffer(PackingFromDescriptor(source), rows, columns, context);
    buffer.Clear();
    buffer.ForEachTile([&](const Tile& tile) {
      // Taken before either part writes to the tile, so that both read the same pixels.
      const BufferDescriptor copy = DescriptorOf(buffer.CopyOf(tile.Of(source), tile));
      const BufferDescriptor to = tile.Of(destination);
      first_->ApplyGeneral(copy, to, tile.rows, tile.columns, dither, context);
      second_->ApplyGeneral(copy, to, tile.rows, tile.columns, dither, context);
    });
  }

  bool sameInput_;
};

}  // namespace

TransformRef ConcatenateTransforms(LUMTransform& first, LUMTransform& second) {
  // A mixer cannot come first, since it alters pixels that must already be there instead of making
  // them.
  Require(first.Kind() != TransformKind::kMixer && first.Output() == second.Input(), "bCat"_code);
  if (first.IsNOP() && first.Kind() == TransformKind::kColor) return NewReference(second);
  if (!second.IsNOP()) return Make<LUMConcatTransform>(first.Root(), first, second);
  if (second.Kind() == TransformKind::kColor) return NewReference(first);
  // A no-op gamut test or mixer does the same whatever colours reach it, so the first part need
  // not run and just its input is kept.
  return MakeNOP(first.Root(), second.Kind(), first.Input());
}

TransformRef MergeTransformsImpl(LUMTransform& color, LUMTransform& mixer, bool sameInput) {
  // Either both read the same pixels, or the mixer reads the lone mask channel, which
  // ApplyWithMaskChannel presents as gray.
  const bool canFeedMixer = sameInput ? mixer.Input() == color.Input() : mixer.Input().space == "GRAY"_code;
  Require(mixer.Kind() == TransformKind::kMixer && mixer.Output() == color.Output() && canFeedMixer,
          "bMrg"_code);
  return Make<LUMMergedTransform>(color.Root(), color, mixer, sameInput);
}

LUMResult ConcatTransforms(LUMGlobals* root, LUMTransform** out, LUMTransform* first, LUMTransform* second) {
  return Procedure(root, first, second).Makes(out, [&] { return ConcatenateTransforms(*first, *second); });
}

LUMResult MergeTransforms(LUMGlobals* root, LUMTransform** out, LUMTransform* color, LUMTransform* mixer,
                          uint32_t sameInput) {
  return Procedure(root, color, mixer).Makes(out, [&] {
    return MergeTransformsImpl(*color, *mixer, sameInput != 0);
  });
}

}  // namespace lum
