/*
 * Calls that describe a profile by calibrated parameters or restrict it to a narrower format, each
 * with a result code of 0 for success; `exact` and `unchanged` may be null.
 */
#pragma once

#include "lum/lum.h"

namespace lum {

LUMResult ExtractCalRGB(LUMGlobals* root, LUMProfile* profile, LUMCalRGBParams* params, uint32_t* exact);
LUMResult ExtractSimpleRGB(LUMGlobals* root, LUMProfile* profile, LUMSimpleRGBParams* params,
                           uint32_t* exact);
LUMResult ExtractCalGray(LUMGlobals* root, LUMProfile* profile, LUMCalGrayParams* params, uint32_t* exact);
// `params->curve` must come with 3 to 4097 entries of one or two bytes.
LUMResult ExtractCalBlack(LUMGlobals* root, LUMProfile* profile, LUMCalBlackParams* params, uint32_t* exact);
LUMResult ExtractCalLab(LUMGlobals* root, LUMProfile* profile, LUMCalLabParams* params, uint32_t* exact);

// With a null `copy` it only tells whether the profile conforms or could be restricted.
LUMResult RestrictV2Profile(LUMGlobals* root, LUMProfile* profile, LUMProfile** copy, uint32_t* unchanged,
                            const LUMOptionList* options);
LUMResult RestrictJPEG2000(LUMGlobals* root, LUMProfile* profile, LUMProfile** copy, uint32_t* unchanged,
                           const LUMOptionList* options);

}  // namespace lum
