// Gathering from and scattering to buffers that are described channel by channel. Both directions share one
// reading of the description, which names a coding for each channel.
#include <algorithm>

#include "pixels/kernels/families.h"
#include "pixels/kernels/sample_coding.h"

namespace lum {
namespace {

// The only options that MoveWords accepts; with any other flag it refuses the buffer.
constexpr uint32_t kWordFlags = kLUMBufferFullRange | kLUMBufferByteSwapped;

enum class Direction { kGather, kScatter };

// The channels of a packed pixel, of which three stand behind a filler.
struct PackedShape {
  // Three words take 8 bytes a pixel, with the channels at offsets 2, 4 and 6. Four words take the
  // same 8 bytes, with the channels from offset 0.
  size_t PixelBytes() const { return (channels == 3 ? 4 : channels) * sampleBytes; }
  size_t Offset(uint32_t channel) const { return (channels == 3 ? channel + 1 : channel) * sampleBytes; }

  uint32_t channels;
  size_t sampleBytes;
};

// Moves pixels between a described buffer and packed rows that adjoin. Run chooses a coding from
// the packing and the flags, and Move then passes over the pixels once per channel, or once in all
// when one stored value holds three. Every refusal comes before the first sample is moved, so
// false means that nothing was written. The descriptor is held by reference and must outlive the
// object.
template <Direction kDirection>
class Transfer {
 public:
  using Pixels = std::conditional_t<kDirection == Direction::kGather, uint8_t, const uint8_t>;

  Transfer(const BufferDescriptor& buffer, Pixels* pixels, uint32_t rows, uint32_t columns)
      : buffer_(buffer), pixels_(pixels), rows_(rows), columns_(columns) {}

  bool Run(PixelPacking packing) const {
    switch (packing) {
      case "g8k0"_code: return MoveBytes(1);
      case "prgb"_code:
      case "pabc"_code: return MoveBytes(3);
      case "abcd"_code:
      case "cmyk"_code: return MoveBytes(4);
      case "plab"_code: return MoveLabBytes();
      case "gfk0"_code: return MoveFloats(1);
      case "fRGB"_code: return MoveFloats(3);
      case "fXYZ"_code: return !AnyInverted() && MoveFloats(3);
      case "G15K"_code: return MoveWords(1);
      case "PRGB"_code:
      case "pABC"_code:
        // A buffer that carries both bit-packed flags gets past this test but fits neither format
        // in MoveBitPackedRGB, and so is refused.
        return Has(kLUMBufferPacked555 | kLUMBufferPacked565) ? MoveBitPackedRGB() : MoveWords(3);
      case "ABCD"_code:
      case "CMYK"_code: return MoveWords(4);
      case "PXYZ"_code:
        return !AnyInverted() && (Has(kLUMBufferPacked101010) ? Move101010<XYZ101010>() : MoveXYZ());
      case "PLAB"_code:
        return !AnyInverted() && (Has(kLUMBufferPacked101010) ? Move101010<Lab101010>() : MoveLabWords());
      default: return MoveCounted(packing);
    }
  }

 private:
  // True if at least one of the flags is set, whereas HasOnly is true if none outside them is.
  // HasOnly(0) therefore asks for a buffer without flags.
  bool Has(uint32_t flags) const { return buffer_.flags & flags; }
  bool HasOnly(uint32_t flags) const { return !Has(~flags); }
  bool Swapped() const { return Has(kLUMBufferByteSwapped); }
  bool Inverted(uint32_t channel) const { return buffer_.channels[channel].inverted; }
  // Looks at the first three channels, which is enough for its callers, since they handle packings
  // of three.
  bool AnyInverted() const { return Inverted(0) || Inverted(1) || Inverted(2); }

  // Three and four channels are gathered into the packings that are not counted.
  bool MoveCounted(PixelPacking packing) const {
    const uint32_t bytes = CountedChannels(packing, "nclr"_code);
    // A count of 0 from the byte family passes the question on to the word family. If both give 0,
    // the test below refuses the packing, as it does a count of 1.
    const uint32_t channels = bytes ? bytes : CountedChannels(packing, "nCLR"_code);
    if (channels != 2 && channels < 5) return false;
    return bytes ? MoveBytes(channels) : MoveWords(channels);
  }

