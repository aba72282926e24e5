// Sampling the stages for which PostScript has no place.
#pragma once

#include <array>
#include <cstdint>

#include "engine/decomposed_pipeline.h"

namespace lum {

// Along each input of a table that is made to hold other stages.
constexpr uint32_t kResampledGridPoints = 33;

bool HasColorCurves(const CurveSet& curves);

// The curves that tell what three outputs do as input 0 goes from 0 to 1 and the other two are `rest`.
// The pixels pass through `before`, the slots and `after`.
std::array<CurveStep, 3> SampleGrayAxis(const ICCStepList& before, const DecomposedPipeline& pipeline,
                                        const ICCStepList& after, float rest);

}  // namespace lum
