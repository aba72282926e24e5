// The records in which an engine transform describes itself to the optimiser.
#include <memory>

#include "engine/engine_test.h"
#include "transforms/transform.h"

namespace lum::test {
namespace {

// With paged scratch and no cache, so that an export has to load the curves that it samples.
class ShaperExports : public LibraryTest {
 protected:
  ShaperExports() : LibraryTest({.scratchBlockSize = 4096}) { EXPECT_OK(lum.SetOption("LCL "_code, 0)); }

  // Without an A curve and a grid, a mAB tag runs M curve, matrix and B curve, the shape that a
  // matrix shaper describes.
  static OwnedTransform Between(const StagedLut& stages) {
    return LinkOf(DeviceLink("RGB "_code, "RGB "_code, stages.Build("mAB "_code)));
  }
};

TEST_F(ShaperExports, EachRecordHasItsOwnScale) {
  const OwnedTransform rgb = Between({.mCurve = GammaTag(2),
                                      .matrix = {0.3, 0.3, 0.4, 0, 1.5, -0.5, 0, 0, 1, 0, 0, 0},
                                      .bCurve = ParametricTag(0, {0.5})});
  RGBToRGBMatrixShaper both;
  ASSERT_TRUE(rgb.Get()->GetRGBToRGBMatrixShaper(both));
  // In this record 1 is 16384, so the row sum must survive rounding exactly, and 1.5 and -0.5
  // become 24576 and -8192.
  EXPECT_EQ(both.matrix[0][0] + both.matrix[0][1] + both.matrix[0][2], 16384);
  EXPECT_EQ(both.matrix[1], (std::array<int16_t, 3>{0, 24576, -8192}));
  // Entry 153 of 255 is 0.6, whose square is 0.36. The output tables count 4096 as 1, so entry
  // 2304 is 0.5625, whose root is 0.75.
  EXPECT_NEAR(both.inputCurves[2][153], 0.36 * 16384, 1);
  EXPECT_NEAR(both.outputTables[1][2304], 0.75 * 255, 0.5);

  RGBToXYZMatrixShaper toXYZ;
  ASSERT_TRUE(LinkTo(MatrixProfile(GammaTag(2)), "pXYZ"_code).Get()->GetRGBToXYZMatrixShaper(toXYZ));
  EXPECT_NEAR(toXYZ.matrix[1][1], 0.71687 * 16384, 1.5);
  EXPECT_EQ(toXYZ.inputCurves[0][255], 16384);

  // The inverse of the matrix of sRGB begins with 3.1339.
  XYZToRGBMatrixShaper fromXYZ;
  ASSERT_TRUE(LinkFrom("pXYZ"_code, MatrixProfile(GammaTag(2))).Get()->GetXYZToRGBMatrixShaper(fromXYZ));
  // The scale is 8192 here: at 16384 the coefficient would be about 51346, more than a signed
  // 16-bit number holds.
  EXPECT_NEAR(fromXYZ.matrix[0][0], 3.1339 * 8192, 10);
  EXPECT_NEAR(fromXYZ.outputTables[0][2304], 0.75 * 255, 0.5);
}

TEST_F(ShaperExports, OtherPipelinesAreRefused) {
  const std::vector<double> mix = {0.5, 0.5, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::vector<uint16_t> large(3000, 65535);
  large[0] = 0;
  // Each case has one feature that the record cannot express. A coefficient of 2, for example,
  // would be 32768 at the scale of 16384, one more than int16_t holds.
  const std::pair<const char*, StagedLut> cases[] = {
      {"no matrix", {.mCurve = GammaTag(2)}},
      {"a coefficient of 2", {.matrix = {2, -1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}},
      {"an offset", {.matrix = {0.5, 0.25, 0, 0, 1, 0, 0, 0, 1, 0.25, 0, 0}}},
      {"a large curve", {.mCurve = CurveTag(large), .matrix = mix}},
      {"a table", {.grid = IdentityGrid(3), .matrix = mix}},
  };
  RGBToRGBMatrixShaper record;
  for (const auto& [shape, stages] : cases) {
    EXPECT_FALSE(Between(stages).Get()->GetRGBToRGBMatrixShaper(record)) << shape;
  }
}

TEST_F(ShaperExports, OverRangeCurvesKeepTheirFormulasAndTablesAreSampled) {
  const OwnedProfile source = OpenProfile(MatrixProfile(ParametricTag(2, {2, 0.5, 0, 0.25}))
                                              .Set("gTRC"_code, CurveTag({0, 32768}))
                                              .Set("bTRC"_code, CurveTag({}))
                                              .Build());
  // With a green of twice the strength.
  const OwnedProfile destination =
      OpenProfile(MatrixProfile(GammaTag(2)).Set("gXYZ"_code, XYZTag(0.7703, 1.43374, 0.19416)).Build());
  const auto record = std::make_unique<RGBToRGBOverRange>();
  // The same pair of profiles gives this record only when the link is made with ovrn.
  EXPECT_FALSE(Link(source, destination).Get()->GetRGBToRGBOverRange(*record));
  ASSERT_TRUE(Link(source, destination, kLUMPerceptual, {"ovrn"_code}).Get()->GetRGBToRGBOverRange(*record));

  // Parametric curves arrive as a kind with its parameters, and the empty curve as a plain power
  // of 1. The table of green is sampled at 2048 points: it halves its input, so sample 1000 is 500
  // / 2047.
  const auto& [red, green, blue] = record->inputCurves;
  EXPECT_EQ(red.kind, 3u);
  EXPECT_EQ(red.parameters, (std::array<float, 8>{2, 0.5, 0, 0.25, 0, 0, 0, 0.5}));
  EXPECT_EQ(green.kind, 5u);
  EXPECT_NEAR(green.samples[1000], 500.0 / 2047, 1e-5);
  EXPECT_EQ(blue.kind, 1u);
  EXPECT_EQ(blue.parameters[0], 1);
  // The doubled green colorant of the destination needs half as much green for the same colour.
  EXPECT_NEAR(record->matrix[1][1], 0.5, 0.0001);
  // The output curve undoes the destination's power of 2, hence the exponent 0.5.
  EXPECT_EQ(record->outputCurves[2].parameters[0], 0.5);
}

}  // namespace
}  // namespace lum::test
