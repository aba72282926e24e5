/*
 * Samples a profile's pipeline and fits the samples to the curves, colorants or lookup table of a
 * simple tag. Each reader passes a fit to ReadModel, which decomposes the profile and turns a
 * failure into an empty answer; the gray and RGB readers first check the colour space. Tones are
 * 256 values, stored forwards by EncodeTones for the gray and matrix models and backwards by
 * InvertTones for the RGB curves.
 */
#include "construction/derived/profile_models.h"

#include <algorithm>

#include "construction/derived/pipeline_sampling.h"
#include "engine/v2_lut_encoder.h"
#include "profiles/profile.h"

namespace lum {
namespace {

// A gamma where one is exact, else the samples.
ModelTable EncodeTones(LUMGlobals& root, const ToneRamp& tones) {
  const auto [gamma, exact] = DecomposedPipeline::FitGamma(tones);
  // A table of one entry is read as a gamma in 256ths, so 2.2 is stored as 563.
  ModelTable table(exact ? 1 : tones.size(), root);
  if (exact) {
    table[0] = ToTableEntry(gamma * 256);
  } else {
    std::ranges::transform(tones, table.begin(), [](double tone) { return ToTableEntry(tone * 65535); });
  }
  return table;
}

// Finds, for 256 even steps of tone, the device value that gives it, by linear interpolation
// between samples. The tones sought only increase, so `above` never has to go back, and one pass
// over the samples is enough.
ModelTable InvertTones(LUMGlobals& root, const ToneRamp& tones) {
  constexpr size_t kLast = kRampSamples - 1;
  ModelTable table(kRampSamples, root);
  size_t above = 1;
  for (size_t index = 1; index <= kLast; ++index) {
    const double tone = static_cast<double>(index) / kLast;
    while (above < kLast && tones[above] < tone) ++above;
    // Only a channel that does not move the colour has no rise here.
    const double rise = tones[above] - tones[above - 1];
    const double fraction = rise > 0 ? (tone - tones[above - 1]) / rise : 1;
    // A tone halfway between samples 100 and 101 has `above` 101 and fraction 0.5, which gives
    // 65535 * 100.5 / 255.
    table[index] = ToTableEntry(65535 * (static_cast<double>(above - 1) + fraction) / kLast);
  }
  return table;
}

GrayCurveModel FitGrayModelCurve(DecomposedPipeline& pipeline) {
  const Triple white = FromFixed(pipeline.white);
  ToneRamp tones;
  std::ranges::transform(SampleChannel(pipeline, 0), tones.begin(), [&](const Triple& color) {
    // Measured from zero XYZ and not from the profile's own black, as TonesOf would do. The model
    // has no other place for a raised black: one at 2% of the white makes the curve start at 0.02.
    return DecomposedPipeline::ProjectionParameter({}, color, white);
  });
  GrayCurveModel model(pipeline.Root());
  model.curve = EncodeTones(pipeline.Root(), tones);
  return model;
}

RGBCurvesModel FitRGBModelCurves(DecomposedPipeline& pipeline) {
  RGBCurvesModel model(pipeline.Root());
  for (uint32_t channel = 0; channel < model.curves.size(); ++channel) {
    model.curves[channel] = InvertTones(pipeline.Root(), TonesOf(SampleChannel(pipeline, channel)));
  }
  return model;
}

RGBCurvesModel FitRGBMatrixShaper(DecomposedPipeline& pipeline) {
  RGBCurvesModel model(pipeline.Root());
  model.colorants = SamplePrimaries(pipeline);
  // Replaces the sampled primaries in `model.colorants` by colorants that contain their share of
  // the black.
  const std::optional<Triple> blackStarts = SeparateBlack(model.colorants, pipeline.EvaluateXYZ({}));
  Require(blackStarts.has_value(), "bPro"_code);
  for (uint32_t channel = 0; channel < model.curves.size(); ++channel) {
    const double black = (*blackStarts)[channel];
    ToneRamp tones = TonesOf(SampleChannel(pipeline, channel));
    // Lifts the tones from 0..1 to `black`..1. If the black is 0.25 of a channel's rise, the
    // colorant is 1.25 rises and the start 0.2; a tone of 0.5 becomes 0.6, and 0.6 * 1.25 is 0.75,
    // the black plus half the rise.
    for (double& tone : tones) tone = (1 - black) * tone + black;
    model.curves[channel] = EncodeTones(pipeline.Root(), tones);
  }
  return model;
}

template <class FitModel>
auto ReadModel(LUMProfile& profile, int32_t intent, Direction direction, FitModel fit) {
  std::optional<std::invoke_result_t<FitModel, DecomposedPipeline&>> model;
  // Decomposing and fitting both run inside Attempt, so a "bPro" from either ends as an empty
  // model.
  const bool fitted = Attempt([&] {
    DecomposedPipeline pipeline = DecomposeProfile(profile, direction, intent);
    model = fit(pipeline);
  });
  return fitted ? std::move(model) : std::nullopt;
}

}  // namespace

std::optional<GrayCurveModel> ReadGrayCurveModel(LUMProfile& profile, int32_t intent) {
  if (profile.ColorSpace() != "GRAY"_code) return std::nullopt;
  return ReadModel(profile, intent, Direction::kDeviceToPCS, FitGrayModelCurve);
}

std::optional<RGBCurvesModel> ReadRGBCurvesModel(LUMProfile& profile, int32_t intent) {
  if (profile.ColorSpace() != "RGB "_code) return std::nullopt;
  return ReadModel(profile, intent, Direction::kDeviceToPCS, FitRGBModelCurves);
}

std::optional<RGBCurvesModel> ReadRGBMatrixShaperModel(LUMProfile& profile, int32_t intent) {
  if (profile.ColorSpace() != "RGB "_code) return std::nullopt;
  return ReadModel(profile, intent, Direction::kDeviceToPCS, FitRGBMatrixShaper);
}

std::optional<LutModel> ReadV2LutModel(LUMProfile& profile, int32_t intent, Direction direction) {
  // No colour space is ruled out here. The question about the perceptual black is asked inside the
  // fit, so its failure too gives an empty answer.
  return ReadModel(profile, intent, direction, [&](DecomposedPipeline& pipeline) {
    return EncodeV2LutTag(pipeline, direction, HasPerceptualBlack(profile, intent));
  });
}

}  // namespace lum
