// The steps of the two models that are made of tone curves, to the connection space or from it.
#pragma once

#include "engine/steps/step.h"
#include "engine/transform_tag.h"

namespace lum {

// "bPro" from the connection space when the colorants span no volume.
ICCStepList ReadMatrixTRCModel(const LUMProfile& profile, Direction direction, bool overRange);

ICCStepList ReadGrayTRCModel(const LUMProfile& profile, Direction direction, bool overRange);

}  // namespace lum
