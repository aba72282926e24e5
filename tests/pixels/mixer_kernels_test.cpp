/*
 * Checks the kernels that mix a colour into pixels under a mask, through a ramp of weights, a tint
 * table or a checkerboard. The expected values show which side a weight favours and how the mode
 * moves between multiplying and covering.
 */
#include "pixels/kernel_test.h"

namespace lum::test {
namespace {

// X multiplies, Y lies above 1.0 in both, and Z falls as far as it can.
constexpr MixColor kColor{7, 16384, 50000, 65535};
constexpr MixColor kPixel{9, 16384, 40000, 0};

TEST(MixerKernels, CoverMultiplyOrDoBoth) {
  const struct {
    // Mode 8192 goes a quarter of the way from the product to the colour: X is 8192 + (16384 -
    // 8192) / 4 = 10240.
    MixMode mode;
    MixColor full, half;
  } cases[] = {{-32768, {9, 16384, 50000, 65535}, {9, 16384, 45000, 32768}},
               {0, {9, 8192, 50000, 0}, {9, 12288, 45000, 0}},
               {8192, {9, 10240, 50000, 16384}, {9, 13312, 45000, 8192}}};
  const uint8_t mask[] = {0, 1, 2, 3};
  const MixWeights ramp{0, 16384, 32768, 65535};
  TintTable tints;
  // A tint's weight is the colour's share, whereas a ramp's is the share of the pixel that stays,
  // so the results run in opposite order.
  for (size_t i = 0; i < 4; ++i) tints[i] = {ramp[i], kColor[1], kColor[2], kColor[3]};

  for (const auto& c : cases) {
    std::vector spotted(4, kPixel), tinted = spotted;
    Portable().mixSpot8(mask, spotted.data(), 4, kColor, c.mode, ramp);
    EXPECT_EQ(spotted, (std::vector{c.full, c.half, kPixel, kPixel})) << c.mode;
    Portable().mixTint(mask, tinted.data(), 4, tints, c.mode);
    EXPECT_EQ(tinted, (std::vector{kPixel, c.mode ? c.half : c.full, c.full, c.full})) << c.mode;
  }

  std::vector covered(4, kPixel);
  Portable().mixAlpha(mask, covered.data(), 4, kColor, ramp);
  EXPECT_EQ(covered, (std::vector{cases[0].full, cases[0].half, kPixel, kPixel}));
}

TEST(MixerKernels, InterpolateTheRampForWordMasks) {
  const auto ramp = std::make_unique<MixWeights>();
  (*ramp)[127] = 65535;
  (*ramp)[128] = 0;
  (*ramp)[255] = 1000;
  // 16416 * 255 / 32768 is 127.749, so the weight is 0.251 * 65535, or 16448.
  const uint16_t mask[] = {16384, 16416, 32768, 65535};
  std::vector<MixColor> pixels(4, {0, 32768, 0, 0});
  Portable().mixSpot15(mask, pixels.data(), 4, {}, -1, *ramp);
  EXPECT_EQ(pixels, (std::vector<MixColor>{{0, 32768}, {0, 16448}, {0, 1000}, {0, 1000}}));
}

TEST(MixerKernels, PlaceTheCheckerboardByTheOrigins) {
  const MixColor a{1, 0, 0, 0}, b{2, 32768, 0, 0}, pixel{9, 32768, 32768, 32768};
  const uint8_t mask[] = {0, 0, 255, 0, 0, 128};
  std::vector pixels(6, pixel);
  // Both origins lie one short of a multiple of 8, so a square ends after the first row and the
  // first column.
  Portable().mixChecker(mask, pixels.data(), 2, 3, 7, 15, {8, a, b});
  EXPECT_EQ(pixels, (std::vector{b, a, pixel, a, b, {9, 32768, 16448, 16448}}));
}

}  // namespace
}  // namespace lum::test
