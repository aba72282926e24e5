/*
 * Resamples, inverts and restrains tone curves in integer arithmetic. A 256-entry curve is first
 * spread over 1025 positions, then made non-decreasing, and only then inverted by a single walk
 * along it. Limiting the slope beforehand keeps flat and steep stretches from spoiling the
 * inverse. The interpolators round to nearest and skip the upper neighbour when a position falls
 * exactly on an entry.
 */
#include "optimized/curves.h"

#include <algorithm>

#include "pixels/sample_scale.h"

namespace lum {
namespace {

constexpr uint32_t kFineStep = 32;  // between the positions of a Curve1025
constexpr uint32_t kLastFine = 1024;

Curve1025 ResampleCurve256To1025(const Curve256& curve) {
  Curve1025 fine;
  for (uint32_t i = 0; i <= kLastFine; ++i) fine[i] = InterpolateCurve256(curve, i * kFineStep);
  return fine;
}

void MakeCurveNonDecreasing(Curve1025& curve) {
  for (uint32_t i = 1; i <= kLastFine; ++i) curve[i] = std::max(curve[i], curve[i - 1]);
}

// Works on its own copy, since the running maximum changes the curve. Targets and curve both rise,
// so segment moves forward only and is not reset between targets.
Curve1025 InvertCurve1025(Curve1025 curve) {
  MakeCurveNonDecreasing(curve);
  Curve1025 inverse;
  uint32_t segment = 0;
  for (uint32_t i = 0; i <= kLastFine; ++i) {
    const uint32_t target = i * kFineStep;
    while (segment + 1 < kLastFine && curve[segment + 1] <= target) ++segment;
    const uint32_t low = curve[segment];
    const uint32_t high = curve[segment + 1];
    uint32_t position = segment * kFineStep;
    // Reached only in the last segment, when the target is at or above the curve's end. A target
    // below low occurs only before the curve's start and keeps position 0.
    if (target >= high) {
      position += kFineStep;
    } else if (target >= low) {
      // Here high exceeds target, so the divisor is not zero. With low 100, high 164 and target
      // 128 this adds (28 * 32 + 32) / 64, or 14.
      position += ((target - low) * kFineStep + (high - low) / 2) / (high - low);
    }
    inverse[i] = position;
  }
  return inverse;
}

// Unlike std::clamp it allows bounds that cross; the lower one wins.
int32_t Between(int32_t value, int32_t low, int32_t high) { return std::max(low, std::min(value, high)); }

}  // namespace

void FillIdentityCurve256(Curve256& curve) {
  for (uint32_t i = 0; i < curve.size(); ++i) curve[i] = Scale8To15(i);
}

bool IsCurveNonDecreasing(const Curve256& curve) { return std::ranges::is_sorted(curve); }

uint16_t InterpolateCurve256(const Curve256& curve, uint16_t position) {
  const int32_t scaled = Limit15(position) * 255;
  const int32_t i = scaled >> 15;
  const int32_t fraction = scaled & 32767;
  // Position 16384 gives entry 127 and fraction 16384, halfway to entry 128. Position 32768 gives
  // entry 255 and fraction 0, and the test keeps entry 256 from being read.
  return fraction ? curve[i] + (((curve[i + 1] - curve[i]) * fraction + 16384) >> 15) : curve[i];
}

uint16_t InterpolateCurve1025(const Curve1025& curve, uint16_t position) {
  const int32_t i = Limit15(position) >> 5;
  const int32_t fraction = Limit15(position) & 31;
  return fraction ? curve[i] + (((curve[i + 1] - curve[i]) * fraction + 16) >> 5) : curve[i];
}

Curve1025 ResampleAndInvertCurve(const Curve256& curve) {
  return InvertCurve1025(ResampleCurve256To1025(curve));
}

// A pass from either end follows the curve as closely as it may while the other end stays within reach. Each
// lags behind a steep stretch in its own direction, so their mean is centred on it.
void LimitCurveSlope(Curve256& curve, int32_t factor) {
  // 32768 / 255 is about 128.5, rounded up. A factor of 2 allows steps of 64 to 258. The factor
  // must be at least 2, so that 255 least steps stay below 32768 and 255 largest ones pass it.
  constexpr int32_t kIdentityStep = 129;
  constexpr int32_t kEnd = kOne15;
  const int32_t least = kIdentityStep / factor;
  const int32_t most = kIdentityStep * factor;

  std::array<int32_t, 256> forward{};
  for (int32_t i = 1; i <= 255; ++i) {
    // The first bound in each pair limits the step from the previous entry. The second keeps 32768
    // reachable in the 255 - i steps that remain.
    forward[i] = Between(curve[i], std::max(forward[i - 1] + least, kEnd - (255 - i) * most),
                         std::min(forward[i - 1] + most, kEnd - (255 - i) * least));
  }
  std::array<int32_t, 256> backward;
  backward[255] = kEnd;
  for (int32_t i = 254; i >= 0; --i) {
    backward[i] = Between(curve[i], std::max(backward[i + 1] - most, i * least),
                          std::min(backward[i + 1] - least, i * most));
  }
  for (int32_t i = 0; i <= 255; ++i) curve[i] = (forward[i] + backward[i]) >> 1;
}

}  // namespace lum
