// The tone curves that shape grids. Positions and values run over 0..32768.
#pragma once

#include <array>
#include <cstdint>

namespace lum {

// Entry i belongs to the 8-bit sample i.
using Curve256 = std::array<uint16_t, 256>;
// Entry i belongs to the position 32 i.
using Curve1025 = std::array<uint16_t, 1025>;

void FillIdentityCurve256(Curve256& curve);
bool IsCurveNonDecreasing(const Curve256& curve);

uint16_t InterpolateCurve256(const Curve256& curve, uint16_t position);
uint16_t InterpolateCurve1025(const Curve1025& curve, uint16_t position);

// The inverse of a flat run is the run's end, and that of a value above the whole curve is 32768.
Curve1025 ResampleAndInvertCurve(const Curve256& curve);

// Keeps the slope between 1/factor and factor, and pins the ends to 0 and 32768.
void LimitCurveSlope(Curve256& curve, int32_t factor);

}  // namespace lum
