// The arithmetic with which the special CMYK builds steer inks.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lum {

// Cyan, magenta, yellow and black, each 0..1.
using Inks = std::array<float, 4>;

// For each entry of the rising ramp `source`, the position (0..32768) at which `target` has that value.
// Both have at least two entries, and both are first tilted in place so that they start at 0.
void MatchCurves16(std::span<uint16_t> source, std::span<uint16_t> target, std::span<uint16_t> positions);

// Shifts `color` by `to - from`: fully where it equals `from`, and not at all a quarter away from it.
Inks CorrectWithFalloff(const Inks& color, const Inks& from, const Inks& to);

// Moves `color` in the direction that leads from `from` to the blacker `to`, stopping further short of
// `to` the greater `slack` is.
Inks AdjustTowardTarget(const Inks& color, float slack, const Inks& from, const Inks& to);

}  // namespace lum
