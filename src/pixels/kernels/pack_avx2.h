// Records in vectors as packed pixels, which the packing kernels and the runs of steps share.
#pragma once

#include "pixels/kernels/avx2.h"
#include "pixels/sample_scale.h"

namespace lum::avx2 {

LUM_BEGIN_AVX2

// Two records as two "fRGB" pixels.
inline __m256i FloatRGBPixels(__m256 records) { return _mm256_slli_si256(_mm256_castps_si256(records), 4); }

// Four records as four pixels of four words.
inline __m256i Words15(__m256 first, __m256 second) {
  return NarrowToWords(Quantize(first, kOne15), Quantize(second, kOne15));
}
inline __m256i Words15Pad3(__m256 first, __m256 second) {
  return _mm256_slli_epi64(Words15(first, second), 16);
}

// Past the caches, in halves, which need only the alignment of their own size.
inline void StreamPastCaches(void* destination, __m256i value) {
  auto* halves = static_cast<__m128i*>(destination);
  _mm_stream_si128(halves, _mm256_castsi256_si128(value));
  _mm_stream_si128(halves + 1, _mm256_extracti128_si256(value, 1));
}

LUM_END_AVX2

}  // namespace lum::avx2
