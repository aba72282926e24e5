#include "transforms/black_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "profiles/built_in.h"
#include "profiles/matrix.h"
#include "transforms/apply.h"
#include "transforms/composite.h"
#include "transforms/link.h"

namespace lum {
namespace {

constexpr uint16_t kOne = 32768;
constexpr uint16_t kNeutral = 16384;  // an a* or b* of 0

// One "PLAB" pixel; by default black.
struct alignas(8) LabSample {
  uint16_t filler = 0;
  uint16_t l = 0;
  uint16_t a = kNeutral;
  uint16_t b = kNeutral;
};

// Plain links between one profile and Lab.
class LabLinks {
 public:
  LabLinks(LUMProfile& profile, EngineChoice engine)
      : profile_(profile), lab_(LabD50Profile(profile.Root())), engine_(engine) {}

  TransformRef ToLab(int32_t intent) const {
    return BuildLinkWithGrayInversion({profile_, lab_.Get(), intent, engine_});
  }

  // From Lab into the profile's space with the intent, and back through `toLab`.
  TransformRef RoundTrip(int32_t intent, LUMTransform& toLab) const {
    return ConcatenateTransforms(*BuildLinkWithGrayInversion({*lab_, &profile_, intent, engine_}), toLab);
  }

 private:
  LUMProfile& profile_;
  ProfileRef lab_;
  EngineChoice engine_;
};

// The pixels at the two ends of a colour space's neutral axis.
struct ExtremePixels {
  Code space;
  alignas(8) std::array<uint16_t, 8> words;  // in the space's 16-bit packing
};

constexpr ExtremePixels kExtremePixels[] = {
    {"CMYK"_code, {0, 0, 0, 0, kOne, kOne, kOne, kOne}},
    {"GRAY"_code, {0, kOne}},
    {"Lab "_code, {0, 0, kNeutral, kNeutral, 0, kOne, kNeutral, kNeutral}},
    {"RGB "_code, {0, 0, 0, 0, 0, kOne, kOne, kOne}},
    {"XYZ "_code, {0, 0, 0, 0, 0, kOne, kOne, kOne}},
    {"YCbr"_code, {0, 0, kNeutral, kNeutral, 0, kOne, kNeutral, kNeutral}},
};

// The darker of what a transform to Lab makes of its two extremes; black for a space that has none.
LabSample DarkestColorBlackPoint(LUMTransform& toLab) {
  constexpr uint16_t kLightestBlack = 16339;

  const Code space = toLab.Input().space;
  const auto* extremes = std::ranges::find(kExtremePixels, space, &ExtremePixels::space);
  if (extremes == std::end(kExtremePixels)) return {};

  std::array<LabSample, 2> ends;
  ApplyPixels(toLab, extremes->words.data(), ends.data(), ends.size(),
              DefaultPacking(space, NativeDepth::k16Bit), "PLAB"_code);
  LabSample darkest = ends[0].l < ends[1].l ? ends[0] : ends[1];
  darkest.l = std::min(darkest.l, kLightestBlack);
  if (space == "CMYK"_code) darkest.a = darkest.b = kNeutral;
  return darkest;
}

constexpr uint32_t kRampSize = 256;
using RampLightness = std::array<int32_t, kRampSize>;

int32_t RampInput(uint32_t index) { return static_cast<int32_t>(257 * index + 1) / 2; }

// What comes back of the line that runs from L* 0 through `black` to white.
RampLightness TraceRamp(LUMTransform& roundTrip, const LabSample& black) {
  const auto chromaAt = [&](int32_t blackChroma, int32_t l) {
    const int32_t slope =
        std::clamp((blackChroma - kNeutral) * kOne / (kOne - black.l), -kNeutral, +kNeutral);
    return static_cast<uint16_t>((slope * (kOne - l) >> 15) + kNeutral);
  };
  std::array<LabSample, kRampSize> ramp;
  for (uint32_t i = 0; i < kRampSize; ++i) {
    const int32_t l = RampInput(i);
    ramp[i] = {.l = static_cast<uint16_t>(l), .a = chromaAt(black.a, l), .b = chromaAt(black.b, l)};
  }
  ApplyPixels(roundTrip, ramp.data(), ramp.data(), kRampSize, "PLAB"_code, "PLAB"_code);

  RampLightness lightness;
  std::ranges::transform(ramp, lightness.begin(), &LabSample::l);
  return lightness;
}

// Whether the ramp comes back nearly as it went, above the darkest fifth of its range.
bool IsStraightAboveShadows(const RampLightness& ramp) {
  constexpr int32_t kTolerance = 1310;  // 4 in L*
  const int32_t shadows = ramp.front() + (ramp.back() - ramp.front()) / 5;
  for (uint32_t i = 0; i < kRampSize; ++i) {
    if (RampInput(i) > shadows && std::abs(RampInput(i) - ramp[i]) > kTolerance) return false;
  }
  return true;
}

// Fits a parabola, by least squares, to the part of the ramp that lies between two fractions of its range,
// and answers the input (0..1) at which that rises from the bottom of the range; 0 if it never does.
double FindShadowFoot(const RampLightness& ramp, double low, double high) {
  constexpr double kNegligible = 1e-6;

  Matrix3x4 normal;
  Triple moments{};
  uint32_t points = 0;
  for (uint32_t i = 1; i < kRampSize - 1; ++i) {
    const double x = i / double{kRampSize - 1};
    const double y = static_cast<double>(ramp[i] - ramp.front()) / (ramp.back() - ramp.front());
    if (y < low || y >= high) continue;
    const Triple terms = {x * x, x, 1};
    for (size_t row = 0; row < terms.size(); ++row) {
      for (size_t column = 0; column < terms.size(); ++column)
        normal.m[row][column] += terms[row] * terms[column];
      moments[row] += terms[row] * y;
    }
    ++points;
  }
  if (points < moments.size() || !normal.Invert()) return 0;

  const auto [p, q, r] = normal.Apply(moments);  // y = p x^2 + q x + r
  if (std::abs(p) <= kNegligible) return q <= kNegligible ? 0 : -r / q;
  const double discriminant = q * q - 4 * p * r;
  return discriminant <= 0 ? 0 : (std::sqrt(discriminant) - q) / (2 * p);
}

// The method of ISO 18619: a trip through the device is level up to its black point, and rises from there.
uint16_t EstimateBlackPointFit(LUMTransform& roundTrip, const LabSample& initial, int32_t intent) {
  RampLightness ramp = TraceRamp(roundTrip, initial);
  if (ramp.front() >= ramp.back()) return 0;
  for (uint32_t i = kRampSize - 1; i > 0; --i) ramp[i - 1] = std::min(ramp[i - 1], ramp[i]);

  const bool relative = intent == kLUMRelativeColorimetric;
  if (relative && IsStraightAboveShadows(ramp)) return initial.l;
  const double foot = relative ? FindShadowFoot(ramp, 0.1, 0.5) : FindShadowFoot(ramp, 0.03, 0.25);
  return static_cast<uint16_t>(RoundHalfAway(std::clamp(foot, 0.0, 0.5) * kOne));
}

// Whether the way into the profile's space is a table of its own, and not just the inverse of the way out.
bool HasOutputTables(const LUMProfile& profile) {
  const Code space = profile.ColorSpace();
  return space == "CMYK"_code || (space == "GRAY"_code && !profile.IsGrayWithoutLUTs()) ||
         (space == "RGB "_code && !profile.IsRGBWithoutLUTs());
}

}  // namespace

uint16_t SourceBlackPoint(LUMProfile& profile, int32_t intent, EngineChoice engine) {
  const LabLinks links(profile, engine);
  const TransformRef toLab = links.ToLab(intent);
  // A press never lays down all its inks in full: its black is what its perceptual table prints.
  const bool isPress = profile.ColorSpace() == "CMYK"_code && profile.IsOutputCapable();
  return DarkestColorBlackPoint(isPress ? *links.RoundTrip(kLUMPerceptual, *toLab) : *toLab).l;
}

uint16_t DestinationBlackPoint(LUMProfile& profile, int32_t intent, EngineChoice engine) {
  if (!HasOutputTables(profile)) return profile.SourceBlackPointCached(intent, engine);

  const LabLinks links(profile, engine);
  const TransformRef toLab = links.ToLab(kLUMRelativeColorimetric);
  LabSample initial;
  if (intent == kLUMRelativeColorimetric) {
    if (profile.ColorSpace() == "CMYK"_code) {
      initial = DarkestColorBlackPoint(*links.RoundTrip(kLUMPerceptual, *toLab));
    } else if (profile.ColorSpace() == "RGB "_code) {
      initial = DarkestColorBlackPoint(*toLab);
    }
  }
  return EstimateBlackPointFit(*links.RoundTrip(intent, *toLab), initial, intent);
}

bool IsInvertedGray(LUMProfile& profile, EngineChoice engine) {
  if (profile.ColorSpace() != "GRAY"_code || profile.Class() == "mntr"_code || profile.MajorVersion() >= 3) {
    return false;
  }
  const ProfileRef lab = LabD50Profile(profile.Root());
  const TransformRef toLab = BuildEngineLink({profile, lab.Get(), kLUMRelativeColorimetric, engine});
  const std::array<uint16_t, 2> grays = {0, kOne};
  std::array<LabSample, 2> ends;
  ApplyPixels(*toLab, grays.data(), ends.data(), ends.size(), "G15K"_code, "PLAB"_code);
  return ends[0].l > ends[1].l;
}

}  // namespace lum
