// What the fits and the models see of a profile.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/decomposed_pipeline.h"

namespace lum {

// At the device values i / 255.
constexpr size_t kRampSamples = 256;
using ColorRamp = std::array<Triple, kRampSamples>;
using ToneRamp = std::array<double, kRampSamples>;

// The XYZ of one channel alone.
ColorRamp SampleChannel(DecomposedPipeline& pipeline, uint32_t channel);

// How far each colour lies along the way from the first to the last.
ToneRamp TonesOf(const ColorRamp& colors);

// Each column is the XYZ of one channel at its full value.
Matrix3x4 SamplePrimaries(DecomposedPipeline& pipeline);

// Turns primaries that include a raised black into colorants for curves that start at that black, and
// answers where each curve starts, as a share of its colorant. Nothing, and no change, if they span no
// volume.
std::optional<Triple> SeparateBlack(Matrix3x4& primaries, const Triple& black);

}  // namespace lum
