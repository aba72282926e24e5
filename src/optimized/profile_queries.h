// The tests behind a profile's cached answers. Each call does the whole work again.
#pragma once

#include "frame/pooled.h"

namespace lum {

// The black point for the relative colorimetric intent lies above L* 1.
bool HasRaisedBlackPoint(LUMProfile& profile);
// By more than one per cent of luminance.
bool MediaWhiteDarkerThanIlluminant(LUMProfile& profile);

// By their colours or by their calibrated parameters.
bool MatchesSRGB(LUMProfile& profile);
bool MatchesColorMatchRGB(LUMProfile& profile);

// An RGB or gray profile with a description, which takes white to white in both directions.
bool IsValidMonitorProfile(LUMProfile& profile);

// The profile of the main display if it is fit for use, else sRGB.
PooledHolder<LUMProfile> MainDisplayProfile(LUMGlobals& root);

}  // namespace lum
