// Copies of profiles for readers of version 2 and for JPEG 2000.
#include <algorithm>
#include <cmath>

#include "support/conversion.h"
#include "support/lut_tags.h"

namespace lum::test {
namespace {

// The limits are in delta E. The darkest test colours have a Y of about 0.012, where one step of 16-bit XYZ
// is 0.1 in a* and 116/500 of that in L*.
constexpr double kRounding = 0.1;
constexpr double kGrayRounding = kRounding * 116 / 500;

IccProfile InVersion4(IccProfile profile) {
  profile.version = 0x04300000;
  return profile;
}

// The signatures in the order of the table, with "=" in place of the blank before one that shares its data.
std::string TagLayout(const Bytes& profile) {
  std::string layout;
  for (size_t entry = 132; entry < 132 + 12 * WordAt(profile, 128); entry += 12) {
    if (entry > 132) layout += WordAt(profile, entry + 4) == WordAt(profile, entry - 8) ? "=" : " ";
    layout += CodeText(WordAt(profile, entry));
  }
  return layout;
}

class Restriction : public LibraryTest {
 protected:
  static OwnedProfile Copy(LUM_RestrictV2ProfileProc2 restrict, LUMProfile* profile) {
    OwnedProfile copy;
    EXPECT_OK(restrict(profile, copy.Out(), nullptr, nullptr));
    return copy;
  }

  // Five levels of every channel, none of them on a node of the usual grids.
  static std::vector<Color> DeviceColors(size_t channels) {
    std::vector<Color> colors(static_cast<size_t>(std::pow(5, channels)), Color(channels));
    for (size_t i = 0; i < colors.size(); ++i) {
      for (size_t c = 0, rest = i; c < channels; ++c, rest /= 5) colors[i][c] = 0.11 + 0.21 * (rest % 5);
    }
    return colors;
  }

  static double LargestDeltaE(const std::vector<Color>& a, const std::vector<Color>& b) {
    double largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, DeltaE(a[i], b[i]));
    return largest;
  }

  double ErrorAsSource(LUMProfile* original, LUMProfile* copy, size_t channels, int32_t intent) {
    return LargestDeltaE(ConvertColors(Link(original, lab, intent), DeviceColors(channels)),
                         ConvertColors(Link(copy, lab, intent), DeviceColors(channels)));
  }

  // Between the colours that the original gives to the two profiles' device values.
  double ErrorAsDestination(LUMProfile* original, LUMProfile* copy, size_t channels, int32_t intent) {
    const OwnedTransform toLab = Link(original, lab, intent);
    const std::vector<Color> colors = ConvertColors(toLab, DeviceColors(channels));
    return LargestDeltaE(ConvertColors(toLab, ConvertColors(Link(lab, original, intent), colors)),
                         ConvertColors(toLab, ConvertColors(Link(lab, copy, intent), colors)));
  }

