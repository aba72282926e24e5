// What each link option is for.
#include <algorithm>
#include <cmath>

#include "engine/engine_test.h"

namespace lum::test {
namespace {

// The made-up press with its black ink's curve bent, so that a link to the plain one is no identity.
IccProfile OtherPress() { return PressProfile().Set("A2B0"_code, Lut16Tag(PressToLab(), {0, 39000, 65535})); }

// The copy's chosen ink is set to 0, so the result is the largest of the others.
double InkBesides(Color inks, size_t ink) {
  inks[ink] = 0;
  return std::ranges::max(inks);
}

// Tests ask Link for transforms with an option's flag and compare either the colours they give or
// the transforms' addresses, since equal requests are expected to share one transform.
class LinkOptions : public LibraryTest {
 protected:
  OwnedProfile srgb = BuiltInProfile("sRGB"_code);
  OwnedProfile press = OpenProfile(PressProfile().Build());
};

TEST_F(LinkOptions, GrayToBlackPrintsNeutralsInBlackAlone) {
  const OwnedProfile gray = BuiltInProfile("GG22"_code);
  // The second value of XYZ is the luminance, which is how a gray, an RGB and an ink colour can be
  // compared.
  const auto luminance = [&](LUMProfile* profile, const Color& color) {
    return ConvertColor(Link(profile, BuiltInProfile("pXYZ"_code)), color)[1];
  };
  const double inkY = luminance(press, {0, 0, 0, 1});
  for (const auto& [source, channels] : {std::pair(gray.Get(), 1), std::pair(srgb.Get(), 3)}) {
    const OwnedTransform link = Link(source, press, kLUMRelativeColorimetric, {"gr2k"_code});
    EXPECT_TRUE(IsNear(ConvertColor(link, Color(channels, 1)), {0, 0, 0, 0}, 0.0001));
    EXPECT_TRUE(IsNear(ConvertColor(link, Color(channels, 0)), {0, 0, 0, 1}, 0.005));
    for (const double level : {0.2, 0.51, 0.9}) {
      const Color neutral(channels, level);
      // For neutrals the other inks must be exactly 0, not just small. Luminance 0 of the source
      // goes to inkY and 1 stays 1, with a straight line between them.
      const Color inks = ConvertColor(link, neutral);
      EXPECT_EQ(InkBesides(inks, 3), 0) << level;
      // The source's black lies at the ink's.
      EXPECT_NEAR(luminance(press, inks), inkY + (1 - inkY) * luminance(source, neutral), 0.003) << level;
    }
    // With absolute colours the option does not hold: a middle gray still gets more than 0.2 of
    // another ink.
    const OwnedTransform absolute = Link(source, press, kLUMAbsoluteColorimetric, {"gr2k"_code});
    EXPECT_GT(InkBesides(ConvertColor(absolute, Color(channels, 0.5)), 3), 0.2);
  }
}

TEST_F(LinkOptions, GrayToBlackLeavesSaturatedColorsAndUselessBlackInkAlone) {
  const Color orange = {1, 0.5, 0};
  EXPECT_TRUE(IsNear(ConvertColor(Link(srgb, press, kLUMPerceptual, {"gr2k"_code}), orange),
                     ConvertColor(Link(srgb, press, kLUMPerceptual), orange), 0.02));

  // The turned curve makes more black ink print lighter, so it is no use for neutrals. The request
  // is then answered with the plain transform itself, which is held here so that the addresses can
  // be compared.
  const OwnedProfile lightensWithInk =
      OpenProfile(PressProfile().Set("A2B0"_code, Lut16Tag(PressToLab(), {65535, 0})).Build());
  const OwnedTransform plain = Link(srgb, lightensWithInk);
  EXPECT_EQ(Link(srgb, lightensWithInk, kLUMRelativeColorimetric, {"gr2k"_code}).Get(), plain.Get());
}

TEST_F(LinkOptions, GrayToBlackScalesNoColorPastSixteenBits) {
  // Stretching this narrow range takes its luminances, from 0.98 to 1.1, to nearly 6.
  const OwnedProfile source =
      OpenProfile(ProfileWithTag("RGB "_code, "XYZ "_code, "A2B0"_code,
                                 Lut16Tag({3, 3, 2,
                                           [](const Color& rgb) -> Color {
                                             // Y is twice this, from 0.98 to 1.1. Moving the black
                                             // at 0.98 to 0 while 1 stays in place gives (1.1 -
                                             // 0.98) / (1 - 0.98) = 6 at the top.
                                             const double half = 0.49 + 0.06 * rgb[0];
                                             return {0.9642 * half, half, 0.8249 * half};
                                           }}))
                      .Build());
  const OwnedTransform link = Link(source, press, kLUMRelativeColorimetric, {"gr2k"_code});
  // At 0.25 the luminance is 0.98 + 0.12 * 0.25 = 1.01, already above white, so no ink may be
  // printed from there on. A value that wrapped would come out dark.
  for (double level = 0.25; level <= 1; level += 0.125)
    EXPECT_EQ(ConvertColor(link, Color(3, level)), Color(4, 0)) << level;
}

TEST_F(LinkOptions, GrayToBlackEasesTheColorsBesideTheNeutrals) {
  const OwnedTransform link = Link(srgb, press, kLUMPerceptual, {"gr2k"_code});
  const OwnedTransform plain = Link(srgb, press, kLUMPerceptual);
  // Taking the plain link's black away leaves only what the option adds.
  const auto addedBlack = [&](double blue) {
    return ConvertColor(link, {0.5, 0.5, blue})[3] - ConvertColor(plain, {0.5, 0.5, blue})[3];
  };
  // From the neutral outwards, node by node.
  for (int node = 16; node > 10; --node) EXPECT_GT(addedBlack(node / 32.0), addedBlack((node - 1) / 32.0));
  // The node next to the neutral still gets more than half of the neutral's extra black, so there
  // is no sudden edge beside the grays.
  EXPECT_GT(addedBlack(15 / 32.0), addedBlack(0.5) / 2);
}

TEST_F(LinkOptions, GrayToBlackCopesWithASourceBlackAtOrNearItsWhite) {
  // With 65535 the black is as light as the white and the range between them is 0; with 65000 it
  // is 535 / 65535 = 0.008. The curve dips to 0 in its middle, so the 0.5 gray is darker than the
  // source's black and has to stop at full black ink.
  for (const uint16_t black : {65535, 65000}) {
    const OwnedProfile source = OpenProfile(MatrixProfile(CurveTag({black, 0, 65535})).Build());
    const OwnedTransform link = Link(source, press, kLUMPerceptual, {"gr2k"_code});
    EXPECT_TRUE(IsNear(ConvertColor(link, {0.5, 0.5, 0.5}), {0, 0, 0, 1}, 0.0001)) << black;
    EXPECT_TRUE(IsNear(ConvertColor(link, {1, 1, 1}), {0, 0, 0, 0}, 0.005)) << black;
  }
}

TEST_F(LinkOptions, PureInksStayPureAndAsLight) {
  REQUIRE_SAMPLE_PROFILES();
  const OwnedProfile source = SampleProfile("press-cmyk-v2.icc");
  const OwnedProfile destination = SampleProfile("news-cmyk-v4.icc");
  const OwnedTransform plain = Link(source, destination, kLUMRelativeColorimetric, {"kptc"_code});
  // In this order, so that neither is built on top of the other.
  const OwnedTransform all = Link(source, destination, kLUMRelativeColorimetric, {"pall"_code});
  const OwnedTransform black = Link(source, destination, kLUMRelativeColorimetric, {"ppok"_code});

  for (size_t ink = 0; ink < 4; ++ink) {
    for (const double amount : {0.3, 0.6, 1.0}) {
      Color color(4);
      color[ink] = amount;
      SCOPED_TRACE(::testing::PrintToString(color));
      const Color kept = ConvertColor(all, color);
      EXPECT_LT(InkBesides(kept, ink), 0.005);
      EXPECT_NEAR(kept[ink], amount, 0.2);
      // One flag keeps each of the four inks pure, the other only black, so for the first three
      // inks the second link has to follow the plain one.
      EXPECT_TRUE(IsNear(ConvertColor(black, color), ink == 3 ? kept : ConvertColor(plain, color), 0.02));
    }
  }
  // Shows that the plain link does mix other inks into black, without which the purity above would
  // prove nothing.
  EXPECT_GT(InkBesides(ConvertColor(plain, {0, 0, 0, 0.6}), 3), 0.05);
  EXPECT_EQ(InkBesides(ConvertColor(black, {0, 0, 0, 0.6}), 3), 0);
  const Color mixed = {0.8, 0.6, 0.2, 0.2};
  EXPECT_TRUE(IsNear(ConvertColor(all, mixed), ConvertColor(plain, mixed), 0.01));
}

TEST_F(LinkOptions, PureBlackIsMatchedByLightness) {
  const OwnedProfile other = OpenProfile(OtherPress().Build());
  const OwnedTransform link = Link(other, press, kLUMRelativeColorimetric, {"ppok"_code});
  // The source's curve takes 0.4 to 0.8 * 39000 / 65535 = 0.476, and the destination's is
  // straight, so it needs that much black ink for the same lightness.
  const Color inks = ConvertColor(link, {0, 0, 0, 0.4});
  EXPECT_TRUE(IsNear(inks, {0, 0, 0, 0.8 * 39000 / 65535}, 0.005));
}

TEST_F(LinkOptions, NeutralBlackTakesFullBlackInkToTheDestinationsBlack) {
  // Its black ink alone is a brownish L* 20, and darker with the others under it.
  const Grid brownish = {4, 3, 2, [](const Color& ink) -> Color {
                           return {(1 - 0.8 * ink[3]) * (1 - 0.2 * (ink[0] + ink[1] + ink[2])),
                                   0.5 + 0.02 * ink[3], 0.5 + 0.04 * ink[3]};
                         }};
  // Full black ink alone has an L* of 100 * 0.2 = 20; with the three others in full it is 20 * 0.4
  // = 8.
  const OwnedProfile source = OpenProfile(PressProfile().Set("A2B0"_code, Lut16Tag(brownish)).Build());
  const OwnedTransform compensated = Link(source, srgb, kLUMRelativeColorimetric, {"kptc"_code});
  const OwnedTransform neutral = Link(source, srgb, kLUMRelativeColorimetric, {"kprs"_code});
  // The first link leaves black ink alone well above the destination's black, the second takes it
  // all the way down. Without black ink the two must agree exactly.
  EXPECT_GT(ConvertColor(compensated, {0, 0, 0, 1})[0], 0.1);
  EXPECT_TRUE(IsNear(ConvertColor(neutral, {0, 0, 0, 1}), {0, 0, 0}, 0.001));
  EXPECT_EQ(ConvertColor(neutral, {0.5, 0, 0, 0}), ConvertColor(compensated, {0.5, 0, 0, 0}));
}

TEST_F(LinkOptions, OverRangeKeepsValuesOutsideTheUnitRange) {
  const OwnedProfile linear = OpenProfile(MatrixProfile(GammaTag(1)).Build());
  const OwnedProfile squared = OpenProfile(MatrixProfile(GammaTag(2)).Build());
  const auto convert = [](LUMProfile* from, LUMProfile* to, const Color& color,
                          const std::vector<Code>& flags) {
    // Float samples are needed here, as integer ones could not carry 3 or -0.5 in or out.
    return ConvertColor(Link(from, to, kLUMRelativeColorimetric, flags), color, SampleType::kFloat);
  };
  // The two profiles differ only in their curves. A negative value keeps its sign, so -0.5 gives
  // -0.25 and comes back as -0.5; without the flag 3 is cut to 1 and -0.5 to 0.
  EXPECT_TRUE(IsNear(convert(squared, linear, {3, -0.5, 0.5}, {"ovrn"_code}), {9, -0.25, 0.25}, 0.001));
  EXPECT_TRUE(IsNear(convert(linear, squared, {9, -0.25, 0.25}, {"ovrn"_code}), {3, -0.5, 0.5}, 0.001));
  EXPECT_TRUE(IsNear(convert(squared, linear, {3, -0.5, 0.5}, {}), {1, 0, 0.25}, 0.001));

  const OwnedProfile gray = OpenProfile(GrayProfile(GammaTag(2)).Build());
  EXPECT_TRUE(IsNear(convert(gray, linear, {2}, {"ovrn"_code}), {4, 4, 4}, 0.002));
}

TEST_F(LinkOptions, RenderingTradesTheCurveOfSRGBForThatOfVideo) {
  const IccProfile linear = MatrixProfile(GammaTag(1));
  const OwnedProfile display = OpenProfile(linear.Build());
  IccProfile scene = MatrixProfile(CurveTag({})).Set("ciis"_code, SignatureTag("scoe"_code));
  const OwnedProfile video = OpenProfile(scene.Build());
  // The same tags, so that only the image state tells the two transforms apart.
  const OwnedProfile notVideo = OpenProfile(scene.Remove("ciis"_code).Build());
  const auto rendered = [](LUMProfile* from, LUMProfile* to) {
    return Link(from, to, kLUMRelativeColorimetric, {"rndr"_code});
  };

  // 0.5 through the sRGB curve is 0.214 in linear light, and the video curve encodes that as 1.099
  // * 0.4997 - 0.099 = 0.450. The link out of the video profile gives this for 0.5, and the link
  // into it leads back.
  const Color signal(3, 1.099 * std::pow(std::pow(0.555 / 1.055, 2.4), 0.45) - 0.099);
  const Color half(3, 0.5);
  const OwnedTransform fromVideo = rendered(video, display);
  EXPECT_TRUE(IsNear(ConvertColor(fromVideo, half), signal, 0.0003));
  EXPECT_TRUE(IsNear(ConvertColor(rendered(display, video), signal), half, 0.0003));
  EXPECT_TRUE(IsNear(ConvertColor(rendered(notVideo, display), half), half, 0.0003));
}

TEST_F(LinkOptions, AbsoluteColorsTakeTheMediaWhiteOfAllButDisplays) {
  const OwnedProfile xyz = BuiltInProfile("pXYZ"_code);
  // The white of the device, converted to XYZ, shows which white the link used.
  const auto whiteOf = [&](Code profileClass, double y) {
    IccProfile profile = MatrixProfile().Set("wtpt"_code, XYZTag(0.8, y, 0.7));
    profile.profileClass = profileClass;
    return ConvertColor(Link(OpenProfile(profile.Build()), xyz, kLUMAbsoluteColorimetric), {1, 1, 1});
  };
  EXPECT_TRUE(IsNear(whiteOf("scnr"_code, 0.9), {0.8, 0.9, 0.7}, 0.0002));
  // The same tag that the scanner follows is passed over for a display, which gives D50. With a Y
  // of 1.5 the display's tag is followed after all.
  EXPECT_TRUE(IsNear(whiteOf("mntr"_code, 0.9), {0.9642, 1, 0.8249}, 0.0002));
  EXPECT_TRUE(IsNear(whiteOf("mntr"_code, 1.5), {0.8, 1.5, 0.7}, 0.0002));
}

TEST_F(LinkOptions, OnlyEqualRequestsShareATransform) {
  const OwnedProfile other = OpenProfile(OtherPress().Build());
  // Only the description differs, which no colour depends on, so this profile has to share its
  // transforms with the other one.
  const OwnedProfile renamed = OpenProfile(OtherPress().Set("desc"_code, DescriptionTag("Renamed")).Build());
  std::vector<OwnedTransform> links;
  for (const Code flag : {"kptc"_code, "ppok"_code, "pall"_code, "ovrn"_code}) {
    OwnedTransform link = Link(other, press, kLUMPerceptual, {flag});
    EXPECT_EQ(Link(renamed, press, kLUMPerceptual, {flag}).Get(), link.Get()) << CodeText(flag);
    for (const OwnedTransform& earlier : links) EXPECT_NE(earlier.Get(), link.Get()) << CodeText(flag);
    // Keeping the earlier transforms alive means that a new one cannot be given the address of one
    // that is gone, so unequal addresses really mean separate transforms.
    links.push_back(std::move(link));
  }

  // These two separate alike, but their black inks differ.
  const OwnedTransform first = Link(srgb, press, kLUMPerceptual, {"gr2k"_code});
  EXPECT_NE(Link(srgb, other, kLUMPerceptual, {"gr2k"_code}).Get(), first.Get());
}

TEST_F(LinkOptions, AnInkTableThatLacksMemoryGivesThePlainTransformOnce) {
  const OwnedProfile other = OpenProfile(OtherPress().Build());
  for (const auto& [source, flag] : {std::pair(srgb.Get(), "gr2k"_code), {other.Get(), "ppok"_code}}) {
    SCOPED_TRACE(CodeText(flag));
    const OwnedTransform plain = Link(source, press, kLUMPerceptual, {"kptc"_code});
    const std::vector<Code> flags = {"kptc"_code, flag};
    // The first build leaves the profiles' answers behind, so the second is the one to count.
    Link(source, press, kLUMPerceptual, flags);
    // Results that are dropped at once make the next call build again, so the difference is the
    // number of allocations in one whole build. Failing at that number hits the end of the next
    // build, where the plain transform has to step in.
    const uint32_t before = host.allocations.Calls();
    Link(source, press, kLUMPerceptual, flags);

    host.allocations.FailAt(host.allocations.Calls() - before);
    EXPECT_EQ(Link(source, press, kLUMPerceptual, flags).Get(), plain.Get());
    // The failure must not be remembered: once there is memory again, the same request gives the
    // transform with its ink table.
    EXPECT_NE(Link(source, press, kLUMPerceptual, flags).Get(), plain.Get());
  }
}

}  // namespace
}  // namespace lum::test
