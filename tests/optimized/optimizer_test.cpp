/*
 * Checks which class the optimizer picks for a link, how far its output strays from the source's,
 * and what happens when memory or scratch calls fail. Sources are kept as functions, so the table
 * of cases can be built before there is a library; a test calls one to get a live transform,
 * passes it to Optimized and compares both results through ConvertColors and Compare. The failure
 * tests arm a call of the host to fail, then look at the error code and at what is still held.
 * Some tests build their transforms straight from a formula.
 */
#include <algorithm>
#include <functional>
#include <random>
#include <typeindex>

#include "optimized/direct_transforms.h"
#include "optimized/formula_transform.h"
#include "optimized/gamut_test.h"
#include "optimized/gamut_transforms.h"
#include "optimized/grid_transforms.h"
#include "optimized/kernels/lab_xyz.h"
#include "optimized/named_profile.h"
#include "optimized/optimizer.h"
#include "optimized/over_range_transforms.h"
#include "support/conversion.h"
#include "support/icc_bytes.h"

namespace lum::test {
namespace {

using Optimizer = LibraryTest;
using Source = std::function<OwnedTransform()>;

// Only the pointers are copied, not the text, so the names must outlive the Source, as literals
// and constants do. A null second name links the first profile with an empty handle, which is how
// the abstract profile is used.
Source Between(const char* from, const char* to, const std::vector<Code>& flags = {}) {
  return [=] {
    return Link(NamedProfile(from), to ? NamedProfile(to) : OwnedProfile(), kLUMRelativeColorimetric, flags);
  };
}

// Both sources are copied, so chains can be built from temporaries. The handles of the two parts
// go away once the chain is made, so it has to keep hold of whatever it needs from them.
Source Chain(const Source& first, const Source& second) {
  return [=] {
    OwnedTransform chain;
    EXPECT_OK(lum.ConcatTransforms(chain.Out(), first(), second()));
    return chain;
  };
}

Source GamutOf(const char* from, const char* to) {
  return [=] {
    OwnedTransform test;
    EXPECT_OK(lum.MakeGamutTest(test.Out(), NamedProfile(from), NamedProfile(to), kLUMRelativeColorimetric,
                                nullptr));
    return test;
  };
}

OwnedTransform Optimized(LUMTransform* source, uint32_t level = 0) {
  const LUMOptionList options[] = {1, kLUMOptionOptimizationLevel, level};
  OwnedTransform optimized;
  EXPECT_OK(lum.OptimizeTransform(optimized.Out(), source, options));
  return optimized;
}

// The generator has its default seed, so each call draws the same sequence. Dividing by 2^32 keeps
// the factor below 1.
std::vector<Color> RandomColors(const LUMTransform& transform, double low, double high) {
  std::mt19937 random;
  std::vector<Color> colors(3000, Color(transform.InputChannels()));
  for (Color& color : colors) {
    for (double& value : color) value = low + (high - low) * (random() / 0x1p32);
    // The braces are evaluated in full before the assignment, so old samples feed the new ones.
    // Lab samples of 0.5 become L* 50 with a* and b* at -0.5; XYZ samples of 0.5, 0.4, 0.5 become
    // 0.4, 0.4, 0.42.
    if (transform.Input().space == kLUMSpaceLab)
      color = {100 * color[0], 255 * color[1] - 128, 255 * color[2] - 128};
    // The grids cover XYZ only as far as a* and b* stay within 128.
    if (transform.Input().space == kLUMSpaceXYZ)
      color = {color[1] * (0.5 + color[0]), color[1], color[1] * (0.1 + 1.9 * color[2])};
  }
  return colors;
}

// In 8-bit steps, over all channels.
struct Difference {
  double mean = 0;
  double largest = 0;
};

// L* ends at 100, so 2.55 brings it to 255 steps, while a* and b* already count in steps of 1: an
// L* off by 2 makes 5.1 steps, an a* off by 2 makes 2. Both lists need the same shape, as b is
// indexed by the sizes of a.
Difference Compare(const std::vector<Color>& a, const std::vector<Color>& b, Code space) {
  Difference difference;
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t c = 0; c < a[i].size(); ++c) {
      const double steps = std::abs(a[i][c] - b[i][c]) * (space != kLUMSpaceLab ? 255 : c == 0 ? 2.55 : 1);
      difference.mean += steps / (a.size() * a[i].size());
      difference.largest = std::max(difference.largest, steps);
    }
  }
  return difference;
}

