/*
 * Checks the profiles the library makes itself, first as bytes and then by the colours they give.
 * Tables of expected names, sizes and curve entries cover the bytes. For the colours, Convert
 * links two profiles and sends one colour through, mostly with PCSXYZProfile at the other end, so
 * that the result can be held against published XYZ values or formulas written out here.
 * Tolerances are in XYZ on the way there, and in the device numbers of the profile under test on
 * the way back.
 */
#include "profiles/built_in.h"

#include <cmath>
#include <set>

#include "profile_test.h"
#include "support/conversion.h"

namespace lum::test {
namespace {

using BuiltInProfiles = LibraryTest;

// The colours of sRGB as ICC publishes them, adapted to D50.
const Color kWhite = {0.9642, 1, 0.8249};
// Red, green and blue add up to kWhite within 0.0002; in Y, 0.2225 + 0.7169 + 0.0606 = 1.
const Color kRed = {0.4361, 0.2225, 0.0139};
const Color kGreen = {0.3851, 0.7169, 0.0971};
const Color kBlue = {0.1431, 0.0606, 0.7141};
// Linear turns 0.5 into 0.2140, and that share of kWhite is this gray, as in 0.9642 * 0.2140 =
// 0.2064.
const Color kMidGray = {0.2064, 0.2140, 0.1766};  // of the value 0.5

ProfileRef ByCode(Code code) { return ProfileFromBuiltInCode(*gLUMGlobals, code); }

// Builds a new link for a single colour. The default intent is relative to the white of the
// medium, which is why the tests can expect kWhite itself for a device white.
Color Convert(const ProfileRef& source, const ProfileRef& destination, const Color& color,
              int32_t intent = kLUMRelativeColorimetric) {
  return ConvertColor(Link(source.Get(), destination.Get(), intent), color);
}

Color Scaled(const Color& color, double scale, double offset) {
  return {color[0] * scale + offset, color[1] * scale + offset, color[2] * scale + offset};
}

// IEC 61966-2-1.
Color Linear(Color srgb) {
  // The loop changes the parameter's own copy. Values up to 0.04045, negative ones included, take
  // the straight part.
  for (double& v : srgb) v = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  return srgb;
}

// ITU-R BT.601, with the colour differences divided by `range` and centred on `neutral`.
Color YCC(const Color& rgb, double range, double neutral) {
  // For pure red the luma is 0.299 and the last component is neutral + 0.701 / 1.402 / range. With
  // a range of 1 and a neutral of 0.5 that is 1; a range of 2 gives 0.75 and leaves room for
  // colours outside sRGB. With a range of 1 and a neutral of 128 / 255 it is 1.00196, just out of
  // reach.
  const double luma = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
  return {luma, neutral + (rgb[2] - luma) / 1.772 / range, neutral + (rgb[0] - luma) / 1.402 / range};
}

TEST_F(BuiltInProfiles, HaveTheirNamesSizesAndIDs) {
  const struct {
    ProfileRef profile;
    const char* description;
    uint32_t size;
    uint32_t version;
    // Rows that leave this out are expected to work in both directions.
    const char* capabilities = "in out";
  } cases[] = {
      {ByCode("GG18"_code), "Gray Gamma 1.8", 408, 0x21},
      {ByCode("GG22"_code), "Gray Gamma 2.2", 408, 0x21},
      {ByCode("DG10"_code), "Dot Gain 10%", 912, 0x21},
      {ByCode("DG15"_code), "Dot Gain 15%", 912, 0x21},
      {ByCode("DG20"_code), "Dot Gain 20%", 912, 0x21},
      {ByCode("DG25"_code), "Dot Gain 25%", 912, 0x21},
      {ByCode("DG30"_code), "Dot Gain 30%", 912, 0x21},
      {ByCode("OV98"_code), "Orvel RGB (1998)", 560, 0x21},
      {ColorMatchRGBProfile(Root()), "ColorMatch RGB", 560, 0x21},
      {ByCode("aRGB"_code), "Apple RGB", 552, 0x21},
      {SRGBProfile(Root()), "sRGB IEC61966-2.1", 3144, 0x21},
      {ByCode("lrRG"_code), "Linear ROMM-RGB", 496, 0x21},
      {ByCode("sGra"_code), "sGray", 2464, 0x24},
      {ByCode("esRG"_code), "e-sRGB", 7460, 0x40},
      {ByCode("rRGB"_code), "ROMM-RGB", 992, 0x40},
      {ByCode("scF4"_code), "scRGB with encoding range [-4.0, 4.0)", 796, 0x42},
      {ByCode("sYC8"_code), "sYCC 8-bit", 4056, 0x40, "in"},
      {ByCode("esY8"_code), "e-sYCC 8-bit", 16420, 0x40, "in"},
      {ByCode("cbpr"_code), "P-type (Protanopia)", 876, 0x42},
      {ByCode("cbde"_code), "D-type (Deuteranopia)", 880, 0x42},
      {FlatXYZProfile(Root()), "Flat XYZ", 612, 0x21},
      {PCSXYZProfile(Root()), "PCS XYZ", 612, 0x21},
      {LabD50Profile(Root()), "Lab D50", 1972, 0x21},
      {LabD50Profile(Root(), LabTable::k16Bit), "Lab D50", 488, 0x21},
      {WideGamutYCCProfile(Root()), "e-sYCC 8-bit", 16420, 0x40, "in"},
      {SYCC16Profile(Root()), "sYCC 16-bit", 4060, 0x40, "in"},
  };
  std::set<uint32_t> fingerprints;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    const Bytes bytes = BytesOf(c.profile.Get());
    EXPECT_EQ(bytes.size(), c.size);
    // The major version is a whole byte and the minor one the upper half of the next, so the bytes
    // 0x02 0x10 give 0x21.
    EXPECT_EQ(bytes[8] << 4 | bytes[9] >> 4, static_cast<int>(c.version));
    // From version 4 on the header must carry the digest of the profile; the version 2 profiles
    // keep the field at zero.
    EXPECT_EQ(IDField(bytes), c.version >= 0x40 ? DigestOf(bytes) : ProfileIdentifier{});
    EXPECT_EQ(DescriptionOf(c.profile.Get()), c.description);
    EXPECT_EQ(CapabilitiesOf(c.profile.Get()), c.capabilities);
    const std::string copyright(*c.profile->Copyright()->ASCII());
    EXPECT_TRUE(copyright.starts_with("Copyright ") && copyright.find(" Orvel") != std::string::npos)
        << copyright;
    // Two rows may share a name and even a size, as the two e-sYCC profiles do, but the insertion
    // fails if a fingerprint turns up twice.
    EXPECT_TRUE(fingerprints.insert(c.profile->Fingerprint()).second);
  }
  // A code that names no built-in profile gives an empty reference rather than an exception.
  EXPECT_FALSE(ByCode("none"_code));
  EXPECT_FALSE(ByCode(0));
}

TEST_F(BuiltInProfiles, DotGainsRiseSmoothlyThroughTheirPoints) {
  // The entries expected at 64, 128 and 192. At 128, about half way, they are close to 0.40, 0.35,
  // 0.30, 0.25 and 0.20 of 65535, so a gain of 20% makes half coverage print like 70%.
  const std::pair<Code, std::array<int, 3>> cases[] = {{"DG10"_code, {10540, 26350, 45036}},
                                                       {"DG15"_code, {8076, 23074, 42640}},
                                                       {"DG20"_code, {5938, 19795, 40032}},
                                                       {"DG25"_code, {4128, 16513, 37153}},
                                                       {"DG30"_code, {2645, 13227, 33909}}};
  for (const auto& [code, points] : cases) {
    SCOPED_TRACE(CodeText(code));
    const Bytes tag = TagBytes(BytesOf(ByCode(code).Get()), "kTRC"_code);
    // A curve tag holds its type, a reserved word and a count in 12 bytes, then big-endian 16-bit
    // entries. Entry 64 is at byte 140.
    const auto entry = [&](size_t i) { return tag.at(12 + 2 * i) << 8 | tag.at(13 + 2 * i); };
    EXPECT_EQ((std::array{entry(64), entry(128), entry(192)}), points);
    EXPECT_EQ(std::pair(entry(0), entry(255)), std::pair(0, 65535));
    for (size_t i = 1; i < 255; ++i) {
      ASSERT_GT(entry(i), entry(i - 1)) << i;
      // The second difference tells how much the slope changes from one step to the next. A bound
      // of 6 in 65535 rules out a kink at the given points.
      ASSERT_LE(std::abs(entry(i + 1) - 2 * entry(i) + entry(i - 1)), 6) << i;
    }
  }
}

TEST_F(BuiltInProfiles, EncodingsOfSRGBKeepItsColours) {
  const std::pair<Color, Color> colors[] = {{{1, 1, 1}, kWhite}, {{0, 0, 0}, {0, 0, 0}},
                                            {{1, 0, 0}, kRed},   {{0, 1, 0}, kGreen},
                                            {{0, 0, 1}, kBlue},  {{0.5, 0.5, 0.5}, kMidGray}};
  const struct {
    ProfileRef profile;
    // Turns sRGB values into the numbers the profile expects. e-sRGB puts 0 at 24576 and 1 at
    // 24576 + 32640 = 57216 of 65535. The scRGB encoding puts a linear v at (v + 4) / 8, so 1
    // becomes 0.625.
    Color (*encode)(const Color& srgb);
  } encodings[] = {
      {SRGBProfile(Root()), [](const Color& rgb) { return rgb; }},
      {ByCode("esRG"_code), [](const Color& rgb) { return Scaled(rgb, 32640 / 65535.0, 24576 / 65535.0); }},
      {ByCode("scF4"_code), [](const Color& rgb) { return Scaled(Linear(rgb), 1 / 8.0, 0.5); }},
      {ByCode("esY8"_code), [](const Color& rgb) { return YCC(rgb, 2, 128 / 255.0); }},
      {WideGamutYCCProfile(Root()), [](const Color& rgb) { return YCC(rgb, 2, 0.5); }},
      {SYCC16Profile(Root()), [](const Color& rgb) { return YCC(rgb, 1, 0.5); }},
  };
  const ProfileRef xyz = PCSXYZProfile(Root());
  for (const auto& [profile, encode] : encodings) {
    for (const auto& [rgb, expected] : colors) {
      SCOPED_TRACE(DescriptionOf(profile.Get()) + " " + ::testing::PrintToString(rgb));
      EXPECT_TRUE(IsNear(Convert(profile, xyz, encode(rgb)), expected, 0.0005));
      // The reference black of version 4 comes out again on the way to a version 2 profile.
      if (profile->MajorVersion() == 4 && profile->HasTag("A2B1"_code)) {
        EXPECT_TRUE(IsNear(Convert(profile, xyz, encode(rgb), kLUMPerceptual), expected, 0.0005));
      }
      // The YCC profiles convert in one direction only, so they skip the way back.
      if (profile->IsOutputCapable()) {
        EXPECT_TRUE(IsNear(Convert(xyz, profile, expected), encode(rgb), 0.003));
      }
    }
  }
  // Its 8 bits cannot quite reach the differences of pure red and blue.
  EXPECT_TRUE(IsNear(Convert(ByCode("sYC8"_code), xyz, YCC({0, 1, 0}, 1, 128 / 255.0)), kGreen, 0.0005));
  EXPECT_TRUE(IsNear(Convert(ByCode("sYC8"_code), xyz, YCC({1, 1, 1}, 1, 128 / 255.0)), kWhite, 0.0005));
}

TEST_F(BuiltInProfiles, GraysReachESRGBWithinTwoCodesAndItsEndsExactly) {
  const OwnedTransform link =
      Link(SRGBProfile(Root()).Get(), ByCode("esRG"_code).Get(), kLUMRelativeColorimetric);
  for (int code = 0; code <= 255; ++code) {
    const double gray = code / 255.0;
    const Color encoded = ConvertColor(link, {gray, gray, gray});
    // Undoes the e-sRGB encoding in units of 8-bit sRGB codes: a code is 32640 / 255 = 128 steps
    // wide, and zero lies 24576 / 128 = 192 codes up. White at 57216 gives 447 - 192 = 255.
    const Color codes = Scaled(encoded, 65535 / 128.0, -24576 / 128.0);
    // The ends must be exact to a tenth of a code, while the dark codes below 50 may be off by
    // two.
    const double tolerance = code == 0 || code == 255 ? 0.1 : code < 50 ? 2.1 : 0.5;
    EXPECT_TRUE(IsNear(codes, Color(3, code), tolerance)) << code;
  }
}

TEST_F(BuiltInProfiles, ROMMSpansTheReferenceMedium) {
  // ISO 22028-2: linear RGB spans the range from a black of 0.3091 to a white of 89.
  const std::pair<Color, Color> colors[] = {{{1, 1, 1}, kWhite},
                                            {{0, 0, 0}, {0, 0, 0}},
                                            {{1, 0, 0}, {0.7977, 0.2880, 0}},
                                            {{0, 1, 0}, {0.1352, 0.7119, 0}},
                                            {{0, 0, 1}, {0.0313, 0.0001, 0.8249}},
                                            {{0.5, 0.5, 0.5}, Scaled(kWhite, std::pow(0.5, 1.8), 0)}};
  const ProfileRef romm = ByCode("rRGB"_code);
  const ProfileRef xyz = PCSXYZProfile(Root());
  for (const auto& [rgb, normalized] : colors) {
    SCOPED_TRACE(::testing::PrintToString(rgb));
    Color expected(3);
    // Moves the normalized colour towards white by 0.3091 / 89 = 0.00347. White stays as it is,
    // and black becomes 0.00347 of kWhite instead of zero.
    for (size_t i = 0; i < 3; ++i) expected[i] = std::lerp(normalized[i], kWhite[i], 0.3091 / 89);
    EXPECT_TRUE(IsNear(Convert(romm, xyz, rgb), expected, 0.0003));
    EXPECT_TRUE(IsNear(Convert(xyz, romm, expected), rgb, 0.003));
  }
}

TEST_F(BuiltInProfiles, DichromatsConfuseRedWithGreenAndKeepWhiteAndBlue) {
  const ProfileRef xyz = PCSXYZProfile(Root());
  // From Vienot, Brettel and Mollon: red is seen as this much of red and of green, in linear light.
  for (const auto& [code, share] : {std::pair("cbpr"_code, 0.1124), {"cbde"_code, 0.2928}}) {
    const ProfileRef simulation = ByCode(code);
    // The shares are in linear light, so a gamma of 2.2 turns them into device values: 0.1124
    // gives 0.370 and 0.2928 gives 0.572.
    const double seen = std::pow(share, 1 / 2.2);
    // The way back through the simulation does not undo the mixing, or red would return as {1, 0,
    // 0}. It shows the simulated colour as plain RGB, where red and green must be equal.
    const Color red = Convert(xyz, simulation, Convert(simulation, xyz, {1, 0, 0}));
    EXPECT_NEAR(red[0], seen, 0.002);
    EXPECT_NEAR(red[1], seen, 0.002);
    EXPECT_TRUE(IsNear(Convert(simulation, xyz, {1, 1, 1}), kWhite, 0.0005));
    EXPECT_TRUE(IsNear(Convert(simulation, xyz, {0, 0, 1}), kBlue, 0.0005));
  }
}

TEST_F(BuiltInProfiles, FlatXYZIsKnownUnderAnyName) {
  const ProfileRef flat = FlatXYZProfile(Root());
  // Renaming yields another profile, which must still be recognised by what it holds and not by
  // its description.
  EXPECT_TRUE(flat->WithTag("desc"_code, DescriptionTag("Mine"))->IsFlatXYZ());
  EXPECT_FALSE(PCSXYZProfile(Root())->IsFlatXYZ());
  EXPECT_TRUE(IsNear(Convert(flat, PCSXYZProfile(Root()), {1, 1, 1}), kWhite, 0.0001));
}

}  // namespace
}  // namespace lum::test
