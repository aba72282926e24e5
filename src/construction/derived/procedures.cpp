/*
 * Entry points that turn the fits and the restricted copies into calls with a result code. The
 * Extract functions share one template, which runs a fit and hands out its parameters and its
 * exactness. The two Restrict functions share one routine, steered by a Restriction that says when
 * a profile already conforms, when a copy is possible and how to make it. Ordinary failures are
 * reduced to one code for each family, "bPro" or "uPro"; fatal errors pass through unchanged.
 */
#include "construction/derived/procedures.h"

#include <array>

#include "construction/derived/calibration_fits.h"
#include "construction/derived/restricted_profiles.h"
#include "frame/procedure.h"
#include "profiles/built_in.h"
#include "transforms/apply.h"
#include "transforms/link.h"

namespace lum {
namespace {

// These procedures have one answer for every failure but the lack of a resource.
LUMResult FailingAs(LUMResult refusal, LUMResult result) {
  return result == 0 || IsFatalError(result) ? result : refusal;
}

// A bad profile is reported before a missing record.
template <class Params, class Compute>
LUMResult Extract(LUMGlobals* root, LUMProfile* profile, Params* params, uint32_t* exact, Compute compute) {
  // Missing `params` end the lambda early with success, and the last line turns that into "parm".
  // A failure of the profile makes the result nonzero first and so takes precedence.
  const LUMResult result = Procedure(root, profile).Does([&] {
    if (!params) return;
    // The fit is complete before anything is stored, so a failed one leaves `params` and `exact`
    // untouched.
    const Fit<Params> fit = compute(*profile);
    *params = fit.params;
    if (exact) *exact = fit.exact;
  });
  return result == 0 && !params ? "parm"_code : FailingAs("bPro"_code, result);
}

// Goes by way of the calibrated parameters. An empty `convertsBack` means that there is no simple
// form, which is a failure; false means that the form loses something, which only makes the answer
// inexact.
Fit<SimpleRGBParams> ComputeSimpleRGBParams(LUMProfile& profile) {
  const Fit<CalRGBParams> calibrated = ComputeCalRGBParams(profile);
  SimpleRGBParams simple{};
  const std::optional<bool> convertsBack = CalRGBToSimpleRGB(calibrated.params, simple);
  Require(convertsBack.has_value(), "bPro"_code);
  return {simple, calibrated.exact && *convertsBack};
}

// The lower bound of 3 also meets the minimum of two entries that ComputeCalBlackParams needs.
bool CanHoldBlackCurve(const LUMCurveTable& curve) {
  return curve.entries && (curve.bytesPerEntry == 1 || curve.bytesPerEntry == 2) && curve.count >= 3 &&
         curve.count <= 4097;
}

// A part of the format to which a profile can be restricted.
struct Restriction {
  // Whether the profile already conforms, in which case the other two are not called.
  bool (*isMet)(LUMProfile&);
  // Whether a conforming copy can be made; asked only when `isMet` says no.
  bool (*admits)(LUMProfile&);
  // Called only after `admits` has agreed and when the caller wants a copy.
  ProfileRef (*makeCopy)(LUMProfile&);
};

LUMResult Restrict(LUMGlobals* root, LUMProfile* profile, LUMProfile** copy, uint32_t* unchanged,
                   const LUMOptionList* options, const Restriction& restriction) {
  const LUMResult result = Procedure(root, profile).Offers(copy, nullptr, [&]() -> LUMProfile* {
    root->OptionsWith(options);  // none applies, but a bad one is refused
    const bool isMet = restriction.isMet(*profile);
    // Stored ahead of the check below, so the caller learns it even when the profile is refused.
    if (unchanged) *unchanged = isMet;
    Require(isMet || restriction.admits(*profile), "uPro"_code);
    // Without `copy` the call is a mere question: it has answered `unchanged` and the result code,
    // and makes no profile.
    if (!copy) return nullptr;
    // A profile that already conforms is answered with another reference to itself, not with a
    // duplicate. Release keeps the reference alive past the end of the lambda.
    return (isMet ? NewReference(*profile) : restriction.makeCopy(*profile)).Release();
  });
  return FailingAs("uPro"_code, result);
}

constexpr Restriction kVersion2 = {[](LUMProfile& profile) { return profile.MajorVersion() == 2; },
                                   [](LUMProfile& profile) { return CanRestrictProfile(profile); },
                                   RestrictToV2};

// All conditions must hold at once: a version 2 matrix profile of class "mntr" does not conform
// and goes on to SuitsJPEG2000.
bool IsJPEG2000Profile(LUMProfile& profile) {
  return (profile.IsRGBWithoutLUTs() || profile.IsGrayWithoutLUTs()) && profile.PCS() == "XYZ "_code &&
         profile.Class() == "scnr"_code && profile.MajorVersion() == 2;
}

// ApplyPixels writes its "plab" pixel straight over this struct, so the order of the bytes, filler
// first, must stay.
struct Lab8 {
  uint8_t filler, l, a, b;  // a* and b* are 0 at 128
};

Lab8 ConvertRGB8ToLab8(LUMTransform& toLab, uint8_t red, uint8_t green, uint8_t blue) {
  const std::array<uint8_t, 4> rgb = {0, red, green, blue};
  Lab8 lab;
  ApplyPixels(toLab, rgb.data(), &lab, 1, "prgb"_code, "plab"_code);
  return lab;
}

// Whether the corners of the cube have the colours that their names promise, as a matrix would give them.
bool IsPlausibleRGB(LUMProfile& profile) {
  const TransformRef toLab =
      BuildLink(profile, LabD50Profile(profile.Root()).Get(), kLUMRelativeColorimetric);
  const Lab8 cyan = ConvertRGB8ToLab8(*toLab, 0, 255, 255);
  const Lab8 magenta = ConvertRGB8ToLab8(*toLab, 255, 0, 255);
  const Lab8 yellow = ConvertRGB8ToLab8(*toLab, 255, 255, 0);
  const Lab8 red = ConvertRGB8ToLab8(*toLab, 255, 0, 0);
  const Lab8 green = ConvertRGB8ToLab8(*toLab, 0, 255, 0);
  const Lab8 blue = ConvertRGB8ToLab8(*toLab, 0, 0, 255);
  const Lab8 black = ConvertRGB8ToLab8(*toLab, 0, 0, 0);
  // Admits 109 to 147, which is a* or b* from -19 to 19.
  const auto isNearNeutral = [](uint8_t chroma) { return chroma > 108 && chroma <= 147; };
  // The hue tests of cyan, magenta, yellow, green and blue are strict, so a channel at exactly 128
  // fails them. Black may be as light as blue but no lighter.
  return cyan.a < 128 && cyan.b < 128 && magenta.a > 128 && yellow.b > 128 && red.a + red.b > 128 &&
         green.a < 128 && blue.b < 128 && black.l <= blue.l && isNearNeutral(black.a) &&
         isNearNeutral(black.b);
}

bool SuitsJPEG2000(LUMProfile& profile) {
  const Code space = profile.ColorSpace();
  // The cheaper tests come first, so the transform to Lab is built only for an RGB profile that
  // can be restricted at all. Gray has no corners to test.
  return CanRestrictProfile(profile) &&
         (space == "GRAY"_code || (space == "RGB "_code && IsPlausibleRGB(profile)));
}

constexpr Restriction kJPEG2000 = {IsJPEG2000Profile, SuitsJPEG2000, RestrictToJPEG2000};

}  // namespace

LUMResult ExtractCalRGB(LUMGlobals* root, LUMProfile* profile, LUMCalRGBParams* params, uint32_t* exact) {
  return Extract(root, profile, params, exact, ComputeCalRGBParams);
}

LUMResult ExtractSimpleRGB(LUMGlobals* root, LUMProfile* profile, LUMSimpleRGBParams* params,
                           uint32_t* exact) {
  return Extract(root, profile, params, exact, ComputeSimpleRGBParams);
}

LUMResult ExtractCalGray(LUMGlobals* root, LUMProfile* profile, LUMCalGrayParams* params, uint32_t* exact) {
  return Extract(root, profile, params, exact, ComputeCalGrayParams);
}

LUMResult ExtractCalBlack(LUMGlobals* root, LUMProfile* profile, LUMCalBlackParams* params, uint32_t* exact) {
  // The curve in `params` is input: the caller supplies its entries, their width and count. An
  // unfit curve is passed on as missing `params`, so that it yields "parm" but still ranks behind
  // a bad profile.
  return Extract(root, profile, params && CanHoldBlackCurve(params->curve) ? params : nullptr, exact,
                 [&](LUMProfile& gray) { return ComputeCalBlackParams(gray, params->curve); });
}

LUMResult ExtractCalLab(LUMGlobals* root, LUMProfile* profile, LUMCalLabParams* params, uint32_t* exact) {
  return Extract(root, profile, params, exact, ComputeCalLabParams);
}

LUMResult RestrictV2Profile(LUMGlobals* root, LUMProfile* profile, LUMProfile** copy, uint32_t* unchanged,
                            const LUMOptionList* options) {
  return Restrict(root, profile, copy, unchanged, options, kVersion2);
}

LUMResult RestrictJPEG2000(LUMGlobals* root, LUMProfile* profile, LUMProfile** copy, uint32_t* unchanged,
                           const LUMOptionList* options) {
  return Restrict(root, profile, copy, unchanged, options, kJPEG2000);
}

}  // namespace lum
