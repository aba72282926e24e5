/*
 * Describes a profile by a gamma, white, black, colorants or chroma limits, found by sampling its
 * device-to-XYZ pipeline or by reading its curves. Each fit also tells whether the parameters
 * describe the profile exactly; where they do not, they are still answered as an approximation.
 * The RGB, gray and Lab fits go through FitOnce, which keeps the result in the profile, while the
 * black fit writes into the caller's table and is computed on each call. A profile that a fit
 * cannot describe fails with "bPro".
 */
#include "construction/derived/calibration_fits.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "construction/calibrated_profiles.h"
#include "construction/derived/pipeline_sampling.h"
#include "frame/byte_order.h"

namespace lum {
namespace {

LUMXYZ ToRecord(const Triple& xyz) { return {xyz[0], xyz[1], xyz[2]}; }

// From the pipeline's XYZ to XYZ relative to the media white, scaled so that the device white has Y 1.
Matrix3x4 ToMediaRelative(const DecomposedPipeline& pipeline, LUMProfile& profile, const Triple& white) {
  // The adaptation is applied first and the scaling second. One factor serves all three
  // components, so the white keeps its chromaticity: an adapted white with Y 0.8 has X, Y and Z
  // multiplied by 1.25.
  const Matrix3x4 adaptation = pipeline.WhiteAdaptationMatrix(profile);
  const double whiteY = adaptation.Apply(white)[1];
  Require(whiteY > 0, "bPro"_code);
  return Matrix3x4::Multiply(Matrix3x4::Diagonal({1 / whiteY, 1 / whiteY, 1 / whiteY}), adaptation);
}

// Whether a profile made from `params` gives each channel's ramp back, every component of every colour
// within the fit's tolerance, in XYZ relative to the media white. Parameters can describe what no profile
// made from them does: a black outside the colorants' cone needs a negative black share, which the builder
// cuts off at 0, and the fit raises a black component below 0. A profile that cannot be made from them, or
// read once made, gives nothing back.
bool MakesProfileAgain(DecomposedPipeline& pipeline, LUMProfile& profile, const Matrix3x4& toMedia,
                       const CalRGBParams& params) {
  // The return at the first difference only leaves the lambda, so Attempt still answers true. Both
  // flags are therefore needed: `read` for a failure on the way, `same` for a comparison that
  // reached its end.
  bool same = false;
  const bool read = Attempt([&] {
    const ProfileRef remade = MakeCalRGBProfile(profile.Root(), params, {kLUMRelativeColorimetric, nullptr});
    DecomposedPipeline again = DecomposeProfile(*remade, Direction::kDeviceToPCS, kLUMRelativeColorimetric);
    // The remade profile is scaled by its own white, so that both sides are compared with a white
    // of Y 1.
    const Matrix3x4 againToMedia = ToMediaRelative(again, *remade, again.EvaluateXYZ({1, 1, 1}));
    for (uint32_t channel = 0; channel < 3; ++channel) {
      const ColorRamp colors = SampleChannel(pipeline, channel);
      const ColorRamp colorsAgain = SampleChannel(again, channel);
      for (size_t index = 0; index < kRampSamples; ++index) {
        const Triple color = toMedia.Apply(colors[index]);
        const Triple colorAgain = againToMedia.Apply(colorsAgain[index]);
        for (size_t component = 0; component < 3; ++component) {
          if (std::abs(color[component] - colorAgain[component]) > DecomposedPipeline::kFitTolerance) return;
        }
      }
    }
    same = true;
  });
  return read && same;
}

// Gathers `exact` in stages: the form of the pipeline, the gamma of each channel, the separation
// of the black, and last the trial profile. The parameters are filled in whatever the stages say.
Fit<CalRGBParams> FitCalRGB(DecomposedPipeline& pipeline, LUMProfile& profile) {
  Fit<CalRGBParams> fit{};
  // One gamma for each channel and one set of colorants cannot express a table, a second matrix or
  // second curves.
  fit.exact = pipeline.inputSpace == "RGB "_code && pipeline.outputSpace != "Lab "_code &&
              pipeline.curves2 == CurveSet{} && !pipeline.table && !pipeline.matrix2;
  for (uint32_t channel = 0; channel < 3; ++channel) {
    // The tones run from the channel's own first colour to its last, so a raised black does not
    // disturb the gamma.
    const auto [gamma, exact] = DecomposedPipeline::FitGamma(TonesOf(SampleChannel(pipeline, channel)));
    fit.params.gamma[channel] = gamma;
    fit.exact = fit.exact && exact;
  }

  const Triple white = pipeline.EvaluateXYZ({1, 1, 1});
  const Matrix3x4 toMedia = ToMediaRelative(pipeline, profile, white);
  Triple black = toMedia.Apply(pipeline.EvaluateXYZ({}));
  for (double& component : black) component = std::max(component, 0.0);
  Matrix3x4 primaries = Matrix3x4::Multiply(toMedia, SamplePrimaries(pipeline));
  // The sampled primaries still contain the black. On success they become colorants without it; on
  // failure they stay as sampled and the fit merely stops being exact.
  if (!SeparateBlack(primaries, black)) fit.exact = false;

  fit.params.red = ToRecord(primaries.Column(0));
  fit.params.green = ToRecord(primaries.Column(1));
  fit.params.blue = ToRecord(primaries.Column(2));
  fit.params.white = ToRecord(toMedia.Apply(white));
  fit.params.black = ToRecord(black);
  // The checks above are cheap and turn most profiles away; only a likely answer is made into a profile.
  fit.exact = fit.exact && MakesProfileAgain(pipeline, profile, toMedia, fit.params);
  return fit;
}

// One gamma between a black and a white describes only grays on the straight line between them,
// hence the test for collinear samples. The white is adapted but, unlike in the RGB fit, not
// scaled to Y 1.
Fit<CalGrayParams> FitCalGray(DecomposedPipeline& pipeline, LUMProfile& profile) {
  const ColorRamp grays = SampleChannel(pipeline, 0);
  const auto [gamma, exact] = DecomposedPipeline::FitGamma(TonesOf(grays));
  const Matrix3x4 adaptation = pipeline.WhiteAdaptationMatrix(profile);
  return {{gamma, ToRecord(adaptation.Apply(grays.back())), ToRecord(adaptation.Apply(grays.front()))},
          profile.Class() == "mntr"_code && exact && DecomposedPipeline::SamplesCollinear(grays)};
}

// Stores the tone curve itself, so no gamma has to fit and only the straightness of the grays
// counts towards `exact`. The classes are split with FitCalGray: "mntr" can be exact there, the
// others here.
Fit<CalBlackParams> FitCalBlack(DecomposedPipeline& pipeline, LUMProfile& profile,
                                const LUMCurveTable& curve) {
  const ColorRamp grays = SampleChannel(pipeline, 0);
  auto* const entries = static_cast<uint8_t*>(curve.entries);
  for (uint32_t index = 0; index < curve.count; ++index) {
    // Spreads the entries evenly over 0 to 1: of five, entry 1 is taken at 0.25. A single entry
    // would divide by 0, hence the minimum of two.
    const Triple gray = pipeline.EvaluateXYZ({index / (curve.count - 1.0), 0, 0});
    const double tone = DecomposedPipeline::ProjectionParameter(grays.front(), gray, grays.back());
    // A tone of 0.5 is stored as 128 in one byte or 32768 in two, as halves round away from zero.
    // The entries arrive as plain bytes, so the two-byte store does not count on alignment.
    if (curve.bytesPerEntry == 1) {
      entries[index] = static_cast<uint8_t>(RoundHalfAway(tone * 255));
    } else {
      StoreUnaligned(entries + 2 * index, static_cast<uint16_t>(RoundHalfAway(tone * 65535)));
    }
  }
  const Matrix3x4 adaptation = pipeline.WhiteAdaptationMatrix(profile);
  return {{curve, ToRecord(adaptation.Apply(grays.back())), ToRecord(adaptation.Apply(grays.front()))},
          profile.Class() != "mntr"_code && DecomposedPipeline::SamplesCollinear(grays)};
}

// Limits in units of a* or b*. The defaults, the full range and exact, are the answer for a
// channel without a curve.
struct ChromaRange {
  int32_t low = -128;
  int32_t high = 127;
  bool exact = true;  // the curve is the identity, cut off at its ends
};

ChromaRange FitChromaRange(const ICCStep1DTable* curve) {
  constexpr int32_t kSteps = 256;
  if (!curve) return {};
  const double bottom = curve->Evaluate(0);
  const double top = curve->Evaluate(1);
  // An encoded value e stands for 256 * e - 128: a curve that runs from 0.25 to 0.75 gives -64 and
  // 64. A top of 1 would give 128 and is cut to 127.
  ChromaRange range = {std::max(RoundHalfAway(kSteps * bottom - 128), -128),
                       std::min(RoundHalfAway(kSteps * top - 128), 127)};
  // The neutral must lie strictly inside the limits. This also puts `bottom` below 0.5 and `top`
  // above it, the order that std::clamp requires in the loop.
  Require(range.low < 0 && range.high > 0, "bPro"_code);
  for (int32_t step = 0; step <= kSteps; ++step) {
    const double x = static_cast<double>(step) / kSteps;
    // The tolerance of 0.01 is 2.56 units of a* or b*. A curve that bends further than that keeps
    // its limits but is not exact.
    if (std::abs(std::clamp(x, bottom, top) - curve->Evaluate(x)) > 0.01) range.exact = false;
  }
  return range;
}

Fit<CalLabParams> FitCalLab(DecomposedPipeline& pipeline, LUMProfile& profile) {
  // The first curve is that of L*, which the parameters cannot change, so its mere presence
  // refuses the profile.
  Require(!pipeline.curves1[0] && !pipeline.matrix1 && !pipeline.table && !pipeline.matrix2, "bPro"_code);
  const ChromaRange a = FitChromaRange(pipeline.curves1[1]);
  const ChromaRange b = FitChromaRange(pipeline.curves1[2]);
  const Triple white = pipeline.WhiteAdaptationMatrix(profile).Apply(FromFixed(pipeline.white));
  return {{ToRecord(white), {}, a.low, a.high, b.low, b.high}, a.exact && b.exact};
}

// The variant holds one fit at a time, and its type tells whether it is the one asked for. The
// assignment comes after the fit has succeeded, so a failure leaves the cache as it was and the
// next call tries again.
template <class Params>
Fit<Params> FitOnce(LUMProfile& profile, Fit<Params> (*fit)(DecomposedPipeline&, LUMProfile&)) {
  CalibratedParamsCache& cache = profile.CalibratedParams();
  if (!std::holds_alternative<Fit<Params>>(cache)) {
    DecomposedPipeline pipeline =
        DecomposeProfile(profile, Direction::kDeviceToPCS, kLUMRelativeColorimetric);
    cache = fit(pipeline, profile);
  }
  return std::get<Fit<Params>>(cache);
}

}  // namespace

Fit<CalRGBParams> ComputeCalRGBParams(LUMProfile& profile) {
  Require(ColorSpaceChannels(profile.ColorSpace()) == 3 && profile.ColorSpace() != "Lab "_code, "bPro"_code);
  return FitOnce(profile, FitCalRGB);
}

Fit<CalGrayParams> ComputeCalGrayParams(LUMProfile& profile) {
  Require(profile.ColorSpace() == "GRAY"_code, "bPro"_code);
  return FitOnce(profile, FitCalGray);
}

Fit<CalBlackParams> ComputeCalBlackParams(LUMProfile& profile, const LUMCurveTable& curve) {
  Require(profile.ColorSpace() == "GRAY"_code, "bPro"_code);
  // Not kept in the profile, because the result depends on the size and format of the caller's
  // curve and refers to its entries.
  DecomposedPipeline pipeline = DecomposeProfile(profile, Direction::kDeviceToPCS, kLUMRelativeColorimetric);
  return FitCalBlack(pipeline, profile, curve);
}

Fit<CalLabParams> ComputeCalLabParams(LUMProfile& profile) {
  Require(profile.ColorSpace() == "Lab "_code && profile.PCS() == "Lab "_code, "bPro"_code);
  return FitOnce(profile, FitCalLab);
}

}  // namespace lum
