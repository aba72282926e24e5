// The steps that mix channels 0 to 2, on a group of eight pixels in planes.
#pragma once

#include "pixels/kernels/avx2.h"
#include "pixels/kernels/scaled_xyz.h"

namespace lum::avx2 {

LUM_BEGIN_AVX2

// Three channels of four pixels.
struct Triple {
  __m256d channel[3];
};

// `formula` gives one channel at a time; those with a bit in `kClamped` are then limited to 0..1.
// Each half of a plane is widened straight from memory, which saves taking the high half out of the vector.
template <uint32_t kClamped, class Formula>
[[gnu::always_inline]] inline void MapRows(Planes& planes, Formula formula) {
  const auto half = [&](int c, int high) {
    return _mm256_cvtps_pd(_mm_load_ps(reinterpret_cast<const float*>(&planes.channel[c]) + 4 * high));
  };
  const Triple low{half(0, 0), half(1, 0), half(2, 0)};
  const Triple high{half(0, 1), half(1, 1), half(2, 1)};
#pragma GCC unroll 3
  for (int r = 0; r < 3; ++r) {
    const __m256 result = JoinFloats(formula(r, low.channel), formula(r, high.channel));
    planes.channel[r] = kClamped >> r & 1 ? Clamp01(result) : result;
  }
}

inline constexpr uint32_t kAllChannels = 0b111;

// The product of two floats is exact in double precision, so fusing changes nothing.
template <uint32_t kClamped, bool kOffsets>
class Matrix {
 public:
  explicit Matrix(const MatrixBlock& block) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c)
        m_[r][c] = _mm256_set1_pd(c < 3 ? block.coefficients[r][c] : block.offsets[r]);
    }
  }

  [[gnu::always_inline]] void operator()(Planes& planes) const {
    MapRows<kClamped>(planes, [&](int r, const __m256d* x) {
      const __m256d sum = _mm256_fmadd_pd(m_[r][2], x[2], _mm256_fmadd_pd(m_[r][1], x[1], m_[r][0] * x[0]));
      return kOffsets ? sum + m_[r][3] : sum;
    });
  }

 private:
  __m256d m_[3][4];
};

// The float product is rounded as the double one would be.
class Scale3 {
 public:
  explicit Scale3(const MatrixBlock& block) {
    for (int r = 0; r < 3; ++r) diagonal_[r] = _mm256_set1_ps(block.coefficients[r][r]);
  }

  void operator()(Planes& planes) const {
    for (int r = 0; r < 3; ++r) planes.channel[r] = Clamp01(planes.channel[r] * diagonal_[r]);
  }

 private:
  __m256 diagonal_[3];
};

inline __m256d LabChannel(int r, const __m256d* x) {
  if (r == 0) return _mm256_min_pd(_mm256_set1_pd(1), x[1] * kScaledToL);
  return r == 1 ? (x[0] - x[1]) * kScaledToA + 0.5 : (x[1] - x[2]) * kScaledToB + 0.5;
}

inline __m256d ScaledXYZChannel(int r, const __m256d* lab) {
  if (r == 1) return lab[0] * kLToScaled;
  return (r == 0 ? (lab[1] - 0.5) * kAToL + lab[0] : lab[0] - (lab[2] - 0.5) * kBToL) * kLToScaled;
}

inline void ScaledXYZToLab(Planes& planes) { MapRows<0b110>(planes, LabChannel); }
inline void LabToScaledXYZ(Planes& planes) { MapRows<0b101>(planes, ScaledXYZChannel); }

LUM_END_AVX2

}  // namespace lum::avx2
