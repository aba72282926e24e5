// Brings any two buffers down to the packed, aligned pixels in native packings that a transform converts.

#include <cstring>

#include "pixels/kernel_table.h"
#include "pixels/sample_scale.h"
#include "transforms/tiling.h"
#include "transforms/transform.h"

namespace lum {
namespace {

// Asked of CheckStack just before the conversion itself, when the tile buffers of the steps taken
// have already had their share.
constexpr uint32_t kConversionStackNeed = 18432;

// The most pixels in one conversion, so that in every packing their size fits in 31 bits.
constexpr uint32_t kLongestRun = 1 << 26;

// Answers for a gamut test that has nothing to do, where every colour passes: the top of the range
// in "g8k0" and "G15K", but 0 in "g8w0", where the scale runs the other way.
void MarkAllInGamut(const PackedPixels& answers, uint32_t count) {
  switch (answers.packing) {
    case "g8k0"_code: std::fill_n(answers.data, count, UINT8_MAX); break;
    case "g8w0"_code: std::fill_n(answers.data, count, 0); break;
    case "G15K"_code: std::fill_n(reinterpret_cast<uint16_t*>(answers.data), count, kOne15); break;
    default: Fail("uPac"_code);
  }
}

// Each step removes one obstacle, tile by tile, and hands the tiles on. A step that has a tile buffer is
// kept out of line, so that only the steps taken use any stack.
class ApplyEngine {
 public:
  ApplyEngine(LUMTransform& transform, bool dither, ApplyContext& context)
      : transform_(transform), kernels_(Kernels()), context_(context), dither_(dither) {}

  void Apply(const BufferDescriptor& source, const BufferDescriptor& destination, uint32_t rows,
             uint32_t columns) {
    if (source.packing != 0) return ApplyFromPacked(PixelsOf(source), destination, rows, columns);
    const PixelPacking packing = PackingFromDescriptor(source);
    // With "null" there is nothing to gather, so a null pointer goes on and no tile buffer is
    // made.
    if (packing == "null"_code) return ApplyFromPacked({nullptr, packing}, destination, rows, columns);
    ApplyFromChannelSource(source, packing, destination, rows, columns);
  }

 private:
  [[gnu::noinline]] void ApplyFromChannelSource(const BufferDescriptor& source, PixelPacking packing,
                                                const BufferDescriptor& destination, uint32_t rows,
                                                uint32_t columns) {
    TileBuffer buffer(packing, rows, columns, context_);
    // Once is enough, before the first tile: bytes that gathering the channels leaves unwritten,
    // such as a filler, then hold a known value.
    buffer.Clear();
    buffer.ForEachTile([&](const Tile& tile) {
      ApplyFromPacked(buffer.CopyOf(tile.Of(source), tile), tile.Of(destination), tile.rows, tile.columns);
    });
  }

  void ApplyFromPacked(const PackedPixels& source, const BufferDescriptor& destination, uint32_t rows,
                       uint32_t columns) {
    // The steps below take the packing for granted, so an unknown one, which has a negative size,
    // has to stop here.
    Require(PackingBytesPerPixel(source.packing) >= 0, "uPac"_code);
    if (destination.packing == 0) return ApplyToChannelDestination(source, destination, rows, columns);
    Require(PackingBytesPerPixel(destination.packing) >= 0, "uPac"_code);
    // An area of 10000 by 10000 is 100,000,000 pixels, more than the 67,108,864 of kLongestRun,
    // and so goes on in several pieces.
    ForEachTile(rows, columns, kLongestRun,
                [&](const Tile& run) { ApplyPacked(run.Of(source), run.Of(PixelsOf(destination)), run); });
  }

  [[gnu::noinline]] void ApplyToChannelDestination(const PackedPixels& source,
                                                   const BufferDescriptor& destination, uint32_t rows,
                                                   uint32_t columns) {
    TileBuffer buffer(PackingFromDescriptor(destination), rows, columns, context_);
    buffer.ForEachTile([&](const Tile& tile) {
      const BufferDescriptor to = tile.Of(destination);
      // A mixer reads what the destination holds, so those pixels are gathered first; for other
      // kinds that would be wasted work, as the scatter replaces them.
      const PackedPixels results = IsMixer() ? buffer.CopyOf(to, tile) : buffer.StandingFor(to);
      ApplyPacked(tile.Of(source), results, tile);
      Require(kernels_.scatterPixels(results.data, results.packing, to, tile.rows, tile.columns),
              "uPac"_code);
    });
  }

