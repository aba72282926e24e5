/*
 * Checks CMYK profiles made in two ways: from the measured colours of the 16 ink overprints, and
 * from callbacks that convert between inks and Lab. Both use artificial presses whose colours
 * follow from a short formula, so a converted colour can be compared with the formula directly.
 * FilterPress derives its 16 corners from Filtered, while InksToLab and LabToInks serve as the
 * callbacks. The remaining tests pass records that must be refused.
 */
#include "built_profiles.h"

namespace lum::test {
namespace {

class CMYKProfiles : public LibraryTest {
 protected:
  OwnedProfile profile;
};

// Inks that filter the light independently, so that every overprint has a colour of its own.
LUMXYZ Filtered(const Color& inks) {
  // One row for each of C, M, Y and K. The result is a product of factors that are linear in one
  // ink each, so interpolating between the 16 corners reproduces it at any ink amounts, not only
  // at the corners.
  const LUMXYZ filters[] = {{0.3, 0.4, 0.8}, {0.5, 0.3, 0.4}, {0.8, 0.9, 0.2}, {0.25, 0.25, 0.25}};
  LUMXYZ xyz = kD50;
  for (int i = 0; i < 4; ++i) {
    xyz = {xyz.x * std::lerp(1, filters[i].x, inks[i]), xyz.y * std::lerp(1, filters[i].y, inks[i]),
           xyz.z * std::lerp(1, filters[i].z, inks[i])};
  }
  return xyz;
}

LUMCalCMYKParams FilterPress(double paper) {
  LUMCalCMYKParams params = {.gamma = 2, .white = Scaled(kD50, paper)};
  LUMXYZ* corner = params.corners;
  // The order of these names is the order of the corners array: bare paper first, then single
  // inks, pairs, triples and all four.
  for (const std::string inks :
       {"", "K", "C", "M", "Y", "CM", "CY", "CK", "MY", "MK", "YK", "CMY", "CMK", "CYK", "MYK", "CMYK"}) {
    const auto has = [&](char ink) { return inks.find(ink) == std::string::npos ? 0.0 : 1.0; };
    *corner++ = Scaled(Filtered({has('C'), has('M'), has('Y'), has('K')}), paper);
  }
  return params;
}

TEST_F(CMYKProfiles, NeugebauerModelMixesItsCornersRelativeToThePaper) {
  const LUMCalCMYKParams press = FilterPress(0.8);
  ASSERT_OK(lum.MakeCalCMYK(profile.Out(), &press, 0, nullptr, 0));
  EXPECT_EQ(Outline(profile), "scnrCMYKXYZ  cprt desc wtpt A2B0");
  // Six grid points lie at multiples of 0.2, and the inks below use only such multiples, so they
  // fall on nodes and no interpolation error enters.
  EXPECT_EQ(TableShape(profile, "A2B0"_code), "mft2 4 3 6");
  // Without ink curves the gamma does not apply.
  for (const Color& inks : {Color{0, 0, 0, 0}, {0.2, 0.4, 0.6, 0.8}, {0.8, 0.2, 0.4, 0.6}, {1, 1, 0, 1}}) {
    EXPECT_TRUE(IsNear(ToLab(profile, inks), LabOf(Filtered(inks)), 0.1));
  }
}

TEST_F(CMYKProfiles, NeugebauerModelAppliesItsCurvesAndGamma) {
  uint8_t gain[] = {0, 204, 255};
  LUMCalCMYKParams press = FilterPress(1);
  press.inkCurves[0] = press.inkCurves[3] = {1, 3, gain};
  ASSERT_OK(lum.MakeCalCMYK(profile.Out(), &press, 0, nullptr, 0));
  // The curve turns 0.5 of black into 204 / 255 = 0.8, the mix gives 1 - 0.75 * 0.8 = 0.4, and the
  // gamma of 2 is applied to that mixed result.
  EXPECT_TRUE(IsNear(ToLab(profile, {0, 0, 0, 0.5}), Neutral(0.4 * 0.4), 0.1));

  EXPECT_CODE(lum.MakeCalCMYK(profile.Out(), &press, 0, nullptr, 1), "parm");
  // Without light from the paper there is nothing for the other corners to be relative to.
  press.corners[0] = {};
  EXPECT_CODE(lum.MakeCalCMYK(profile.Out(), &press, 0, nullptr, 0), "parm");
}

// A press that is linear both ways, and so needs no fine grid.
void InksToLab(const double cmyk[4], double lab[3]) {
  lab[0] = 100 - 20 * cmyk[0] - 70 * cmyk[3];
  lab[1] = 60 * cmyk[1] - 40 * cmyk[0];
  lab[2] = 80 * cmyk[2];
}

void LabToInks(const double lab[3], double cmyk[4], uint32_t* inGamut) {
  cmyk[0] = 0.25;
  cmyk[1] = (lab[1] + 128) / 256;
  cmyk[2] = (lab[2] + 128) / 512;
  cmyk[3] = 1 - lab[0] / 100;
  // The flag is written only for colours outside the gamut, so the caller has to preset it.
  if (lab[1] > 10) *inGamut = 0;
}

TEST_F(CMYKProfiles, OneCallbackMakesAnInputProfile) {
  uint16_t halved[] = {0, 32768};
  LUMCallbackCMYKParams press = {.cmykToLab = InksToLab, .cmykGridPoints = 3, .white = kD50};
  press.cmykInputCurves[2] = {2, 2, halved};
  ASSERT_OK(lum.MakeCallbackCMYK(profile.Out(), &press, 0, nullptr));
  EXPECT_EQ(Outline(profile), "scnrCMYKLab  cprt desc wtpt A2B0");
  EXPECT_EQ(DescriptionOf(profile), "CMYK Input Profile");
  // The curve halves yellow from 0.6 to 0.3 before the callback sees it: L is 100 - 10 - 21 = 69,
  // a is 6 - 20 = -14 and b is 80 * 0.3 = 24.
  EXPECT_TRUE(IsNear(ToLab(profile, {0.5, 0.1, 0.6, 0.3}), {69, -14, 24}, 0.05));
}

TEST_F(CMYKProfiles, TwoCallbacksMakeAnOutputProfileWithAGamut) {
  uint8_t inverted[] = {255, 0};
  LUMCallbackCMYKParams press = {
      .cmykToLab = InksToLab, .cmykGridPoints = 2, .labToCMYK = LabToInks, .labGridPoints = 3, .white = kD50};
  press.cmykOutputCurves[0] = {1, 2, inverted};
  ASSERT_OK(lum.MakeCallbackCMYK(profile.Out(), &press, 0, nullptr));
  EXPECT_EQ(Outline(profile), "prtrCMYKLab  cprt desc wtpt A2B0=A2B1=A2B2 B2A0=B2A1=B2A2 gamt");
  EXPECT_EQ(DescriptionOf(profile), "CMYK Output Profile");
  // LabToInks returns a cyan of 0.25 throughout; the inverted output curve makes it 0.75.
  EXPECT_TRUE(IsNear(FromLab(profile, {100, 0, 0}), {0.75, 0.5, 0.25, 0}, 0.0005));
  EXPECT_TRUE(IsNear(FromLab(profile, {30, -64, 64}), {0.75, 0.25, 0.375, 0.7}, 0.0005));

  ASSERT_EQ(TableShape(profile, "gamt"_code), "mft1 3 1 3");
  const Bytes gamut = TagBytes(BytesOf(profile), "gamt"_code);
  // An mft1 tag has 48 bytes before its three input tables of 256 bytes. The grid follows with b
  // varying fastest, so its first nine bytes are L = 0 at three values of a, and only the highest
  // a exceeds 10. After the 27 nodes comes the output table, which must jump from 0 to 255 between
  // entries 127 and 128 to turn interpolated values into a yes or no.
  const uint8_t* grid = &gamut[48 + 3 * 256];
  EXPECT_EQ(Bytes(grid, grid + 9), (Bytes{0, 0, 0, 0, 0, 0, 255, 255, 255}));
  EXPECT_EQ(Bytes(grid + 27 + 127, grid + 27 + 129), (Bytes{0, 255}));
}

TEST_F(CMYKProfiles, RefusesTablesThatNoProfileCanHold) {
  static uint8_t longCurve[65536];
  // The limits come from the tag format: 255 grid points fit their byte, but 255^4 nodes of three
  // values overflow a 32-bit tag size; 256 grid points do not fit the byte; and 65536 curve
  // entries exceed a 16-bit count.
  const LUMCallbackCMYKParams cases[] = {
      {.cmykToLab = nullptr, .cmykGridPoints = 2},
      {.cmykToLab = InksToLab, .cmykGridPoints = 1},
      {.cmykToLab = InksToLab, .cmykGridPoints = 255},
      {.cmykToLab = InksToLab, .cmykGridPoints = 2, .labToCMYK = LabToInks, .labGridPoints = 256},
      {.cmykInputCurves = {{1, sizeof longCurve, longCurve}}, .cmykToLab = InksToLab, .cmykGridPoints = 2}};
  for (const LUMCallbackCMYKParams& press : cases) {
    EXPECT_CODE(lum.MakeCallbackCMYK(profile.Out(), &press, 0, nullptr), "parm") << &press - cases;
  }
}

}  // namespace
}  // namespace lum::test
