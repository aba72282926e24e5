/*
 * Checks the engine's curve steps: the limits of their entries, how they sample, continue, invert,
 * repair and smooth, and whether the vector kernel agrees with the portable one. The fixture
 * builds large curves from 16-bit samples and parametric ones from a formula, and At() sends a
 * single value through a curve. Changes are made in place, so a test that still needs the old
 * curve works on a copy. The entries of a small curve run from 0 to 2048, and in fixed point 1.0
 * is 2^20.
 */
#include <cmath>
#include <functional>

#include "engine/step_test.h"
#include "pixels/kernel_table.h"

namespace lum::test {
namespace {

class CurveSteps : public StepTest {
 protected:
  // The function must stay within 0 to 1, or its samples would not fit into 16 bits. Dividing by
  // 4095 puts the last sample at exactly 1.
  static CurveStep Large(const std::function<double(double)>& function, bool hybrid = false) {
    std::vector<uint16_t> table(4096);
    for (size_t i = 0; i < table.size(); ++i)
      table[i] = static_cast<uint16_t>(std::lround(function(i / 4095.0) * 65535));
    return MakeLargeCurveStep(Root(), 0, table, hybrid);
  }

  static CurveStep Parametric(CurveKind kind, const CurveParameters& parameters) {
    // The entries hold a plain power of g, even for the kinds with more parameters; the others
    // come in with SetParameters().
    CurveStep curve = Curve(
        0, [&](double x) { return std::pow(x, parameters.g); }, kind);
    curve->SetParameters(parameters);
    return curve;
  }

