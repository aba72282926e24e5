// Records in vectors as packed pixels, which the packing kernels and the runs of steps share.
#pragma once

#include "pixels/kernels/avx2.h"
#include "pixels/sample_scale.h"

namespace lum::avx2 {

LUM_BEGIN_AVX2

// Each of these takes four records, in two vectors, to four pixels of eight bytes.

inline __m256i Words15(__m256 first, __m256 second) {
  return NarrowToWords(Quantize(first, kOne15), Quantize(second, kOne15));
}
inline __m256i Words15Pad3(__m256 first, __m256 second) {
  return _mm256_slli_epi64(Words15(first, second), 16);
}
inline __m256i Words15Inverted(__m256 first, __m256 second) {
  return _mm256_sub_epi16(Words(kOne15), Words15(first, second));
}
inline __m256i WordsXYZ16(__m256 first, __m256 second) {
  return _mm256_slli_epi64(NarrowToWords(Quantize(first, 65535), Quantize(second, 65535)), 16);
}

// Pixels of floats, a filler of 0 and then three channels, take each float from a record's as one of these
// does...
inline __m256 ToRGBFloats(__m256 records) { return records; }
inline __m256 ToXYZFloats(__m256 records) { return records * kMaxXYZ; }

// ...here for two records at a time.
template <auto kFloats>
__m256i ToFloats(__m256 records) {
  return _mm256_slli_si256(_mm256_castps_si256(kFloats(records)), 4);
}

LUM_END_AVX2

}  // namespace lum::avx2
