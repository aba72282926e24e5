#pragma once

#include "engine/steps/step.h"

namespace lum {

// Drops identities and merges neighbours. A pipeline with a gray input then becomes one sampled curve for
// each output, unless `keepGray`, which an over-range transform needs.
void SimplifySteps(LUMGlobals& root, ICCStepList& steps, Code inputSpace, Code outputSpace, bool keepGray);

}  // namespace lum
