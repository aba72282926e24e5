#include "pixels/kernels/avx2.h"
#include "pixels/kernels/scaled_xyz.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

// Three channels of four pixels.
struct Triple {
  __m256d channel[3];
};

// `formula` gives one channel at a time; those with a bit in `kClamped` are then limited to 0..1.
template <uint32_t kClamped, class Formula>
[[gnu::always_inline]] inline void MapRows(float* tile, uint32_t count, Formula formula) {
  for (; count; count -= kGroup, tile += 4 * kGroup) {
    Planes planes = LoadPlanes(tile);
    const __m256* x = planes.channel;
    const Triple low{LowDoubles(x[0]), LowDoubles(x[1]), LowDoubles(x[2])};
    const Triple high{HighDoubles(x[0]), HighDoubles(x[1]), HighDoubles(x[2])};
#pragma GCC unroll 3
    for (int r = 0; r < 3; ++r) {
      const __m256 result = JoinFloats(formula(r, low.channel), formula(r, high.channel));
      planes.channel[r] = kClamped >> r & 1 ? Clamp01(result) : result;
    }
    StorePlanes(tile, planes);
  }
}

constexpr uint32_t kAllChannels = 0b111;

// The product of two floats is exact in double precision, so fusing changes nothing.
template <uint32_t kClamped, bool kOffsets>
void Matrix(float* tile, uint32_t count, const MatrixBlock& block) {
  __m256d m[3][4];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] = _mm256_set1_pd(c < 3 ? block.coefficients[r][c] : block.offsets[r]);
  }
  MapRows<kClamped>(tile, count, [&](int r, const __m256d* x) {
    const __m256d sum = _mm256_fmadd_pd(m[r][2], x[2], _mm256_fmadd_pd(m[r][1], x[1], m[r][0] * x[0]));
    return kOffsets ? sum + m[r][3] : sum;
  });
}

void Scale3(float* tile, uint32_t count, const MatrixBlock& block) {
  const auto& m = block.coefficients;
  const __m256 diagonal = _mm256_setr_ps(m[0][0], m[1][1], m[2][2], 0, m[0][0], m[1][1], m[2][2], 0);
  for (; count; count -= 2, tile += 8) {
    const __m256 pair = _mm256_loadu_ps(tile);
    _mm256_storeu_ps(tile, _mm256_blend_ps(Clamp01(pair * diagonal), pair, 0x88));
  }
}

inline __m256d LabChannel(int r, const __m256d* x) {
  if (r == 0) return _mm256_min_pd(_mm256_set1_pd(1), x[1] * kScaledToL);
  return r == 1 ? (x[0] - x[1]) * kScaledToA + 0.5 : (x[1] - x[2]) * kScaledToB + 0.5;
}

inline __m256d ScaledXYZChannel(int r, const __m256d* lab) {
  if (r == 1) return lab[0] * kLToScaled;
  return (r == 0 ? (lab[1] - 0.5) * kAToL + lab[0] : lab[0] - (lab[2] - 0.5) * kBToL) * kLToScaled;
}

void ScaledXYZToLab(float* tile, uint32_t count) { MapRows<0b110>(tile, count, LabChannel); }
void LabToScaledXYZ(float* tile, uint32_t count) { MapRows<0b101>(tile, count, ScaledXYZChannel); }

LUM_END_AVX2

}  // namespace

void AddMatrixKernels(KernelTable& table) {
  Replace<&KernelTable::stepMatrix3x4Unclamped, Matrix<0, true>>(table);
  Replace<&KernelTable::stepMatrix3x4, Matrix<kAllChannels, true>>(table);
  Replace<&KernelTable::stepMatrix3x3, Matrix<kAllChannels, false>>(table);
  Replace<&KernelTable::stepScale3, Scale3>(table);
  Replace<&KernelTable::stepScaledXYZToLab, ScaledXYZToLab>(table);
  Replace<&KernelTable::stepLabToScaledXYZ, LabToScaledXYZ>(table);
}

}  // namespace lum::avx2
