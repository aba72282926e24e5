// One pixel at a time, with its three or four outputs side by side.
#include <algorithm>
#include <bit>

#include "pixels/kernels/avx2.h"
#include "pixels/sample_scale.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

struct Cell {
  alignas(32) double fractions[4];
  const uint16_t* corner;
};

// Finds the cells of a batch before `kInterpolate` reads any, so that the reads of the grid can overlap.
template <uint32_t kOutputs, auto kInterpolate>
void MapCells(float* tile, uint32_t count, const ClutRecord& clut) {
  // With three inputs the fourth lane is an axis that leads nowhere.
  alignas(32) double intervalCounts[4] = {1, 1, 1, 1};
  uint32_t steps[4] = {};
  for (uint32_t k = clut.inputs, step = kOutputs; k--; step *= clut.gridSizes[k]) {
    intervalCounts[k] = clut.gridSizes[k] - 1;
    steps[k] = step;
  }
  const __m256d intervals = _mm256_load_pd(intervalCounts), lastCells = intervals - 1;
  const __m128i stepLanes = Load128(steps);
  const uint16_t* const grid = clut.grid16;

  for (; count; count -= kGroup, tile += 4 * kGroup) {
    Cell cells[kGroup];
    for (uint32_t i = 0; i < kGroup; ++i) {
      const __m256d position = intervals * _mm256_cvtps_pd(_mm_loadu_ps(tile + 4 * i));
      const __m128i index =
          _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(position, _mm256_setzero_pd()), lastCells));
      _mm256_store_pd(cells[i].fractions, position - _mm256_cvtepi32_pd(index));
      __m128i offset = _mm_mullo_epi32(index, stepLanes);
      offset = _mm_add_epi32(offset, _mm_srli_si128(offset, 8));
      cells[i].corner = grid + _mm_cvtsi128_si32(_mm_add_epi32(offset, _mm_srli_si128(offset, 4)));
    }
    for (uint32_t i = 0; i < kGroup; ++i) {
      const __m128 outputs =
          _mm256_cvtpd_ps(kInterpolate(cells[i].corner, cells[i], steps) * double{kFrom16});
      _mm_storeu_ps(tile + 4 * i, _mm_blend_ps(_mm_loadu_ps(tile + 4 * i), outputs, (1 << kOutputs) - 1));
    }
  }
}

inline __m256d WordsToDoubles(__m128i words) { return _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(words)); }

// Four words are read for three outputs too, so a node needs another after it...
inline __m256d LoadLowerNode(const uint16_t* node) { return WordsToDoubles(_mm_loadu_si64(node)); }

// ...or one before it.
template <uint32_t kOutputs>
__m256d LoadUpperNode(const uint16_t* node) {
  return kOutputs == 4 ? LoadLowerNode(node) : WordsToDoubles(_mm_srli_epi64(_mm_loadu_si64(node - 1), 16));
}

// 2^52 plus each word: the words become the low bits of the significands, which is cheaper than converting
// them.
inline __m256d OffsetWords(__m128i words) {
  return _mm256_castsi256_pd(
      _mm256_or_si256(_mm256_cvtepu16_epi64(words), _mm256_set1_epi64x(std::bit_cast<int64_t>(0x1p52))));
}

// Between a node and the next along the last input. The offset cancels exactly in the rise, and comes off the
// lower node exactly, so this rounds as Between on the words as doubles. Rounding downward, a word of 0 would
// come back as -0, which the maximum makes +0 again.
template <uint32_t kOutputs>
__m256d BetweenNodes(const uint16_t* node, __m256d fraction) {
  const __m128i upperWords =
      kOutputs == 4 ? _mm_loadu_si64(node + 4) : _mm_srli_epi64(_mm_loadu_si64(node + 2), 16);
  const __m256d lower = OffsetWords(_mm_loadu_si64(node)), upper = OffsetWords(upperWords);
  const __m256d low = _mm256_max_pd(lower - _mm256_set1_pd(0x1p52), _mm256_setzero_pd());
  return low + (upper - lower) * fraction;
}

template <uint32_t kInputs, uint32_t kOutputs, uint32_t kInput = 0>
[[gnu::always_inline]] inline __m256d Multilinear(const uint16_t* node, const Cell& cell,
                                                  const uint32_t* steps) {
  const __m256d fraction = _mm256_set1_pd(cell.fractions[kInput]);
  if constexpr (kInput + 1 == kInputs) {
    return BetweenNodes<kOutputs>(node, fraction);
  } else {
    return Between(Multilinear<kInputs, kOutputs, kInput + 1>(node, cell, steps),
                   Multilinear<kInputs, kOutputs, kInput + 1>(node + steps[kInput], cell, steps), fraction);
  }
}

// The inputs by falling fraction, for each outcome of x < y, y < z and z < x, lowest bit first. Equal
// fractions may come in any order, since the corner between them has no weight.
constexpr uint8_t kTetrahedra[8][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0},
                                       {0, 1, 2}, {1, 0, 2}, {0, 2, 1}, {0, 1, 2}};

template <uint32_t kOutputs>
[[gnu::always_inline]] inline __m256d Tetrahedral(const uint16_t* node, const Cell& cell,
                                                  const uint32_t* steps) {
  const __m256d fractions = _mm256_load_pd(cell.fractions);
  const __m256d below = _mm256_cmp_pd(fractions, _mm256_permute4x64_pd(fractions, 0b11'00'10'01), _CMP_LT_OQ);
  const uint8_t* axes = kTetrahedra[_mm256_movemask_pd(below)];
  const __m256d a = _mm256_set1_pd(cell.fractions[axes[0]]), b = _mm256_set1_pd(cell.fractions[axes[1]]),
                c = _mm256_set1_pd(cell.fractions[axes[2]]);
  const uint16_t* first = node + steps[axes[0]];
  const uint16_t* second = first + steps[axes[1]];
  return LoadLowerNode(node) * (1 - a) + LoadLowerNode(first) * (a - b) + LoadLowerNode(second) * (b - c) +
         LoadUpperNode<kOutputs>(second + steps[axes[2]]) * c;
}

LUM_END_AVX2

// For a slot that serves several numbers of outputs, of which only four has a vector form.
template <auto kSlot, auto kFourOutputs>
void ReplaceFourOutputs(KernelTable& table) {
  table.*kSlot = [](float* tile, uint32_t count, uint32_t stride, const ClutRecord& clut) {
    if (clut.outputs == 4) return Step<kSlot, kFourOutputs>(tile, count, stride, clut);
    (Portable().*kSlot)(tile, count, stride, clut);
  };
}

}  // namespace

void AddClutKernels(KernelTable& table) {
  Replace<&KernelTable::clutTrilinear3, MapCells<3, Multilinear<3, 3>>>(table);
  Replace<&KernelTable::clutTrilinear4, MapCells<4, Multilinear<3, 4>>>(table);
  Replace<&KernelTable::clutTetrahedral3, MapCells<3, Tetrahedral<3>>>(table);
  Replace<&KernelTable::clut4D3, MapCells<3, Multilinear<4, 3>>>(table);
  ReplaceFourOutputs<&KernelTable::clutTetrahedral, MapCells<4, Tetrahedral<4>>>(table);
  ReplaceFourOutputs<&KernelTable::clut4D, MapCells<4, Multilinear<4, 4>>>(table);
}

}  // namespace lum::avx2
