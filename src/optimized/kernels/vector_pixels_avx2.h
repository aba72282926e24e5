// What the AVX2 forms of the fast paths share. A vector holds eight pixels, or one channel of them in 32-bit
// lanes.
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "optimized/kernels/lab_xyz.h"
#include "optimized/kernels/pixel_loop.h"
#include "pixels/kernels/avx2.h"

namespace lum::avx2 {

// Kernels work through a block in several passes, whose hand-overs stay in the nearest cache.
inline constexpr uint32_t kBlockPixels = 128;

// The control of a byte shuffle that does the same in both halves of a vector.
using Shuffle = std::array<int8_t, 16>;
inline constexpr int8_t kZeroByte = -1;

template <class From>
constexpr Shuffle MakeShuffle(From from) {
  Shuffle shuffle{};
  for (int i = 0; i < 16; ++i) shuffle[i] = static_cast<int8_t>(from(i));
  return shuffle;
}

// Gives 16-bit results the fillers that the portable loop would: that of the start of each run.
template <int kChannels>
void RepeatFillers(const Pixel8* source, Pixel16* results, uint32_t count) {
  for (uint32_t i = 1; i < count; ++i) {
    if (ChannelBits<kChannels>(source[i]) == ChannelBits<kChannels>(source[i - 1]))
      results[i][0] = results[i - 1][0];
  }
}

// A whole kernel, from a function that takes a block of whole vectors. What is left over goes to the portable
// form, and so does a flat block, which that form computes only once.
template <auto kBlock, auto kPortable, int kChannels = 3>
struct BlockKernel;

template <class Source, class Result, class... Record,
          void (*kBlock)(const Source*, Result*, uint32_t, Record...), auto kPortable, int kChannels>
struct BlockKernel<kBlock, kPortable, kChannels> {
  static void Convert(const void* source, void* destination, uint32_t count, Record... record) {
    const auto* in = static_cast<const Source*>(source);
    auto* out = static_cast<Result*>(destination);
    for (uint32_t done = 0, pixels = 0; done < count; done += pixels) {
      const uint32_t whole = std::min(count - done, kBlockPixels) / kGroup * kGroup;
      pixels = whole > 0 ? whole : count - done;
      if (whole == 0 || std::memcmp(in + done, in + done + 1, (pixels - 1) * sizeof(Source)) == 0) {
        kPortable(in + done, out + done, pixels, record...);
      } else {
        kBlock(in + done, out + done, pixels, record...);
      }
      if constexpr (std::is_same_v<Result, Pixel16>) {
        const uint32_t from = done > 0 ? done - 1 : 0;
        RepeatFillers<kChannels>(in + from, out + from, done + pixels - from);
      }
    }
  }
};

LUM_BEGIN_AVX2

// Indexed like the samples of a pixel.
struct Channels {
  __m256i& operator[](int index) { return vectors[index]; }
  const __m256i& operator[](int index) const { return vectors[index]; }

  __m256i vectors[4];
};

inline __m256i Splat(int32_t value) { return _mm256_set1_epi32(value); }

inline __m256i Shuffled(__m256i bytes, const Shuffle& shuffle) {
  return _mm256_shuffle_epi8(bytes, _mm256_broadcastsi128_si256(Load128(&shuffle)));
}

// (value * factor + 1/2) >> shift, where the half is of the last bit kept.
inline __m256i Scaled(__m256i value, int32_t factor, int shift) {
  return _mm256_srai_epi32(
      _mm256_add_epi32(_mm256_mullo_epi32(value, Splat(factor)), Splat(1 << (shift - 1))), shift);
}

inline __m256i Limited(__m256i value, int32_t limit) {
  return _mm256_min_epi32(_mm256_max_epi32(value, _mm256_setzero_si256()), Splat(limit));
}

inline __m256i ByteAt(__m256i pixels, int index) {
  return _mm256_and_si256(_mm256_srli_epi32(pixels, 8 * index), Splat(0xFF));
}

// Tables are read entry by entry: on many processors the gather instructions are slower.

// One sample of eight pixels, through its curve.
inline __m256i ThroughCurve(const Pixel8* pixels, int index, const std::array<uint16_t, 256>& curve) {
  const auto at = [&](int lane) { return static_cast<int16_t>(curve[pixels[lane][index]]); };
  return _mm256_cvtepu16_epi32(_mm_setr_epi16(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)));
}

template <class SampleOf, int... kSample>
__m128i FourRGBPixels(size_t first, SampleOf sampleOf, std::integer_sequence<int, kSample...>) {
  __m128i bytes = _mm_setzero_si128();
  ((bytes = _mm_insert_epi8(bytes, sampleOf(first + kSample / 3, kSample % 3), kSample + kSample / 3 + 1)),
   ...);
  return bytes;
}

