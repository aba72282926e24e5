/*
 * Checks the steps that runTileStep applies to a tile of float pixels: matrices, the Lab
 * conversion, and curves given by tables, formulas or segments. Pixels go in through RunStep,
 * which returns the changed copy, and CurveAt narrows that to a single channel. Many expected
 * values are exact, computed in long double and rounded down, and several tests change the
 * caller's rounding mode to show that it neither affects the results nor is altered.
 */
#include <xmmintrin.h>

#include "pixels/kernel_test.h"

namespace lum::test {
namespace {

using enum StepOp;
using Exact = long double;

// Runs the step on channel 1, and shows that it leaves the others alone.
float CurveAt(StepOp op, CurveBlock curve, float x) {
  curve.channel = 1;
  const Floats record = RunStep({op, curve}, {7, x, 8, 9});
  // 7 + 8 + 9, the three samples around the curve's channel.
  EXPECT_EQ(record[0] + record[2] + record[3], 24);
  return record[1];
}

TEST(MatrixKernels, ReadTheirShareOfTheBlockAndClamp) {
  // The first row gives 0.25 + 0.0625 + 0.125 = 0.4375, and 0.5625 with its offset. The steps use
  // different parts: kScale3 the diagonal, kExpand1To3 the first column, kReduce3To1 the first
  // row.
  const MatrixBlock matrix{{{0.5f, 0.25f, 1}, {2, 4, -1}, {-1, 0.125f, 0.5f}}, {0.125f, 0, -0.5f}};
  const std::pair<StepOp, Floats> cases[] = {
      {kMatrix3x4Unclamped, {0.5625f, 1.875f, -0.90625f, 9}},
      {kMatrix3x4, {0.5625f, 1, 0, 9}},
      {kMatrix3x3, {0.4375f, 1, 0, 9}},
      {kScale3, {0.25f, 1, 0.0625f, 9}},
      {kExpand1To3, {0.25f, 1, 0, 9}},
      {kReduce3To1, {0.4375f, 0, 0, 9}},
      {kNone, {0.5f, 0.25f, 0.125f, 9}},
      {StepOp{21}, {0.5f, 0.25f, 0.125f, 9}},
  };
  for (const auto& [op, expected] : cases)
    EXPECT_EQ(RunStep({op, matrix}, {0.5f, 0.25f, 0.125f, 9}), expected) << int(op);
  // Clamping must turn NaN into 0. The unclamped matrix is left out because it has no such step.
  for (StepOp op : {kMatrix3x4, kMatrix3x3, kScale3, kExpand1To3, kReduce3To1})
    EXPECT_EQ(RunStep({op, matrix}, {kNaN, kNaN, kNaN, 9}), (Floats{0, 0, 0, 9})) << int(op);
}

TEST(MatrixKernels, RoundDownOnceWhateverTheCallersMode) {
  std::mt19937 random;
  const MatrixBlock m{{{0.4361f, 0.3851f, 0.1431f}, {0.2225f, -0.7169f, 0.0606f}, {3.1f, -1.6f, -0.49f}},
                      {0.01f, 0.3f, -0.2f}};
  const Floats input = RandomUnitFloats(400, random);
  // Worked out before the mode changes below, since RoundedDown needs its cast to round to
  // nearest.
  Floats expected = input;
  for (size_t at = 0; at < input.size(); at += 4) {
    for (int r = 0; r < 3; ++r) {
      Exact sum = m.offsets[r];
      // A product of two floats needs at most 48 bits, so it is exact here, and rounding happens
      // once, at the end.
      for (int c = 0; c < 3; ++c) sum += Exact{m.coefficients[r][c]} * input[at + c];
      expected[at + r] = RoundedDown(sum);
    }
  }
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    const CallerRounding rounding(mode);
    // Read after the mode is set, because the kernel must give back the caller's mode and not the
    // default.
    const uint32_t before = _MM_GET_ROUNDING_MODE();
    EXPECT_EQ(RunStep({kMatrix3x4Unclamped, m}, input), expected);
    EXPECT_EQ(_MM_GET_ROUNDING_MODE(), before);
  }
}

TEST(MatrixKernels, ConvertBetweenLabAndScaledXYZ) {
  // L* 50, a* 32, b* -64, by the CIE's formulas.
  const double fy = 66.0 / 116, f[] = {fy + 32.0 / 500, fy, fy + 64.0 / 200};
  const Floats lab{0.5f, 0.625f, 0.25f, 9};
  const Floats scaled = RunStep({kLabToScaledXYZ}, lab);
  const Floats back = RunStep({kScaledXYZToLab}, scaled);
  for (int c = 0; c < 3; ++c) {
    // The scaled values are linear in f, with no cubing: for Y, (66 - 16) / 160 = 0.3125.
    EXPECT_NEAR(scaled[c], (116 * f[c] - 16) / 160, 1e-7);
    EXPECT_NEAR(back[c], lab[c], 3e-7);
  }
  EXPECT_EQ(RunStep({kScaledXYZToLab}, {0, 0.75f, 0, 9}), (Floats{1, 0, 1, 9}));
  EXPECT_EQ(RunStep({kScaledXYZToLab}, {-0.5f, -0.5f, -0.5f, 9}), (Floats{-0.8f, 0.5f, 0.5f, 9}));
  // Y may pass 1, at 200 / 160 = 1.25, while X and Z stop at 1.
  EXPECT_EQ(RunStep({kLabToScaledXYZ}, {2, 0.5f, 0.5f, 9}), (Floats{1, 1.25f, 1, 9}));
}

TEST(MatrixKernels, QxPReadsAllInputsBeforeWritingAndCopySpreadsChannel0) {
  // Three rows of four factors, then three offsets. The second row copies channel 0 and must find
  // 1 there, not the 14 just computed: 1 + 20 = 21.
  const float coefficients[] = {0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 10, 20, 30};
  EXPECT_EQ(RunStep({kMatrixQxP, QxPBlock{3, 4, coefficients}}, {1, 2, 3, 4}), (Floats{14, 21, 40, 4}));
  EXPECT_EQ(RunStep({kCopyChannel0, CopyBlock{3}}, {1, 2, 3, 4}), (Floats{1, 1, 1, 4}));
  EXPECT_EQ(RunStep({kCopyChannel0, CopyBlock{1}}, {1, 2, 3, 4}), (Floats{1, 2, 3, 4}));
}

TEST(CurveKernels, InterpolateTablesAndRoundDown) {
  std::mt19937 random;
  for (const auto& [op, intervals] : {std::pair{kCurveTable2048, 2048u}, {kCurveTableN, 4095u}}) {
    const Floats table = Sampled(intervals, [](double x) { return x * x; });
    for (float x : RandomUnitFloats(200, random)) {
      // Held exactly, so truncation finds the right interval even for inputs close to a sample.
      const Exact position = Exact{x} * intervals;
      const auto i = static_cast<size_t>(position);
      EXPECT_EQ(CurveAt(op, {0, intervals, table.data()}, x),
                RoundedDown(table[i] + (Exact{table[i + 1]} - table[i]) * (position - i)));
    }
  }
}

TEST(CurveKernels, StayInsideTheirTables) {
  const Floats table = Sampled(2048, [](double x) { return 0.25 + x / 2; });
  // The last input lies half an interval below zero. Its index truncates to 0, so the first
  // interval's line is extended downwards, by half of 0x1p-12.
  const std::pair<float, float> cases[] = {
      {1, 0.75f},          {1.5f, 0.75f}, {1e30f, 0.75f}, {kInfinity, 0.75f},
      {-kInfinity, 0.25f}, {-3, 0.25f},   {kNaN, 0},      {-0x1p-12f, 0.25f - 0x1p-13f}};
  for (const auto& [x, y] : cases) EXPECT_EQ(CurveAt(kCurveTable2048, {0, 2048, table.data()}, x), y) << x;

  // This table runs from -1 to 2, so the limits come from clamping the result and not from the
  // table's ends.
  const Floats steep = Sampled(2048, [](double x) { return 3 * x - 1; });
  EXPECT_EQ(CurveAt(kCurveTable2048, {0, 2048, steep.data()}, 0.9f), 1);
  EXPECT_EQ(CurveAt(kCurveTable2048, {0, 2048, steep.data()}, 0.1f), 0);

  // The formula would begin at sample 1 << 30, so input 100 still belongs to the table and would
  // read at 204800 unless the index is limited.
  const CurveBlock wildTop{0, 2048, table.data(), {2, 1, 0, 0}, 1 << 30};
  EXPECT_EQ(CurveAt(kCurveHybrid2048, wildTop, 100), 0.75f);
  for (StepOp op : {kCurveGamma, kCurveHybrid2048}) EXPECT_TRUE(std::isnan(CurveAt(op, wildTop, kNaN)));
}

TEST(CurveKernels, FollowTheirFormulasAndMirrorNegativeInputs) {
  // The tables are not the curves, to show which of the two is used.
  const Floats small = Sampled(2048, [](double x) { return 0.25 + x / 2; });
  const Floats large = Sampled(4096, [](double x) { return 0.25 + x / 2; });
  const auto with = [&](std::array<float, 8> parameters) {
    return CurveBlock{0, 2048, small.data(), parameters, 1024};
  };
  // The last parameter, 0.25, is added after the sign flips, so negative inputs continue from the
  // value at zero, 0.125: at -1 the result is -2.375 + 0.25.
  const CurveBlock param4 = with({2, 2, -0.5f, 0.125f, 0, 0, 0, 0.25f});
  const CurveBlock param7 = with({2, 2, -1, 0.5f, 0.25f, 3, 0.125f, 0.25f});
  // From sample 2048 of 4096, which is 0.5, the formula takes over: (2 * 0.75 + 0.5)^3 + 1 = 9.
  // Negative inputs are mirrored about the table's first value, so -0.75 gives 0.5 - 9.
  const CurveBlock hybridN{0, 4096, large.data(), {3, 2, 0.5f, 1}, 2048};
  const struct {
    StepOp op;
    CurveBlock curve;
    float x, y;
  } cases[] = {
      {kCurveGamma, with({2}), 0.5f, 0.5f},
      {kCurveGamma, with({2}), -1, -0.75f},
      {kCurveGamma, with({2}), -3, -9},
      {kCurveGamma, with({3}), 0.5f, 0.125f},
      {kCurveGamma, with({0.25f}), 0.0625f, 0.5f},
      {kCurveGamma, with({2.75f}), 0.3f, RoundedDown(std::pow(Exact{0.3f}, 2.75L))},
      {kCurveSqrt, {}, -2, RoundedDown(-std::sqrt(2.0L))},
      {kCurveParam4, param4, 1, 2.375f},
      {kCurveParam4, param4, -1, -2.125f},
      {kCurveParam4, param4, 0.125f, 0.125f},
      {kCurveParam4, with({1, 1, 0, 0}), 0.7f, 0.7f},
      {kCurveParam7, param7, 0.125f, 0.1875f},
      {kCurveParam7, param7, 0.25f, 3},
      {kCurveParam7, param7, -2, -11.75f},
      {kCurveHybrid2048, with({3, 2, 0.5f, 1}), 0.5f, 0.5f},
      {kCurveHybrid2048, with({3, 2, 0.5f, 1}), 0.75f, 9},
      {kCurveHybridN, hybridN, -0.25f, 0.125f},
      {kCurveHybridN, hybridN, -0.75f, -8.5f},
  };
  for (int mode : {FE_TONEAREST, FE_DOWNWARD}) {
    const CallerRounding rounding(mode);
    for (const auto& c : cases) EXPECT_EQ(CurveAt(c.op, c.curve, c.x), c.y) << int(c.op) << " at " << c.x;
    EXPECT_EQ(std::fegetround(), mode);
  }
}

TEST(CurveKernels, RaiseEveryPixelOfALongTile) {
  Floats tile(300 * 16), expected = tile;
  for (size_t i = 0; i < 300; ++i) {
    // The largest cube, 150^3 = 3375000, is below 2^24, so the floats compare exactly.
    const float x = tile[i * 16 + 14] = static_cast<float>(i) - 150;
    expected[i * 16 + 14] = x * x * x;
  }
  EXPECT_EQ(RunStep({kCurveGamma, CurveBlock{.channel = 14, .parameters = {3}}}, tile, 16), expected);
}

TEST(CurveKernels, PickTheSegmentThatEndsAtOrAboveTheInput) {
  using enum CurveSegment::Kind;
  // Three breakpoints part four segments, and an input equal to one belongs to the segment below
  // it. The samples are spread evenly from 0.25 to 0.75, so 0.375 falls midway between 0 and 4.
  const float breakpoints[] = {0.25f, 0.75f, 10};
  // At 2 the logarithm gives 3 * log10(10 * 2^2 + 60) + 1 = 7.
  const float power[] = {2, 2, 1, 5}, samples[] = {0, 4, 2}, logarithm[] = {2, 3, 10, 60, 1};
  // At 12 this is 3 * 2^(0.5 * 12 - 4) + 1 = 13.
  const float exponential[] = {3, 2, 0.5f, -4, 1};
  const CurveSegment segments[] = {
      {kPower, power}, {kSampled, samples}, {kLogarithm, logarithm}, {kExponential, exponential}};
  const KernelStep step{kSegmentedCurve, SegmentedBlock{2, breakpoints, segments}};
  const std::pair<float, float> cases[] = {{-2, 14},   {0.25f, 7.25f}, {0.375f, 2}, {0.625f, 3},
                                           {0.75f, 2}, {2, 7},         {12, 13}};
  for (const auto& [x, y] : cases) EXPECT_EQ(RunStep(step, {0, 0, x, 0})[2], y) << x;
  EXPECT_TRUE(std::isnan(RunStep(step, {0, 0, kNaN, 0})[2]));
}

}  // namespace
}  // namespace lum::test
