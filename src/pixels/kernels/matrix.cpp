// The steps that mix channels. Each formula is evaluated in double precision and rounded once.
#include <algorithm>
#include <array>
#include <cstring>

#include "pixels/kernels/families.h"
#include "pixels/kernels/scaled_xyz.h"
#include "pixels/rounding_mode.h"
#include "pixels/sample_scale.h"

namespace lum {
namespace {

using Triple = std::array<double, 3>;

// All three inputs are copied out before an output is stored, so the formula sees the original
// channels throughout. A fourth float in the record is left alone, and a count of zero touches
// nothing.
template <class Formula>
void MapTriples(float* tile, uint32_t count, uint32_t stride, Formula formula) {
  const DownwardRounding rounding;
  for (; count; --count, tile += stride) {
    const Triple result = formula(Triple{tile[0], tile[1], tile[2]});
    for (int c = 0; c < 3; ++c) tile[c] = static_cast<float>(result[c]);
  }
}

// For a formula that gives one channel at a time.
template <class Formula>
void MapRows(float* tile, uint32_t count, uint32_t stride, Formula row) {
  MapTriples(tile, count, stride, [&](const Triple& x) { return Triple{row(0, x), row(1, x), row(2, x)}; });
}

// The terms are summed from left to right in double precision. Matrix in matrix_avx2.h adds them
// in the same order; changing one alone could make the last bit differ.
double Dot(const float (&row)[3], const Triple& x) { return row[0] * x[0] + row[1] * x[1] + row[2] * x[2]; }

// The block is captured by value, here and in the other MatrixBlock steps, so storing into the
// tile cannot alter the coefficients during a run.
void StepMatrix3x4Unclamped(float* tile, uint32_t count, uint32_t stride, const MatrixBlock& m) {
  MapRows(tile, count, stride,
          [m](int r, const Triple& x) { return Dot(m.coefficients[r], x) + m.offsets[r]; });
}

// The limit comes after the offset: a dot product of 1.2 with an offset of -0.3 gives 0.9, where
// limiting first would give 0.7.
void StepMatrix3x4(float* tile, uint32_t count, uint32_t stride, const MatrixBlock& m) {
  MapRows(tile, count, stride,
          [m](int r, const Triple& x) { return Clamp01(Dot(m.coefficients[r], x) + m.offsets[r]); });
}

void StepMatrix3x3(float* tile, uint32_t count, uint32_t stride, const MatrixBlock& m) {
  MapRows(tile, count, stride, [m](int r, const Triple& x) { return Clamp01(Dot(m.coefficients[r], x)); });
}

void StepScale3(float* tile, uint32_t count, uint32_t stride, const MatrixBlock& m) {
  MapRows(tile, count, stride, [m](int r, const Triple& x) { return Clamp01(m.coefficients[r][r] * x[r]); });
}

// Only column 0 counts; the old values of channels 1 and 2 are overwritten without affecting the
// result.
void StepExpand1To3(float* tile, uint32_t count, uint32_t stride, const MatrixBlock& m) {
  MapRows(tile, count, stride, [m](int r, const Triple& x) { return Clamp01(m.coefficients[r][0] * x[0]); });
}

void StepReduce3To1(float* tile, uint32_t count, uint32_t stride, const MatrixBlock& m) {
  MapTriples(tile, count, stride, [m](const Triple& x) {
    return Triple{Clamp01(Dot(m.coefficients[0], x)), 0, 0};
  });
}

// Equal inputs have no differences, so a and b land on their centre of 0.5. L is capped at 1 but
// has no lower limit.
void StepScaledXYZToLab(float* tile, uint32_t count, uint32_t stride) {
  MapTriples(tile, count, stride, [](const Triple& x) {
    return Triple{std::min(x[1] * kScaledToL, 1.0), Clamp01((x[0] - x[1]) * kScaledToA + 0.5),
                  Clamp01((x[1] - x[2]) * kScaledToB + 0.5)};
  });
}

// With a and b at 0.5 their terms vanish and l alone sets all three channels. The middle channel
// is not limited.
void StepLabToScaledXYZ(float* tile, uint32_t count, uint32_t stride) {
  MapTriples(tile, count, stride, [](const Triple& lab) {
    const auto [l, a, b] = lab;
    return Triple{Clamp01(((a - 0.5) * kAToL + l) * kLToScaled), l * kLToScaled,
                  Clamp01((l - (b - 0.5) * kBToL) * kLToScaled)};
  });
}

// Unlike the others this one rounds as its caller does, and twice: the sum, and the sum with its offset.
void StepMatrixQxP(float* tile, uint32_t count, uint32_t stride, const QxPBlock& m) {
  // The offsets follow the row-major matrix: with 3 inputs and 4 outputs the coefficients are at 0
  // to 11 and the offsets at 12 to 15.
  const float* offsets = m.coefficients + m.outputs * m.inputs;
  for (; count; --count, tile += stride) {
    // Results wait here until every row has read the inputs. There must be no more than kMaxSide
    // outputs.
    float results[QxPBlock::kMaxSide];
    for (uint32_t q = 0; q < m.outputs; ++q) {
      double sum = 0;
      for (uint32_t p = 0; p < m.inputs; ++p) sum += double{m.coefficients[q * m.inputs + p]} * tile[p];
      results[q] = static_cast<float>(sum) + offsets[q];
    }
    std::copy_n(results, m.outputs, tile);
  }
}

void StepCopyChannel0(float* tile, uint32_t count, uint32_t stride, const CopyBlock& block) {
  for (; count; --count, tile += stride)
    for (uint32_t c = 1; c < block.channels; ++c) std::memcpy(tile + c, tile, sizeof(float));
}

}  // namespace

void AddMatrixKernels(KernelTable& table) {
  table.stepMatrix3x4Unclamped = StepMatrix3x4Unclamped;
  table.stepMatrix3x4 = StepMatrix3x4;
  table.stepMatrix3x3 = StepMatrix3x3;
  table.stepScale3 = StepScale3;
  table.stepExpand1To3 = StepExpand1To3;
  table.stepReduce3To1 = StepReduce3To1;
  table.stepScaledXYZToLab = StepScaledXYZToLab;
  table.stepLabToScaledXYZ = StepLabToScaledXYZ;
  table.stepMatrixQxP = StepMatrixQxP;
  table.stepCopyChannel0 = StepCopyChannel0;
}

}  // namespace lum
