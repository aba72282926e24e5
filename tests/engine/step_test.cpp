/*
 * Checks single engine steps and lists of them without building a whole profile. The fixture makes
 * matrix, curve and table steps, Through sends a colour along a step or a list, and the result is
 * held against a formula or against the colour from before a change. Merging, sharing, mirroring
 * and resampling are tested in this second way: the structure may change, the colours may not.
 * Other tests look at the chosen kernel, at fixed-point coefficients, at the error that bad data
 * raises and at how much is allocated before it does.
 */
#include "engine/step_test.h"

#include <cmath>

#include "engine/steps/pcs_steps.h"
#include "engine/steps/table_step.h"
#include "support/icc_bytes.h"

namespace lum::test {
namespace {

// The D50 white in 16.16 fixed point: 0xF6D6 / 65536 is 0.9642 and 0xD32D / 65536 is 0.8249.
constexpr FixedXYZ kD50 = {0xF6D6, 0x10000, 0xD32D};
// Each row holds three coefficients and an offset. No row adds up to more than 1, so inputs within
// 0..1 never reach the clamp.
const Matrix3x4 kMixing = {{{{0.1, 0.2, 0.7, 0}, {0.3, 0.5, 0.1, 0}, {0, 0.4, 0.4, 0}}}};

class Steps : public StepTest {
 protected:
  static MatrixStep Matrix(const Matrix3x4& matrix, bool unclamped = false) {
    return MakeMatrixStep(Root(), matrix, unclamped);
  }
  static CurveStep Power(uint32_t channel, double exponent, CurveKind kind = CurveKind::kTable) {
    return Curve(
        channel, [=](double x) { return std::pow(x, exponent); }, kind);
  }
  static CurveStep LargeSquare() {
    CurveStep curve = Make<ICCStepLarge1DTable>(Root(), 0, 3000, CurveKind::kTable);
    curve->Sample([](double x) { return x * x; });
    return curve;
  }
};

TEST_F(Steps, MatricesTakeTheCheapestKernelThatComputesThem) {
  const struct {
    Matrix3x4 matrix;
    StepOp op;
  } cases[] = {
      {kMixing, StepOp::kMatrix3x3},
      {Matrix3x4::Diagonal({0.5, 2, 1}), StepOp::kScale3},
      {Matrix3x4::Diagonal({0.5, 2, 1}, {0, 0.1, 0}), StepOp::kMatrix3x4},
      {Matrix3x4::Diagonal({200, 1, 1}), StepOp::kMatrix3x4},
      {{{{{0.9}, {1}, {0.8}}}}, StepOp::kExpand1To3},
      {{{{{0.2, 0.7, 0.1}}}}, StepOp::kReduce3To1},
      {Matrix3x4().SetFToLab(), StepOp::kScaledXYZToLab},
      {Matrix3x4().SetLabToF(), StepOp::kLabToScaledXYZ},
  };
  for (const auto& c : cases) {
    // The exact result serves both variants. A scale of 200 takes 0.4 to 80, which the clamped
    // step must give as 1 and the unclamped one as 80.
    const Triple exact = c.matrix.Apply({0.4, 0.3, 0.9});
    const Color clamped = {Clamp01(exact[0]), Clamp01(exact[1]), Clamp01(exact[2])};
    EXPECT_EQ(Matrix(c.matrix)->Kernel().op, c.op);
    EXPECT_TRUE(IsNear(Through(*Matrix(c.matrix), {0.4, 0.3, 0.9}), clamped, 1e-6));
    EXPECT_TRUE(
        IsNear(Through(*Matrix(c.matrix, true), {0.4, 0.3, 0.9}), {exact.begin(), exact.end()}, 1e-5));
  }
}

TEST_F(Steps, GeneralMatricesTakeExactlyTheirValues) {
  // Two outputs of three inputs: (x + 2y + 3z + 0.5, 4x + 5y + 6z - 1).
  const std::vector<float> values = {1, 2, 3, 4, 5, 6, 0.5, -1, 100};
  // Two outputs of three inputs need 2 * 3 coefficients and 2 offsets, so 8 values pass, while one
  // fewer or one more is refused.
  const auto make = [&](size_t count) {
    return FailureOf([&] { MatrixElement(2, 3, std::span(values).first(count)); });
  };
  EXPECT_CODE(make(7), "bPro");
  EXPECT_CODE(make(9), "bPro");
  EXPECT_CODE(make(8), "0");
  const auto matrix = MakeQxPMatrixStep(Root(), MatrixElement(2, 3, std::span(values).first(8)));
  // The first output is 0.5 + 0.5 + 0.375 + 0.5 = 1.875. The matrix has no third output, so the
  // third channel keeps its 0.125.
  EXPECT_TRUE(IsNear(Through(*matrix, {0.5, 0.25, 0.125}), {1.875, 3, 0.125}, 1e-6));
}

TEST_F(Steps, FixedMatricesKeepRowSumsAndZeros) {
  constexpr double kThird = 1.0 / 3;
  // The fixed form has 24 fraction bits. A third rounds to 5592405, and three of them miss 2^24 by
  // 1, which the middle coefficient takes up. In the second row 0.7 of a unit rounds to 1 and the
  // zero stays 0. Nothing is asserted about the row with NAN.
  const auto fixed = Matrix({{{{kThird, kThird, kThird}, {0.7 / (1 << 24), 0, 1}, {NAN, 1, 1}}}})->Fixed();
  EXPECT_EQ(fixed.coefficients[0], (std::array{5592405, 5592406, 5592405}));
  EXPECT_EQ(fixed.coefficients[1], (std::array{1, 0, 1 << 24}));
}

TEST_F(Steps, MergingShortensAListAndKeepsItsColours) {
  using enum StepType;
  // Red becomes 0.5x + 0.25 with no mixing, so a curve before it can absorb it: 0.7 squared is
  // 0.49, which gives 0.495. With kMixing red feeds several outputs and the curve has to stay. The
  // ignored channel is blue, which its matrix never reads, so that curve can go.
  const Matrix3x4 shift = Matrix3x4::Diagonal({0.5, 1, 1}, {0.25, 0, 0});
  struct {
    const char* name;
    ICCStepList steps;
    std::vector<StepType> left;
  } cases[] = {
      {"identities",
       List(MakeIdentityCurve(Root(), 1), MakeCopyStep(Root(), 1), MakeIdentityMDTable(Root(), 2, 0, 0)),
       {}},
      {"across channels", List(Power(0, 2), Power(1, 2), Power(0, 1.5)), {kSmallCurve, kSmallCurve}},
      {"small into large", List(Power(0, 1.5), LargeSquare()), {kLargeCurve}},
      {"large takes small", List(LargeSquare(), Power(0, 1.5)), {kLargeCurve}},
      {"hybrids", List(Power(0, 2), Power(0, 2, CurveKind::kHybrid)), {kSmallCurve, kSmallCurve}},
      {"matrices", List(Matrix(kMixing), Matrix(shift)), {kMatrix}},
      {"clamped and not", List(Matrix(kMixing), Matrix(shift, true)), {kMatrix, kMatrix}},
      {"curve takes scale", List(Power(0, 2), Matrix(shift)), {kSmallCurve}},
      {"mixed channel", List(Power(0, 2), Matrix(kMixing)), {kSmallCurve, kMatrix}},
      {"ignored channel", List(Power(2, 2), Matrix({{{{0, 1}, {1}, {1}}}})), {kMatrix}},
  };
  for (auto& c : cases) {
    const Color before = Through(c.steps, {0.7, 0.4, 0.2});
    // One merge can make another possible or leave an identity behind, so both passes repeat until
    // nothing merges.
    do c.steps.RemoveIdentitySteps();
    while (c.steps.MergeNeighbourSteps());
    std::vector<StepType> left;
    for (const ICCEngineStep& step : c.steps) left.push_back(step.Type());
    EXPECT_EQ(left, c.left) << c.name;
    EXPECT_TRUE(IsNear(Through(c.steps, {0.7, 0.4, 0.2}), before, 1e-5)) << c.name;
  }
}

TEST_F(Steps, CurvesOfTheSameDataShareOneCopy) {
  // The first three are the same curve on each channel, the fourth differs from them in one entry and the
  // last is a hybrid of the same entries.
  CurveStep differing = Power(1, 2.2);
  // A difference of 2^-20 in a single entry must be enough to keep this curve apart from the
  // others.
  differing->SetEntry(700, differing->GetEntry(700) + 0x1p-20);
  ICCStepList steps = List(Power(0, 2.2), Power(1, 2.2), Power(2, 2.2), std::move(differing),
                           Power(2, 2.2, CurveKind::kHybrid));
  std::vector<ICCEngineStep*> step;
  // These pointers stay good only while the list keeps its steps, so sharing must leave each step
  // in place.
  for (ICCEngineStep& s : steps) step.push_back(&s);
  const auto samples = [&](size_t i) { return std::get<CurveBlock>(step[i]->Kernel().block).samples; };
  const auto colors = [&] {
    std::vector<Color> sweep;
    for (int i = 0; i <= 2048; ++i) sweep.push_back(Through(steps, {i / 2048.0, 1 - i / 2048.0, i / 4096.0}));
    return sweep;
  };
  const std::vector<Color> before = colors();

  steps.ShareEqualCurves();
  EXPECT_EQ(samples(1), samples(0));
  EXPECT_EQ(samples(2), samples(0));
  EXPECT_NE(samples(3), samples(0));
  EXPECT_EQ(samples(4), samples(0));
  // Exact equality, with no tolerance: sharing may not alter a single result.
  EXPECT_EQ(colors(), before);

  // A curve whose entries change reads its own again.
  auto& second = *step[1]->As<ICCStep1DTable>();
  second.SetEntry(700, second.GetEntry(700) + 0x1p-20);
  EXPECT_NE(samples(1), samples(0));
  // The input 700 / 2048 falls on entry 700 itself, so no interpolation blurs the comparison.
  EXPECT_EQ(Through(*step[1], {0, 700 / 2048.0, 0})[1], second.GetEntry(700));
}

TEST_F(Steps, VeryLongListsNeedNoStack) {
  ICCStepList steps;
  // Copying one channel to three is no identity, so the list keeps its full length. A walk or a
  // destructor that recursed once per step could exhaust the stack here.
  for (int i = 0; i < 100000; ++i) steps.Append(MakeCopyStep(Root(), 3));
  steps.RemoveIdentitySteps();
  EXPECT_EQ(Through(steps, {0.5, 0, 0}), (Color{0.5, 0.5, 0.5}));
}

TEST_F(Steps, TablesAreMirroredAndResampled) {
  const TableStep table = Make<ICCStepMDTable>(Root(), GridShape{0, 0, 4, 3, {2, 3, 5, 3}});
  uint16_t noise = 1;
  // A fixed sequence, 149, 11249 and so on, gives uneven but repeatable entries, so a mixed-up
  // node cannot pass for its neighbour.
  for (uint16_t& word : table->Words()) word = noise = static_cast<uint16_t>(noise * 75 + 74);
  const Color input = {0.1, 0.3, 0.6, 0.8};
  const Color output = Through(*table, input);

  // Nine nodes make 8 intervals, a multiple of the 1, 2, 4 and 2 intervals of the axes, so each
  // old node is also a node of the new table.
  EXPECT_TRUE(IsNear(Through(*SampleStepToMDTable(Root(), *table, 9), input), output, 2e-5));

  Color mirrored = input;
  for (uint32_t axis = 0; axis < 3; ++axis) {
    // The reversals add up: after each one the input is mirrored on that axis too, and the output
    // must stay the same.
    table->ReverseInputAxis(axis);
    mirrored[axis] = 1 - mirrored[axis];
    EXPECT_TRUE(IsNear(Through(*table, mirrored), output, 1e-6)) << axis;
  }
  table->ComplementOutputChannel(1);
  EXPECT_NEAR(Through(*table, mirrored)[1], 1 - output[1], 1e-6);
}

// Once its entries are settled, a table knows whether any word is 0; any way of changing them, and paging
// them out, makes it forget.
TEST_F(Steps, TablesKnowWhetherAWordIsZero) {
  const TableStep table = Make<ICCStepMDTable>(Root(), GridShape{0, 0, 4, 3, {2, 3, 5, 3}});
  const auto aboveZero = [&] { return std::get<ClutRecord>(table->Kernel().block).wordsAboveZero; };
  const auto settled = [&] {
    table->DataSettled();
    return aboveZero();
  };
  std::ranges::fill(table->Words(), 1);
  EXPECT_FALSE(aboveZero());
  EXPECT_TRUE(settled());
  // Asking for the words to write to is enough to drop the earlier answer, so the table has to be
  // settled again.
  table->Words().back() = 0;
  EXPECT_FALSE(settled());
  // The last word belongs to output channel 2, so its 0 becomes 65535, while the words of 1 in
  // that channel become 65534.
  table->ComplementOutputChannel(2);
  EXPECT_TRUE(settled());
  table->ReverseInputAxis(1);
  EXPECT_FALSE(aboveZero());
  EXPECT_TRUE(settled());

  // Freeing drops the entries, so they are copied out first. Allocating and refilling does not
  // bring the answer back until the data is settled again.
  const std::vector<uint8_t> saved(table->Data().begin(), table->Data().end());
  table->FreeData();
  EXPECT_FALSE(aboveZero());
  table->AllocateData();
  std::ranges::copy(saved, table->Data().begin());
  EXPECT_FALSE(aboveZero());
  EXPECT_TRUE(settled());

  const TableStep floats =
      Make<ICCStepMDTable>(Root(), GridShape{0, 0, 3, 3, {2, 2, 2}}, GridFormat::kFloats);
  std::ranges::fill(floats->Floats(), 1.0f);
  floats->DataSettled();
  EXPECT_FALSE(std::get<ClutRecord>(floats->Kernel().block).wordsAboveZero);
}

TEST_F(Steps, FloatTablesAreMeasuredBeforeTheyAreAllocated) {
  const struct {
    Bytes sizes;
    uint32_t outputs;
    const char* answer;
  } cases[] = {{{2, 2}, 1, "0"},
               {{2, 3}, 1, "bPro"},
               {{255, 255, 255, 255}, 4, "bPro"},
               {{128, 128, 128, 128}, 4, "bPro"},
               {{2, 1}, 1, "bPro"},
               {{}, 1, "bPro"},
               {{2, 2}, 0, "bPro"},
               {{2, 2, 2, 2, 2}, 1, "uPro"}};
  for (const auto& c : cases) {
    // An element holds 16 bytes of grid sizes and here four floats, 32 bytes in all, which fits
    // two inputs of 2 nodes and one output. The sizes {2, 3} need six floats. Four axes of 128
    // with 4 outputs need 2^32 bytes, which a 32-bit product would wrap to 0.
    const Bytes element =
        ByteWriter().Append(c.sizes).Zeros(16 - c.sizes.size()).Float(0).Float(1).Float(2).Float(7);
    LUMPtrStream stream{std::span(element)};
    const uint32_t allocations = host.allocations.Calls();
    TableStep table;
    EXPECT_CODE(
        FailureOf([&] { table = MakeMDTableFromCLUTElement(Root(), stream, 32, c.sizes.size(), c.outputs); }),
        c.answer);
    if (table) {
      // The first input varies slowest, so (1, 0.5) lies midway between the entries 2 and 7.
      EXPECT_EQ(Through(*table, {1, 0.5})[0], 4.5);
    } else {
      EXPECT_LE(host.allocations.Calls(), allocations + 1) << "more than the step itself";
    }
  }
}

TEST_F(Steps, BlackPointJoinsMapBlackToBlackAndKeepWhite) {
  // L* 20 on a scale where 100 is 32768. Its luminance is ((20 + 16) / 116)^3 = 0.029891, the
  // value used as black below.
  constexpr uint16_t kL20 = 6554;
  const auto xyz = [](double y) {
    return Color{y * 0.9642 * kTileUnitsPerXYZ, y * kTileUnitsPerXYZ, y * 0.8249 * kTileUnitsPerXYZ};
  };
  for (const bool overRange : {false, true}) {
    const ICCStepList toLab =
        MakeBlackPointJoin(Root(), {"XYZ "_code, kD50, kL20}, {"Lab "_code, kD50, 0}, overRange);
    EXPECT_TRUE(IsNear(Through(toLab, xyz(0.029891)), {0, 0.5, 0.5}, 1e-4));
    EXPECT_TRUE(IsNear(Through(toLab, xyz(1)), {1, 0.5, 0.5}, 1e-4));
    const ICCStepList toXYZ =
        MakeBlackPointJoin(Root(), {"Lab "_code, kD50, 0}, {"XYZ "_code, kD50, kL20}, overRange);
    EXPECT_TRUE(IsNear(Through(toXYZ, {0, 0.5, 0.5}), xyz(0.029891), 1e-4));
  }

  // The red of sRGB, whose Lab is (54.29, 80.81, 69.89).
  const ICCStepList plain = MakeBlackPointJoin(Root(), {"XYZ "_code, kD50, 0}, {"Lab "_code, kD50, 0}, false);
  // The input is half the XYZ (0.43607, 0.22249, 0.01392). In the output a* and b* are divided by
  // 256 around 0.5, so 80.81 becomes 0.81566.
  EXPECT_TRUE(IsNear(Through(plain, {0.21804, 0.11125, 0.00696}), {0.5429, 0.81566, 0.77301}, 3e-4));

  // A black point of 32768 is L* 100 itself, which leaves no range to scale, so the step does
  // nothing. A white with a Y of 0 is refused instead.
  EXPECT_TRUE(MakeBlackPointScaleStep(Root(), 32768, 0, false)->IsIdentity());
  EXPECT_CODE(FailureOf([] { MakeWhiteUnscaleStep(Root(), {1, 0, 1}, false); }), "bPro");
}

}  // namespace
}  // namespace lum::test
