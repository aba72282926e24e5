// The forms in which a transform of curves and one matrix describes itself to the optimiser.
#pragma once

#include <array>
#include <cstdint>

namespace lum {

// Row r gives output channel r.
template <class Coefficient>
using FixedMatrix = std::array<std::array<Coefficient, 3>, 3>;

// No coefficient of a matrix shaper is larger in magnitude.
inline constexpr int32_t kMaxShaperCoefficient = 32767;

// For each channel, the linear value of every 8-bit sample; 16384 is 1.0.
using ShaperInputCurves = std::array<std::array<uint16_t, 256>, 3>;

// For each channel, the 8-bit sample of the linear values i / 4096.
using ShaperOutputTables = std::array<std::array<uint8_t, 4097>, 3>;

struct RGBToRGBMatrixShaper {
  ShaperInputCurves inputCurves;
  FixedMatrix<int16_t> matrix;  // 16384 is 1.0
  ShaperOutputTables outputTables;
};

// The XYZ end of these two has the engine's scale, on which 1.0 stands for 65535/32768.
struct RGBToXYZMatrixShaper {
  ShaperInputCurves inputCurves;
  FixedMatrix<int16_t> matrix;  // 32768 is 1.0
};

struct XYZToRGBMatrixShaper {
  FixedMatrix<int16_t> matrix;  // 4096 is 1.0
  ShaperOutputTables outputTables;
};

// From XYZ to XYZ; 65536 is 1.0.
using XYZMatrix = FixedMatrix<int32_t>;

// One channel's curve in a transform that keeps values outside 0..1; by default the identity.
struct OverRangeCurve {
  uint32_t kind = 1;                   // the kind of the engine's curve step
  std::array<float, 8> parameters{1};  // of the parametric kinds; the last is twice the value at 0
  std::array<float, 2048> samples{};   // of the sampled kind with a tail, at i / 2047
};

struct RGBToRGBOverRange {
  std::array<OverRangeCurve, 3> inputCurves;
  // Each row holds three coefficients and an offset.
  std::array<std::array<float, 4>, 3> matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  std::array<OverRangeCurve, 3> outputCurves;
};

}  // namespace lum
