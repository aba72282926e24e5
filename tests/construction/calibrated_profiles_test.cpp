/*
 * Checks the profiles that the library builds from a few calibrated numbers: gammas, primaries,
 * whites, blacks, ink curves and Lab limits. The tests fill a parameter record, let a Make call
 * write to the fixture's profile, and compare the tag list, raw tag bytes or converted colours
 * with values worked out by hand. Neutral expectations are relative to the profile's own white, so
 * a white of 1 is the brightest result. Tests may alter the fixture's rgb record freely, since
 * gtest constructs a new fixture for every test.
 */
#include "built_profiles.h"

namespace lum::test {
namespace {

class CalibratedProfiles : public LibraryTest {
 protected:
  OwnedProfile profile;
  LUMCalRGBParams rgb = {{2, 2, 2}, kRed, kGreen, kBlue, kD65, {}};
};

TEST_F(CalibratedProfiles, RGBHasItsPrimariesAdaptedToD50) {
  ASSERT_OK(lum.MakeCalRGB(profile.Out(), &rgb, kLUMProfileIntent, nullptr));
  EXPECT_EQ(Outline(profile), "mntrRGB XYZ  cprt desc wtpt rXYZ gXYZ bXYZ rTRC=gTRC=bTRC");
  EXPECT_EQ(DescriptionOf(profile), "RGB Display Profile");
  EXPECT_TRUE(IsNear(ToLab(profile, {1, 0, 0}), kRedLab, 0.1));
  EXPECT_TRUE(IsNear(ToLab(profile, {0, 0, 1}), kBlueLab, 0.1));
  EXPECT_TRUE(IsNear(ToLab(profile, {0.5, 0.5, 0.5}), Neutral(0.25), 0.05));

  const Bytes bytes = BytesOf(profile);
  // Byte 64 of an ICC header holds the rendering intent. The call passed kLUMProfileIntent, which
  // has to come out as relative colorimetric here.
  EXPECT_EQ(WordAt(bytes, 64), kLUMRelativeColorimetric);
  // The upper half of the header word at byte 24 is the year of creation, so the text is checked
  // against the profile's own date and not against a fixed year.
  EXPECT_EQ(TagBytes(bytes, "cprt"_code),
            TextTag("Copyright " + std::to_string(WordAt(bytes, 24) >> 16) + " Orvel"));
  EXPECT_EQ(TagBytes(bytes, "wtpt"_code), XYZTag(31145 / 32768.0, 1, 35679 / 32768.0));
  // An XYZ tag keeps X, Y and Z at bytes 8, 12 and 16, and the header keeps the illuminant at 68,
  // 72 and 76, hence 60 + at. The sums must agree to the last bit, so rounding that leaves a stray
  // unit fails. Unsigned wraparound keeps the sum right even for a negative component.
  for (size_t at : {8, 12, 16}) {
    uint32_t sum = 0;
    for (Code tag : {"rXYZ"_code, "gXYZ"_code, "bXYZ"_code}) sum += WordAt(TagBytes(bytes, tag), at);
    EXPECT_EQ(sum, WordAt(bytes, 60 + at)) << "the colorants add up to the illuminant";
  }
}

TEST_F(CalibratedProfiles, RGBKeepsEachGammaAndTheBlack) {
  rgb.gamma[0] = 1;
  rgb.black = Scaled(kD65, 0.04);
  ASSERT_OK(lum.MakeCalRGB(profile.Out(), &rgb, kLUMSaturation, NewString("Dim")));
  EXPECT_EQ(DescriptionOf(profile), "Dim");
  EXPECT_EQ(WordAt(BytesOf(profile), 64), kLUMSaturation);
  EXPECT_TRUE(IsNear(ToLab(profile, {0, 0, 0}), Neutral(0.04), 0.05));
  // Red at 0.25 with gamma 1 and the others at 0.5 with gamma 2 all give 0.25, so the result is
  // neutral only if each channel keeps its own gamma. The black lifts it to 0.04 + 0.96 * 0.25 =
  // 0.28.
  EXPECT_TRUE(IsNear(ToLab(profile, {0.25, 0.5, 0.5}), Neutral(0.04 + 0.96 * 0.25), 0.05));
}

TEST_F(CalibratedProfiles, SimpleRGBFindsThePrimariesLuminances) {
  LUMSimpleRGBParams simple = {1.5, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.3290}};
  ASSERT_OK(lum.MakeSimpleRGB(profile.Out(), &simple, 0, nullptr));
  EXPECT_TRUE(IsNear(ToLab(profile, {1, 0, 0}), kRedLab, 0.1));
  EXPECT_TRUE(IsNear(ToLab(profile, {0, 1, 0}), kGreenLab, 0.1));
  EXPECT_TRUE(IsNear(ToLab(profile, {0.25, 0.25, 0.25}), Neutral(0.125), 0.05));

