// Interleaved buffers of three or four channels in any order, such as RGB, BGR and RGBA, which differ from
// packed pixels by a shuffle of bytes. One vector holds 16 bytes of packed pixels.
#include <algorithm>
#include <cstring>
#include <optional>

#include "pixels/kernels/avx2.h"

namespace lum::avx2 {
namespace {

constexpr size_t kVectorBytes = 16;
constexpr uint8_t kNoByte = 0x80;  // what a shuffle turns into 0

struct Interleaving {
  uint8_t* origin;  // the first pixel's lowest sample
  ptrdiff_t rowStride;
  size_t sampleBytes;
  size_t channelBytes;  // of one pixel's channels, which adjoin
  size_t pixelStep;     // the same, or with a fourth sample that is not ours
  bool fullRange;
  uint8_t shuffle[kVectorBytes];   // for each packed byte, the stored byte
  uint8_t inverted[kVectorBytes];  // for each packed byte, all ones or 0
};

struct Shape {
  uint32_t channels;
  uint32_t sampleBytes;
};

// The packing's shape, if the buffer's samples are encoded in a way that is handled here.
std::optional<Shape> ShapeOf(PixelPacking packing, const BufferDescriptor& buffer) {
  const auto allowing = [&](uint32_t flags, Shape shape) {
    return buffer.flags & ~flags ? std::nullopt : std::optional(shape);
  };
  const auto anyInverted = [&] {
    return buffer.channels[0].inverted || buffer.channels[1].inverted || buffer.channels[2].inverted;
  };
  constexpr uint32_t kWordFlags = kLUMBufferFullRange | kLUMBufferByteSwapped;
  switch (packing) {
    case "prgb"_code:
    case "pabc"_code: return allowing(0, {3, 1});
    case "plab"_code: return anyInverted() ? std::nullopt : allowing(0, {3, 1});
    case "cmyk"_code:
    case "abcd"_code: return allowing(0, {4, 1});
    case "PRGB"_code:
    case "pABC"_code: return allowing(kWordFlags, {3, 2});
    case "CMYK"_code:
    case "ABCD"_code: return allowing(kWordFlags, {4, 2});
    case "fRGB"_code:
    case "fXYZ"_code: return anyInverted() ? std::nullopt : allowing(0, {3, 4});
    default: return std::nullopt;
  }
}

std::optional<Interleaving> FindInterleaving(const BufferDescriptor& buffer, PixelPacking packing,
                                             uint32_t columns) {
  // Shorter rows do not repay the setting up.
  const std::optional<Shape> shape = columns >= 2 * kGroup ? ShapeOf(packing, buffer) : std::nullopt;
  if (!shape) return std::nullopt;
  const auto [channelCount, sampleBytes] = *shape;
  const std::span channels(buffer.channels, channelCount);
  const BufferChannel& lowest = *std::ranges::min_element(channels, {}, &BufferChannel::pointer);
  Interleaving found{lowest.pointer,
                     lowest.rowStride,
                     sampleBytes,
                     channelCount * sampleBytes,
                     static_cast<size_t>(lowest.pixelStep),
                     (buffer.flags & kLUMBufferFullRange) != 0};
  if (found.pixelStep != found.channelBytes && found.pixelStep != 4 * sampleBytes) return std::nullopt;
  if (lowest.rowStride & (sampleBytes - 1)) return std::nullopt;

  std::ranges::fill(found.shuffle, kNoByte);
  const uint32_t swap = buffer.flags & kLUMBufferByteSwapped ? 1 : 0;
  uint32_t placesTaken = 0;
  for (uint32_t c = 0; c < channelCount; ++c) {
    const BufferChannel& channel = channels[c];
    const uintptr_t offset =
        reinterpret_cast<uintptr_t>(channel.pointer) - reinterpret_cast<uintptr_t>(found.origin);
    if (channel.rowStride != lowest.rowStride || channel.pixelStep != lowest.pixelStep ||
        offset >= found.channelBytes || (offset & (sampleBytes - 1)) || (placesTaken >> offset & 1))
      return std::nullopt;
    placesTaken |= 1u << offset;
    for (size_t packed = (c + 4 - channelCount) * sampleBytes, stored = offset; packed < kVectorBytes;
         packed += 4 * sampleBytes, stored += found.pixelStep) {
      for (uint32_t byte = 0; byte < sampleBytes; ++byte) {
        found.shuffle[packed + byte] = static_cast<uint8_t>(stored + (byte ^ swap));
        found.inverted[packed + byte] = channel.inverted ? 0xFF : 0;
      }
    }
  }
  return found;
}

// An image is walked tile by tile, along the row or downward. Asked for now, the next tile arrives in the
// cache while this one is converted. Asking for what lies beyond the image does no harm.
void PrefetchNextTile(const Interleaving& layout, uint32_t rows, size_t columns) {
  const size_t rowBytes = columns * layout.pixelStep;
  uintptr_t row = reinterpret_cast<uintptr_t>(layout.origin) +
                  (rows == 1 ? rowBytes : rows * uintptr_t(layout.rowStride));
  for (; rows; --rows, row += layout.rowStride)
    for (size_t at = 0; at < rowBytes; at += kCacheLine)
      // NOLINTNEXTLINE(performance-no-int-to-ptr): no pointer may be formed beyond the image
      __builtin_prefetch(reinterpret_cast<const void*>(row + at));
}

LUM_BEGIN_AVX2

// Between the stored samples, once they are in their packed places, and the packed ones.
template <size_t kSampleBytes>
class Coding {
 public:
  explicit Coding(const Interleaving& layout)
      : inverted_(Load128(layout.inverted)), fullRange_(layout.fullRange) {}