  OwnedProfile lab = BuiltInProfile("LD50"_code);
};

TEST_F(Restriction, Version2CopiesGiveTheColorsOfTheirOriginals) {
  REQUIRE_SAMPLE_PROFILES();
  // An input table over linear XYZ has chords 2/255 long. The second, which holds the darkest test colours,
  // misses a cube root by up to h^2 f''/8 = 0.0053, and a* is 500 times that.
  constexpr double kChords = 2.7;
  const OwnedProfile xyz = BuiltInProfile("pXYZ"_code);
  const struct {
    const char* file;
    size_t channels;
    double asSource = kRounding, asDestination = kRounding;
  } cases[] = {
      {"srgb-v4.icc", 3},
      {"rec709-v4.icc", 3},
      {"wide-rgb-v4.icc", 3},
      {"swapped-rgb-v4.icc", 3},
      {"news-cmyk-v4.icc", 4},
      {"press-cmyk-v2.icc", 4},
      {"table-rgb-v2.icc", 3, kRounding, kChords},
      {"gray-xyz-v2.icc", 1, kGrayRounding, kGrayRounding},
      {"gray-lab-v2.icc", 1, kGrayRounding, kGrayRounding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Those of version 2 are relabelled, or they would not be copied.
    const OwnedProfile original = OpenProfile(Patched(BytesOf(SampleProfile(c.file)), 8, 0x04000000));
    const OwnedProfile copy = Copy(lum.RestrictV2Profile, original);
    EXPECT_LT(ErrorAsSource(original, copy, c.channels, kLUMRelativeColorimetric), c.asSource);
    EXPECT_LT(ErrorAsDestination(original, copy, c.channels, kLUMRelativeColorimetric), c.asDestination);
    if (c.channels == 1) continue;  // a gray copy has only the one curve

    // A perceptual table also moves the reference black to 0. Between its nodes a grid may miss a part of
    // that move, but no more than all of it: where a node is clipped at 0, and in Lab, where the move is not
    // linear.
    constexpr double kReferenceBlack = 0.00347;
    const std::vector<Color> colors = DeviceColors(c.channels);
    const std::vector<Color> wanted = ConvertColors(Link(original, xyz, kLUMPerceptual), colors);
    const std::vector<Color> found = ConvertColors(Link(copy, xyz, kLUMPerceptual), colors);
    for (size_t i = 0; i < colors.size(); ++i) EXPECT_TRUE(IsNear(found[i], wanted[i], kReferenceBlack));

    const double move = LargestDeltaE(ConvertColors(Link(original, lab, kLUMPerceptual), colors),
                                      ConvertColors(Link(original, lab), colors));
    EXPECT_LT(ErrorAsDestination(original, copy, c.channels, kLUMPerceptual),
              c.channels == 4 ? move : c.asDestination);
  }
}

TEST_F(Restriction, PerceptualTablesMoveTheBlackWhereTheGridCanShowIt) {
  // Beyond the darkest cell of a grid in XYZ, and on a node of one in Lab.
  const std::pair<IccProfile, Color> cases[] = {{MatrixProfile(), {0.3, 0.35, 0.4}},
                                                {PressProfile(), {0.2, 0, 0.4, 0.8}}};
  for (const auto& [source, color] : cases) {
    const OwnedProfile original = OpenProfile(InVersion4(source).Build());
    const Color moved = ConvertColor(Link(original, lab, kLUMPerceptual), color);
    const OwnedProfile copy = Copy(lum.RestrictV2Profile, original);
    EXPECT_LT(DeltaE(ConvertColor(Link(copy, lab, kLUMPerceptual), color), moved), kRounding);
    EXPECT_GT(DeltaE(ConvertColor(Link(copy, lab), color), moved), kRounding);
  }
}

TEST_F(Restriction, JPEG2000CopiesGiveTheColorsOfTheirOriginals) {
  REQUIRE_SAMPLE_PROFILES();
  // A matrix can only approximate a table, but should do so as well as the one that its maker put beside it.
  const OwnedProfile table = SampleProfile("table-rgb-v2.icc");
  IccProfile makersMatrix;
  for (const Code tag : {"rXYZ"_code, "gXYZ"_code, "bXYZ"_code, "rTRC"_code, "gTRC"_code, "bTRC"_code})
    makersMatrix.Set(tag, TagBytes(BytesOf(table), tag));
  const double makersError =
      ErrorAsSource(table, OpenProfile(makersMatrix.Build()), 3, kLUMRelativeColorimetric);

  const struct {
    const char* file;
    size_t channels;
    double deltaE;
  } cases[] = {
      {"srgb-v2.icc", 3, kRounding},         {"srgb-v4.icc", 3, kRounding},
      {"rec709-v4.icc", 3, kRounding},       {"wide-rgb-v4.icc", 3, kRounding},
      {"gray-xyz-v2.icc", 1, kGrayRounding}, {"gray-lab-v2.icc", 1, kGrayRounding},
      {"table-rgb-v2.icc", 3, makersError},
  };
  for (const auto& c : cases) {
    const OwnedProfile original = SampleProfile(c.file);
    const OwnedProfile copy = Copy(lum.RestrictJPEG2000, original);
    EXPECT_LT(ErrorAsSource(original, copy, c.channels, kLUMRelativeColorimetric), c.deltaE) << c.file;
    EXPECT_EQ(Copy(lum.RestrictJPEG2000, copy).Get(), copy.Get()) << c.file;
  }
  for (const char* file : {"swapped-rgb-v4.icc", "press-cmyk-v2.icc", "abstract-v2.icc"}) {
    EXPECT_CODE(lum.RestrictJPEG2000(SampleProfile(file), nullptr, nullptr, nullptr), "uPro") << file;
  }
}

TEST_F(Restriction, JPEG2000CopiesKeepATintedBlack) {
  // Each curve of a calibrated display begins at its own share of a black that is not neutral.
  const LUMCalRGBParams params = {
      {1.8, 2.2, 2},      {0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505},
      {0.9505, 1, 1.089}, {0.012, 0.01, 0.006}};
  OwnedProfile original;
  ASSERT_OK(lum.MakeCalRGB(original.Out(), &params, kLUMProfileIntent, nullptr));
  const OwnedProfile copy = Copy(lum.RestrictJPEG2000, original);
  EXPECT_LT(ErrorAsSource(original, copy, 3, kLUMRelativeColorimetric), kRounding);
}

TEST_F(Restriction, EachKindOfSourceGetsItsClassAndTags) {
  IccProfile printerGray = GrayProfile();
  printerGray.profileClass = "prtr"_code;
  const IccProfile unevenRGB = MatrixProfile().Set("bTRC"_code, GammaTag(1.8));
  const struct {
    LUM_RestrictV2ProfileProc2 restrict;
    IccProfile source;
    const char* profileClass;
    std::string tags;
  } cases[] = {
      {lum.RestrictV2Profile, GrayProfile(), "mntr", "kTRC"},
      {lum.RestrictV2Profile, printerGray, "prtr", "kTRC"},
      {lum.RestrictV2Profile, PressProfile(), "prtr", "A2B0=A2B2 A2B1 B2A0=B2A2 B2A1 gamt"},
      {lum.RestrictV2Profile, PressProfile().Remove("B2A0"_code), "scnr", "A2B0"},
      {lum.RestrictJPEG2000, GrayProfile(), "scnr", "kTRC"},
      {lum.RestrictJPEG2000, MatrixProfile(), "scnr", "rXYZ gXYZ bXYZ rTRC=gTRC=bTRC"},
      {lum.RestrictJPEG2000, unevenRGB, "scnr", "rXYZ gXYZ bXYZ rTRC gTRC bTRC"},
  };
  for (const auto& c : cases) {
    const Bytes copy = BytesOf(Copy(c.restrict, OpenProfile(InVersion4(c.source).Build())));
    EXPECT_EQ(TagLayout(copy), c.tags + " desc wtpt OV01");
    EXPECT_EQ(CodeText(WordAt(copy, 12)), c.profileClass) << c.tags;
    EXPECT_EQ(WordAt(copy, 8), 0x02400000u) << c.tags;
  }
}

TEST_F(Restriction, CopiesNameTheFirstOriginalOnce) {
  const IccProfile gray = InVersion4(GrayProfile())
                              .Set("cprt"_code, MLUCTag({{"enUS"_code, u"Free"}}))
                              .Set("dmdd"_code, MLUCTag({{"enUS"_code, u"Model"}}))
                              .Set("tech"_code, D50Tag());
  // With an ID, and with something in the reserved bytes.
  const OwnedProfile original = OpenProfile(Patched(Patched(gray.Build(), 84, 0x01020304), 124, 5));
  const Bytes copy = BytesOf(Copy(lum.RestrictJPEG2000, Copy(lum.RestrictV2Profile, original)));

  EXPECT_EQ(TagLayout(copy), "kTRC desc cprt dmdd wtpt OV01");
  EXPECT_EQ(Bytes(copy.begin() + 84, copy.begin() + 128), Bytes(44));
  EXPECT_EQ(TagBytes(copy, "kTRC"_code), GammaTag(2.2));
  EXPECT_EQ(TagBytes(copy, "desc"_code), DescriptionTag("Modified Test Gray"));
  EXPECT_EQ(TagBytes(copy, "cprt"_code), TextTag("Free - Modified by LUM"));
  EXPECT_EQ(WordAt(TagBytes(copy, "dmdd"_code), 0), "desc"_code);
  EXPECT_EQ(TagBytes(copy, "OV01"_code), Bytes(TagOfType("data"_code).U32(0x01020304).Zeros(12)));
}

TEST_F(Restriction, TheGamutTagTellsWhatCanBeReproduced) {
  const Bytes copy = BytesOf(Copy(lum.RestrictV2Profile, OpenProfile(InVersion4(MatrixProfile()).Build())));
  const IccProfile gamut = {.profileClass = "link"_code,
                            .space = "XYZ "_code,
                            .pcs = "GRAY"_code,
                            .tags = {{"A2B0"_code, TagBytes(copy, "gamt"_code)}}};
  const OwnedTransform outside = Link(OpenProfile(gamut.Build()), nullptr);
  EXPECT_EQ(ConvertColor(outside, {0.5, 0.5, 0.375}), Color{0});
  EXPECT_EQ(ConvertColor(outside, {0.125, 0.75, 0.125}), Color{1});
}

TEST_F(Restriction, AnUnevenGridTakesItsLongestAxisWithinReason) {
  const auto pointsOfCopy = [](uint32_t longestAxis) {
    // Room for the entries of a grid that has two points on its other axes.
    const Bytes even = StagedLut{.aCurve = CurveTag({}), .grid = IdentityGrid(11)}.Build("mAB "_code);
    const Bytes uneven = Patched(even, WordAt(even, 24), longestAxis << 24 | 0x020200);
    const IccProfile profile = ProfileWithTag("RGB "_code, "Lab "_code, "A2B0"_code, uneven);
    return TagBytes(BytesOf(Copy(lum.RestrictV2Profile, OpenProfile(profile.Build()))), "A2B0"_code).at(10);
  };
  EXPECT_EQ(pointsOfCopy(33), 33);
  EXPECT_EQ(pointsOfCopy(255), 65);
}

TEST_F(Restriction, AnswersWithoutCopyingAndHasOneRefusal) {
  const OwnedProfile version2 = OpenProfile(MatrixProfile().Build());
  const OwnedProfile version4 = OpenProfile(InVersion4(MatrixProfile()).Build());
  uint32_t unchanged = 2;
  EXPECT_OK(lum.RestrictV2Profile(version4, nullptr, &unchanged, nullptr));
  EXPECT_EQ(unchanged, 0u);
  OwnedProfile copy;
  EXPECT_OK(lum.RestrictV2Profile(version2, copy.Out(), &unchanged, nullptr));
  EXPECT_EQ(unchanged, 1u);
  EXPECT_EQ(copy.Get(), version2.Get());

  const LUMOptionList badOption[] = {1, "optL"_code, 50};
  EXPECT_CODE(lum.RestrictV2Profile(version2, copy.Out(), nullptr, badOption), "uPro");
  EXPECT_CODE(lum.RestrictJPEG2000(nullptr, copy.Out(), nullptr, nullptr), "uPro");
  for (const IccProfile& unfit :
       {MatrixProfile().Remove("desc"_code), MatrixProfile(D50Tag()), PressProfile().Remove("A2B0"_code)}) {
    EXPECT_CODE(lum.RestrictV2Profile(OpenProfile(InVersion4(unfit).Build()), copy.Out(), nullptr, nullptr),
                "uPro");
    EXPECT_EQ(copy.Get(), nullptr);
  }
}

TEST_F(Restriction, ReportsEveryAllocationThatFails) {
  const Bytes rgb = MatrixProfile().Set("cprt"_code, TextTag("Free")).Build();
  for (uint32_t nth = 1;; ++nth) {
    const OwnedProfile original = OpenProfile(rgb);
    OwnedProfile copy;
    host.allocations.FailAt(nth);
    const LUMResult result = lum.RestrictJPEG2000(original, copy.Out(), nullptr, nullptr);
    const bool struck = !host.allocations.IsArmed();
    host.allocations.FailAt(0);
    ASSERT_EQ(CodeText(result), struck ? "memF" : "0") << nth;
    if (!struck) break;
  }
}

}  // namespace
}  // namespace lum::test
