// Packed pixels as records in vectors, which the unpacking kernels and the passes that convert a buffer in
// one go share.
#pragma once

#include "pixels/kernels/avx2.h"
#include "pixels/sample_scale.h"

namespace lum::avx2 {

LUM_BEGIN_AVX2

// Each of these takes two pixels to their two records.

inline __m256 Scaled(__m128i words, float scale) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(words)) * scale;
}
inline __m128i Limited(__m128i words) { return _mm_min_epu16(words, _mm_set1_epi16(INT16_MIN)); }
inline __m128i UnpaddedWords(const void* pair) { return _mm_srli_epi64(Load128(pair), 16); }

inline __m256 From15Pad3(const void* pair) { return Scaled(Limited(UnpaddedWords(pair)), kFrom15); }
inline __m256 From15x4(const void* pair) { return Scaled(Limited(Load128(pair)), kFrom15); }
inline __m256 From15Inverted(const void* pair) {
  return Scaled(_mm_subs_epu16(_mm_set1_epi16(INT16_MIN), Load128(pair)), kFrom15);
}
inline __m256 FromXYZ16(const void* pair) { return Scaled(UnpaddedWords(pair), kFrom16); }

// Pixels of floats, a filler and then three channels, take each float as one of these does...
inline __m256 FromRGBFloatsUnclamped(__m256 floats) { return floats; }
inline __m256 FromRGBFloats(__m256 floats) { return Clamp01(floats); }
inline __m256 FromXYZFloatsUnclamped(__m256 floats) { return floats * kFromXYZ; }
// The float after kMaxXYZ already gives a product of 1.
inline __m256 FromXYZFloats(__m256 floats) { return Clamp01(FromXYZFloatsUnclamped(floats)); }

// ...here for two pixels at a time, where the filler's place after the channels gives 0.
template <auto kFloats>
__m256 FromFloats(const void* pair) {
  return kFloats(_mm256_castsi256_ps(_mm256_srli_si256(Load256(pair), 4)));
}

LUM_END_AVX2

}  // namespace lum::avx2