  bool MoveBytes(uint32_t channels) const {
    if (!HasOnly(0)) return false;
    for (uint32_t c = 0; c < channels; ++c)
      Move({channels, 1}, c, MaskedCoding<uint8_t>{Inverted(c) ? uint8_t{0xFF} : uint8_t{0}});
    if (channels == 3) ClearFillerBytes();
    return true;
  }

  bool MoveLabBytes() const {
    if (!HasOnly(kLUMBufferSignedLab) || AnyInverted()) return false;
    const uint8_t signBit = Has(kLUMBufferSignedLab) ? 0x80 : 0;
    // Signedness concerns the last two channels, so the first gets a mask of 0 either way.
    MoveThree(MaskedCoding<uint8_t>{0}, MaskedCoding<uint8_t>{signBit});
    ClearFillerBytes();
    return true;
  }

  bool MoveFloats(uint32_t channels) const {
    if (!HasOnly(0)) return false;
    for (uint32_t c = 0; c < channels; ++c) {
      // The two codings are different types, so the choice is made once a channel, outside the
      // loops over pixels in Move.
      if (Inverted(c))
        Move({channels, 4}, c, InvertedFloatCoding{});
      else
        Move({channels, 4}, c, MaskedCoding<FloatBits>{0});
    }
    return true;
  }

  bool MoveWords(uint32_t channels) const {
    if (!HasOnly(kWordFlags)) return false;
    for (uint32_t c = 0; c < channels; ++c) {
      if (Has(kLUMBufferFullRange))
        Move({channels, 2}, c, FullRangeWords{Swapped(), Inverted(c)});
      else
        Move({channels, 2}, c, PlainWords{Swapped(), Inverted(c)});
    }
    return true;
  }

  bool MoveBitPackedRGB() const {
    constexpr uint32_t kOptions = kLUMBufferByteSwapped | kLUMBufferFirstChannelLow;
    if (AnyInverted()) return false;
    if (HasOnly(kLUMBufferPacked555 | kOptions)) return MoveBitPacked<RGB555>();
    return HasOnly(kLUMBufferPacked565 | kOptions) && MoveBitPacked<RGB565>();
  }

  template <class Coding>
  bool Move101010() const {
    // Byte-swapped buffers are refused here, unlike those of 555 and 565.
    return HasOnly(kLUMBufferPacked101010 | kLUMBufferFirstChannelLow) && buffer_.bytesPerComponent == 4 &&
           MoveBitPacked<Coding>();
  }

  bool MoveXYZ() const {
    const uint32_t size = buffer_.bytesPerComponent;
    // Size 2 may be byte-swapped, and the other sizes admit no flag. Size 4 is refused because Run
    // has already sent the 101010 form elsewhere.
    if (size == 4 || !HasOnly(size == 2 ? kLUMBufferByteSwapped : 0)) return false;
    return size == 1 ? MoveThree(HighByteCoding{}, HighByteCoding{}) : MoveThreeWords<RawWords, RawWords>();
  }

  bool MoveLabWords() const {
    if (buffer_.bytesPerComponent != 2) return false;
    // Byte order is taken out first, since it combines with each encoding. What remains must match
    // a case exactly: kLUMBufferLabV2 together with kLUMBufferSignedLab, say, is refused.
    switch (buffer_.flags & ~uint32_t{kLUMBufferByteSwapped}) {
      case 0: return MoveThreeWords<PlainWords, PlainABWords>();
      case kLUMBufferSignedLab: return MoveThreeWords<PlainWords, SignedABWords>();
      case kLUMBufferLabV2: return MoveThreeWords<V2LWords, V2ABWords>();
      case kLUMBufferFullRange: return MoveThreeWords<FullRangeWords, V2ABWords>();
      case kLUMBufferFullRange | kLUMBufferSignedLab:
        return MoveThreeWords<FullRangeWords, SignedV2ABWords>();
      case kLUMBufferLabV4: return MoveThreeWords<FullRangeWords, V4ABWords>();
      default: return false;
    }
  }

