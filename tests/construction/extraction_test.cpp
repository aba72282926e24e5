// Calibrated parameters, fitted back to profiles.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "support/conversion.h"
#include "support/lut_tags.h"

namespace lum::test {
namespace {

using Extraction = LibraryTest;

constexpr LUMXYZ kD65 = {0.9505, 1, 1.089};

template <class Record>
Color NumbersOf(const Record& record) {
  const auto numbers = std::bit_cast<std::array<double, sizeof(Record) / sizeof(double)>>(record);
  return {numbers.begin(), numbers.end()};
}

template <class Params, class Procedure>
OwnedProfile Made(Procedure make, const Params& params) {
  OwnedProfile profile;
  EXPECT_OK(make(profile.Out(), &params, kLUMProfileIntent, nullptr));
  return profile;
}

const LUMCalRGBParams kUnevenRGB = {
    {1.75, 2.25, 2}, {0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}, kD65};

// So much of each primary.
LUMXYZ Mixed(const LUMCalRGBParams& params, const std::array<double, 3>& shares) {
  const auto mixed = [&](double LUMXYZ::*of) {
    return shares[0] * params.red.*of + shares[1] * params.green.*of + shares[2] * params.blue.*of;
  };
  return {mixed(&LUMXYZ::x), mixed(&LUMXYZ::y), mixed(&LUMXYZ::z)};
}

TEST_F(Extraction, RGBReturnsWhatWentIn) {
  // Blacks as shares of the primaries: none, a neutral one, one of red alone and one of all three unevenly.
  const std::array<double, 3> shares[] = {{0, 0, 0}, {0.02, 0.02, 0.02}, {0.05, 0, 0}, {0.04, 0.01, 0.02}};
  for (const auto& share : shares) {
    const auto& [r, g, b] = share;
    LUMCalRGBParams given = kUnevenRGB;
    given.black = Mixed(given, share);
    const OwnedProfile profile = Made(lum.MakeCalRGB, given);
    for (const char* call : {"computed", "kept"}) {
      LUMCalRGBParams found{};
      uint32_t exact = 0;
      ASSERT_OK(lum.ExtractCalRGB(profile, &found, &exact));
      EXPECT_TRUE(IsNear(NumbersOf(found), NumbersOf(given), 0.001))
          << call << " " << r << " " << g << " " << b;
      EXPECT_EQ(exact, 1u) << call << " " << r << " " << g << " " << b;
    }

    LUMSimpleRGBParams simple;
    uint32_t exact = 1;
    ASSERT_OK(lum.ExtractSimpleRGB(profile, &simple, &exact));
    EXPECT_NEAR(simple.gamma, 2.25, 0.001);
    EXPECT_EQ(exact, 0u);
  }
}

TEST_F(Extraction, ATintedBlackLeavesThePrimaries) {
  // This black takes a little green away, which a curve cannot: green's is cut off at 0, and the black and
  // green's gamma with it. The primaries are untouched.
  LUMCalRGBParams given = kUnevenRGB;
  given.black = {0.02, 0.01, 0.005};
  LUMCalRGBParams found{};
  ASSERT_OK(lum.ExtractCalRGB(Made(lum.MakeCalRGB, given), &found, nullptr));
  for (const auto& [foundPrimary, givenPrimary] :
       {std::pair{found.red, given.red}, {found.green, given.green}, {found.blue, given.blue}}) {
    EXPECT_TRUE(IsNear(NumbersOf(foundPrimary), NumbersOf(givenPrimary), 0.0001));
  }
}

// Each channel alone at every level, in the connection space's XYZ.
std::vector<Color> RampsInXYZ(LUMProfile* profile) {
  std::vector<Color> device;
  for (size_t channel = 0; channel < 3; ++channel) {
    for (int level = 0; level < 256; ++level) {
      Color color(3, 0.0);
      color[channel] = level / 255.0;
      device.push_back(color);
    }
  }
  return ConvertColors(Link(profile, BuiltInProfile("pXYZ"_code)), device, SampleType::kFloat);
}

TEST_F(Extraction, RGBIsExactOnlyWhereItsAnswerMakesTheProfileAgain) {
  // A black with a negative share of a primary lies outside their cone: the builder cuts that channel's
  // curve off at 0, which a gamma and a black describe only while the cut is short, and with these gammas
  // the gamma fit does not see the cut. Inside the cone the parameters went in, so the answer is exact;
  // outside it either answer may be right, but an exact one must make the profile again.
  const struct {
    std::array<double, 3> gamma;
    std::array<double, 3> shares;
  } cases[] = {
      {{2.5, 2.5, 2.5}, {0.04, 0.01, 0.02}},   {{2.5, 2.5, 2.5}, {0, 0.03, 0}},
      {{2.5, 2.5, 2.5}, {0.02, 0.01, -0.005}}, {{1.8, 1.8, 1.8}, {0.02, 0.01, -0.005}},
      {{2.5, 2.5, 2.5}, {0.01, 0.02, -0.005}}, {{1.8, 1.8, 1.8}, {0.01, -0.005, 0.005}},
      {{2.5, 2.5, 2.5}, {0.03, -0.005, 0.01}}, {{2.6, 2.4, 2.2}, {0.03, -0.003, 0.03}},
  };
  // An exact answer makes the profile again, every component of XYZ within 0.001 of the white's; here that
  // is seen in the connection space, whose white is D50.
  constexpr double kToleranceOfWhite = 0.001;
  constexpr double kWhite[] = {0.9642, 1, 0.8249};
  for (const auto& [gamma, shares] : cases) {
    LUMCalRGBParams given = kUnevenRGB;
    std::ranges::copy(gamma, given.gamma);
    given.black = Mixed(given, shares);
    const OwnedProfile profile = Made(lum.MakeCalRGB, given);
    LUMCalRGBParams found{};
    uint32_t exact = 2;
    ASSERT_OK(lum.ExtractCalRGB(profile, &found, &exact));
    const std::string row = ::testing::PrintToString(gamma) + " " + ::testing::PrintToString(shares);
    if (std::ranges::min(shares) >= 0) {
      EXPECT_EQ(exact, 1u) << row;
    }
    if (exact != 1) continue;

    const std::vector<Color> original = RampsInXYZ(profile);
    const std::vector<Color> again = RampsInXYZ(Made(lum.MakeCalRGB, found));
    double worst = 0;
    for (size_t i = 0; i < original.size(); ++i) {
      for (size_t c = 0; c < 3; ++c) {
        worst = std::max(worst, std::abs(again[i][c] - original[i][c]) / kWhite[c]);
      }
    }
    EXPECT_LE(worst, kToleranceOfWhite) << row;
  }
}

TEST_F(Extraction, SimpleRGBAndGrayReturnWhatWentIn) {
  const LUMSimpleRGBParams rgb = {2.5, {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3127, 0.329}};
  LUMSimpleRGBParams foundRGB;
  uint32_t exact = 0;
  ASSERT_OK(lum.ExtractSimpleRGB(Made(lum.MakeSimpleRGB, rgb), &foundRGB, &exact));
  EXPECT_TRUE(IsNear(NumbersOf(foundRGB), NumbersOf(rgb), 0.001));
  EXPECT_EQ(exact, 1u);

  const LUMCalGrayParams gray = {1.75, kD65, {0.0095, 0.01, 0.0109}};
  LUMCalGrayParams foundGray;
  exact = 0;
  ASSERT_OK(lum.ExtractCalGray(Made(lum.MakeCalGray, gray), &foundGray, &exact));
  EXPECT_TRUE(IsNear(NumbersOf(foundGray), NumbersOf(gray), 0.001));
  EXPECT_EQ(exact, 1u);
}

TEST_F(Extraction, BlackFillsTheHostsTableFromBlackToWhite) {
  std::array<uint16_t, 5> rising = {0, 6000, 20000, 40000, 65535};
  const LUMCalBlackParams given = {{2, 5, rising.data()}, {0.85, 0.88, 0.74}, {0.0425, 0.044, 0.037}};
  const OwnedProfile profile = Made(lum.MakeCalBlack, given);

  std::array<uint16_t, 5> words;
  LUMCalBlackParams found = {{2, 5, words.data()}};
  uint32_t exact = 0;
  ASSERT_OK(lum.ExtractCalBlack(profile, &found, &exact));
  EXPECT_TRUE(IsNear({words.begin(), words.end()}, {rising.begin(), rising.end()}, 2));
  EXPECT_TRUE(IsNear(NumbersOf(found.white), NumbersOf(given.white), 0.0005));
  EXPECT_TRUE(IsNear(NumbersOf(found.black), NumbersOf(given.black), 0.0005));
  EXPECT_EQ(exact, 1u);

  // A printer's gray that is stored upside down comes out the same way.
  IccProfile inverted = GrayProfile(CurveTag({rising.rbegin(), rising.rend()}));
  inverted.profileClass = "prtr"_code;
  std::array<uint8_t, 4> bytes = {9, 9, 9, 9};
  found.curve = {1, 3, bytes.data()};
  ASSERT_OK(lum.ExtractCalBlack(OpenProfile(inverted.Build()), &found, nullptr));
  EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0, 78, 255, 9}));

  for (const LUMCurveTable& table : {LUMCurveTable{2, 2, words.data()},
                                     {2, 4098, words.data()},
                                     {0, 3, words.data()},
                                     {3, 3, words.data()},
                                     {2, 3, nullptr}}) {
    found.curve = table;
    EXPECT_CODE(lum.ExtractCalBlack(profile, &found, nullptr), "parm");
  }
}

