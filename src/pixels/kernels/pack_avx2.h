// Records in vectors as packed pixels, which the packing kernels and the runs of steps share.
#pragma once

#include "pixels/kernels/avx2.h"
#include "pixels/sample_scale.h"

namespace lum::avx2 {

LUM_BEGIN_AVX2

// Four records as four pixels of four words.
inline __m256i Words15(__m256 first, __m256 second) {
  return NarrowToWords(Quantize(first, kOne15), Quantize(second, kOne15));
}
inline __m256i Words15Pad3(__m256 first, __m256 second) {
  return _mm256_slli_epi64(Words15(first, second), 16);
}

LUM_END_AVX2

}  // namespace lum::avx2
