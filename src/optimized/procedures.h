/*
 * Declares the entry points for optimising transforms, comparing and querying profiles, finding a
 * display's profile and running converters. Each takes the root first, writes its result through a
 * pointer argument and reports failure by its return value.
 */
#pragma once

#include "lum/lum.h"

namespace lum {

LUMResult OptimizeTransform(LUMGlobals* root, LUMTransform** optimized, LUMTransform* transform,
                            const LUMOptionList* options);

LUMResult ProfilesEquivalent(LUMGlobals* root, LUMProfile* first, LUMProfile* second, uint32_t* equivalent);
// Looser than ProfilesEquivalent: profiles with different fingerprints can still match by sampled
// colours.
LUMResult ProfilesMatch(LUMGlobals* root, LUMProfile* first, LUMProfile* second, uint32_t* match);
LUMResult QueryProfile(LUMGlobals* root, LUMProfile* profile, uint32_t selector, uint32_t* answer);
// A display whose profile is absent, unreadable or unfit yields sRGB, not an error.
LUMResult MonitorProfile(LUMGlobals* root, LUMProfile** profile, uint32_t display);
LUMResult MainMonitorProfile(LUMGlobals* root, LUMProfile** profile);

// The converter suite.
KORError* NewColorSpaceConverter(LUMGlobals* root, uint32_t space, LUMProfile* destination,
                                 const uint8_t* depths, int32_t intent, const LUMOptionList* options,
                                 KORContainer** converter);
KORError* NewProfileConverter(LUMGlobals* root, LUMProfile* source, LUMProfile* destination,
                              const uint8_t* depths, int32_t intent, const LUMOptionList* options,
                              KORContainer** converter);
KORError* Convert(LUMGlobals* root, KORContainer* converter, const uint16_t* source, uint8_t* destination,
                  uint32_t count);

}  // namespace lum
