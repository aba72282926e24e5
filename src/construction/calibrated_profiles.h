#pragma once

#include "construction/calibration.h"
#include "construction/common_tags.h"

namespace lum {

// "parm" for a white that cannot be adapted, or primaries that span no volume.
ProfileRef MakeCalRGBProfile(LUMGlobals& root, const CalRGBParams& params, const ProfileLabels& labels);

}  // namespace lum
