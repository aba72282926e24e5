/*
 * Checks the mixers, which blend an ink into XYZ pixels already at the destination under a gray
 * mask. The helpers compute the same blend in floating point, from the ink, the pixel beneath, the
 * opacity and the mask. Later tests turn from the arithmetic to buffers: position in the image,
 * alignment, sample type and refused arguments.
 */
#include <cmath>

#include "transforms/fixtures.h"

namespace lum::test {
namespace {

constexpr Words kInk = {0, 8192, 16384, 24576};      // 0.25, 0.5, 0.75
constexpr Words kBeneath = {0, 16384, 16384, 8192};  // 0.5, 0.5, 0.25

Color XYZOf(const Words& pixel) { return {pixel[1] / 32768.0, pixel[2] / 32768.0, pixel[3] / 32768.0}; }

// Mixes one pixel. The destination is filled with `beneath` first, since the mixer reads what it
// is about to overwrite. A mask of 0 lets the ink show fully and 255 hides it.
Color Mixed(LUMTransform* mixer, uint8_t mask, const Words& beneath = kBeneath) {
  return XYZOf(Applied(mixer, Bytes{mask}, "g8k0"_code, "PXYZ"_code, beneath)[0]);
}

Color Blend(const Color& a, const Color& b, double share) {
  return {std::lerp(a[0], b[0], share), std::lerp(a[1], b[1], share), std::lerp(a[2], b[2], share)};
}

// What a solid ink makes of the pixel: transparent, it multiplies; opaque, it covers.
Color Printed(double opacity) { return Blend({0.125, 0.25, 0.1875}, XYZOf(kInk), opacity); }

using Mixers = LibraryTest;

TEST_F(Mixers, AlphaCoversByMaskAndOpacity) {
  for (const double opacity : {0.0, 0.5, 1.0}) {
    const OwnedTransform mixer = Made(lum.MakeAlphaMixerXYZ, kInk.data(), opacity);
    for (const uint8_t mask : {0, 51, 255}) {
      // Opacity 0.5 with mask 51 gives the ink a share of 0.5 * 204 / 255 = 0.4, so X goes from
      // 0.5 to 0.4.
      EXPECT_TRUE(IsNear(Mixed(mixer, mask),
                         Blend(XYZOf(kBeneath), XYZOf(kInk), opacity * (255 - mask) / 255), 1e-4));
    }
  }
}

TEST_F(Mixers, SpotInkFollowsItsProfile) {
  const OwnedProfile squared = OpenProfile(GrayProfile(GammaTag(2)).Build());
  for (const double opacity : {0.0, 0.5, 1.0}) {
    const OwnedTransform mixer = Made(lum.MakeSpotMixerXYZ, kInk.data(), opacity, squared);
    for (const double gray : {0.0, 0.6, 1.0}) {
      // The profile's gamma of 2 turns mask gray 0.6 into 0.36, the share of the pixel beneath
      // that stays.
      const Color expected = Blend(Printed(opacity), XYZOf(kBeneath), gray * gray);
      EXPECT_TRUE(IsNear(Mixed(mixer, static_cast<uint8_t>(std::lround(gray * 255))), expected, 3e-4));
      // Here 32768 is the mask's white, so 0.6 truncates to 19660; the tolerance covers that.
      const std::vector<uint16_t> mask = {static_cast<uint16_t>(gray * 32768)};
      EXPECT_TRUE(IsNear(XYZOf(Applied(mixer, mask, "G15K"_code, "PXYZ"_code, kBeneath)[0]), expected, 3e-4));
    }
  }
}

TEST_F(Mixers, TintsShowAsGivenOnWhiteAndCoverByTheirStrength) {
  constexpr Words kWhite = {0, 32768, 32768, 32768};
  // Halfway from white to kInk, for X (1 + 0.25) / 2 = 0.625, or 20480.
  constexpr Words kHalfTint = {0, 20480, 24576, 28672};
  // One tint for each possible mask byte, from the solid ink at 0 to white at 255.
  std::vector<Words> tints(256, kWhite);
  tints[0] = kInk;
  tints[128] = kHalfTint;
  for (const double opacity : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(opacity);
    const OwnedTransform mixer = Made(lum.MakeTintMixerXYZ, tints[0].data(), opacity);
    // Over white the given tint must appear unchanged, whatever the opacity.
    EXPECT_TRUE(IsNear(Mixed(mixer, 128, kWhite), XYZOf(kHalfTint), 1e-4));
    EXPECT_TRUE(IsNear(Mixed(mixer, 0), Printed(opacity), 1e-4));
    // The strength 0.5 comes from the tint itself. Taken from the mask it would be 127 / 255 =
    // 0.498, outside the tolerance.
    EXPECT_TRUE(IsNear(Mixed(mixer, 128), Blend(XYZOf(kBeneath), Printed(opacity), 0.5), 1e-4));
    EXPECT_EQ(Mixed(mixer, 255), XYZOf(kBeneath));
  }
}

// Whatever detour the pixels take, the mixer must see what they held and where in the image they lie.
TEST_F(Mixers, TheCheckerboardStaysInPlaceInEveryKindOfDestination) {
  // The origins are not multiples of the cell size 4, so a mixer that counted from the buffer's
  // corner would shift the board.
  constexpr uint32_t kRows = 6, kColumns = 1101, kRowOrigin = 2, kColumnOrigin = 3;
  constexpr Words kOther = {0, 0, 32768, 0};
  const OwnedTransform board = Made(lum.MakeCheckerMixerXYZ, 4, kInk.data(), kOther.data());
  // The mask lies in the black channel, so it must be extracted before the mixer can read it.
  const OwnedTransform chain =
      Made(lum.ConcatTransforms, Made(lum.MakeExtractChannel, "CMYK"_code, kLUMBlackChannel), board);

  std::vector<Words> mask;
  std::vector<Color> expected;
  for (uint32_t row = kRowOrigin; row < kRowOrigin + kRows; ++row) {
    for (uint32_t column = kColumnOrigin; column < kColumnOrigin + kColumns; ++column) {
      const bool shows = column % 5 != 0;
      mask.push_back({0, 0, 0, static_cast<uint16_t>(shows ? 0 : 32768)});
      // Rows and columns count from the image's origin. At column 3, row 2 is in cell 0 + 0 and
      // shows kInk, while row 4 is in cell 1 + 0 and shows kOther.
      expected.push_back(XYZOf(!shows ? kBeneath : (row / 4 + column / 4) % 2 ? kOther : kInk));
    }
  }
  const LUMBufferDescriptor source = {.packing = "CMYK"_code,
                                      .channels = {{reinterpret_cast<uint8_t*>(mask.data())}}};

  // `one` sets both the sample type and the value that stands for 1, and `start` shifts the first
  // pixel by that many samples. A failed assertion leaves this lambda only, so the remaining kinds
  // still run.
  const auto check = [&]<class Sample>(const char* what, LUMPacking packing, size_t start, Sample one) {
    std::vector<Sample> samples(start);
    for (size_t i = 0; i < 4 * mask.size(); ++i)
      samples.push_back(static_cast<Sample>(kBeneath[i % 4] / 32768.0 * one));
    LUMBufferDescriptor destination =
        Interleaved(&samples[start + !packing], "XYZ "_code, 4, sizeof one, kColumns);
    destination.packing = packing;
    destination.channelCount = 3;
    destination.rowOrigin = kRowOrigin;
    destination.columnOrigin = kColumnOrigin;
    ASSERT_OK(lum.ApplyGeneral(chain, &source, &destination, kRows, kColumns, nullptr));
    for (size_t i = 0; i < mask.size(); ++i) {
      const Sample* xyz = &samples[start + 4 * i + 1];
      // Exact, since every colour here is representable in both sample types and a mask of all or
      // nothing needs no rounding.
      ASSERT_EQ((Color{1.0 * xyz[0] / one, 1.0 * xyz[1] / one, 1.0 * xyz[2] / one}), expected[i])
          << what << i;
    }
  };
  check("native", "PXYZ"_code, 0, uint16_t{32768});
  check("misaligned", "PXYZ"_code, 1, uint16_t{32768});
  check("floats", "fXYZ"_code, 0, 1.0F);
  check("channels", 0, 0, uint16_t{32768});
}

TEST_F(Mixers, RefuseBadArguments) {
  const OwnedProfile gray = BuiltInProfile("GG22"_code);
  const std::vector<Words> tints(256);
  // NaN fails every comparison, so the range check must reject it explicitly or by requiring the
  // value to lie within 0 to 1.
  for (const double opacity : {-0.01, 1.01, double{NAN}}) {
    EXPECT_CODE(Refusal(lum.MakeAlphaMixerXYZ, kInk.data(), opacity), "parm");
    EXPECT_CODE(Refusal(lum.MakeTintMixerXYZ, tints[0].data(), opacity), "parm");
    EXPECT_CODE(Refusal(lum.MakeSpotMixerXYZ, kInk.data(), opacity, gray), "parm");
  }
  EXPECT_CODE(Refusal(lum.MakeAlphaMixerXYZ, nullptr, 1), "parm");
  EXPECT_CODE(Refusal(lum.MakeTintMixerXYZ, nullptr, 1), "parm");
  EXPECT_CODE(Refusal(lum.MakeSpotMixerXYZ, nullptr, 1, gray), "parm");
  EXPECT_CODE(Refusal(lum.MakeCheckerMixerXYZ, 4, kInk.data(), nullptr), "parm");
  for (const uint32_t size : {3, 64}) {
    EXPECT_CODE(Refusal(lum.MakeCheckerMixerXYZ, size, kInk.data(), kInk.data()), "parm");
  }
  // Larger values give less light in this profile, and a spot ink cannot follow such a curve.
  const OwnedProfile falling = OpenProfile(GrayProfile(CurveTag({65535, 0})).Build());
  EXPECT_CODE(Refusal(lum.MakeSpotMixerXYZ, kInk.data(), 1, falling), "bPro");
}

}  // namespace
}  // namespace lum::test
