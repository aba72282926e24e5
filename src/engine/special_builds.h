// The pipelines behind the options that keep inks pure. All have a CMYK destination, whose inks they measure
// through ordinary links.
#pragma once

#include <cstdint>

#include "engine/engine_builder.h"
#include "engine/steps/pcs_steps.h"

namespace lum {

// The half of a pipeline that leads away from the connection space, and what it expects there.
struct DestinationSteps {
  ICCStepList steps;
  ConnectionEnd end;
};

// "gr2k" for gray: prints every luminance with black ink alone.
DestinationSteps BuildBlackOnlySteps(LUMProfile& destination, int32_t intent);

// "gr2k" for RGB: prints neutrals with black ink alone, and eases the colours around them towards that.
// "bPro" when black ink does not darken the paper.
ICCStepList BuildGrayToBlackRGBToCMYK(const EngineRequest& request);

// "ppok" and "pall": corrects the plain transform so that black alone, or any ink alone, stays alone.
ICCStepList BuildBlackPreservingCMYKToCMYK(const EngineRequest& request, LUMTransform& plain);

}  // namespace lum
