#pragma once

#include <cstdint>

#include "engine/step_options.h"
#include "engine/steps/step.h"
#include "engine/transform_tag.h"

namespace lum {

struct ProfileSteps {
  ICCStepList steps;  // their Lab and XYZ ends are in the engine's encodings
  Code pcs;           // of a device link, its output space
  FixedXYZ white;     // of the connection space
};

// "uPro" for a major version outside 2 to 4, which the engine cannot read.
void RequireReadableVersion(const LUMProfile& profile);

// The pipeline that carries colours through a profile in one direction. "uPro" for a major version outside
// 2 to 4; "bPro" for a class that has no such direction, and for malformed tags.
ProfileSteps BuildProfileSteps(LUMProfile& profile, Direction direction, int32_t intent,
                               const StepOptions& options = {});

}  // namespace lum
