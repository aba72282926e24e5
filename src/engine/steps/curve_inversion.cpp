#include <cmath>

#include "engine/steps/curve_step.h"

namespace lum {
namespace {

// The inverse of y = (ax + b)^g + offset, as x = (a'y + b')^g' + e'.
CurveParameters InversePower(double g, double a, double b, double offset) {
  const double scale = std::pow(a, g);
  return {.g = 1 / g, .a = 1 / scale, .b = -offset / scale, .e = -b / a};
}

}  // namespace

void ICCStep1DTable::Invert() {
  switch (kind_) {
    case CurveKind::kTable: return InvertEntries();
    case CurveKind::kGamma:
    case CurveKind::kSquareRoot: return InvertGamma();
    case CurveKind::kParametric4:
    case CurveKind::kParametric7: return InvertParametric();
    case CurveKind::kHybrid: return InvertHybrid();
  }
}

void ICCStep1DTable::InvertEntries() {
  constexpr double kSmallestRise = 0x1p-20;
  const bool decreasing = IsDecreasing();
  if (decreasing) ReverseInput();

  // The guard comes along, as the end of a flat segment that takes every value above the highest.
  Vector<float> rising(block_.begin(), block_.begin() + lastIndex_ + 2, Root());
  for (size_t index = 1; index < rising.size(); ++index)
    rising[index] = std::max(rising[index], rising[index - 1]);

  const double last = lastIndex_;
  int32_t segment = 0;
  Sample([&](double y) {
    while (segment < lastIndex_ && y >= rising[segment + 1]) ++segment;
    const double start = rising[segment];
    return segment / last + (y - start) / (std::max(rising[segment + 1] - start, kSmallestRise) * last);
  });

  if (decreasing) InvertOutput();
}

void ICCStep1DTable::InvertGamma() {
  const double gamma = parameters_[0];
  Require(gamma > 0, "bPro"_code);
  if (kind_ == CurveKind::kSquareRoot) {
    Sample([](double x) { return x * x; });
  } else {
    InvertEntries();
  }
  kind_ = CurveKind::kGamma;
  SetParameters({.g = 1 / gamma});
}

void ICCStep1DTable::InvertParametric() {
  const auto [g, a, b, c, d, e, f, mirror] = parameters_;
  const bool hasLinearPart = kind_ == CurveKind::kParametric7;
  CurveParameters inverse = InversePower(g, a, b, hasLinearPart ? e : c);
  inverse.d = hasLinearPart ? double{c} * d + f : c;
  if (hasLinearPart && c != 0) {
    inverse.c = 1.0 / c;
    inverse.f = -double{f} / c;
  }
  kind_ = CurveKind::kParametric7;
  SetParameters(inverse);
}

void ICCStep1DTable::InvertHybrid() {
  const bool tailRises = !IsDecreasing() && parameters_[1] > 0;
  InvertEntries();
  // A flat tail has no inverse, so a new one is fitted.
  if (!tailRises) return AnalyzeTail();

  flatTopIndex_ = lastIndex_;
  while (flatTopIndex_ > 2 && GetEntry(flatTopIndex_ - 1) == 1 && GetEntry(flatTopIndex_ - 2) == 1)
    --flatTopIndex_;
  const CurveParameters tail = InversePower(parameters_[0], parameters_[1], parameters_[2], parameters_[3]);
  SetParameters({.g = tail.g, .a = tail.a, .b = tail.b, .c = tail.e});
}

}  // namespace lum
