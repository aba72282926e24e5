/*
 * Declares the library's procedures that make profiles. They take the globals first and report
 * through a LUMResult, and those that make a profile hand it back through a pointer argument.
 */
#pragma once

#include "lum/lum.h"

namespace lum {

LUMResult MakeCalRGB(LUMGlobals* root, LUMProfile** profile, const LUMCalRGBParams* params, int32_t intent,
                     LUMString* description);
LUMResult MakeSimpleRGB(LUMGlobals* root, LUMProfile** profile, const LUMSimpleRGBParams* params,
                        int32_t intent, LUMString* description);
// A null description is allowed; the name then derives from the source's. A source that is not RGB
// gives "uPro".
LUMResult MakeLinearRGB(LUMGlobals* root, LUMProfile* source, LUMProfile** profile, LUMString* description);
LUMResult MakeCalGray(LUMGlobals* root, LUMProfile** profile, const LUMCalGrayParams* params, int32_t intent,
                      LUMString* description);
LUMResult MakeCalBlack(LUMGlobals* root, LUMProfile** profile, const LUMCalBlackParams* params,
                       int32_t intent, LUMString* description);
LUMResult MakeCalLab(LUMGlobals* root, LUMProfile** profile, const LUMCalLabParams* params, int32_t intent,
                     LUMString* description);

LUMResult MakeCalCMYK(LUMGlobals* root, LUMProfile** profile, const LUMCalCMYKParams* params, int32_t intent,
                      LUMString* description, uint32_t reserved);
LUMResult MakeCallbackCMYK(LUMGlobals* root, LUMProfile** profile, const LUMCallbackCMYKParams* params,
                           int32_t intent, LUMString* description);

LUMResult MakeCalCSA(LUMGlobals* root, LUMProfile** profile, const LUMCSARecord* record, int32_t intent,
                     LUMString* description);

// `bits` points to three counts, for L, a and b, each from 1 to 38. Null `params` selects default
// ranges and offsets with D50; parameters out of bounds give "parm".
LUMResult ProfileFromJPXLabParams(LUMGlobals* root, LUMProfile** profile, const uint8_t* bits,
                                  const LUMJPXLabParams* params);
// `params` must not be null, but its contents do not affect the result, which is the library's D50
// Lab profile.
LUMResult ProfileFromJPXJabParams(LUMGlobals* root, LUMProfile** profile, const void* params,
                                  const void* unused);

// Takes one of two film codes; others give "parm".
LUMResult MakeDPX(LUMGlobals* root, LUMProfile** profile, uint32_t film);
LUMResult MakeCDMP(LUMGlobals* root, LUMProfile** profile, uint32_t code);
LUMResult MakeCineon(LUMGlobals* root);

}  // namespace lum
