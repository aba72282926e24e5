// The numbers in which colours are given, and the CIE lightness function.
#pragma once

#include <array>
#include <cstdint>

#include "frame/code.h"

namespace lum {

using Triple = std::array<double, 3>;

// X, Y and Z as a profile stores them: 65536 stands for 1.0.
using FixedXYZ = std::array<int32_t, 3>;
constexpr int32_t kFixedOne = 65536;

inline Triple FromFixed(const FixedXYZ& xyz) {
  constexpr double kScale = kFixedOne;
  return {xyz[0] / kScale, xyz[1] / kScale, xyz[2] / kScale};
}

// To the nearest integer, halves away from zero. Beyond 32 bits it saturates, and NaN is 0.
inline int32_t RoundHalfAway(double value) {
  if (value > INT32_MIN && value < INT32_MAX) [[likely]]
    return static_cast<int32_t>(value >= 0 ? value + 0.5 : value - 0.5);
  return value > 0 ? INT32_MAX : value < 0 ? INT32_MIN : 0;
}

// Between relative luminance (0..1) and L* (0..100). Both are odd functions.
double YToLStar(double y);
double LStarToY(double lStar);

// Whether the engine can work in a colour space: "XYZ " and "Lab ", and unless `pcsOnly` the device spaces.
bool SpaceAllowed(Code space, bool pcsOnly);

}  // namespace lum
