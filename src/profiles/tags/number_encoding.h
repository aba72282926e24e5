// The fixed-point numbers of tags. A value beyond an encoding's range takes the nearer end, and NaN is 0.
#pragma once

#include <cmath>
#include <cstdint>

#include "profiles/colour_maths.h"
#include "profiles/tags/models.h"

namespace lum {

// Unlike std::clamp it takes NaN, which gives `low`, and bounds in the wrong order, which give `high`.
inline double LimitTo(double value, double low, double high) {
  const double raised = value > low ? value : low;
  return raised < high ? raised : high;
}

// 0..1 on the full scale of a word or a byte.
inline uint16_t EncodeUnit16(double value) { return ToTableEntry(value * 65535); }
inline uint8_t EncodeUnit8(double value) { return static_cast<uint8_t>(LimitTo(value, 0, 1) * 255 + 0.5); }

// s15Fixed16, rounded in the two ways that tags use.
inline uint32_t EncodeFixedHalfAway(double value) { return RoundHalfAway(value * kFixedOne); }
inline uint32_t EncodeFixedHalfUp(double value) { return RoundHalfAway(std::floor(value * kFixedOne + 0.5)); }

}  // namespace lum