// Writes "prgb" pixels whose channel c is sampleOf(pixel, c), which may read the pixel that it replaces.
// Streamed past the caches, they must start on a multiple of 16 bytes.
template <bool kStreamed = false, class SampleOf>
void StoreRGB(Pixel8* pixels, size_t count, SampleOf sampleOf) {
  for (size_t i = 0; i < count; i += 4) {
    const __m128i four = FourRGBPixels(i, sampleOf, std::make_integer_sequence<int, 12>());
    if constexpr (kStreamed) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(pixels + i), four);
    } else {
      Store128(pixels + i, four);
    }
  }
}

inline Channels LoadChannels(const Pixel16* pixels) {
  const __m256 first = _mm256_castsi256_ps(Load256(pixels));
  const __m256 second = _mm256_castsi256_ps(Load256(pixels + 4));
  const __m256i front =
      _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(first, second, 0x88)), 0xD8);
  const __m256i back =
      _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(first, second, 0xDD)), 0xD8);
  return {{_mm256_setzero_si256(), _mm256_srli_epi32(front, 16), _mm256_and_si256(back, Splat(0xFFFF)),
           _mm256_srli_epi32(back, 16)}};
}

// Keeps the fillers that are there.
inline void StoreChannels(Pixel16* pixels, const Channels& channels) {
  const __m256i front = _mm256_permute4x64_epi64(_mm256_slli_epi32(channels[1], 16), 0xD8);
  const __m256i back =
      _mm256_permute4x64_epi64(_mm256_or_si256(channels[2], _mm256_slli_epi32(channels[3], 16)), 0xD8);
  Store256(pixels, _mm256_blend_epi16(_mm256_unpacklo_epi32(front, back), Load256(pixels), 0x11));
  Store256(pixels + 4, _mm256_blend_epi16(_mm256_unpackhi_epi32(front, back), Load256(pixels + 4), 0x11));
}

// The rest are the namesakes of lab_xyz.h and pixels/sample_scale.h.

inline __m256i Scale8To15(__m256i bytes) { return _mm256_avg_epu16(_mm256_slli_epi32(bytes, 8), bytes); }

inline __m256i LookUpLabTable(const uint16_t* table, __m256i arguments) {
  std::array<uint32_t, kGroup> entries;
  Store256(&entries, _mm256_srli_epi32(arguments, 5));
  const auto at = [&](int lane) { return Splat(LoadUnaligned<int32_t>(table + entries[lane])); };
  const auto two = [&](int lane) { return _mm256_blend_epi32(at(lane), at(lane + 1), 0xAA); };
  const auto four = [&](int lane) { return _mm256_blend_epi32(two(lane), two(lane + 2), 0xCC); };
  const __m256i pairs = _mm256_blend_epi32(four(0), four(4), 0xF0);
  const __m256i low = _mm256_and_si256(pairs, Splat(0xFFFF));
  const __m256i rise = _mm256_sub_epi32(_mm256_srli_epi32(pairs, 16), low);
  const __m256i fractions = _mm256_slli_epi32(_mm256_and_si256(arguments, Splat(31)), 10);
  return _mm256_add_epi32(low, _mm256_mulhrs_epi16(rise, fractions));
}

inline Channels XYZToLabPixels(const Pixel16* pixels) {
  const Channels xyz = LoadChannels(pixels);
  const __m256i x = LookUpLabTable(kLabForwardTable.data(), xyz[1]);
  const __m256i y = LookUpLabTable(kLabForwardTable.data(), xyz[2]);
  const __m256i z = LookUpLabTable(kLabForwardTable.data(), xyz[3]);
  const __m256i a = _mm256_add_epi32(Scaled(_mm256_sub_epi32(x, y), kLightnessToA, 14), Splat(kHalf15));
  const __m256i b = _mm256_add_epi32(Scaled(_mm256_sub_epi32(y, z), kLightnessToB, 15), Splat(kHalf15));
  return {{xyz[0], Limited(y, kOne15), Limited(a, kOne15), Limited(b, kOne15)}};
}

inline Channels LabToXYZPixels(__m256i lab) {
  const __m256i y = Scale8To15(ByteAt(lab, 1));
  const __m256i x =
      _mm256_add_epi32(y, Scaled(_mm256_sub_epi32(ByteAt(lab, 2), Splat(128)), kAToLightness, 8));
  const __m256i z =
      _mm256_sub_epi32(y, Scaled(_mm256_sub_epi32(ByteAt(lab, 3), Splat(128)), kBToLightness, 7));
  const uint16_t* table = kLabInverseTable.data();
  return {{_mm256_setzero_si256(), LookUpLabTable(table, Limited(x, kLabInverseLimit)),
           LookUpLabTable(table, y), LookUpLabTable(table, Limited(z, kLabInverseLimit))}};
}

LUM_END_AVX2

}  // namespace lum::avx2