TEST_F(Extraction, LabReturnsItsRanges) {
  for (const LUMCalLabParams& given :
       {LUMCalLabParams{kD65, {}, -128, 127, -128, 127}, LUMCalLabParams{kD65, {}, -100, 80, -20, 110}}) {
    LUMCalLabParams found;
    uint32_t exact = 0;
    ASSERT_OK(lum.ExtractCalLab(Made(lum.MakeCalLab, given), &found, &exact));
    EXPECT_EQ((std::array{found.aMin, found.aMax, found.bMin, found.bMax}),
              (std::array{given.aMin, given.aMax, given.bMin, given.bMax}));
    EXPECT_TRUE(IsNear(NumbersOf(found.white), NumbersOf(kD65), 0.0001));
    EXPECT_EQ(exact, 1u);
  }
  LUMCalLabParams found;
  const OwnedProfile noNeutral = Made(lum.MakeCalLab, LUMCalLabParams{kD65, {}, 10, 80, -20, 110});
  EXPECT_CODE(lum.ExtractCalLab(noNeutral, &found, nullptr), "bPro");
}

TEST_F(Extraction, SaysWhetherAFitToAnotherProgramsProfileIsExact) {
  REQUIRE_SAMPLE_PROFILES();
  // An inexact gamma is the mean of log y / log x where y > x/8, worked out here for the curves of BT.709 and
  // of L*, and for the "gTRC" that the table's maker gives as an approximation to it.
  const struct {
    const char* file;
    double gamma;
    bool exact;
    double tolerance = 1.0 / 512;  // what a "curv" tag can hold of a gamma
  } cases[] = {
      {"srgb-v2.icc", 2.2, false},
      {"srgb-v4.icc", 2.2, false},
      {"wide-rgb-v4.icc", 1.8, true},
      {"rec709-v4.icc", 1.8847, false},
      {"gray-xyz-v2.icc", 1, true},
      {"gray-lab-v2.icc", 2.4327, false},
      {"table-rgb-v2.icc", 2.2106, false, 0.05},  // 1 in L* at mid-gray, as near as the two agree
  };
  for (const auto& c : cases) {
    const OwnedProfile profile = SampleProfile(c.file);
    LUMCalRGBParams rgb;
    LUMCalGrayParams gray;
    uint32_t exact = 2;
    const bool isGray = lum.ExtractCalRGB(profile, &rgb, &exact) == "bPro"_code;
    EXPECT_CODE(lum.ExtractCalGray(profile, &gray, &exact), isGray ? "0" : "bPro") << c.file;
    EXPECT_NEAR(isGray ? gray.gamma : rgb.gamma[1], c.gamma, c.tolerance) << c.file;
    EXPECT_EQ(exact, c.exact) << c.file;
  }

  // Through "chad" the primaries of sRGB come back under D65.
  LUMSimpleRGBParams srgb;
  ASSERT_OK(lum.ExtractSimpleRGB(SampleProfile("srgb-v4.icc"), &srgb, nullptr));
  EXPECT_TRUE(IsNear(NumbersOf(srgb), {2.2, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0.329}, 0.001));
}

