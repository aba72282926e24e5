/*
 * Checks the three toning methods of MakeHDRTransform with light above 1, below 0 and not a
 * number. Exposure and compression scale a whole colour by its luminance, 0.3 R + 0.59 G + 0.11 B,
 * and then clip each channel; curves act on each channel alone. The fixture's profiles cancel out,
 * so the expected values are the toning formulas themselves.
 */
#include <cmath>

#include "transforms/fixtures.h"

namespace lum::test {
namespace {

// Between a profile of gamma 2 and a linear one with the same primaries, the toned light comes out as it is.
class Toning : public LibraryTest {
 protected:
  OwnedTransform Make(const LUMToningParams& params) {
    return Made(lum.MakeHDRTransform, squared, linear, kLUMRelativeColorimetric, &params, nullptr);
  }

  // Converts in floats, so that values outside 0 to 1 reach the toning unclipped.
  static ::testing::AssertionResult Tones(LUMTransform* toning, const Color& color, const Color& expected) {
    return IsNear(ConvertColor(toning, color, SampleType::kFloat), expected, 0.001);
  }

  OwnedProfile squared = OpenProfile(MatrixProfile(GammaTag(2)).Build());
  OwnedProfile linear = OpenProfile(MatrixProfile(GammaTag(1)).Build());
};

TEST_F(Toning, ByExposureAndGamma) {
  const OwnedTransform toning = Make({kLUMToneExposureGamma, /*exposure=*/-3, /*gamma=*/2});
  // Three stops down make 4 into 0.5, and the gamma squares that to 0.25.
  EXPECT_TRUE(Tones(toning, {4, 4, 4}, {0.25, 0.25, 0.25}));
  EXPECT_TRUE(Tones(toning, {10, 0, 0}, {10 * std::pow(3.0 / 8, 2) / 3, 0, 0}));
  // The luminance is 30 + 5.9 - 0.11 = 35.79, which tones to more than 1 and is held at 1. Each
  // channel is then divided by 35.79 and clipped.
  EXPECT_TRUE(Tones(toning, {100, 10, -1}, {1, 10 / 35.79, 0}));
  // The luminance is 0.3 - 0.59, and a negative one gives black.
  EXPECT_TRUE(Tones(toning, {1, -1, 0}, {0, 0, 0}));
  EXPECT_TRUE(Tones(toning, {1, NAN, 1}, {0, 0, 0}));

  const double dim = std::ldexp(1, -30);
  // An exponent of 0 would give 1 for any light, so 0.5 shows that gamma 0 is not taken literally.
  EXPECT_TRUE(Tones(Make({kLUMToneExposureGamma, 25, 0}), {dim, dim, dim}, {0.5, 0.5, 0.5}));
}

TEST_F(Toning, ByHighlightCompression) {
  const OwnedTransform toning = Make({kLUMToneHighlightCompression});
  // Luminance y becomes y / (1 + y), here 3 / 4.
  EXPECT_TRUE(Tones(toning, {3, 3, 3}, {0.75, 0.75, 0.75}));
  EXPECT_TRUE(Tones(toning, {10, 1, 0}, {1, 1 / 4.59, 0}));
  EXPECT_TRUE(Tones(toning, {1, -1, 0}, {0, 0, 0}));
}

TEST_F(Toning, ByCurvesThatAreCopiedAndNeverSampled) {
  float samples[] = {0.1F, 0.5F, 0.7F};
  const OwnedTransform toning =
      Make({.method = kLUMToneCurves,
            .curves = {{3, 0, 8, samples}, {2, -1, 1, samples}, {3, -INFINITY, 1, samples}}});
  // Made after the transform, so a curve that still pointed here would answer 0.
  std::ranges::fill(samples, 0);
  // Red 6 of 8 lies midway between the samples 0.5 and 0.7, and green 0 midway between 0.1 and
  // 0.5.
  EXPECT_TRUE(Tones(toning, {6, 0, 0}, {0.6, 0.3, 0.1}));
  EXPECT_TRUE(Tones(toning, {INFINITY, -2, 1}, {0.7, 0.1, 0.7}));
  EXPECT_TRUE(Tones(toning, {NAN, NAN, NAN}, {0.1, 0.1, 0.1}));

  const OwnedTransform optimized = Made(lum.OptimizeTransform, toning, nullptr);
  // A grid of samples over 0 to 1 could not answer for a red of 6.
  EXPECT_TRUE(IsNear(ConvertColor(optimized, {6, 0, 0}, SampleType::kFloat), {0.6, 0.3, 0.1}, 0.01));
}

TEST_F(Toning, RefusesBadArguments) {
  const auto make = [&](LUMProfile* source, const LUMToningParams* params) {
    return Refusal(lum.MakeHDRTransform, source, linear, kLUMPerceptual, params, nullptr);
  };
  const float samples[] = {0, 1};
  const LUMToningCurve good = {2, 0, 1, samples};
  // One sample spans no interval, and 0x40000001 floats take a byte size that wraps to 4 in 32
  // bits.
  for (const LUMToningCurve& bad :
       {LUMToningCurve{1, 0, 1, samples}, {2, 0, 1, nullptr}, {0x40000001, 0, 1, samples}}) {
    const LUMToningParams params = {.method = kLUMToneCurves, .curves = {good, good, bad}};
    EXPECT_CODE(make(squared, &params), "parm") << bad.count;
  }
  const LUMToningParams unknown = {"what"_code}, compression = {kLUMToneHighlightCompression};
  EXPECT_CODE(make(squared, nullptr), "parm");
  EXPECT_CODE(make(squared, &unknown), "parm");
  EXPECT_CODE(make(BuiltInProfile("GG22"_code), &compression), "uSpc");
}

}  // namespace
}  // namespace lum::test