  static double At(const CurveStep& curve, double x) { return Through(*curve, {x})[0]; }
};

double Square(double x) { return x * x; }

TEST_F(CurveSteps, LimitWhatTheyStore) {
  const CurveStep curve = Curve(0, Square);
  // A NaN ends at the lower limit. The fixed-point limits are narrower than -1 and 2: 1064960 /
  // 2^20 is 1 + 1/64, and -16384 / 2^20 is -1/64.
  for (const auto& [value, stored] : {std::pair(3.5, 2.0), {-7, -1}, {NAN, -1}, {0.25, 0.25}}) {
    curve->SetEntry(5, value);
    EXPECT_EQ(curve->GetEntry(5), stored);
  }
  for (const auto& [value, stored] : {std::pair(2000000, 1064960), {-20000, -16384}, {-16383, -16383}}) {
    curve->SetEntryFixed(5, value);
    EXPECT_EQ(curve->GetEntryFixed(5), stored);
  }
}

TEST_F(CurveSteps, KeepTheCornersOfClippedTablesSharp) {
  const std::vector<uint16_t> clipped = {0, 0, 65535, 65535};
  const CurveStep curve = Curve(0, Square);
  curve->SampleTable(clipped);
  // Neither corner falls on an entry.
  for (const auto& [x, y] : {std::pair(0.1, 0.0), {1.0 / 3, 0}, {0.5, 0.5}, {2.0 / 3, 1}, {1, 1}})
    EXPECT_NEAR(At(curve, x), y, 1e-6) << x;
  // The function is 0 here, but the entry carries the sloping line on below its corner, towards 2
  // * 0 - 1 = -1. With a 0 stored on the flat side, interpolation would round the corner off.
  EXPECT_LT(Large([](double x) { return std::max(0.0, 2 * x - 1); })->GetEntry(0), -0.4);
}

TEST_F(CurveSteps, HybridsContinueBeyondTheirTop) {
  const auto clipped = [](double x) { return std::min(1.0, Square(x / 0.8)); };
  EXPECT_NEAR(At(Curve(0, std::identity(), CurveKind::kHybrid), 3), 3, 1e-6);
  EXPECT_NEAR(At(Curve(0, Square, CurveKind::kHybrid), 1.5), 2.25, 0.02);
  // The curve is flat from 0.8 on, so the continuation has to come from the part below: (1.2 /
  // 0.8)^2 = 2.25.
  EXPECT_NEAR(At(Curve(0, clipped, CurveKind::kHybrid), 1.2), 2.25, 0.05);
  EXPECT_NEAR(At(Large(Square, true), 1.1), 1.21, 0.02);
  // A falling hybrid does not continue but keeps its value at the top, 1 - 1/2.
  EXPECT_EQ(At(Curve(
                   0, [](double x) { return 1 - x / 2; }, CurveKind::kHybrid),
               2),
            0.5);
  // The flat top leaves no room for the windows of the fit.
  EXPECT_TRUE(std::isfinite(At(Large([](double x) { return std::min(1.0, x * 400); }, true), 0.5)));
}

TEST_F(CurveSteps, InversesUndoEveryKind) {
  const auto falling = [](double x) { return 1 - Square(x); };
  const struct {
    const char* name;
    CurveStep curve;
    // The largest input tried: below 1 for plain tables, but 2 for hybrids and formulas, which go
    // on beyond the top.
    double highest;
  } cases[] = {
      {"table", Curve(0, Square), 0.99},
      {"falling table", Curve(0, falling), 0.99},
      {"large", Large(Square), 0.99},
      {"falling large", Large(falling), 0.99},
      {"hybrid", Curve(0, Square, CurveKind::kHybrid), 2},
      {"large hybrid", Large(Square, true), 2},
      {"gamma", Parametric(CurveKind::kGamma, {.g = 2.2}), 2},
      {"square root", Parametric(CurveKind::kSquareRoot, {.g = 0.5}), 2},
      {"four parameters", Parametric(CurveKind::kParametric4, {2, 0.9, 0.1, 0.05}), 2},
      {"seven parameters", Parametric(CurveKind::kParametric7, {2, 0.5, 0.5, 1, 0.2, -0.06, 0.1}), 2},
  };
  for (const auto& c : cases) {
    const CurveStep inverse = c.curve->CopyForChannel(0);
    inverse->Invert();
    for (const double x : {0.1, 0.5, 0.9, c.highest})
      EXPECT_NEAR(At(inverse, At(c.curve, x)), x, 2e-4) << c.name;
  }
}

TEST_F(CurveSteps, InversesOfAwkwardCurvesStayFinite) {
  const auto dim = [](double x) { return x / 2; };
  for (const CurveStep& curve : {Curve(0, dim), Large(dim)}) {
    curve->Invert();
    EXPECT_NEAR(At(curve, 0.25), 0.5, 1e-4);
    // The curve reaches only 0.5, so no input gives 0.75 and the inverse stays at its top.
    EXPECT_EQ(At(curve, 0.75), 1);
  }
  const auto falling = [](double x) { return 1 - x; };
  for (const CurveStep& curve : {Curve(0, falling, CurveKind::kHybrid), Large(falling, true)}) {
    curve->Invert();
    EXPECT_NEAR(At(curve, 1.5), 0, 1e-4);
  }
  // The inverse needs the exponent 1 / g, which does not exist for 0.
  EXPECT_CODE(FailureOf([] { Parametric(CurveKind::kGamma, {.g = 0})->Invert(); }), "bPro");
}

TEST_F(CurveSteps, RepairBoundsTheSlopeAndKeepsTheTop) {
  const SmallCurveStep curve = MakeSmallCurveStep(Root(), 0, CurveKind::kTable);
  curve->Sample([](double) { return 0.5; });
  curve->MakeMonotonic(/*full=*/true);
  // The top stays at 0.5, or 524288, and each entry before it lies 16 lower, so entry 0 becomes
  // 524288 - 32768 = 491520.
  for (const int i : {0, 1000, 2048}) EXPECT_EQ(curve->GetEntryFixed(i), 524288 - 16 * (2048 - i));

  // A jump of 0.6 after entry 511, a fall from 0.6 to 0.55 at entry 1024 and a flat top from entry
  // 1741. At no more than 16384 a step, the jump has to spread over at least 39 steps (629146 /
  // 16384 = 38.4). Without full, the flat ends stay flat.
  curve->Sample([](double x) { return x < 0.25 ? 0 : x < 0.5 ? 0.6 : std::min(x + 0.05, 0.9); });
  curve->MakeMonotonic(/*full=*/false);
  for (int i = 0; i < 2048; ++i) {
    const int32_t rise = curve->GetEntryFixed(i + 1) - curve->GetEntryFixed(i);
    const bool onFlatEnd = i < 511 || i >= 1741;
    ASSERT_TRUE(onFlatEnd ? rise == 0 : rise >= 16 && rise <= 16384) << i << " rises by " << rise;
  }
  EXPECT_NEAR(curve->GetEntry(2048), 0.9, 1e-6);
}

TEST_F(CurveSteps, SmoothingRemovesRipplesAndKeepsTheEnds) {
  const SmallCurveStep curve = MakeSmallCurveStep(Root(), 0, CurveKind::kTable);
  // The ripple repeats every 16 entries and is 0 at both ends. Its height of 0.001 has to shrink
  // about 500 times to pass.
  curve->Sample([](double x) { return x + 0.001 * std::sin(x * 256 * M_PI); });
  curve->Smooth(8, 3);
  for (int i = 0; i <= 2048; ++i) ASSERT_NEAR(curve->GetEntry(i), i / 2048.0, 2e-6) << i;
}

// The vector kernel may skip checking each rise only while the curve knows that all are exact: every way of
// changing the entries keeps that knowledge true, and the kernel then agrees with the portable one.
TEST_F(CurveSteps, KnowWhetherEveryRiseIsExact) {
  if (BestInstructionSet() != InstructionSet::kAVX2) GTEST_SKIP() << "the processor has no AVX2";
  const auto risesExact = [](const ICCStep1DTable& curve) {
    return std::get<CurveBlock>(curve.Kernel().block).risesExact;
  };
  // Records whose channel 0 lies in the second interval, from entry 1 to entry 2.
  std::vector<float> tile(4 * 64);
  for (size_t i = 0; i < 64; ++i) tile[4 * i] = (1 + i / 64.0f) / 2048;
  const auto kernelsAgree = [&](const ICCStep1DTable& curve) {
    // The kernels work in place, so each gets its own copy of the tile. The results are compared
    // without a tolerance.
    std::vector<float> portable = tile, vector = tile;
    Kernels(InstructionSet::kPortable).runTileStep(portable.data(), 64, 4, curve.Kernel());
    Kernels(InstructionSet::kAVX2).runTileStep(vector.data(), 64, 4, curve.Kernel());
    return portable == vector;
  };
  // From a tiny entry to one of another scale, the rise needs more bits than a float has.
  const auto makeInexact = [](ICCStep1DTable& curve) {
    curve.SetEntry(1, 1e-30);
    curve.SetEntry(2, 0.7);
  };

  const SmallCurveStep curve = MakeSmallCurveStep(Root(), 0, CurveKind::kTable);
  curve->SetIdentityEntries();
  EXPECT_TRUE(risesExact(*curve));
  EXPECT_TRUE(risesExact(*curve->CopyForChannel(1)));
  makeInexact(*curve);
  EXPECT_FALSE(risesExact(*curve));
  EXPECT_TRUE(kernelsAgree(*curve));
  EXPECT_FALSE(risesExact(*curve->CopyForChannel(1)));
  // Two reversals bring the entries back to where the tile reads them, and must not turn the
  // inexact rise into an exact one.
  curve->ReverseInput();
  curve->ReverseInput();
  EXPECT_FALSE(risesExact(*curve));
  EXPECT_TRUE(kernelsAgree(*curve));
  curve->SetEntry(1, 1.0 / 2048);
  curve->SetEntry(2, 2.0 / 2048);
  // Setting good entries does not restore the flag by itself; it stays false until CheckRises()
  // looks at the entries again.
  EXPECT_FALSE(risesExact(*curve));
  curve->CheckRises();
  EXPECT_TRUE(risesExact(*curve));

  // Paged out and back in, the entries come back as bytes, and the curve looks at them again.
  for (const bool exact : {false, true}) {
    if (exact)
      curve->SetIdentityEntries();
    else
      makeInexact(*curve);
    // The bytes are saved before FreeData() gives them up. DataSettled() has to follow the copy
    // back; until then the curve does not claim exact rises, even if the bytes would allow it.
    const std::vector<uint8_t> saved(curve->Data().begin(), curve->Data().end());
    curve->FreeData();
    curve->AllocateData();
    std::ranges::copy(saved, curve->Data().begin());
    EXPECT_FALSE(risesExact(*curve));
    curve->DataSettled();
    EXPECT_EQ(risesExact(*curve), exact);
    EXPECT_TRUE(kernelsAgree(*curve));
  }
}

}  // namespace
}  // namespace lum::test
