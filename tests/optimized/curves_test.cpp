/*
 * Checks the inversion, lookup and slope limiting of 16-bit tone curves in which 32768 stands for
 * 1. CurveOf samples a function at 256 points; an inverse has 1025 entries, so its entry i answers
 * for the value i / 1024.
 */
#include "optimized/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace lum::test {
namespace {

template <class Function>
Curve256 CurveOf(Function function) {
  Curve256 curve;
  for (int i = 0; i < 256; ++i) curve[i] = static_cast<uint16_t>(std::lround(function(i / 255.0) * 32768));
  return curve;
}

TEST(Curves, InvertToTheNearestPosition) {
  // Solving y = (x + x * x) / 2 gives x = (sqrt(1 + 8 y) - 1) / 2, the formula checked below.
  const Curve1025 root = ResampleAndInvertCurve(CurveOf([](double x) { return (x + x * x) / 2; }));
  for (int i = 0; i <= 1024; ++i) ASSERT_NEAR(root[i], (std::sqrt(1 + i / 128.0) - 1) * 16384, 2.5) << i;

  // On this one's first stretch entry j is 96 j, so the target 64 lies at 21.3 and 128 at 42.7.
  const Curve1025 third = ResampleAndInvertCurve(CurveOf([](double x) { return std::min(3 * x, 1.0); }));
  EXPECT_EQ(third[2], 21);
  EXPECT_EQ(third[4], 43);
}

TEST(Curves, ReadWordsAboveTheScaleAsOne) {
  const Curve256 half = CurveOf([](double x) { return x / 2; });
  EXPECT_EQ(InterpolateCurve256(half, 65535), 16384);
  EXPECT_EQ(InterpolateCurve1025(ResampleAndInvertCurve(half), 65535), 32768);
}

TEST(Curves, InvertFlatRunsToTheirEndAndUnreachedValuesToOne) {
  const Curve1025 inverse =
      ResampleAndInvertCurve(CurveOf([](double x) { return std::max(x - 100 / 255.0, 0.0); }));
  // The curve stays at zero up to 100/255, which is 401.6 of 1024 steps; the last whole step, 401,
  // times 32 is 12832.
  EXPECT_EQ(inverse[0], 12832);
  // The curve ends at 155/255, or 0.61, below the 0.68 asked for here.
  EXPECT_EQ(inverse[700], 32768);
}

TEST(Curves, SlopeLimitLeavesTheIdentityAndTamesAnythingElse) {
  Curve256 identity;
  FillIdentityCurve256(identity);
  Curve256 limited = identity;
  LimitCurveSlope(limited, 2);
  EXPECT_EQ(limited, identity);

  for (Curve256 curve : {CurveOf([](double) { return 0; }), CurveOf([](double x) { return x > 0.3; }),
                         CurveOf([](double x) { return std::pow(x, 0.2); })}) {
    LimitCurveSlope(curve, 2);
    EXPECT_EQ(curve.front(), 0);
    EXPECT_EQ(curve.back(), 32768);
    // Holds each step within 64..258, about half to twice the identity's 128.5.
    for (int i = 1; i < 256; ++i) ASSERT_NEAR(curve[i] - curve[i - 1], (64 + 258) / 2, (258 - 64) / 2) << i;
  }
}

}  // namespace
}  // namespace lum::test