  __m128i Decode(__m128i samples) const {
    if (kSampleBytes != 2) return _mm_xor_si128(samples, inverted_);
    // Halving and rounding up is the same as the division by 65535.
    return Oriented(fullRange_ ? _mm_avg_epu16(samples, _mm_setzero_si128()) : _mm_min_epu16(samples, One()));
  }

  __m128i Encode(__m128i samples) const {
    if (kSampleBytes != 2) return _mm_xor_si128(samples, inverted_);
    const __m128i words = Oriented(samples);
    if (!fullRange_) return words;
    // Twice the word, less one in the upper half of the scale.
    const __m128i limited = _mm_min_epu16(words, One());
    const __m128i upper = _mm_min_epu16(_mm_subs_epu16(limited, _mm_set1_epi16(16384)), _mm_set1_epi16(1));
    return _mm_sub_epi16(_mm_add_epi16(limited, limited), upper);
  }

 private:
  static __m128i One() { return _mm_set1_epi16(INT16_MIN); }
  __m128i Oriented(__m128i words) const {
    return _mm_blendv_epi8(words, _mm_subs_epu16(One(), words), inverted_);
  }

  __m128i inverted_;
  bool fullRange_;
};

// Float pixels go two at a time, each float to its place in one permutation of the eight that a wide load
// takes. No float sample is inverted: such buffers take the portable way.
class FloatPairs {
 public:
  static constexpr size_t kBytes = 32;

  // From two stored pixels to two packed ones, whose fillers stay.
  static FloatPairs Gathering(const Interleaving& layout) {
    FloatPairs pairs;
    for (int pixel = 0; pixel < 2; ++pixel) {
      for (int sample = 0; sample < 4; ++sample) {
        const uint8_t stored = layout.shuffle[4 * sample];
        pairs.places_[4 * pixel + sample] =
            stored == kNoByte ? 0 : static_cast<int32_t>((pixel * layout.pixelStep + stored) / 4);
      }
    }
    return pairs;
  }

  // From two packed pixels to the channels of two stored ones, which adjoin, in the first six floats.
  static FloatPairs Scattering(const Interleaving& layout) {
    FloatPairs pairs;
    for (uint8_t packed = 0; packed < kVectorBytes; packed += 4) {
      const uint8_t stored = layout.shuffle[packed];
      for (int pixel = 0; stored != kNoByte && pixel < 2; ++pixel)
        pairs.places_[3 * pixel + stored / 4] = 4 * pixel + packed / 4;
    }
    return pairs;
  }

  __m256i Permuted(const uint8_t* from) const {
    return _mm256_permutevar8x32_epi32(Load256(from), Load256(places_));
  }

