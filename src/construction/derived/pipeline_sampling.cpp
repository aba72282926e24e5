#include "construction/derived/pipeline_sampling.h"

namespace lum {

ColorRamp SampleChannel(DecomposedPipeline& pipeline, uint32_t channel) {
  ColorRamp colors;
  for (size_t index = 0; index < colors.size(); ++index) {
    Triple device{};
    device[channel] = static_cast<double>(index) / (kRampSamples - 1);
    colors[index] = pipeline.EvaluateXYZ(device);
  }
  return colors;
}

ToneRamp TonesOf(const ColorRamp& colors) {
  ToneRamp tones;
  DecomposedPipeline::ProjectionParameters(colors, tones);
  return tones;
}

Matrix3x4 SamplePrimaries(DecomposedPipeline& pipeline) {
  Matrix3x4 primaries;
  for (size_t channel = 0; channel < 3; ++channel) {
    Triple device{};
    device[channel] = 1;
    primaries.SetColumn(channel, pipeline.EvaluateXYZ(device));
  }
  return primaries;
}

std::optional<Triple> SeparateBlack(Matrix3x4& primaries, const Triple& black) {
  Matrix3x4 aboveBlack = primaries;
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) aboveBlack.m[row][column] -= black[row];
  }
  Matrix3x4 inverse = aboveBlack;
  if (!inverse.Invert()) return std::nullopt;

  // The black is `levels` of each rise above it, so colorant c is its rise times 1 + levels[c], and the curve
  // of channel c starts at levels[c] / (1 + levels[c]) of it.
  const Triple levels = inverse.Apply(black);
  Triple scales{}, starts{};
  for (size_t channel = 0; channel < 3; ++channel) {
    scales[channel] = 1 + levels[channel];
    if (scales[channel] == 0) return std::nullopt;
    starts[channel] = levels[channel] / scales[channel];
  }
  primaries = Matrix3x4::Multiply(aboveBlack, Matrix3x4::Diagonal(scales));
  return starts;
}

}  // namespace lum