constexpr char kPress[] = "press-cmyk-v2";
constexpr char kNews[] = "news-cmyk-v4";
constexpr char kTableRGB[] = "table-rgb-v2";
constexpr char kWideRGB[] = "wide-rgb-v4";
constexpr char kAbstract[] = "abstract-v2";
constexpr Code kOverRange = kLUMOptionOverRange;

struct FastPath {
  friend void PrintTo(const FastPath& path, std::ostream* out) { *out << path.name; }

  const char* name;
  std::type_index type;
  // With 1, optimization levels 0 and 100 must give identical results; with 2, they must differ.
  int kernels;
  Source source;
  double meanLimit = 2;  // in 8-bit steps
};

// One argument gives both the printed name and the typeid, so the two cannot disagree. The rest
// fill the members in order, and a row without a limit gets the default of 2; a limit of 0 demands
// the source's exact output.
#define FAST_PATH(type, ...) \
  FastPath { #type, typeid(LUM##type), __VA_ARGS__ }

const FastPath kFastPaths[] = {
    FAST_PATH(OptimizedGrayToGray, 1, Between("gray-xyz-v2", "DG20"), 0),
    FAST_PATH(OptimizedGrayTo32, 1, Between("gray-lab-v2", kPress), 0),
    FAST_PATH(OptimizedGrayToXYZ, 1, Between("GG18", "fXYZ"), 0),
    FAST_PATH(OptimizedMatrixRGBtoRGB, 1, Between("srgb-v4", kWideRGB)),
    FAST_PATH(OptimizedMatrixRGBtoXYZ, 1, Between("sRGB", "pXYZ")),
    FAST_PATH(OptimizedXYZtoMatrixRGB, 1, Between("pXYZ", "sRGB")),
    FAST_PATH(StandardLabToXYZ, 1, Between("LD50", "fXYZ")),
    FAST_PATH(OptimizedRGBtoRGB, 2, Between(kTableRGB, kWideRGB)),
    FAST_PATH(OptimizedRGBtoLab, 1, Between("sRGB", "LD50")),
    FAST_PATH(OptimizedRGBtoXYZ, 2, Between(kTableRGB, "fXYZ")),
    FAST_PATH(OptimizedRGBtoCMYK, 1, Between("sRGB", kPress)),
    FAST_PATH(OptimizedCMYKtoCMYK, 1, Between(kPress, kNews)),
    FAST_PATH(OptimizedCMYKtoRGB, 2, Between(kPress, "sRGB")),
    FAST_PATH(OptimizedCMYKtoLab, 1, Between(kPress, "LD50")),
    FAST_PATH(OptimizedCMYKtoXYZ, 2, Between(kNews, "fXYZ")),
    FAST_PATH(OptimizedLabToRGB, 2, Between("LD50", "sRGB")),
    FAST_PATH(OptimizedXYZtoRGB, 2, Between("fXYZ", kTableRGB)),
    FAST_PATH(OptimizedLabToLab, 1, Between(kAbstract, nullptr)),
    FAST_PATH(OptimizedLabToXYZ, 1, Chain(Between(kAbstract, nullptr), Between("LD50", "fXYZ"))),
    FAST_PATH(OptimizedXYZtoCMYK, 1, Between("fXYZ", kPress)),
    FAST_PATH(OptimizedRGBtoRGBOverRange, 2, Between(kTableRGB, kWideRGB, {kOverRange})),
    FAST_PATH(OptimizedMatrixRGBtoRGBOverRange, 1, Between("sRGB", kWideRGB, {kOverRange})),
    FAST_PATH(OptimizedRGBtoRGBOverRangeConcat, 2,
              Chain(Between("sRGB", "cmat", {kOverRange}), Between("cmat", kWideRGB))),
    FAST_PATH(OptimizedRGBGamut, 1, GamutOf("sRGB", kPress)),
    FAST_PATH(OptimizedLabGamut, 1, Chain(Between(kAbstract, nullptr), GamutOf("LD50", kPress))),
};

class EachFastPath : public LibraryTest, public ::testing::WithParamInterface<FastPath> {
 protected:
  // Every page is then a block of its own, and exists only while it is locked.
  EachFastPath() : LibraryTest({.scratchBlockSize = 1}) {}
};

// The ends, the colours and the expected results are taken first, then the source's handle is
// dropped, and only afterwards do the optimized transforms run. They must work without the caller
// keeping the source.
TEST_P(EachFastPath, IsChosenAndStaysCloseToItsSource) {
  REQUIRE_SAMPLE_PROFILES();
  const FastPath& path = GetParam();
  OwnedTransform source = path.source();
  const OwnedTransform levels[] = {Optimized(source, 0), Optimized(source, 100)};
  const TransformEnd input = source.Get()->Input();
  const TransformEnd output = source.Get()->Output();
  const bool overRange = source.Get()->IsOverRange();
  const SampleType type = overRange ? SampleType::kFloat : SampleType::k8Bit;
  const auto colors = RandomColors(*source.Get(), overRange ? -0.1 : 0, overRange ? 1.2 : 1);
  const auto expected = ConvertColors(source, colors, type);
  source.Reset();

  std::vector<std::vector<Color>> results;
  for (LUMTransform* optimized : levels) {
    EXPECT_EQ(std::type_index(typeid(*optimized)), path.type);
    EXPECT_TRUE(optimized->Input() == input && optimized->Output() == output);
    // A second pass must hand back the very same object, even where it was built at level 100 and
    // is now asked for at level 0.
    EXPECT_EQ(Optimized(optimized).Get(), optimized);
    results.push_back(ConvertColors(optimized, colors, type));
    const Difference difference = Compare(results.back(), expected, output.space);
    EXPECT_LE(difference.mean, path.meanLimit) << "the largest is " << difference.largest;
  }
  EXPECT_EQ(results[0] == results[1], path.kernels == 1);
}

// The row's name becomes the test's suffix, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(, EachFastPath, ::testing::ValuesIn(kFastPaths),
                         [](const auto& row) { return row.param.name; });

