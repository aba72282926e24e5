// The profiles that follow from a standard: video, JPEG 2000 and film; and the library's own device links.
#include "built_profiles.h"
#include "construction/device_link.h"
#include "profiles/profile.h"

namespace lum::test {
namespace {

class StandardProfiles : public LibraryTest {
 protected:
  // Where a test makes several profiles, each takes the place of the one before, so anything
  // needed later, such as underA, is read out first.
  OwnedProfile profile;
};

TEST_F(StandardProfiles, VideoFollowsTheTransferFunctionInEachRange) {
  const struct {
    char letter;
    const char* suffix;
    // Device values of black and white. The 10-bit codes 64 and 940 become 16-bit ones by a shift
    // of 6 bits: 64 * 64 = 4096 and 940 * 64 = 60160.
    double black, white;
  } ranges[] = {{'f', "", 0, 1},
                {'s', " 16-235", 16 / 255.0, 235 / 255.0},
                {'S', " 64-940", 4096 / 65535.0, 60160 / 65535.0}};
  // Red is that of the published primaries, adapted to D50.
  const struct {
    Code code;
    std::string name;
    Color red;
  } systems[] = {{"r6p\0"_code, "SDTV PAL", LabOf({0.4553, 0.2323, 0.0145})},
                 {"r6n\0"_code, "SDTV NTSC", LabOf({0.4163, 0.2217, 0.0137})},
                 {"r7h\0"_code, "HDTV (Rec. 709)", kRedLab}};

  for (const auto& system : systems) {
    for (const auto& range : ranges) {
      // The last byte of a system's code is 0, so the letter of the range fills it: "r7h\0" and
      // 'f' make "r7hf".
      profile = BuiltInProfile(system.code | range.letter);
      SCOPED_TRACE(system.name + range.suffix);
      EXPECT_EQ(DescriptionOf(profile), system.name + range.suffix);
      EXPECT_TRUE(IsNear(ToLab(profile, {range.white, range.black, range.black}), system.red, 0.15));
      for (const double light : {0.01, 0.18, 1.0}) {
        // Light of 0.01 falls on the straight part and gives 0.045; 0.18 falls on the power and
        // gives about 0.409. In the range 16-235 the latter is 16 + 219 * 0.409, or about 106 of
        // 255.
        const double signal = light < 0.018 ? 4.5 * light : 1.099 * std::pow(light, 0.45) - 0.099;
        const Color gray(3, std::lerp(range.black, range.white, signal));
        EXPECT_TRUE(IsNear(ToLab(profile, gray), Neutral(light), 0.1)) << light;
        EXPECT_TRUE(IsNear(FromLab(profile, Neutral(light)), gray, 0.001)) << light;
      }
    }
  }
}

TEST_F(StandardProfiles, VideoPerceptualTablesUseTheReferenceBlack) {
  profile = BuiltInProfile("r7hf"_code);
  EXPECT_EQ(Outline(profile), "scnrRGB XYZ  cprt desc wtpt A2B0=A2B2 A2B1 B2A0=B2A2 B2A1 chad tech ciis");
  EXPECT_EQ(BuiltInProfile("r7hf"_code).Get(), profile.Get());

  const Bytes forward = TagBytes(BytesOf(profile), "A2B0"_code);
  const Bytes inverse = TagBytes(BytesOf(profile), "B2A0"_code);
  // Applies only the matrix of a table tag, without its curves. The word at byte 16 tells where
  // the matrix begins: nine factors row by row, then three offsets.
  const auto apply = [](const Bytes& tag, const Color& input) {
    const auto number = [&](int i) {
      // The numbers are signed with 16 fractional bits. Without the cast a small negative factor
      // would read as one near 65536.
      return static_cast<int32_t>(WordAt(tag, WordAt(tag, 16) + 4 * i)) / 65536.0;
    };
    Color output = {number(9), number(10), number(11)};
    for (int i = 0; i < 9; ++i) output[i / 3] += number(i) * input[i % 3];
    return output;
  };
  // Input 0 leaves only the three offsets: the reference black, halved because an XYZ of 1.0 is
  // encoded as 32768 of 65535.
  EXPECT_TRUE(IsNear(apply(forward, {0, 0, 0}), {0.00336 / 2, 0.0034731 / 2, 0.00287 / 2}, 1e-5));
  EXPECT_TRUE(IsNear(apply(forward, {1, 1, 1}), {kD50.x / 2, 0.5, kD50.z / 2}, 5e-5));
  EXPECT_TRUE(IsNear(apply(inverse, apply(forward, {0, 0.4, 1})), {0, 0.4, 1}, 1e-4));
}

TEST_F(StandardProfiles, JPXDecodesLabByRangeAndOffset) {
  const uint8_t eightBits[] = {8, 8, 8};
  ASSERT_OK(lum.ProfileFromJPXLabParams(profile.Out(), eightBits, nullptr));
  EXPECT_EQ(Outline(profile), "scnr3CLRXYZ  cprt desc wtpt chad A2B0=A2B2 A2B1");
  EXPECT_EQ(DescriptionOf(profile), "JPX CIELAB bits/ch:(8,8,8) default parameters");
  // By default 8-bit a is 0 at code 128 and b at code 96, with ranges of 170 and 200: (188 - 128)
  // / 255 * 170 = 40 and (45 - 96) / 255 * 200 = -40.
  EXPECT_TRUE(IsNear(ToLab(profile, {0.6, 188 / 255.0, 45 / 255.0}), {60, 40, -40}, 0.1));
  EXPECT_TRUE(IsNear(ToLab(profile, {0.05, 128 / 255.0, 96 / 255.0}), {5, 0, 0}, 0.5));

  const uint8_t mixedBits[] = {10, 32, 4};
  const LUMJPXLabParams params = {120, 93, 200, 0x40000000, 150, 6, kLUMIlluminantD50};
  ASSERT_OK(lum.ProfileFromJPXLabParams(profile.Out(), mixedBits, &params));
  EXPECT_EQ(DescriptionOf(profile),
            "JPX CIELAB bits/ch:(10,32,4) RL:120 OL:93 Ra:200 Oa:1073741824 Rb:150 Ob:6 IL:D50");
  // Each channel is scaled by its own depth. The offset of L cancels, which leaves 0.5 * 120 = 60.
  // For a, 0x40000000 is a quarter of 32 bits: (0.1 - 0.25) * 200 = -30. For b, 0.6 is code 9 of
  // 15: (9 - 6) / 15 * 150 = 30.
  EXPECT_TRUE(IsNear(ToLab(profile, {0.5 + 93 / 1023.0, 0.1, 0.6}), {60, -30, 30}, 0.1));
}

TEST_F(StandardProfiles, JPXAdaptsEveryIlluminantToD50) {
  const uint8_t bits[] = {8, 8, 8};
  const auto temperature = [](Code kelvin) { return kLUMIlluminantTemperature + kelvin; };
  const auto make = [&](Code illuminant) {
    const LUMJPXLabParams params = {100, 0, 170, 128, 200, 96, illuminant};
    EXPECT_OK(lum.ProfileFromJPXLabParams(profile.Out(), bits, &params));
    return DescriptionOf(profile);
  };
  const std::pair<Code, std::string> cases[] = {
      {kLUMIlluminantD65, "D65"}, {kLUMIlluminantD75, "D75"},   {kLUMIlluminantA, "A"},
      {kLUMIlluminantC, "C"},     {kLUMIlluminantF2, "F2"},     {kLUMIlluminantF7, "F7"},
      {kLUMIlluminantF11, "F11"}, {temperature(6500), "6500K"}, {temperature(65535), "65535K"}};
  for (const auto& [illuminant, name] : cases) {
    EXPECT_TRUE(make(illuminant).ends_with(" IL:" + name)) << name;
    // Codes 128 and 96 cancel the offsets, so the input is neutral under its own illuminant and
    // must stay neutral under D50.
    EXPECT_TRUE(IsNear(ToLab(profile, {0.8, 128 / 255.0, 96 / 255.0}), {80, 0, 0}, 0.1)) << name;
  }

  // Illuminant A is a black body of 2856 K.
  make(kLUMIlluminantA);
  // This colour has an a near 51 and a b near -35 before adaptation. A neutral would agree
  // whatever the illuminant was.
  const Color underA = ToLab(profile, {0.5, 0.8, 0.2});
  make(temperature(2856));
  EXPECT_TRUE(IsNear(ToLab(profile, {0.5, 0.8, 0.2}), underA, 0.2));
}

TEST_F(StandardProfiles, JPXChecksItsParameters) {
  constexpr Code kD50Code = kLUMIlluminantD50;
  // At 8 bits the largest offsets that pass, 255, 1005 and 510, shift L by 100, a by 670 and b by
  // 400 (offset / 255 * range); one more is refused. At 38 bits UINT32_MAX is a shift of only 1/64
  // of the range. The last case is a bare 6500, without the base that marks a temperature.
  const struct {
    uint8_t bits[3];
    LUMJPXLabParams params;
    const char* result;
  } cases[] = {{{0, 8, 8}, {100, 0, 170, 0, 200, 0, kD50Code}, "parm"},
               {{8, 8, 39}, {100, 0, 170, 0, 200, 0, kD50Code}, "parm"},
               {{38, 38, 38}, {100, UINT32_MAX, 170, UINT32_MAX, 200, UINT32_MAX, kD50Code}, "0"},
               {{8, 8, 8}, {100, 255, 170, 1005, 200, 510, kD50Code}, "0"},
               {{8, 8, 8}, {100, 256, 170, 1005, 200, 510, kD50Code}, "parm"},
               {{8, 8, 8}, {100, 255, 170, 1006, 200, 510, kD50Code}, "parm"},
               {{8, 8, 8}, {100, 255, 170, 1005, 200, 511, kD50Code}, "parm"},
               {{8, 8, 8}, {0, 0, 170, 0, 200, 0, kD50Code}, "parm"},
               {{8, 8, 8}, {100, 0, 0, 0, 200, 0, kD50Code}, "parm"},
               {{8, 8, 8}, {100, 0, 170, 0, 0, 0, kD50Code}, "parm"},
               {{8, 8, 8}, {100, 0, 170, 0, 200, 0, 6500}, "parm"}};
  for (const auto& c : cases) {
    EXPECT_CODE(lum.ProfileFromJPXLabParams(profile.Out(), c.bits, &c.params), c.result) << &c - cases;
  }
  EXPECT_CODE(lum.ProfileFromJPXLabParams(profile.Out(), nullptr, nullptr), "parm");

  // With one bit, the default offset of b is three quarters of a code.
  const uint8_t oneBit[] = {1, 1, 1};
  ASSERT_OK(lum.ProfileFromJPXLabParams(profile.Out(), oneBit, nullptr));
  // b is (1 - 0.75) * 200 = 50. The same 3/8 of the codes gives 96 at 8 bits. The default offset
  // of a is half of the codes, here 1, so a is 0.
  EXPECT_TRUE(IsNear(ToLab(profile, {1, 1, 1}), {100, 0, 50}, 0.1));
}

TEST_F(StandardProfiles, FilmIsAGenericPrintingDensityCurve) {
  ASSERT_OK(lum.MakeDPX(profile.Out(), kLUMFilmPrintingDensity));
  EXPECT_EQ(Outline(profile), "scnrRGB XYZ  cprt desc A2B0=A2B2 A2B1 B2A0=B2A2 B2A1 wtpt tech");
  EXPECT_EQ(BytesOf(profile).size(), 38592u);
  EXPECT_EQ(TagBytes(BytesOf(profile), "cprt"_code),
            MLUCTag({{"enUS"_code, u"Copyright 2006 Orvel. All rights reserved"}}));
  const struct { double code, light; } points[] = {{95, 0}, {470, 0.1832}, {685, 1}};
  for (const auto& point : points) {
    const Color gray(3, point.code / 1023);
    EXPECT_TRUE(IsNear(ToLab(profile, gray), Neutral(point.light), 0.1)) << point.code;
    EXPECT_TRUE(IsNear(FromLab(profile, Neutral(point.light)), gray, 0.001)) << point.code;
  }
  // With no such profile installed the preview counts as missing, as nothing is generated in its
  // place. A code that names no film is a bad parameter instead.
  EXPECT_CODE(lum.MakeDPX(profile.Out(), kLUMFilmTheaterPreview), "misP");
  EXPECT_CODE(lum.MakeDPX(profile.Out(), "film"_code), "parm");
}

TEST_F(StandardProfiles, FilmComesFromTheCatalogueIfItIsThere) {
  const TestPlatform platform;
  ASSERT_OK(lum.MakeDPX(profile.Out(), kLUMFilmPrintingDensity));
  // The printing density is installed under the description of the generic profile, which is
  // therefore read before the files are there.
  const std::pair<Code, std::string> films[] = {
      {kLUMFilmTheaterPreview, "Kodak 2383 Theater Preview (by Orvel)"},
      {kLUMFilmPrintingDensity, DescriptionOf(profile)}};
  const auto installed = [](const std::string& name) {
    return MatrixProfile().Set("desc"_code, DescriptionTag(name)).Build();
  };
  for (const auto& [film, name] : films) {
    WriteFile(platform / "shared/Color/Profiles" / (CodeText(film) + ".icc"), installed(name));
  }

  profile.Reset();
  // The files were written while the library ran, so it starts anew before it is asked for them.
  Restart();
  for (const auto& [film, name] : films) {
    ASSERT_OK(lum.MakeDPX(profile.Out(), film));
    EXPECT_EQ(BytesOf(profile), installed(name));
  }
}

TEST_F(StandardProfiles, ReservedProceduresHaveFixedAnswers) {
  ASSERT_OK(lum.ProfileFromJPXJabParams(profile.Out(), "anything", nullptr));
  EXPECT_EQ(profile.Get(), BuiltInProfile("LD50"_code).Get());
  EXPECT_CODE(lum.ProfileFromJPXJabParams(profile.Out(), nullptr, "anything"), "parm");
  EXPECT_CODE(lum.MakeCDMP(profile.Out(), 0), "uPro");
  ASSERT_OK(lum.Terminate());
  // MakeCineon gives its answer even after the library has shut down. The restart then brings back
  // a running library, as the test found it.
  EXPECT_CODE(lum.MakeCineon(), "nImp");
  Restart();
}

TEST_F(StandardProfiles, CurvesLinkEncodesLinearLight) {
  // Blue alone has a gamma of 1, which shows that each channel takes its own curve backwards: 0.25
  // and 0.64 become their square roots 0.5 and 0.8, while blue stays 0.25.
  const OwnedProfile rgb = OpenProfile(MatrixProfile(GammaTag(2)).Set("bTRC"_code, GammaTag(1)).Build());
  const ProfileRef link = MakeCurvesDeviceLink(Root(), *rgb.Get(), kLUMRelativeColorimetric);
  EXPECT_EQ(Outline(link.Get()), "linkRGB RGB  desc cprt pseq A2B0");
  EXPECT_EQ(TagBytes(BytesOf(link.Get()), "cprt"_code), MLUCTag({{"enUS"_code, u"Copyright 2002 Orvel"}}));
  EXPECT_TRUE(IsNear(ConvertColor(Link(link.Get(), nullptr), {0.25, 0.64, 0.25}), {0.5, 0.8, 0.25}, 0.001));

  const OwnedProfile broken = OpenProfile(MatrixProfile().Remove("gTRC"_code).Build());
  // The function is called directly and reports failure by an exception, not by a result code.
  try {
    MakeCurvesDeviceLink(Root(), *broken.Get(), kLUMRelativeColorimetric);
    ADD_FAILURE() << "a link was made without curves";
  } catch (const LUMException& failure) {
    EXPECT_CODE(failure.code, "uPro");
  }
}

}  // namespace
}  // namespace lum::test
