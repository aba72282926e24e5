/*
 * Works out facts about a profile: how dark its black and white are, whether it matches sRGB or
 * ColorMatch RGB, and whether it can serve a monitor. The matches sample colours first and fall
 * back on calibrated parameters. The monitor test sends white through links in both directions and
 * leaves the fingerprint of a failure in the root. QueryProfile reads the cached forms of these
 * answers, and the display procedures fall back to sRGB when a profile cannot be used.
 */
#include "optimized/profile_queries.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "construction/calibration.h"
#include "construction/derived/calibration_fits.h"
#include "frame/platform_hooks.h"
#include "frame/procedure.h"
#include "optimized/kernels/pixel_loop.h"
#include "optimized/procedures.h"
#include "optimized/profile_comparison.h"
#include "pixels/sample_scale.h"
#include "profiles/built_in.h"
#include "profiles/colour_maths.h"
#include "profiles/factories.h"
#include "transforms/apply.h"
#include "transforms/link.h"

namespace lum {
namespace {

// The order is gamma, red, green, blue and white point. The true sRGB curve is not a pure power,
// so 2.2 stands in for it.
constexpr SimpleRGBParams kSRGB = {2.2, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.329}};
// Two blues are in circulation.
constexpr SimpleRGBParams kColorMatchRGB[] = {
    {1.8, {0.63, 0.34}, {0.295, 0.605}, {0.15, 0.075}, {0.3457, 0.3585}},
    {1.8, {0.63, 0.34}, {0.295, 0.605}, {0.155, 0.077}, {0.3457, 0.3585}}};

// Empty for a profile that calibrated parameters do not describe exactly.
std::optional<CalRGBParams> ExactParams(LUMProfile& profile) {
  try {
    const auto fit = ComputeCalRGBParams(profile);
    if (fit.exact) return fit.params;
  } catch (const LUMException& failure) {
    // This code only means that the profile has no such parameters; other failures go on to the
    // caller.
    if (failure.code != "bPro"_code) throw;
  }
  return std::nullopt;
}

bool Describes(const SimpleRGBParams& reference, const CalRGBParams& params) {
  return CalRGBParamsEqual(params, SimpleRGBToCalRGB(reference).value());
}

// Lab white must come out close to full device white, and full device white must come out light
// and nearly neutral in Lab. Testing one direction would miss a fault in the other table.
bool KeepsWhite(LUMProfile& profile) {
  constexpr uint16_t kDarkestWhite = 31868;
  constexpr int kLargestCast = 384;  // 3 units of a* or b*
  const ProfileRef lab = LabD50Profile(profile.Root());
  const TransformRef toDevice = BuildLink(*lab, &profile, kLUMRelativeColorimetric);
  const TransformRef toLab = BuildLink(profile, lab.Get(), kLUMRelativeColorimetric);

  const bool gray = profile.ColorSpace() == "GRAY"_code;
  const Code packing = gray ? "G15K"_code : "PRGB"_code;
  constexpr Pixel16 kLabWhite = {0, kOne15, kHalf15, kHalf15};
  // With all four words full, the same constant serves gray, which reads the first word, and RGB,
  // which reads the last three.
  constexpr Pixel16 kDeviceWhite = {kOne15, kOne15, kOne15, kOne15};
  Pixel16 device{};
  Pixel16 color{};
  ApplyPixels(*toDevice, &kLabWhite, &device, 1, "PLAB"_code, packing);
  ApplyPixels(*toLab, &kDeviceWhite, &color, 1, packing, "PLAB"_code);
  // For RGB the lowest of the three channels decides, so a tinted white fails even if the other
  // two are full.
  const uint16_t darkest = gray ? device[0] : std::min({device[1], device[2], device[3]});
  return darkest >= kDarkestWhite && color[1] >= kDarkestWhite &&
         LargestDifference<2>(color, kLabWhite) <= kLargestCast;
}

// With validation switched off in the root's options, every profile passes untested.
bool MonitorProfileAcceptable(LUMProfile& profile) {
  return !profile.Root().options.validateMonitor || profile.IsValidMonitorCached();
}

// Without a number, that of the main display, which must be RGB.
ProfileRef DisplayProfile(LUMGlobals& root, std::optional<uint32_t> display) {
  ProfileRef profile;
  bool fit = false;
  // A failure while finding, reading or testing the profile is absorbed here. `fit` is assigned
  // last, so it stays false after a failure or without a path, and sRGB is returned.
  const bool tested = Attempt([&] {
    const std::optional<Path> path = PlatformDisplayProfile(display);
    if (!path) return;
    profile = ProfileFromFile(root, *path);
    fit = (display || profile->ColorSpace() == "RGB "_code) && MonitorProfileAcceptable(*profile);
  });
  return tested && fit ? profile : SRGBProfile(root);
}

bool Query(LUMProfile& profile, Code selector) {
  switch (selector) {
    case kLUMQueryRaisedBlack: return profile.HasRaisedBlackCached();
    case kLUMQueryDimWhite: return profile.HasDimWhiteCached();
    case kLUMQueryZeroIsWhite: return profile.IsZeroWhiteCached();
    case kLUMQueryValidMonitor: return profile.IsValidMonitorCached();
    default: Fail("uQry"_code);
  }
}

}  // namespace