TEST_F(Extraction, SaysWhetherAFitToABuiltInProfileIsExact) {
  // The dichromats are a gamma of 563/256 and a matrix, though their colorants lie nearly on a line. scRGB is
  // linear light from -4 to 4 times the white, which no gamma with a black of 0 or more describes; a profile
  // made from its fit holds no colour, which makes the fit inexact but no failure.
  const struct {
    Code code;
    bool exact;
  } cases[] = {{"cbpr"_code, true}, {"cbde"_code, true}, {"scF4"_code, false}};
  for (const auto& [code, exact] : cases) {
    SCOPED_TRACE(CodeText(code));
    const OwnedProfile profile = BuiltInProfile(code);
    LUMCalRGBParams rgb;
    LUMSimpleRGBParams simple;
    uint32_t rgbExact = 2;
    uint32_t simpleExact = 2;
    ASSERT_OK(lum.ExtractCalRGB(profile, &rgb, &rgbExact));
    ASSERT_OK(lum.ExtractSimpleRGB(profile, &simple, &simpleExact));
    EXPECT_EQ(rgbExact, exact);
    EXPECT_EQ(simpleExact, exact);
    if (exact) {
      EXPECT_TRUE(IsNear(NumbersOf(rgb.gamma), Color(3, 563 / 256.0), 0.001));
    }
    OwnedProfile linear;
    EXPECT_OK(lum.MakeLinearRGB(profile, linear.Out(), nullptr));
  }
}

TEST_F(Extraction, EveryFailureButAMissingRecordBlamesTheProfile) {
  LUMCalRGBParams rgb;
  LUMCalLabParams lab;
  const OwnedProfile matrix = OpenProfile(MatrixProfile().Build());
  EXPECT_CODE(lum.ExtractCalRGB(matrix, nullptr, nullptr), "parm");
  EXPECT_CODE(lum.ExtractCalRGB(nullptr, nullptr, nullptr), "bPro");
  EXPECT_CODE(lum.ExtractCalLab(matrix, &lab, nullptr), "bPro");
  EXPECT_CODE(lum.ExtractCalRGB(OpenProfile(PressProfile().Build()), &rgb, nullptr), "bPro");
  const OwnedProfile allBlack = OpenProfile(MatrixProfile(CurveTag({0, 0})).Build());
  EXPECT_CODE(lum.ExtractCalRGB(allBlack, &rgb, nullptr), "bPro");

  host.allocations.FailAt(2);
  EXPECT_CODE(lum.ExtractCalRGB(matrix, &rgb, nullptr), "memF");
  EXPECT_OK(lum.ExtractCalRGB(matrix, &rgb, nullptr));
}

}  // namespace
}  // namespace lum::test