TEST_F(Optimizer, LeavesWhatHasNoFastPath) {
  REQUIRE_SAMPLE_PROFILES();
  // The blue of these inks lies beyond the range of 8-bit Lab.
  const Source tooBlue = Chain(Between(kPress, "sRGB"), [] {
    // At full blue Y is 0.01 and Z is 1.9. Against the D50 white, b* is then about 200 * (0.215 -
    // 1.321) = -221, far below the -128 where the byte ends.
    return Link(OpenProfile(MatrixProfile(GammaTag(1))
                                .Set("bXYZ"_code, XYZTag(0.1, 0.01, 1.9))
                                .Set("rXYZ"_code, XYZTag(0.1, 0.01, 1.9))
                                .Build()),
                NamedProfile("fXYZ"));
  });
  EXPECT_NE(std::type_index(typeid(*Optimized(tooBlue()).Get())), typeid(LUMOptimizedCMYKtoXYZ));

  for (const Source& make : {Between(kTableRGB, "pXYZ"), Between("pXYZ", kPress), Between("LD50", "pXYZ"),
                             Between("LD50", kPress), Between("sRGB", "GG22"), Between("sYC8", "sRGB")}) {
    const OwnedTransform source = make();
    EXPECT_EQ(Optimized(source).Get(), source.Get());
  }
  OwnedTransform none;
  EXPECT_CODE(lum.OptimizeTransform(none.Out(), nullptr, nullptr), "parm");
}

// The closed formula, but with the X of one colour that many counts too large.
template <int kExcess>
Samples NearlyStandard(const Samples& lab) {
  const auto byte = [&](int c) { return static_cast<uint8_t>(std::lround(lab[c] * (c == 1 ? 255 : 256))); };
  const Pixel8 color = {0, byte(1), byte(2), byte(3)};
  const Pixel16 xyz = LabToXYZPixel(color);
  // Only one colour is off, so the optimizer has to meet exactly this one to tell the formulas
  // apart. As 32768 counts make 1, its X rises by 10 / 32768 or 11 / 32768.
  const int excess = color == Pixel8{0, 255, 17, 238} ? kExcess : 0;
  return {0, (xyz[1] + excess) / 32768.0, xyz[2] / 32768.0, xyz[3] / 32768.0};
}