  template <class First, class Others>
  bool MoveThreeWords() const {
    // No inversion is passed on, since Run turns inverted buffers away before either caller is
    // reached.
    return MoveThree(First{Swapped()}, Others{Swapped()});
  }

  template <class First, class Others>
  bool MoveThree(First first, Others others) const {
    const PackedShape shape{3, sizeof(typename First::Sample)};
    Move(shape, 0, first);
    Move(shape, 1, others);
    Move(shape, 2, others);
    return true;
  }

  template <class Coding>
  bool MoveBitPacked() const {
    // One move through the first channel's pointer and strides carries all three channels. Its
    // packed side begins at byte 2, past the filler word.
    Move({3, 2}, 0, Coding{Has(kLUMBufferFirstChannelLow), Swapped()});
    return true;
  }

  template <class Coding>
  void Move(PackedShape shape, uint32_t c, Coding coding) const {
    using Stored = typename Coding::Stored;
    // Copied, as the column count is below, because stores through byte pointers may alias the
    // descriptor and would force it to be read again for each sample.
    const BufferChannel channel = buffer_.channels[c];
    // Distances are rounded down to whole samples.
    const ptrdiff_t rowStride = channel.rowStride & -static_cast<int32_t>(sizeof(Stored));
    // The mask relies on sample sizes being powers of two, and it takes negative distances further
    // from zero: with 2-byte samples 5 becomes 4 and -3 becomes -4.
    const ptrdiff_t pixelStep = channel.pixelStep & -static_cast<int32_t>(sizeof(Stored));
    const size_t columns = columns_, pixelBytes = shape.PixelBytes();
    for (size_t row = 0; columns && row < rows_; ++row) {
      // A stride may be negative, as when rows are stored bottom up, so the row number is made
      // signed before it is multiplied. Addresses are counted from the base, so none is formed
      // past the last row or pixel.
      uint8_t* const stored = channel.pointer + static_cast<ptrdiff_t>(row) * rowStride;
      Pixels* const packed = pixels_ + row * columns * pixelBytes + shape.Offset(c);
      for (size_t column = 0; column < columns; ++column) {
        uint8_t* const at = stored + static_cast<ptrdiff_t>(column) * pixelStep;
        if constexpr (kDirection == Direction::kGather)
          StoreUnaligned(packed + column * pixelBytes, coding.Decode(LoadUnaligned<Stored>(at)));
        else
          StoreUnaligned(at,
                         coding.Encode(LoadUnaligned<typename Coding::Sample>(packed + column * pixelBytes)));
      }
    }
  }

  // A filler word or float is left alone.
  void ClearFillerBytes() const {
    // When scattering, the packed pixels are const and their filler has no place in the buffer.
    if constexpr (kDirection == Direction::kGather) {
      uint8_t* const pixels = pixels_;
      // The count is widened before multiplying, so that a large area does not wrap at 32 bits.
      for (size_t i = 0, count = size_t{rows_} * columns_; i < count; ++i) pixels[i * 4] = 0;
    }
  }

  const BufferDescriptor& buffer_;
  Pixels* pixels_;
  uint32_t rows_;
  uint32_t columns_;
};

bool GatherPixels(const BufferDescriptor& source, void* pixels, PixelPacking packing, uint32_t rows,
                  uint32_t columns) {
  return Transfer<Direction::kGather>(source, static_cast<uint8_t*>(pixels), rows, columns).Run(packing);
}

bool ScatterPixels(const void* pixels, PixelPacking packing, const BufferDescriptor& destination,
                   uint32_t rows, uint32_t columns) {
  return Transfer<Direction::kScatter>(destination, static_cast<const uint8_t*>(pixels), rows, columns)
      .Run(packing);
}

}  // namespace

// The AVX2 kernels hand rows shorter than 16 pixels, and layouts they do not handle, to the
// portable pair, so a packing dropped here is lost to them as well.
void AddGeneralBufferKernels(KernelTable& table) {
  table.gatherPixels = GatherPixels;
  table.scatterPixels = ScatterPixels;
}

}  // namespace lum
