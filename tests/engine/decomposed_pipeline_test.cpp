/*
 * Checks how a chain of colour steps is sorted into a fixed row of twenty slots, and that turning
 * the curves round keeps the colours. Decompose spells a pipeline out of letters and XYZ runs one
 * colour through it; the tests then compare slots, colours or failure codes. The gamma fit and the
 * projection of samples onto a line are static helpers, so they are tested without a pipeline.
 */
#include "engine/decomposed_pipeline.h"

#include <cmath>

#include "engine/step_test.h"
#include "engine/steps/pcs_steps.h"
#include "support/icc_bytes.h"

namespace lum::test {
namespace {

class Decomposition : public StepTest {
 protected:
  // One letter a step: a digit is a falling curve of that channel, M a matrix, T a table, C a copy and Q a
  // general matrix.
  static DecomposedPipeline Decompose(std::string_view letters, Code output = "XYZ "_code) {
    // With the fourth column as an offset, inputs from 0 to 1 give at most 0.95, 0.9 and 0.9 and
    // nothing below 0, so matrices and curves can be chained without leaving the unit range.
    const Matrix3x4 mixing = {{{{0.1, 0.2, 0.6, 0.05}, {0.3, 0.5, 0.1, 0}, {0, 0.4, 0.4, 0.1}}}};
    const float coefficients[] = {1, 0};
    ICCStepList steps;
    for (const char letter : letters) {
      if (letter == 'M') steps.Append(MakeMatrixStep(Root(), mixing, false));
      if (letter == 'T') steps.Append(MakeIdentityMDTable(Root(), 3, 0, 0));
      if (letter == 'C') steps.Append(MakeCopyStep(Root(), 3));
      if (letter == 'Q') steps.Append(MakeQxPMatrixStep(Root(), MatrixElement(1, 1, coefficients)));
      if (letter <= '9') steps.Append(Curve(letter - '0', [](double x) { return 0.9 - 0.8 * x * x; }));
    }
    return {Root(), "RGB "_code, output, {0xF6D6, 0x10000, 0xD32D}, std::move(steps)};
  }

