#include <algorithm>

#include "pixels/kernels/avx2.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

// All ones in some lane when one of two records equals the record after it.
inline __m256i EqualsNext(const float* records) {
  const __m256i halves = _mm256_cmpeq_epi64(Load256(records), Load256(records + 4));
  return _mm256_and_si256(halves, _mm256_srli_si256(halves, 8));
}

// The tiles of a photograph mostly have no runs at all, which is quickly seen.
uint32_t CollapseRuns(float* tile, uint8_t* repeats, uint32_t count, uint32_t stride) {
  if (count >= 3 && stride == 4) {
    __m256i found = EqualsNext(tile + size_t{count - 3} * 4);
    // Eight records at a time, with one count for them all.
    size_t i = 0;
    for (; i + 9 <= count; i += 8) {
      const float* records = tile + i * 4;
      const __m256i first = _mm256_or_si256(EqualsNext(records), EqualsNext(records + 8));
      const __m256i second = _mm256_or_si256(EqualsNext(records + 16), EqualsNext(records + 24));
      found = _mm256_or_si256(found, _mm256_or_si256(first, second));
    }
    for (; i + 3 <= count; i += 2) found = _mm256_or_si256(found, EqualsNext(tile + i * 4));
    if (_mm256_testz_si256(found, found)) {
      std::fill_n(repeats, count, 0);
      return count;
    }
  }
  return Portable().collapseRuns(tile, repeats, count, stride);
}

LUM_END_AVX2

}  // namespace

void AddRunKernels(KernelTable& table) { table.collapseRuns = CollapseRuns; }

}  // namespace lum::avx2