TEST_F(Optimizer, TakesLabToXYZForTheFormulaWithinTenCounts) {
  const auto classFor = [](FormulaTransform::Formula formula) {
    const TransformRef fast =
        MakeOptimizedTransform(*Make<FormulaTransform>(Root(), kLabEnd, kFlatXYZEnd, formula), false);
    const LUMTransform& transform = *fast;
    return std::type_index(typeid(transform));
  };
  EXPECT_EQ(classFor(NearlyStandard<10>), typeid(LUMStandardLabToXYZ));
  EXPECT_EQ(classFor(NearlyStandard<11>), typeid(LUMOptimizedLabToXYZ));
}

// A falling tone cannot shape the grid, so the nodes are uniform: at every third of an axis there is one.
TEST_F(Optimizer, SamplesATransformThatTurnsTonesAround) {
  const OwnedProfile negative = OpenProfile(MatrixProfile(CurveTag({65535, 0})).Build());
  const OwnedTransform source = Link(negative, NamedProfile("LD50"));
  // Thirds are exact in 8 bits, 85 and 170 of 255, so each colour lands on a node and no
  // interpolation error enters.
  const std::vector<Color> nodes = {
      {0, 0, 0}, {1, 0, 0}, {1 / 3.0, 2 / 3.0, 1}, {2 / 3.0, 2 / 3.0, 0}, {1, 1, 1}};
  // One 8-bit step of L* is 100 / 255, which Compare turns into 1; the extra 0.01 absorbs
  // floating-point noise.
  EXPECT_LE(Compare(ConvertColors(Optimized(source), nodes, SampleType::k8Bit),
                    ConvertColors(source, nodes, SampleType::k8Bit), kLUMSpaceLab)
                .largest,
            1.01);
}

TEST_F(Optimizer, OverRangeMatrixKeepsFloatsForPixelsOutOfRange) {
  // With no cache, the source's curves are gone whenever nothing uses it.
  Restart({.scratchBlockSize = 4096});
  ASSERT_OK(lum.SetOption(kLUMOptionCacheLimit, 0));
  const OwnedTransform source = Between("sRGB", "cmat", {kOverRange})();
  std::vector<Color> colors(700, {0, 0.3, 1});
  // The pixels out of range follow an ordinary one, touch each other and close the list, so
  // changes between the two ways of converting are also tested at its end.
  colors[1] = colors[699] = {0.5, 1.5, 0.5};
  colors[2] = {0.5, 0.5, -0.25};
  const auto expected = ConvertColors(source, colors, SampleType::kFloat);
  const auto actual = ConvertColors(Optimized(source), colors, SampleType::kFloat);
  for (size_t i : {1, 2, 699}) EXPECT_EQ(actual[i], expected[i]);
  // A whole multiple of 1 / 255 shows that the pixel went through 8 bits. The count below is 700
  // less the 3 pixels out of range, whose neighbours must not change with them.
  for (double value : actual[0]) EXPECT_NEAR(value * 255, std::round(value * 255), 1e-4);
  EXPECT_EQ(std::ranges::count(actual, actual[0]), 697);
}

TEST_F(Optimizer, LocksPagesOnlyWhileInUse) {
  Restart({.scratchBlockSize = 1});
  const OwnedTransform optimized = Optimized(Between("sRGB", "LD50")());
  const uint32_t idle = host.openScratchLocks;
  // The failure comes partway through the load, so pages locked before it must be unlocked again.
  // The second load shows that the transform remains usable.
  host.scratchCalls.FailAt(10);
  EXPECT_CODE(lum.LoadTransform(optimized), "scrF");
  EXPECT_EQ(host.openScratchLocks, idle);
  ASSERT_OK(lum.LoadTransform(optimized));
  EXPECT_EQ(host.openScratchLocks, idle + 25);
  ASSERT_OK(lum.UnloadTransform(optimized));
  EXPECT_EQ(host.openScratchLocks, idle);
}