  static Color XYZ(DecomposedPipeline& pipeline, const Triple& color) {
    const Triple xyz = pipeline.EvaluateXYZ(color);
    return {xyz.begin(), xyz.end()};
  }
};

TEST_F(Decomposition, FilesStepsInTheirSlots) {
  // Each five slots hold the curves of channels 0 to 3 and then a matrix, or in the second five a
  // table or copy. In 3T0M2, T takes slot 9, so curve 0 goes to 10, M to 14 and curve 2 to 15 + 2
  // = 17.
  const std::pair<const char*, const char*> cases[] = {{"012M", "xxx.x..............."},
                                                       {"M1M", "....x.x.......x....."},
                                                       {"3T0M2", "...x.....xx...x..x.."},
                                                       {"CMM", ".........x....x....x"}};
  for (const auto& [steps, slots] : cases) {
    std::string taken;
    for (const ICCEngineStep* step : Decompose(steps).InOrder()) taken += step ? 'x' : '.';
    EXPECT_EQ(taken, slots) << steps;
  }
  // Steps only move forwards through the slots: a fourth matrix finds 4, 14 and 19 taken, and in
  // MMT the second matrix is already past slot 9.
  for (const char* steps : {"MMMM", "CT", "MMT", "11", "4", "Q"})
    EXPECT_CODE(FailureOf([&] { Decompose(steps); }), "gen ") << steps;
}

TEST_F(Decomposition, TurningCurvesKeepsTheColours) {
  for (const char* steps : {"02", "0M1", "1M02T12M0M", "T1"}) {
    DecomposedPipeline pipeline = Decompose(steps);
    const Color before = XYZ(pipeline, {0.2, 0.7, 0.4});
    pipeline.NormalizeCurveDirections();
    EXPECT_TRUE(IsNear(XYZ(pipeline, {0.2, 0.7, 0.4}), before, 1e-4)) << steps;
    // Doing nothing would keep the colours too, so no falling curve may be left. Null is an empty
    // slot.
    for (const ICCEngineStep* step : pipeline.InOrder()) {
      const auto* curve = step ? step->As<ICCStep1DTable>() : nullptr;
      EXPECT_FALSE(curve && curve->IsDecreasing()) << steps;
    }
  }
}

TEST_F(Decomposition, EvaluatesLabToXYZ) {
  // With no steps the colour itself is read as Lab. The expected values fit L* = 54.29 and a* =
  // 256 * 0.81566 - 128 = 80.81, so Y = ((54.29 + 16) / 116)^3 = 0.2225.
  DecomposedPipeline pipeline = Decompose("", "Lab "_code);
  EXPECT_TRUE(IsNear(XYZ(pipeline, {0.5429, 0.81566, 0.77301}), {0.43607, 0.22249, 0.01392}, 2e-4));
}

TEST_F(Decomposition, AdaptsToTheMediaWhiteAsTheProfileSays) {
  const Bytes doubling = TagOfType("sf32"_code).Fixed(2).Zeros(12).Fixed(2).Zeros(12).Fixed(2);
  const auto adapted = [&](uint32_t version, const Bytes& chad) {
    IccProfile profile = MatrixProfile().Set("wtpt"_code, XYZTag(0.95047, 1, 1.08883)).Set("chad"_code, chad);
    profile.version = version << 24;
    // Applied to (0, 0, 1), the matrix gives its third column.
    const Triple xyz =
        Decompose("").WhiteAdaptationMatrix(*OpenProfile(profile.Build()).Get()).Apply({0, 0, 1});
    return Color(xyz.begin(), xyz.end());
  };
  // Version 2 gives the Bradford adaptation from D50 to the media white, version 4 a plain scaling
  // by 1.08883 / 0.8249 = 1.32. The doubling matrix halves that, so it acts through its inverse,
  // which a matrix of zeros lacks.
  EXPECT_TRUE(IsNear(adapted(2, D50Tag()), {0.0631636, 0.0210077, 1.3299098}, 1e-3));
  EXPECT_TRUE(IsNear(adapted(4, D50Tag()), {0, 0, 1.08883 / 0.8249}, 1e-4));
  EXPECT_TRUE(IsNear(adapted(2, doubling), {0, 0, 1.08883 / 0.8249 / 2}, 1e-4));
  EXPECT_CODE(FailureOf([&] { adapted(4, TagOfType("sf32"_code).Zeros(36)); }), "bPro");
}

TEST(GammaFit, SaysWhetherItIsExact) {
  // In the second curve x / 32 wins for samples 1 to 7, which must neither move the 2 nor cost the
  // exactness. The sRGB curve has a tolerance of 0: it has to give 2.2 itself, not a mean close to
  // it.
  const struct {
    double (*curve)(double);
    double gamma, tolerance;
    bool exact;
  } cases[] = {
      {[](double x) { return std::pow(x, 1.8); }, 1.8, 1e-9, true},
      {[](double x) { return std::max(x * x, x / 32); }, 2, 1e-9, true},
      {[](double x) { return x < 0.04 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); }, 2.2, 0, false},
      // The mean of log y / log x over the 254 inner samples.
      {[](double x) { return (x + x * x * x) / 2; }, 1.64814, 1e-5, false},
  };
  for (const auto& c : cases) {
    std::vector<double> samples;
    for (int i = 0; i < 256; ++i) samples.push_back(c.curve(i / 255.0));
    const auto fit = DecomposedPipeline::FitGamma(samples);
    EXPECT_NEAR(fit.gamma, c.gamma, c.tolerance);
    EXPECT_EQ(fit.exact, c.exact) << c.gamma;
  }
}

TEST(SampleLines, AreMeasuredFromTheFirstPointToTheLast) {
  std::vector<Triple> points = {{1, 1, 1}, {1.5, 2, 1.0005}, {0, -1, 1}, {3, 5, 1}};
  std::vector<double> parameters(points.size());
  // The line runs along (2, 4, 0), of squared length 20. The second point gives (0.5 * 2 + 1 * 4)
  // / 20 = 0.25; the third gives -0.5, which is held at 0.
  DecomposedPipeline::ProjectionParameters(points, parameters);
  EXPECT_EQ(parameters, (std::vector{0.0, 0.25, 0.0, 1.0}));
  EXPECT_EQ(DecomposedPipeline::ProjectionParameter(points[0], points[1], points[0]), 0);
  EXPECT_TRUE(DecomposedPipeline::SamplesCollinear(points));
  // The same point was 0.0005 off the line before, which passed; 0.002 is too far.
  points[1][2] = 1.002;
  EXPECT_FALSE(DecomposedPipeline::SamplesCollinear(points));
}

}  // namespace
}  // namespace lum::test
