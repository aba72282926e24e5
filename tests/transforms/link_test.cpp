/*
 * Checks how links between two profiles choose tables by intent, compensate for black points, and
 * treat equal, old or unusable profiles. Most expectations rest on BlackInkPress, whose inks
 * darken a paper in a known way, so that the lightness sent in determines the black ink that comes
 * out. The helpers below restate the lightness and compensation formulas independently of the
 * library. Two tests call black-point and link functions directly, below the public procedures.
 */
#include "transforms/link.h"

#include <cmath>

#include "transforms/black_point.h"
#include "transforms/fixtures.h"

namespace lum::test {
namespace {

// The two branches meet at L* 8, where both give about 0.008856.
double LuminanceOf(double l) { return l > 8 ? std::pow((l + 16) / 116, 3) : l * 27 / 24389; }
// Inverts only the cube branch above, so y must be at least 0.008856; every value passed here is.
double LightnessOf(double y) { return 116 * std::cbrt(y) - 16; }

// Black-point compensation is linear in luminance, and keeps white.
double Compensated(double l, double fromBlack, double toBlack) {
  // Fixes luminance 1 and moves one black onto the other. For L* 60 with blacks 20 and 0,
  // luminance 0.2812 becomes 0.2591, which is about L* 57.95.
  const double scale = (1 - LuminanceOf(toBlack)) / (1 - LuminanceOf(fromBlack));
  return LightnessOf(1 - (1 - LuminanceOf(l)) * scale);
}

class Links : public LibraryTest {
 protected:
  OwnedProfile lab = BuiltInProfile("LD50"_code);
  OwnedProfile press = OpenProfile(BlackInkPress().Build());
};

TEST_F(Links, FollowTheIntent) {
  // The absolute intent counts the paper's luminance of 0.8, so the colorimetric table is asked
  // for a lighter L*, about 65.9, and prints 0.427 black. The other intents divide 100 - 60 by the
  // range between their table's clip and white.
  const double onPaper = LightnessOf(LuminanceOf(60) / 0.8);
  const struct {
    int32_t intent;
    double black;
  } cases[] = {{kLUMPerceptual, 40 / 100.0},
               {kLUMRelativeColorimetric, 40 / 80.0},
               {kLUMSaturation, 40 / 70.0},
               {kLUMAbsoluteColorimetric, (100 - onPaper) / 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intent);
    EXPECT_TRUE(IsNear(ConvertColor(Link(lab, press, c.intent), {60, 0, 0}), {0, 0, 0, c.black}, 0.002));

    // Byte 64 of an ICC header holds the rendering intent. The link must take it from its source
    // profile when asked for kLUMProfileIntent.
    const OwnedProfile labWithIntent =
        OpenProfile(Patched(BytesOf(lab), 64, static_cast<uint32_t>(c.intent)));
    EXPECT_NEAR(ConvertColor(Link(labWithIntent, press, kLUMProfileIntent), {60, 0, 0})[3], c.black, 0.002);
  }
}

TEST_F(Links, CompensationMapsBlackToBlackExceptForTheAbsoluteIntent) {
  const auto compensated = [](LUMProfile* from, LUMProfile* to, int32_t intent) {
    return Link(from, to, intent, {"kptc"_code});
  };
  const OwnedTransform fromPress = compensated(press, lab, kLUMRelativeColorimetric);
  EXPECT_NEAR(ConvertColor(fromPress, {0, 0, 0, 1})[0], 0, 0.1);
  // Half black ink is L* 60, which compensation darkens to about 57.95 as the press's black of 20
  // moves to 0.
  EXPECT_NEAR(ConvertColor(fromPress, {0, 0, 0, 0.5})[0], Compensated(60, 20, 0), 0.1);

  const OwnedTransform toPress = compensated(lab, press, kLUMRelativeColorimetric);
  for (const double l : {0, 10, 50, 100}) {
    // Lab black lands on L* 20 and so takes all the ink, (100 - 20) / 80 = 1, while white takes
    // none.
    EXPECT_NEAR(ConvertColor(toPress, {l, 0, 0})[3], (100 - Compensated(l, 0, 20)) / 80, 0.003) << l;
  }

  // The flag is set but has no effect: solid black keeps its luminance on the paper, about L* 17.4
  // and not 0.
  EXPECT_NEAR(ConvertColor(compensated(press, lab, kLUMAbsoluteColorimetric), {0, 0, 0, 1})[0],
              LightnessOf(0.8 * LuminanceOf(20)), 0.1);
}

TEST_F(Links, Version4PerceptualBlackIsThatOfTheReferenceMedium) {
  // An empty curve is the identity, so the gray value that comes out is the luminance itself.
  IccProfile linearGray = GrayProfile(CurveTag({}));
  linearGray.version = 0x04200000;
  const OwnedProfile gray = OpenProfile(linearGray.Build());
  EXPECT_NEAR(ConvertColor(Link(lab, gray, kLUMPerceptual), {0, 0, 0})[0], 0.00347, 0.0001);
  EXPECT_NEAR(ConvertColor(Link(lab, gray, kLUMRelativeColorimetric), {0, 0, 0})[0], 0, 0.0001);
}

TEST_F(Links, EstimateBlackPoints) {
  const IccProfile inputOnly = BlackInkPress().Remove("B2A0"_code).Remove("B2A1"_code).Remove("B2A2"_code);
  const Bytes noInk = Lut16Tag({3, 4, 2, [](const Color&) { return Color(4); }});
  // A curve of two entries that rises from luminance y to 1, which makes y the darkest the profile
  // can show.
  const auto withFloor = [](double y) { return CurveTag({static_cast<uint16_t>(y * 65535), 65535}); };
  // Expected black points in L*. The source one is what the darkest colour looks like: 20 for
  // solid black, whichever table the intent picks. The destination one is where the table to the
  // inks stops getting darker. Both are held near the middle of the scale: the pale gray's floor
  // is really L* 76, and a table clipping at 55 gives 50.
  const struct {
    const char* what;
    IccProfile profile;
    int32_t intent;
    double source;
    double destination;
  } cases[] = {
      {"an exact table", BlackInkPress(), kLUMRelativeColorimetric, 20, 20},
      {"a table that compresses", BlackInkPress(), kLUMPerceptual, 20, 0},
      {"a table that clips", BlackInkPress(), kLUMSaturation, 20, 30},
      {"an inexact colorimetric table", BlackInkPress().Set("B2A1"_code, BlackInkTag(40)),
       kLUMRelativeColorimetric, 20, 40},
      {"clipping beyond the middle", BlackInkPress().Set("B2A2"_code, BlackInkTag(55)), kLUMSaturation, 20,
       50},
      {"a table that prints nothing", BlackInkPress().Set("B2A0"_code, noInk), kLUMPerceptual, 49.86, 0},
      {"a matrix", MatrixProfile(withFloor(0.05)), kLUMPerceptual, LightnessOf(0.05), LightnessOf(0.05)},
      {"a pale gray", GrayProfile(withFloor(0.5)), kLUMRelativeColorimetric, 49.86, 49.86},
  };
  for (const auto& c : cases) {
    const OwnedProfile profile = OpenProfile(c.profile.Build());
    // The functions count 32768 for L* 100, hence 327.68 for each unit.
    EXPECT_NEAR(SourceBlackPoint(*profile.Get(), c.intent, {}) / 327.68, c.source, 0.1) << c.what;
    EXPECT_NEAR(DestinationBlackPoint(*profile.Get(), c.intent, {}) / 327.68, c.destination, 0.3) << c.what;
  }
  // Without any table to the inks, the source black point must still be found.
  EXPECT_NEAR(SourceBlackPoint(*OpenProfile(inputOnly.Build()).Get(), kLUMPerceptual, {}) / 327.68, 20, 0.1);
}

TEST_F(Links, TurnOnlyOldPrinterGraysTheRightWayUp) {
  const struct {
    Code profileClass;
    uint32_t version;
    bool turned;
  } cases[] = {
      {"prtr"_code, 0x02100000, true}, {"mntr"_code, 0x02100000, false}, {"prtr"_code, 0x04000000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CodeText(c.profileClass) + " " + std::to_string(c.version >> 24));
    IccProfile falling = GrayProfile(CurveTag({65535, 0}));
    falling.profileClass = c.profileClass;
    falling.version = c.version;
    const OwnedProfile gray = OpenProfile(falling.Build());
    // The curve makes value v into luminance 1 - v, so 0.75 shows as 0.25. A turned gray is
    // inverted first, so 0.25 gives that luminance instead. Only a printer profile of version 2 is
    // turned.
    const double value = c.turned ? 0.25 : 0.75;
    EXPECT_NEAR(ConvertColor(Link(gray, lab), {value})[0], LightnessOf(0.25), 0.1);
    EXPECT_NEAR(ConvertColor(Link(lab, gray), {LightnessOf(0.25), 0, 0})[0], value, 0.002);
  }
}

// A trip through this profile would lose the coloured inks.
TEST_F(Links, BetweenEqualProfilesChangeNothing) {
  // Differs from the press in its description alone, which must not count when profiles are
  // compared.
  const OwnedProfile twin = OpenProfile(BlackInkPress().Set("desc"_code, DescriptionTag("Twin")).Build());
  const Color inks = {0.25, 0.5, 0.75, 0.125};
  EXPECT_EQ(ConvertColor(Link(press, twin), inks), inks);

  const OwnedTransform test = Made(lum.MakeGamutTest, press, twin, kLUMPerceptual, nullptr);
  const std::vector<Words> pixels(3);
  EXPECT_EQ(Applied<uint8_t>(test, pixels, "CMYK"_code, "g8k0"_code), std::vector<uint8_t>(3, 255));
  // Here the answer for a colour in gamut is 0, so the destination starts as 1 to show that it was
  // written.
  EXPECT_EQ(Applied<uint8_t>(test, pixels, "CMYK"_code, "g8w0"_code, 1), std::vector<uint8_t>(3, 0));
  EXPECT_EQ(Applied<uint16_t>(test, pixels, "CMYK"_code, "G15K"_code), std::vector<uint16_t>(3, 32768));
  float answer = 0;
  EXPECT_CODE(lum.ApplyTransform(test, pixels.data(), &answer, 1, "CMYK"_code, "gfk0"_code, nullptr), "uPac");
}

TEST_F(Links, GamutTestsAllowForWhereBlackIsMapped) {
  const OwnedProfile rgb = OpenProfile(MatrixProfile(CurveTag({0, 65535})).Build());
  // The darkest channel value still gives a tenth of the light, 6554 / 65535.
  const OwnedProfile faded = OpenProfile(MatrixProfile(CurveTag({6554, 65535})).Build());
  const auto answers = [&](const std::vector<Code>& flags) {
    const OwnedTransform test =
        Made(lum.MakeGamutTest, rgb, faded, kLUMRelativeColorimetric, FlagsOn(flags).data());
    return ConvertColors(test, {{0.5, 0.5, 0.5}, {0.01, 0.01, 0.01}, {0.01, 0.5, 0.01}}, SampleType::k8Bit);
  };
  // Light of 0.01 in any channel is below the floor of 0.1 and fails.
  EXPECT_EQ(answers({}), (std::vector<Color>{{1}, {0}, {0}}));
  // Compensation raises light y to 0.1 + 0.9 y, so 0.01 becomes 0.109 and passes.
  EXPECT_EQ(answers({"kptc"_code}), (std::vector<Color>{{1}, {1}, {1}}));
}

TEST_F(Links, RefuseWhatCannotBeLinked) {
  const LUMOptionList badLevel[] = {1, kLUMOptionOptimizationLevel, 50};
  LUMProfile* const none = nullptr;
  // Called directly, as Refusal would supply the result pointer that is missing here.
  EXPECT_CODE(lum.MakeColorTransform(nullptr, lab, press, 0, nullptr), "parm");
  EXPECT_CODE(Refusal(lum.MakeColorTransform, none, press, 0, nullptr), "parm");
  EXPECT_CODE(Refusal(lum.MakeColorTransform, lab, press, 0, badLevel), "parm");
  // A missing destination is answered differently from a missing source, and differently again by
  // MakeGamutTest.
  EXPECT_CODE(Refusal(lum.MakeColorTransform, press, none, 0, nullptr), "bPro");
  EXPECT_CODE(Refusal(lum.MakeGamutTest, press, none, 0, nullptr), "parm");
}

// No host can choose such an engine, so this goes below the suite.
TEST_F(Links, FallBackFromAnAbsentExternalEngine) {
  const TransformRef link = BuildLink(*press.Get(), lab, kLUMRelativeColorimetric,
                                      {.blackPointCompensation = true}, {.cms = "xCMS"_code});
  EXPECT_TRUE(link->IsBuiltIn());
  // The built-in engine that steps in must still honour the compensation asked for.
  EXPECT_NEAR(ConvertColor(link.Get(), {0, 0, 0, 0.5})[0], Compensated(60, 20, 0), 0.1);
}

}  // namespace
}  // namespace lum::test
