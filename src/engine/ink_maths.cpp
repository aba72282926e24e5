/*
 * Works on 16-bit tone ramps and on colours of four inks, keeping no state beyond the ramps it
 * rewrites in place. Ramp matching tilts both curves to start at 0, then looks each source value
 * up in the target. The move toward a blacker colour first finds a direction, then how far to
 * follow it, and last limits that distance; a distance of 0 or less leaves the colour alone.
 */
#include "engine/ink_maths.h"

#include <algorithm>
#include <cmath>

namespace lum {
namespace {

constexpr int kBlack = 3;

// The slope is a whole number: with 256 entries and a first one of 1000 it is 1000 / 255 = 3, so
// entry 1 loses 762 and the last loses nothing. On a rising ramp no entry wraps below 0, since
// none is smaller than the first.
void TiltToZero(std::span<uint16_t> ramp) {
  const size_t last = ramp.size() - 1;
  const size_t slope = ramp[0] / last;
  for (size_t i = 1; i <= last; ++i) ramp[i] = static_cast<uint16_t>(ramp[i] - slope * (last - i));
  ramp[0] = 0;
}

// In {0, 100, 300} the value 200 lies halfway up segment 1 and gives 1.5, which MatchCurves16
// turns into 24576.
double PositionOnRamp(std::span<const uint16_t> ramp, uint16_t value) {
  const size_t last = ramp.size() - 1;
  size_t segment = 0;
  while (segment + 1 < last && ramp[segment + 1] < value) ++segment;
  if (value > ramp[segment + 1]) return static_cast<double>(last);
  // A flat segment holds the value from its start.
  const double rise = ramp[segment + 1] - ramp[segment];
  const double fraction = rise != 0 ? (value - ramp[segment]) / rise : 0;
  return std::clamp(fraction + static_cast<double>(segment), 0.0, static_cast<double>(last));
}

float LargestDifference(const Inks& a, const Inks& b) {
  float largest = 0;
  for (int ink = 0; ink < 4; ++ink) largest = std::max(largest, std::abs(a[ink] - b[ink]));
  return largest;
}

// From `from` to `to`, but taking away less of an ink that stands out in `color`, to keep its hue.
Inks ShiftDirection(const Inks& color, const Inks& from, const Inks& to) {
  constexpr float kHueWeights[] = {2.3f, 1.1f, 0.5f};
  const float mean = ((color[0] - from[0]) + (color[1] - from[1]) + (color[2] - from[2])) / 3;
  const float extent = LargestDifference(to, from);
  Inks direction;
  for (int ink = 0; ink < kBlack; ++ink) {
    // If cyan alone has risen, by 0.3, the mean is 0.1 and its excess 0.2; with an extent of 0.5
    // that adds 0.2 * 0.5 * 2.3 = 0.23 to its negative shift. The cap at 0 keeps a colour ink from
    // being added.
    const float excess = std::max(0.0f, (color[ink] - from[ink]) - mean);
    direction[ink] = std::min(0.0f, (to[ink] - from[ink]) + excess * extent * kHueWeights[ink]);
  }
  direction[kBlack] = to[kBlack] - from[kBlack];
  return direction;
}

// How many times `direction` brings every ink within `margin` of `to`, eased in around zero.
float StepsToMargin(const Inks& color, const Inks& to, const Inks& direction, float margin) {
  constexpr float kFarthest = 3;
  constexpr float kEasing = 0.35f;
  float steps = -1;
  for (int ink = 0; ink < 4; ++ink) {
    if (direction[ink] == 0) continue;
    // Colour inks come down and stop above `to`, while black goes up and stops below it, hence the
    // two signs.
    const float needed = ((to[ink] - color[ink]) + (ink == kBlack ? -margin : margin)) / direction[ink];
    if (needed <= kFarthest) steps = std::max(steps, needed);
  }
  if (std::abs(steps) > kEasing) return steps;
  // Joins the straight part at 0.35 and reaches 0 at -0.35. The initial -1 has already been
  // returned, which tells the caller not to move.
  const float eased = steps / kEasing + 1;
  return eased * eased * 0.25f * kEasing;
}

}  // namespace

void MatchCurves16(std::span<uint16_t> source, std::span<uint16_t> target, std::span<uint16_t> positions) {
  TiltToZero(source);
  TiltToZero(target);
  const auto last = static_cast<double>(target.size() - 1);
  for (size_t i = 0; i < source.size(); ++i)
    positions[i] = static_cast<uint16_t>(PositionOnRamp(target, source[i]) * 32768 / last + 0.5);
}

Inks CorrectWithFalloff(const Inks& color, const Inks& from, const Inks& to) {
  // The ink that differs most sets the weight of all four: 0.1 away gives 0.6.
  const double weight = std::max(0.0, 1 - 4.0 * LargestDifference(color, from));
  Inks corrected;
  for (int ink = 0; ink < 4; ++ink) {
    const double shifted = color[ink] + weight * (double{to[ink]} - from[ink]);
    corrected[ink] = static_cast<float>(std::clamp(shifted, 0.0, 1.0));
  }
  return corrected;
}

Inks AdjustTowardTarget(const Inks& color, float slack, const Inks& from, const Inks& to) {
  if (color[kBlack] >= to[kBlack] || to[0] > from[0] || to[1] > from[1] || to[2] > from[2]) return color;
  const float margin = 1.6f * slack;
  if (margin > LargestDifference(to, color)) return color;

  const Inks direction = ShiftDirection(color, from, to);
  float steps = StepsToMargin(color, to, direction, margin);
  for (int ink = 0; ink < 4; ++ink) {
    // No ink may overshoot its target.
    if (direction[ink] != 0) steps = std::min(steps, (to[ink] - color[ink]) / direction[ink]);
  }
  // An ink already beyond its target makes the limit negative, and then the whole colour stays
  // put.
  if (steps <= 0) return color;

  Inks moved;
  for (int ink = 0; ink < 4; ++ink) moved[ink] = color[ink] + steps * direction[ink];
  return moved;
}

}  // namespace lum