  // None of these blues yields luminances: one coincides with red, one has a y of 0, by which x
  // and z would be divided, and one is not a number.
  for (const LUMChromaticity blue : {simple.red, {0.15, 0}, {NAN, NAN}}) {
    simple.blue = blue;
    EXPECT_CODE(lum.MakeSimpleRGB(profile.Out(), &simple, 0, nullptr), "parm");
  }
}

TEST_F(CalibratedProfiles, RefusesWhatMakesNoProfile) {
  EXPECT_CODE(lum.MakeCalRGB(nullptr, &rgb, 0, nullptr), "parm");
  EXPECT_CODE(lum.MakeCalRGB(profile.Out(), nullptr, 0, nullptr), "parm");
  EXPECT_CODE(lum.MakeCalRGB(profile.Out(), &rgb, 0, NewString("")), "bDes");
  for (const LUMCalRGBParams& bad : {LUMCalRGBParams{{2, 2, 2}, kRed, kRed, kBlue, kD65},
                                     LUMCalRGBParams{{2, 2, 2}, kRed, kGreen, kBlue, {}}}) {
    EXPECT_CODE(lum.MakeCalRGB(profile.Out(), &bad, 0, nullptr), "parm");
  }
  uint8_t entry = 0;
  // An entry count of 0 with a valid pointer, then a count of 2 with no entries behind it.
  for (const LUMCurveTable curve : {LUMCurveTable{1, 0, &entry}, {1, 2, nullptr}}) {
    const LUMCalBlackParams black = {curve, kD50};
    EXPECT_CODE(lum.MakeCalBlack(profile.Out(), &black, 0, nullptr), "parm");
  }
}

TEST_F(CalibratedProfiles, LinearRGBKeepsThePrimariesAndNamesItsSource) {
  ASSERT_OK(lum.MakeLinearRGB(BuiltInProfile("sRGB"_code), profile.Out(), nullptr));
  EXPECT_EQ(DescriptionOf(profile), "sRGB IEC61966-2.1 (linear)");
  EXPECT_TRUE(TagBytes(BytesOf(profile), "ciis"_code).empty());
  EXPECT_TRUE(IsNear(ToLab(profile, {0, 1, 0}), kGreenLab, 0.1));
  EXPECT_TRUE(IsNear(ToLab(profile, {0.18, 0.18, 0.18}), Neutral(0.18), 0.05));

  ASSERT_OK(lum.MakeLinearRGB(BuiltInProfile("r7hf"_code), profile.Out(), NewString("Scene")));
  EXPECT_EQ(DescriptionOf(profile), "Scene");
  EXPECT_EQ(TagBytes(BytesOf(profile), "ciis"_code), SignatureTag("fpce"_code));

  // A long source name is cut to 240 characters before the suffix is added, so the suffix
  // survives.
  const Bytes wordy = MatrixProfile().Set("desc"_code, DescriptionTag(std::string(300, 'x'))).Build();
  ASSERT_OK(lum.MakeLinearRGB(OpenProfile(wordy), profile.Out(), nullptr));
  EXPECT_EQ(DescriptionOf(profile), std::string(240, 'x') + " (linear)");

  EXPECT_CODE(lum.MakeLinearRGB(BuiltInProfile("GG22"_code), profile.Out(), nullptr), "uPro");
}

TEST_F(CalibratedProfiles, GrayTakesItsBlackRelativeToItsWhite) {
  const LUMCalGrayParams gray = {2, Scaled(kD65, 0.8), Scaled(kD65, 0.08)};
  ASSERT_OK(lum.MakeCalGray(profile.Out(), &gray, 0, nullptr));
  EXPECT_EQ(Outline(profile), "mntrGRAYXYZ  cprt desc wtpt kTRC");
  // The black is 0.08 / 0.8 = 0.1 of the white, which gives 0.1 + 0.9 * 0.25 = 0.325 at mid-scale.
  EXPECT_TRUE(IsNear(ToLab(profile, {0.5}), Neutral(0.1 + 0.9 * 0.25), 0.05));
}

TEST_F(CalibratedProfiles, BlackInkRaisesItsCurveToTheBlackButNeverLowersIt) {
  uint8_t entries[] = {51, 102, 255};
  // The entries are 0.2, 0.4 and 1 of full scale. Blacks of 0 and 0.2 leave the curve as it is,
  // for it already starts at 0.2. A black of 0.6 squeezes 0.2..1 into 0.6..1, so the middle
  // becomes 0.6 + 0.4 * (0.4 - 0.2) / 0.8 = 0.7.
  const struct {
    double black;
    double middle;
  } cases[] = {{0, 0.4}, {0.2, 0.4}, {0.6, 0.7}};
  for (const auto& c : cases) {
    const LUMCalBlackParams ink = {{1, 3, entries}, kD50, Scaled(kD50, c.black)};
    ASSERT_OK(lum.MakeCalBlack(profile.Out(), &ink, 0, nullptr));
    EXPECT_EQ(Outline(profile), "prtrGRAYXYZ  cprt desc wtpt kTRC");
    EXPECT_TRUE(IsNear(ToLab(profile, {0.5}), Neutral(c.middle), 0.05)) << c.black;
  }
}

TEST_F(CalibratedProfiles, LabLimitsAAndB) {
  const LUMCalLabParams lab = {kD50, {}, -20, 30, -128, 40};
  ASSERT_OK(lum.MakeCalLab(profile.Out(), &lab, 0, nullptr));
  EXPECT_EQ(Outline(profile), "spacLab Lab  cprt desc wtpt A2B0=B2A0");
  EXPECT_TRUE(IsNear(ToLab(profile, {40, 10, -100}), {40, 10, -100}, 0.05));
  EXPECT_TRUE(IsNear(ToLab(profile, {70, -90, 90}), {70, -20, 40}, 0.05));
  // The limits hold in the direction from Lab as well: 90 is cut to the a maximum of 30.
  EXPECT_TRUE(IsNear(FromLab(profile, {70, 90, 0}), {70, 30, 0}, 0.05));
}

TEST_F(CalibratedProfiles, SurviveRunningOutOfMemory) {
  ExpectCleanFailures(host, [&](LUMProfile** out) { return lum.MakeCalRGB(out, &rgb, 0, nullptr); });
  const OwnedProfile video = BuiltInProfile("r6pf"_code);
  ExpectCleanFailures(host, [&](LUMProfile** out) { return lum.MakeLinearRGB(video, out, nullptr); });
}

}  // namespace
}  // namespace lum::test
