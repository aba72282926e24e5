/*
 * Makes the profiles and transforms that the benchmarks run on, and ends the program when one of
 * its library calls fails. MakeProfile goes either to BuiltIn, which looks a profile up by its
 * code, or to Press, which has the library build a CMYK profile from two callbacks. MakeTransform
 * links two profiles and can optimise the result. These calls go through the shared `lum`, which
 * must be bound first.
 */
#include "profiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lum::bench {
namespace {

// A rough model of a press: each ink takes away one of three bands, and prints `kGain` percent too heavy.
template <int kGain>
struct Press {
  // Below 1, so that midtones print heavier: half an ink covers 0.5^(100/115) = 0.55 at a gain of
  // 15, and 0.57 at 25.
  static constexpr double kExponent = 100.0 / (100 + kGain);
  static constexpr double kSolid = 0.92;  // how much of its band an ink can take

  static void ToLab(const double cmyk[4], double lab[3]) {
    const auto left = [&](int ink) { return 1 - kSolid * std::pow(cmyk[ink], kExponent); };
    const double red = left(0) * left(3), green = left(1) * left(3), blue = left(2) * left(3);
    lab[0] = 100 * (0.3 * red + 0.6 * green + 0.1 * blue);
    lab[1] = 80 * (red - green);
    lab[2] = 90 * ((red + green) / 2 - blue);
  }

  // Inverts ToLab by solving its three sums for the bands. For Lab 50, 0, 0 each band is 0.5 and
  // blackLeaves 0.9, so black is (0.1 / 0.92)^1.15 = 0.08 and the other inks ((1 - 0.5 / 0.9) /
  // 0.92)^1.15 = 0.43. This only ever clears inGamut, when a coverage must be clipped.
  static void FromLab(const double lab[3], double cmyk[4], uint32_t* inGamut) {
    const double a = lab[1] / 80, b = lab[2] / 90;
    const double green = lab[0] / 100 - 0.35 * a + 0.1 * b;
    const double bands[3] = {green + a, green, green + a / 2 - b};
    // The lower bound is what solid black leaves, and keeps the divisor below above 0.
    const double blackLeaves = std::clamp(0.4 + std::ranges::max(bands), 1 - kSolid, 1.0);
    for (int ink = 0; ink < 4; ++ink) {
      const double coverage = (1 - (ink < 3 ? bands[ink] / blackLeaves : blackLeaves)) / kSolid;
      if (coverage < 0 || coverage > 1) *inGamut = 0;
      cmyk[ink] = std::pow(std::clamp(coverage, 0.0, 1.0), 1 / kExponent);
    }
  }

  static Profile Make() {
    // A press profile has curves on both sides of its tables.
    uint8_t bent[] = {0, 71, 138, 199, 255};
    LUMCallbackCMYKParams params{.cmykToLab = ToLab,
                                 .cmykGridPoints = 17,
                                 .labToCMYK = FromLab,
                                 .labGridPoints = 33,
                                 .white = {0.9642, 1, 0.8249}};
    for (int ink = 0; ink < 4; ++ink)
      params.cmykInputCurves[ink] = params.cmykOutputCurves[ink] = {1, sizeof bent, bent};
    LUMProfile* profile;
    Check(lum.MakeCallbackCMYK(&profile, &params, kLUMRelativeColorimetric, nullptr), "MakeCallbackCMYK");
    return Profile(profile);
  }
};

Profile BuiltIn(uint32_t code) {
  LUMProfile* profile;
  Check(lum.ProfileFromCode(&profile, code), "ProfileFromCode");
  return Profile(profile);
}

}  // namespace

void Check(LUMResult result, const char* procedure) {
  if (result == kLUMSuccess) return;
  std::fprintf(stderr, "lum_bench: %s failed with \"%c%c%c%c\"\n", procedure, char(result >> 24),
               char(result >> 16), char(result >> 8), char(result));
  std::exit(EXIT_FAILURE);
}

Profile MakeProfile(Device device) {
  switch (device) {
    case Device::kSRGB: return BuiltIn(LUM_CODE('s', 'R', 'G', 'B'));
    case Device::kWideRGB: return BuiltIn(LUM_CODE('O', 'V', '9', '8'));
    case Device::kLab: return BuiltIn(LUM_CODE('L', 'D', '5', '0'));
    case Device::kPress: return Press<15>::Make();
    case Device::kOtherPress: return Press<25>::Make();
  }
  return nullptr;
}

Transform MakeTransform(const Profile& source, const Profile& destination, bool optimized) {
  LUMTransform* made;
  Check(lum.MakeColorTransform(&made, source.get(), destination.get(), kLUMRelativeColorimetric, nullptr),
        "MakeColorTransform");
  // Owns the plain transform, so that `made` can take the optimised one and the plain one is
  // released on return.
  Transform transform(made);
  if (!optimized) return transform;
  Check(lum.OptimizeTransform(&made, transform.get(), nullptr), "OptimizeTransform");
  return Transform(made);
}

}  // namespace lum::bench
