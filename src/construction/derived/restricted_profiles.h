// Copies of a profile for readers that know only part of the format. "uPro" when none can be made.
#pragma once

#include "profiles/profile.h"

namespace lum {

// The two builders take only a profile that passes this.
bool CanRestrictProfile(const LUMProfile& profile);

// With the tags of version 2: a curve for gray, and otherwise lut16 tables.
ProfileRef RestrictToV2(LUMProfile& source);

// An input profile with a curve for gray, or with curves and a matrix for RGB.
ProfileRef RestrictToJPEG2000(LUMProfile& source);

}  // namespace lum