bool HasRaisedBlackPoint(LUMProfile& profile) {
  // L* 100 is kOne15, so a hundredth of that is one unit of L*.
  return profile.SourceBlackPointCached(kLUMRelativeColorimetric, {}) > kOne15 / 100;
}

bool MediaWhiteDarkerThanIlluminant(LUMProfile& profile) {
  // Index 1 is Y, the luminance.
  return profile.MediaWhitePoint()[1] < Truncate(profile.Illuminant()[1] * 0.99);
}

bool MatchesSRGB(LUMProfile& profile) {
  if (profile.ColorSpace() != "RGB "_code) return false;
  if (ProfilesMatchBySampling(profile, *SRGBProfile(profile.Root()))) return true;
  std::optional<CalRGBParams> params = ExactParams(profile);
  if (!params) return false;
  // Only if all three gammas lie within 2.1 to 2.3 are they replaced by 2.2. Gammas of 2.15, 2.2
  // and 2.25 therefore count as sRGB when the primaries and white agree, whereas one gamma of 2.0
  // leaves all three as they are.
  if (std::ranges::all_of(params->gamma, [](double gamma) { return gamma >= 2.1 && gamma <= 2.3; }))
    std::ranges::fill(params->gamma, kSRGB.gamma);
  return Describes(kSRGB, *params);
}

// Unlike the sRGB test, this one does not round the gammas, but either of the two blues will do.
bool MatchesColorMatchRGB(LUMProfile& profile) {
  if (profile.ColorSpace() != "RGB "_code) return false;
  if (ProfilesMatchBySampling(profile, *ColorMatchRGBProfile(profile.Root()))) return true;
  const std::optional<CalRGBParams> params = ExactParams(profile);
  return params && (Describes(kColorMatchRGB[0], *params) || Describes(kColorMatchRGB[1], *params));
}

bool IsValidMonitorProfile(LUMProfile& profile) {
  if (!profile.IsInputCapable() || !profile.IsOutputCapable()) return false;
  if (profile.ColorSpace() != "RGB "_code && profile.ColorSpace() != "GRAY"_code) return false;
  // The text itself is not used; the call only shows whether the description can be read.
  if (!Attempt([&] { profile.Description(); })) return false;

  // A rejected profile does not live long enough for its own cache to help, so the root remembers it.
  uint32_t& rejected = profile.Root().badMonitorFingerprint;
  // The root holds a single fingerprint, so a second bad profile displaces the first, which is
  // then tested in full again.
  if (profile.Fingerprint() == rejected) return false;
  bool valid = false;
  // A link that cannot be built or applied counts as a rejection, just like a white that shifts.
  // The cheap refusals above are not remembered.
  if (Attempt([&] { valid = KeepsWhite(profile); }) && valid) return true;
  rejected = profile.Fingerprint();
  return false;
}

ProfileRef MainDisplayProfile(LUMGlobals& root) { return DisplayProfile(root, std::nullopt); }

LUMResult QueryProfile(LUMGlobals* root, LUMProfile* profile, uint32_t selector, uint32_t* answer) {
  return Procedure(root, profile).Needs(answer).Does([&] { *answer = Query(*profile, selector); });
}

LUMResult MonitorProfile(LUMGlobals* root, LUMProfile** profile, uint32_t display) {
  return Procedure(root).Makes(profile, [&] { return DisplayProfile(*root, display); });
}

LUMResult MainMonitorProfile(LUMGlobals* root, LUMProfile** profile) {
  return Procedure(root).Makes(profile, [&] { return MainDisplayProfile(*root); });
}

}  // namespace lum
