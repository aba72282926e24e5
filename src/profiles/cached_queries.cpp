// The questions that take transforms to answer. The work is done elsewhere; a profile asks once and
// remembers.
#include <array>

#include "optimized/profile_queries.h"
#include "profiles/built_in.h"
#include "profiles/profile.h"
#include "transforms/apply.h"
#include "transforms/black_point.h"
#include "transforms/link.h"

namespace lum {
namespace {

// Converts two pixels to Lab, one with each channel at 0 and one with each at full strength, and
// compares their lightness. Equal lightness counts as false.
bool ZeroIsLighterThanFull(LUMProfile& profile, Code packing) {
  using Pixel = std::array<uint16_t, 4>;
  constexpr uint16_t kFull = 32768;
  constexpr size_t kLightness = 1;  // behind the filler
  // All four words of a pixel are alike, so the same array serves three channels behind a filler
  // and four channels without one.
  alignas(8) const Pixel ends[] = {{0, 0, 0, 0}, {kFull, kFull, kFull, kFull}};
  alignas(8) Pixel lab[2];
  const TransformRef toLab =
      BuildLink(profile, LabD50Profile(profile.Root()).Get(), kLUMRelativeColorimetric);
  ApplyPixels(*toLab, ends, lab, 2, packing, "PLAB"_code);
  return lab[0][kLightness] > lab[1][kLightness];
}

bool IsZeroWhite(LUMProfile& profile) {
  switch (profile.ColorSpace()) {
    case "CMYK"_code: return true;
    // Gray has a cache of its own, keyed by engine. Asking with the default engine makes that the
    // engine it remembers.
    case "GRAY"_code: return profile.IsInvertedGrayCached({});
    case "YCbr"_code:
    case "3CLR"_code: return ZeroIsLighterThanFull(profile, "pABC"_code);
    case "4CLR"_code: return ZeroIsLighterThanFull(profile, "ABCD"_code);
    default: return false;
  }
}

// Both estimators have the same signature, so one function serves the source and the destination,
// each with its own cache.
uint16_t CachedBlackPoint(AnswerCaches::BlackPoint& cache, decltype(SourceBlackPoint)& estimate,
                          LUMProfile& profile, int32_t intent, EngineChoice engine) {
  // This must come before the cache lookup: the profile's own intent and the same intent given
  // outright then share one entry.
  if (intent == kLUMProfileIntent) intent = static_cast<int32_t>(profile.Header().intent);
  // Absolute colorimetric never reaches the estimate, and it leaves the remembered answer in
  // place.
  if (intent == kLUMAbsoluteColorimetric) return 0;
  // Only the latest pair of intent and engine is kept, so a caller that alternates between two
  // intents pays for an estimate every time.
  return cache.Get([&] { return estimate(profile, intent, engine); }, {intent, engine});
}

}  // namespace

bool LUMProfile::IsZeroWhiteCached() {
  return answers_.zeroWhite.Get([&] { return IsZeroWhite(*this); });
}

// The engine is the question here: asking with a different one computes anew and replaces the
// former answer.
bool LUMProfile::IsInvertedGrayCached(EngineChoice engine) {
  return answers_.invertedGray.Get([&] { return IsInvertedGray(*this, engine); }, engine);
}

uint16_t LUMProfile::SourceBlackPointCached(int32_t intent, EngineChoice engine) {
  return CachedBlackPoint(answers_.sourceBlackPoint, SourceBlackPoint, *this, intent, engine);
}

uint16_t LUMProfile::DestinationBlackPointCached(int32_t intent, EngineChoice engine) {
  return CachedBlackPoint(answers_.destinationBlackPoint, DestinationBlackPoint, *this, intent, engine);
}

bool LUMProfile::IsValidMonitorCached() {
  return answers_.isValidMonitor.Get([&] { return IsValidMonitorProfile(*this); });
}

bool LUMProfile::HasRaisedBlackCached() {
  return answers_.hasRaisedBlack.Get([&] { return HasRaisedBlackPoint(*this); });
}

bool LUMProfile::HasDimWhiteCached() {
  return answers_.hasDimWhite.Get([&] { return MediaWhiteDarkerThanIlluminant(*this); });
}

bool LUMProfile::IsSRGBCached() {
  return answers_.isSRGB.Get([&] { return MatchesSRGB(*this); });
}

bool LUMProfile::IsColorMatchRGBCached() {
  return answers_.isColorMatchRGB.Get([&] { return MatchesColorMatchRGB(*this); });
}

}  // namespace lum