 private:
  alignas(32) int32_t places_[8] = {};
};

template <size_t kSampleBytes>
void Gather(const Interleaving& layout, uint8_t* packed, uint32_t rows, size_t columns) {
  constexpr size_t kPixelBytes = 4 * kSampleBytes, kPixels = kVectorBytes / kPixelBytes;
  const Coding<kSampleBytes> coding(layout);
  const __m128i shuffle = Load128(layout.shuffle);
  const auto convert = [=](const uint8_t* from, uint8_t* to) {
    const __m128i pixels = coding.Decode(_mm_shuffle_epi8(Load128(from), shuffle));
    // A filler byte is 0, but a filler word or float stays.
    Store128(to, kSampleBytes == 1 ? pixels : _mm_blendv_epi8(pixels, Load128(to), shuffle));
  };
  [[maybe_unused]] const FloatPairs pairs = kSampleBytes == 4 ? FloatPairs::Gathering(layout) : FloatPairs();
  const size_t step = layout.pixelStep, rowBytes = (columns - 1) * step + layout.channelBytes;
  for (uint32_t row = 0; row < rows; ++row, packed += columns * kPixelBytes) {
    const uint8_t* const stored = layout.origin + static_cast<ptrdiff_t>(row) * layout.rowStride;
    size_t column = 0;
    if constexpr (kSampleBytes == 4) {
      // The filler of a float packing is its first sample.
      for (; column * step + FloatPairs::kBytes <= rowBytes; column += 2) {
        uint8_t* const to = packed + column * kPixelBytes;
        Store256(to, _mm256_blend_epi32(pairs.Permuted(stored + column * step), Load256(to), 0x11));
      }
    }
    for (; column * step + kVectorBytes <= rowBytes; column += kPixels)
      convert(stored + column * step, packed + column * kPixelBytes);
    // A whole vector would pass the end of the row.
    for (; column < columns; ++column) {
      uint8_t from[kVectorBytes]{}, to[kVectorBytes]{};
      std::memcpy(from, stored + column * step, 3 * kSampleBytes);
      if (layout.channelBytes == kPixelBytes) std::memcpy(from, stored + column * step, kPixelBytes);
      std::memcpy(to, packed + column * kPixelBytes, kPixelBytes);
      convert(from, to);
      std::memcpy(packed + column * kPixelBytes, to, kPixelBytes);
    }
  }
}

// Writes no byte but the channels' own: the sample between two pixels may be another thread's.
template <size_t kSampleBytes, size_t kChannels, size_t kSlots>
void Scatter(const uint8_t* packed, const Interleaving& layout, uint32_t rows, size_t columns) {
  constexpr size_t kPixelBytes = 4 * kSampleBytes, kPixels = kVectorBytes / kPixelBytes;
  constexpr size_t kStep = kSlots * kSampleBytes, kChannelBytes = kChannels * kSampleBytes;
  uint8_t reverse[kVectorBytes]{};
  for (uint8_t byte = 0; byte < kVectorBytes; ++byte)
    if (layout.shuffle[byte] != kNoByte) reverse[layout.shuffle[byte]] = byte;
  const __m128i shuffle = Load128(reverse);
  const Coding<kSampleBytes> coding(layout);
  [[maybe_unused]] const FloatPairs pairs =
      kSampleBytes == 4 && kChannels == 3 && kSlots == 3 ? FloatPairs::Scattering(layout) : FloatPairs();

  for (uint32_t row = 0; row < rows; ++row) {
    uint8_t* stored = layout.origin + static_cast<ptrdiff_t>(row) * layout.rowStride;
    uint8_t result[kVectorBytes];
    size_t left = columns;
    if constexpr (kSampleBytes == 4 && kChannels == 3 && kSlots == 3) {
      for (; left >= 2; left -= 2, packed += 2 * kPixelBytes, stored += 2 * kStep) {
        const __m256i channels = pairs.Permuted(packed);
        Store128(stored, _mm256_castsi256_si128(channels));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(stored + kVectorBytes),
                         _mm256_extracti128_si256(channels, 1));
      }
    }
    for (; left >= kPixels; left -= kPixels, packed += kVectorBytes, stored += kPixels * kStep) {
      Store128(result, _mm_shuffle_epi8(coding.Encode(Load128(packed)), shuffle));
      if constexpr (kChannels == kSlots) {
        std::memcpy(stored, result, kPixels * kStep);
      } else {
        for (size_t i = 0; i < kPixels; ++i)
          std::memcpy(stored + i * kStep, result + i * kStep, kChannelBytes);
      }
    }
    for (; left; --left, packed += kPixelBytes, stored += kStep) {
      uint8_t pixel[kVectorBytes]{};
      std::memcpy(pixel, packed, kPixelBytes);
      Store128(result, _mm_shuffle_epi8(coding.Encode(Load128(pixel)), shuffle));
      std::memcpy(stored, result, kChannelBytes);
    }
  }
}

LUM_END_AVX2

template <size_t kSampleBytes>
void ScatterSamples(const uint8_t* packed, const Interleaving& layout, uint32_t rows, size_t columns) {
  if (layout.channelBytes == 4 * kSampleBytes)
    return Scatter<kSampleBytes, 4, 4>(packed, layout, rows, columns);
  if (layout.channelBytes == layout.pixelStep)
    return Scatter<kSampleBytes, 3, 3>(packed, layout, rows, columns);
  Scatter<kSampleBytes, 3, 4>(packed, layout, rows, columns);
}

bool GatherPixels(const BufferDescriptor& source, void* pixels, PixelPacking packing, uint32_t rows,
                  uint32_t columns) {
  const std::optional<Interleaving> layout = FindInterleaving(source, packing, columns);
  if (!layout) return Portable().gatherPixels(source, pixels, packing, rows, columns);
  constexpr std::array kBySize{Gather<1>, Gather<2>, Gather<4>};
  kBySize[layout->sampleBytes / 2](*layout, static_cast<uint8_t*>(pixels), rows, columns);
  PrefetchNextTile(*layout, rows, columns);
  return true;
}

bool ScatterPixels(const void* pixels, PixelPacking packing, const BufferDescriptor& destination,
                   uint32_t rows, uint32_t columns) {
  const std::optional<Interleaving> layout = FindInterleaving(destination, packing, columns);
  if (!layout) return Portable().scatterPixels(pixels, packing, destination, rows, columns);
  constexpr std::array kBySize{ScatterSamples<1>, ScatterSamples<2>, ScatterSamples<4>};
  kBySize[layout->sampleBytes / 2](static_cast<const uint8_t*>(pixels), *layout, rows, columns);
  PrefetchNextTile(*layout, rows, columns);
  return true;
}

}  // namespace

void AddGeneralBufferKernels(KernelTable& table) {
  table.gatherPixels = GatherPixels;
  table.scatterPixels = ScatterPixels;
}

}  // namespace lum::avx2
