// What the AVX2 kernels share. They take whole groups of pixels on narrow tiles, and leave the rest to the
// portable kernels.
#pragma once

#include <immintrin.h>

#include "pixels/kernels/families.h"
#include "pixels/rounding_mode.h"

namespace lum::avx2 {

inline constexpr uint32_t kGroup = 8;  // pixels

inline const KernelTable& Portable() { return Kernels(InstructionSet::kPortable); }

// How many of a tile's records are taken in groups.
constexpr uint32_t Grouped(uint32_t count, uint32_t stride) {
  return stride == 4 ? count / kGroup * kGroup : 0;
}

// A step kernel from one for whole groups, which finds the rounding set.
template <auto kSlot, auto kGroups, class... Block>
void Step(float* tile, uint32_t count, uint32_t stride, const Block&... block) {
  const DownwardRounding rounding;
  const uint32_t grouped = Grouped(count, stride);
  kGroups(tile, grouped, block...);
  if (grouped < count)
    (Portable().*kSlot)(tile + size_t{grouped} * stride, count - grouped, stride, block...);
}

template <auto kSlot, auto kGroups>
void Replace(KernelTable& table) {
  table.*kSlot = Step<kSlot, kGroups>;
}

LUM_BEGIN_AVX2

inline __m128i Load128(const void* source) { return _mm_loadu_si128(static_cast<const __m128i*>(source)); }
inline __m256i Load256(const void* source) { return _mm256_loadu_si256(static_cast<const __m256i*>(source)); }
inline void Store128(void* destination, __m128i value) {
  _mm_storeu_si128(static_cast<__m128i*>(destination), value);
}
inline void Store256(void* destination, __m256i value) {
  _mm256_storeu_si256(static_cast<__m256i*>(destination), value);
}

inline __m256i Words(uint16_t word) { return _mm256_set1_epi16(static_cast<int16_t>(word)); }

// NaN gives 0: the instruction answers its second operand when the two are unordered.
inline __m256 Clamp01(__m256 value) {
  return _mm256_min_ps(_mm256_max_ps(value, _mm256_setzero_ps()), _mm256_set1_ps(1));
}

// Rounds half up, provided that the rounding mode is downward: an inexact sum then cannot reach the next
// integer.
inline __m256i Quantize(__m256 value, float one) {
  return _mm256_cvttps_epi32(_mm256_fmadd_ps(Clamp01(value), _mm256_set1_ps(one), _mm256_set1_ps(0.5f)));
}

// The values of two vectors as words, or as bytes, in order.
inline __m256i NarrowToWords(__m256i first, __m256i second) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0b11'01'10'00);
}
inline __m256i NarrowToBytes(__m256i first, __m256i second) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0b11'01'10'00);
}

inline __m256d LowDoubles(__m256 value) { return _mm256_cvtps_pd(_mm256_castps256_ps128(value)); }
inline __m256d HighDoubles(__m256 value) { return _mm256_cvtps_pd(_mm256_extractf128_ps(value, 1)); }
inline __m256 JoinFloats(__m256d low, __m256d high) {
  return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
}

// Not fused, as in the portable kernels.
inline __m256d Between(__m256d low, __m256d high, __m256d fraction) { return low + (high - low) * fraction; }

// A group of narrow records with one vector for each channel. Its lanes hold pixels 0, 2, 4, 6, 1, 3, 5, 7.
struct Planes {
  __m256 channel[4];
};

inline Planes Transposed(__m256 a, __m256 b, __m256 c, __m256 d) {
  const __m256 low = _mm256_unpacklo_ps(a, b), high = _mm256_unpackhi_ps(a, b);
  const __m256 nextLow = _mm256_unpacklo_ps(c, d), nextHigh = _mm256_unpackhi_ps(c, d);
  return {_mm256_shuffle_ps(low, nextLow, 0x44), _mm256_shuffle_ps(low, nextLow, 0xEE),
          _mm256_shuffle_ps(high, nextHigh, 0x44), _mm256_shuffle_ps(high, nextHigh, 0xEE)};
}

inline Planes LoadPlanes(const float* records) {
  return Transposed(_mm256_loadu_ps(records), _mm256_loadu_ps(records + 8), _mm256_loadu_ps(records + 16),
                    _mm256_loadu_ps(records + 24));
}

inline void StorePlanes(float* records, const Planes& planes) {
  const Planes pairs = Transposed(planes.channel[0], planes.channel[1], planes.channel[2], planes.channel[3]);
  for (int i = 0; i < 4; ++i) _mm256_storeu_ps(records + 8 * i, pairs.channel[i]);
}

LUM_END_AVX2

}  // namespace lum::avx2
