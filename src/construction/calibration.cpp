/*
 * Converts an RGB space between chromaticities with one gamma and full XYZ primaries with a gamma
 * for each channel. The way to XYZ solves for the luminances that make the primaries add up to the
 * white. The way back drops luminance and black, then converts its result forward again and
 * compares, to tell whether anything was lost.
 */
#include "construction/calibration.h"

#include <algorithm>
#include <cmath>

namespace lum {
namespace {

// 144 bytes are eighteen doubles: three gammas and five XYZ colors.
static_assert(sizeof(CalRGBParams) == 144 && sizeof(SimpleRGBParams) == 72 && sizeof(CalGrayParams) == 56 &&
              sizeof(CalLabParams) == 64);
// These records hold pointers, so their sizes are pinned only where a pointer takes four bytes.
static_assert(sizeof(void*) != 4 || (sizeof(LUMCurveTable) == 12 && sizeof(CalBlackParams) == 60));

constexpr double kNegligible = 1e-6;

// Divides by y, so the caller must have ruled out a y near zero.
LUMXYZ WithLuminance(const LUMChromaticity& color, double luminance) {
  return {color.x * luminance / color.y, luminance, ((1 - color.x) / color.y - 1) * luminance};
}

LUMChromaticity XYZToChromaticity(const LUMXYZ& color) {
  double sum = color.x + color.y + color.z;
  if (sum == 0) sum = 1;
  // The floor on y keeps a later division by it possible, and the limit on x keeps x + y from
  // passing 1. An all-zero color becomes x = 0, y = 0.0001.
  const double y = std::clamp(color.y / sum, 0.0001, 1.0);
  return {std::min(std::max(color.x / sum, 0.0), 1 - y), y};
}

bool WithinTolerance(double a, double b, double tolerance) { return std::abs(a - b) < tolerance; }

bool GammaNearlyEqual(double a, double b) { return WithinTolerance(a, b, 0.005); }

bool TripleNearlyEqual(const LUMXYZ& a, const LUMXYZ& b) {
  constexpr double kTolerance = 0.001;
  return WithinTolerance(a.x, b.x, kTolerance) && WithinTolerance(a.y, b.y, kTolerance) &&
         WithinTolerance(a.z, b.z, kTolerance);
}

}  // namespace

std::optional<CalRGBParams> SimpleRGBToCalRGB(const SimpleRGBParams& simple) {
  const auto& [gamma, r, g, b, w] = simple;
  if (r.y < kNegligible || g.y < kNegligible || b.y < kNegligible) return std::nullopt;

  // Cramer's rule for the luminances with which the primaries add up to a white of luminance 1.
  const double determinant = w.y * (r.y * (g.x - b.x) - g.y * (r.x - b.x) + b.y * (r.x - g.x));
  // Phrased as a negated comparison so that a NaN is refused as well.
  if (!(std::abs(determinant) >= kNegligible)) return std::nullopt;
  const LUMXYZ red =
      WithLuminance(r, ((g.x - b.x) * w.y - g.y * (w.x - b.x) + b.y * (w.x - g.x)) * r.y / determinant);
  const LUMXYZ green =
      WithLuminance(g, -g.y * ((r.x - b.x) * w.y - (w.x - b.x) * r.y + b.y * (w.x - r.x)) / determinant);
  const LUMXYZ blue =
      WithLuminance(b, b.y * ((r.x - g.x) * w.y - (w.x - g.x) * r.y + (w.x - r.x) * g.y) / determinant);

  // Summed from the primaries instead of computed from w, so that the record agrees with itself.
  // Its luminance is 1 up to rounding.
  const LUMXYZ white = {red.x + green.x + blue.x, red.y + green.y + blue.y, red.z + green.z + blue.z};
  return CalRGBParams{{gamma, gamma, gamma}, red, green, blue, white, {}};
}

std::optional<bool> CalRGBToSimpleRGB(const CalRGBParams& calibrated, SimpleRGBParams& simple) {
  simple = {calibrated.gamma[1], XYZToChromaticity(calibrated.red), XYZToChromaticity(calibrated.green),
            XYZToChromaticity(calibrated.blue), XYZToChromaticity(calibrated.white)};
  // The restored record has a black of zero and a white of luminance 1, so a space with another
  // black or white scale answers false even if its chromaticities are exact.
  const std::optional<CalRGBParams> restored = SimpleRGBToCalRGB(simple);
  if (!restored) return std::nullopt;
  return CalRGBParamsEqual(calibrated, *restored);
}

bool CalRGBParamsEqual(const CalRGBParams& a, const CalRGBParams& b) {
  return std::ranges::equal(a.gamma, b.gamma, GammaNearlyEqual) && TripleNearlyEqual(a.red, b.red) &&
         TripleNearlyEqual(a.green, b.green) && TripleNearlyEqual(a.blue, b.blue) &&
         TripleNearlyEqual(a.white, b.white) && TripleNearlyEqual(a.black, b.black);
}

}  // namespace lum
