#pragma once

#include "engine/step_options.h"
#include "engine/steps/step.h"

namespace lum {

// The steps of an "mft1", "mft2", "mAB " or "mBA " tag; "bPro" if it is malformed or does not join the ends.
ICCStepList ReadLutTag(const LUMProfile& profile, Code signature, TagEnd input, TagEnd output,
                       const StepOptions& options);

}  // namespace lum
