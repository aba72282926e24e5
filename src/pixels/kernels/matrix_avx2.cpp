/*
 * Runs channel-mixing steps in place on records of four floats. Most go through MapGroups, which
 * loads a group into planes, applies a formula from the header and stores the planes back.
 * Formulas that need a matrix are built from the block once, before the loop. The last function
 * puts these kernels in the table.
 */
#include "pixels/kernels/matrix_avx2.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

template <class Formula>
[[gnu::always_inline]] inline void MapGroups(float* tile, uint32_t count, const Formula& formula) {
  // The count must be a multiple of kGroup, or the unsigned subtraction would wrap past zero and
  // run on.
  for (; count; count -= kGroup, tile += 4 * kGroup) {
    Planes planes = LoadPlanes(tile);
    formula(planes);
    StorePlanes(tile, planes);
  }
}

template <class Step>
void StepOnGroups(float* tile, uint32_t count, const MatrixBlock& block) {
  MapGroups(tile, count, Step(block));
}

template <void (*kFormula)(Planes&)>
void FormulaOnGroups(float* tile, uint32_t count) {
  MapGroups(tile, count, kFormula);
}

// Two records at a time, which needs no planes.
void PairScale3(float* tile, uint32_t count, const MatrixBlock& block) {
  const auto& m = block.coefficients;
  const __m256 diagonal = _mm256_setr_ps(m[0][0], m[1][1], m[2][2], 0, m[0][0], m[1][1], m[2][2], 0);
  for (; count; count -= 2, tile += 8) {
    const __m256 pair = _mm256_loadu_ps(tile);
    // Bits 3 and 7 of 0x88 keep the fourth float of both records as it was loaded.
    _mm256_storeu_ps(tile, _mm256_blend_ps(Clamp01(pair * diagonal), pair, 0x88));
  }
}

LUM_END_AVX2

}  // namespace

void AddMatrixKernels(KernelTable& table) {
  Replace<&KernelTable::stepMatrix3x4Unclamped, StepOnGroups<Matrix<0, true>>>(table);
  Replace<&KernelTable::stepMatrix3x4, StepOnGroups<Matrix<kAllChannels, true>>>(table);
  Replace<&KernelTable::stepMatrix3x3, StepOnGroups<Matrix<kAllChannels, false>>>(table);
  Replace<&KernelTable::stepScale3, PairScale3>(table);
  Replace<&KernelTable::stepScaledXYZToLab, FormulaOnGroups<ScaledXYZToLab>>(table);
  Replace<&KernelTable::stepLabToScaledXYZ, FormulaOnGroups<LabToScaledXYZ>>(table);
}

}  // namespace lum::avx2