// The fixture proves that nothing is left behind.
TEST_F(Optimizer, PassesOnEveryFailureOfMemoryOrScratch) {
  Restart({.scratchBlockSize = 4096});
  for (const Source& make :
       {Chain(Between("sRGB", "cmat", {kOverRange}), Between("cmat", "OV98")), Between("rRGB", "fXYZ")}) {
    const OwnedTransform source = make();
    for (const auto& [point, code] :
         {std::pair(&host.allocations, "memF"), std::pair(&host.scratchCalls, "scrF")}) {
      // Goes one by one up to 8, then in growing steps to 10, 12, 14, 16, 19 and on, so the early
      // calls each fail once and long sequences stay affordable. It ends when the failure is still
      // armed after the call, as fewer than nth calls were made.
      for (uint32_t nth = 1;; nth += 1 + nth / 8) {
        OwnedTransform optimized;
        point->FailAt(nth);
        const LUMResult result = lum.OptimizeTransform(optimized.Out(), source, nullptr);
        if (point->IsArmed()) break;
        ASSERT_EQ(CodeText(result), code) << nth;
        ASSERT_EQ(optimized.Get(), nullptr);
      }
      // Disarms the failure that was not reached, which could otherwise strike a later call, such
      // as one that makes the next source.
      point->FailAt(0);
    }
  }
}

TEST_F(Optimizer, RootTakesFastPathsInUseWithIt) {
  Restart({.scratchBlockSize = 4096});
  const Source overRange = Between("sRGB", "cmat", {kOverRange});
  // Release leaves no owner in the test, so the transforms are still loaded when the host stops
  // and the shutdown has to clear them away.
  for (const Source& make : {overRange, Chain(overRange, Between("cmat", "OV98"))})
    EXPECT_OK(lum.LoadTransform(Optimized(make()).Release()));
  host.Stop();
}

using GamutTest = LibraryTest;

TEST_F(GamutTest, PressHoldsGrayButNotTheScreensGreenAndBlue) {
  REQUIRE_SAMPLE_PROFILES();
  const OwnedTransform test = GamutOf("sRGB", kPress)();
  const std::vector<Color> colors = {{0.5, 0.5, 0.5}, {0, 1, 0}, {0, 0, 1}, {0.7, 0.5, 0.4}};
  const std::vector<Color> expected = {{1}, {0}, {0}, {1}};
  EXPECT_EQ(ConvertColors(test, colors, SampleType::k8Bit), expected);
  EXPECT_EQ(ConvertColors(Optimized(test), colors, SampleType::k8Bit), expected);
}

TEST_F(GamutTest, GradesByTheRoundTripsErrorAndKeepsGradesWhenResampled) {
  Restart({.scratchBlockSize = 1});
  // A round trip that only raises L* to a floor is free of noise, so it may move a colour by 2 units.
  const auto raiseBlack = [](const Samples& lab) {
    // Samples run from 0 to 1, so 0.125 is L* 12.5. With a* and b* passed through, the error is
    // purely the rise in L*.
    return Samples{0, std::max(lab[1], 0.125), lab[2], lab[3]};
  };
  const TransformRef test =
      MakeGamutTestFromRoundTrip(*Make<FormulaTransform>(Root(), kLabEnd, kLabEnd, raiseBlack));
  host.scratchCalls.FailAt(40);
  EXPECT_THROW(MakeGamutTestFromTransform(*test), LUMException);
  const TransformRef resampled = MakeGamutTestFromTransform(*test);

  // The floor is the node at L* 12.5. With 32 grades to a unit, that node has 192 and the one below 92.
  const Pixel8 colors[] = {
      {0, 0, 9, 9}, {0, 24, 128, 128}, {0, 26, 0, 255}, {0, 27, 255, 0}, {0, 255, 255, 255}};
  // A grade is 192 less 32 per unit of error, and at least 0. The L* byte 24 is 9.41, the floor
  // raises it by 3.09, and 192 - 98.8 gives 93. Bytes 26 and 27 give 118 and 131, on either side
  // of 128, the grade at the limit of 2 units.
  for (const TransformRef& transform : {test, resampled}) {
    const auto answers = [&] {
      Bytes bytes(std::size(colors));
      ApplyPixels(*transform, colors, bytes.data(), bytes.size(), "plab"_code, "g8k0"_code);
      return Color(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(answers(), (Color{0, 0, 0, 255, 255}));
    Root().gamutFlag = false;
    // Resampling goes through 8-bit Lab.
    EXPECT_TRUE(IsNear(answers(), {0, 93, 118, 131, 192}, transform.Get() == test.Get() ? 0 : 1));
    // The flag belongs to the root, not to the transform, so it is set back for the next pass,
    // which starts with the answers of 0 or 255.
    Root().gamutFlag = true;
  }
}

}  // namespace
}  // namespace lum::test
