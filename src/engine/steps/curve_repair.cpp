// Evens out sampled curves, in fixed point so that the result does not depend on rounding.
#include "engine/steps/curve_step.h"

namespace lum {
namespace {

constexpr int32_t kLast = ICCStepSmall1DTable::kLastIndex;

struct IndexRange {
  int32_t first = 0;
  int32_t last = kLast;
};

// The part between the flat ends; of a constant curve, the last segment.
IndexRange VaryingPart(const ICCStep1DTable& curve) {
  const auto isFlat = [&](int32_t index) {
    return curve.GetEntryFixed(index) == curve.GetEntryFixed(index + 1);
  };
  IndexRange part;
  while (part.first + 1 < part.last && isFlat(part.first)) ++part.first;
  while (part.last - 1 > part.first && isFlat(part.last - 1)) --part.last;
  return part;
}

// One box filter. Beyond its ends the curve is continued by turning it about them, so they stay in place.
void Average(ICCStep1DTable& curve, IndexRange part, int32_t radius) {
  std::array<int32_t, kLast + 1> original;
  for (int32_t index = part.first; index <= part.last; ++index) original[index] = curve.GetEntryFixed(index);
  const auto extended = [&](int32_t index) {
    const int32_t end = std::clamp(index, part.first, part.last);
    return 2 * original[end] - original[2 * end - index];
  };

  const int32_t window = 2 * radius + 1;
  int64_t sum = int64_t{original[part.first]} * window + radius;
  for (int32_t index = part.first; index <= part.last; ++index) {
    if (index > part.first) sum += extended(index + radius) - extended(index - radius - 1);
    curve.SetEntryFixed(index, static_cast<int32_t>(sum / window));
  }
}

}  // namespace

void ICCStepSmall1DTable::MakeMonotonic(bool full) {
  constexpr int32_t kLeastRise = 16;
  constexpr int32_t kGreatestRise = kFixedUnit / 64;

  if (Kind() != CurveKind::kTable && Kind() != CurveKind::kHybrid) return;
  if (IsDecreasing()) {
    ReverseInput();
    MakeMonotonic(/*full=*/true);
    return ReverseInput();
  }
  // A curve that passes both limits is meant to.
  if (GetEntryFixed(0) < 0 && GetEntryFixed(kLastIndex) > kFixedUnit) return;

  const IndexRange part = full ? IndexRange{} : VaryingPart(*this);
  const int32_t top = std::clamp(GetEntryFixed(part.last), 0, kFixedUnit);
  int32_t previous = 0;
  for (int32_t index = part.first; index <= part.last; ++index) {
    int32_t value = GetEntryFixed(index);
    if (index > part.first) value = std::clamp(value, previous + kLeastRise, previous + kGreatestRise);
    // The top must stay within reach.
    const int32_t remaining = part.last - index;
    value = std::clamp(value, top - kGreatestRise * remaining, top - kLeastRise * remaining);
    previous = std::clamp(value, 0, kFixedUnit);
    SetEntryFixed(index, previous);
  }
  CheckRises();
}

void ICCStepSmall1DTable::Smooth(int32_t radius, int32_t passes) {
  if (IsIdentity()) return;
  const IndexRange part = VaryingPart(*this);
  if (part.last - part.first < 2) return;
  for (int32_t pass = 0; pass < passes; ++pass)
    Average(*this, part, std::min(part.last - part.first, radius));
  CheckRises();
}

}  // namespace lum