  // From here on both packings are known ones, and only the size of `area` counts.
  void ApplyPacked(const PackedPixels& source, const PackedPixels& destination, const Tile& area) {
    // Each branch that needs a buffer takes away one obstacle and comes back here, so the chain
    // ends. An unaligned source in a foreign packing goes through ApplyViaAlignedSource,
    // ApplyViaInputPacking and then ApplyContiguous. Alignment comes first because the later steps
    // read and write whole samples where they lie.
    if (!IsPackingAligned(source.data, source.packing)) {
      ApplyViaAlignedSource(source, destination, area);
    } else if (!IsPackingAligned(destination.data, destination.packing)) {
      ApplyViaAlignedDestination(source, destination, area);
    } else if (transform_.IsNOP()) {
      // A no-op is settled before the native packings are asked about, but a colour no-op still
      // has to move the pixels and change their packing. For a mixer nothing is written and the
      // destination stays as it is.
      if (transform_.Kind() == TransformKind::kColor) Repack(source, destination, area);
      if (transform_.Kind() == TransformKind::kGamutTest) MarkAllInGamut(destination, area.Count());
    } else if (!transform_.InputPackings().Contains(source.packing)) {
      ApplyViaInputPacking(source, destination, area);
    } else if (!transform_.OutputPackings().Contains(destination.packing)) {
      ApplyViaOutputPacking(source, destination, area);
    } else {
      CheckStack(context_, kConversionStackNeed);
      transform_.ApplyContiguous(source, destination, area.rows, area.columns);
    }
  }

  [[gnu::noinline]] void ApplyViaAlignedSource(const PackedPixels& source, const PackedPixels& destination,
                                               const Tile& area) {
    TileBuffer buffer(source.packing, area.rows, area.columns, context_);
    buffer.ForEachTile([&](const Tile& tile) {
      ApplyPacked(buffer.CopyOf(tile.Of(source), tile), tile.Of(destination), tile);
    });
  }

  [[gnu::noinline]] void ApplyViaAlignedDestination(const PackedPixels& source,
                                                    const PackedPixels& destination, const Tile& area) {
    TileBuffer buffer(destination.packing, area.rows, area.columns, context_);
    buffer.ForEachTile([&](const Tile& tile) {
      const PackedPixels to = tile.Of(destination);
      // Not for mixers alone: fillers that the transform leaves unwritten must keep their values.
      const PackedPixels aligned = buffer.CopyOf(to, tile);
      ApplyPacked(tile.Of(source), aligned, tile);
      std::memcpy(to.data, aligned.data, buffer.SizeOf(tile));
    });
  }

  [[gnu::noinline]] void ApplyViaInputPacking(const PackedPixels& source, const PackedPixels& destination,
                                              const Tile& area) {
    const NativePackings& accepted = transform_.InputPackings();
    const PixelPacking canonical = CanonicalPacking(source.packing);
    // Falls back on the first packing that the transform accepts when the canonical one is not
    // among them. Either way the test in ApplyPacked then passes, and this step is not taken
    // twice.
    TileBuffer buffer(accepted.Contains(canonical) ? canonical : accepted.first, area.rows, area.columns,
                      context_);
    buffer.Clear();
    buffer.ForEachTile([&](const Tile& tile) {
      const PackedPixels from = tile.Of(source);
      const PackedPixels native = buffer.StandingFor(from);
      Repack(from, native, tile);
      ApplyPacked(native, tile.Of(destination), tile);
    });
  }

  [[gnu::noinline]] void ApplyViaOutputPacking(const PackedPixels& source, const PackedPixels& destination,
                                               const Tile& area) {
    TileBuffer buffer(transform_.OutputPackings().first, area.rows, area.columns, context_);
    buffer.ForEachTile([&](const Tile& tile) {
      const PackedPixels to = tile.Of(destination);
      const PackedPixels native = buffer.StandingFor(to);
      // The mixer needs the present pixels in its own packing before it runs, and the repack below
      // carries its results back.
      if (IsMixer()) Repack(to, native, tile);
      ApplyPacked(tile.Of(source), native, tile);
      Repack(native, to, tile);
    });
  }

  bool IsMixer() const { return transform_.Kind() == TransformKind::kMixer; }

  void Repack(const PackedPixels& from, const PackedPixels& to, const Tile& tile) const {
    // The kernel answers false when it has no way between the two packings. Dithering is passed
    // along on both sides, into a native packing and out of it.
    Require(
        kernels_.repackPixels(from.data, to.data, tile.Count(), from.packing, to.packing, dither_, &context_),
        "uPac"_code);
  }

  LUMTransform& transform_;
  const KernelTable& kernels_;
  ApplyContext& context_;
  bool dither_;
};

}  // namespace

void LUMTransform::ApplyGeneral(const BufferDescriptor& source, const BufferDescriptor& destination,
                                uint32_t rows, uint32_t columns, bool dither, ApplyContext& context) {
  // The engine lives for this call alone and holds references to the transform and the context, so
  // nothing carries over to the next call.
  ApplyEngine(*this, dither, context).Apply(source, destination, rows, columns);
}

}  // namespace lum
