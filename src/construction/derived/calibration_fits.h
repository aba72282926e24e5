// Describes a profile by the parameters of the calibrated builders. XYZ values are relative to its media
// white. All fail with "bPro" for a profile of another colour space; all but the black fit are kept in it.
#pragma once

#include "construction/calibration.h"
#include "profiles/profile.h"

namespace lum {

// Takes every space of three channels but Lab, although only an RGB profile can be exact.
Fit<CalRGBParams> ComputeCalRGBParams(LUMProfile& profile);

Fit<CalGrayParams> ComputeCalGrayParams(LUMProfile& profile);

// Fills the entries of `curve`, of which there are at least two.
Fit<CalBlackParams> ComputeCalBlackParams(LUMProfile& profile, const LUMCurveTable& curve);

// "bPro" unless all that the profile does is to limit a* and b*, or bend them, around the neutral.
Fit<CalLabParams> ComputeCalLabParams(LUMProfile& profile);

}  // namespace lum
