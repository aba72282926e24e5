/* Simpler descriptions of an existing profile: calibration figures, and copies in a part of the format. */
#ifndef LUM_DERIVED_H
#define LUM_DERIVED_H

#include "lum/base.h"
#include "lum/construction.h"
#include "lum/options.h"

LUM_BEGIN_C

/* The Extract procedures fit the record of a Make procedure to a profile's relative colorimetry, with XYZ
   values under its media white. `*exact` becomes 1 if the record describes the profile and 0 if it only
   approximates it; `exact` may be null. A missing record is "parm"; every other failure is "bPro", except
   for running out of memory, stack or scratch. */

/* For any space of three channels but Lab. The white's Y is 1. Exact for an RGB profile of pure gammas and a
   matrix, where the profile that MakeCalRGB makes from the answer gives each channel's colours back, every
   component of XYZ under the media white within 0.001 of the white's Y; the curve of sRGB counts as an
   inexact 2.2. */
typedef LUMResult (*LUM_ExtractCalRGBProc2)(LUMProfile* profile, LUMCalRGBParams* params, uint32_t* exact);

/* With green's gamma. Exact only if, besides, the three gammas agree and the black is 0. */
typedef LUMResult (*LUM_ExtractSimpleRGBProc2)(LUMProfile* profile, LUMSimpleRGBParams* params,
                                               uint32_t* exact);

/* For a gray profile. Exact for a display profile of a pure gamma. */
typedef LUMResult (*LUM_ExtractCalGrayProc2)(LUMProfile* profile, LUMCalGrayParams* params, uint32_t* exact);

/* For a gray profile. The host sets `params->curve` to a table of its own, of 3 to 4097 entries of 1 or 2
   bytes (else "parm"), which is filled from black to white. Exact for a profile that is not a display's and
   whose grays lie on a straight line in XYZ. */
typedef LUMResult (*LUM_ExtractCalBlackProc2)(LUMProfile* profile, LUMCalBlackParams* params,
                                              uint32_t* exact);

/* For a Lab profile that leaves L* alone and treats a* and b* apart. Exact if it only limits them. */
typedef LUMResult (*LUM_ExtractCalLabProc2)(LUMProfile* profile, LUMCalLabParams* params, uint32_t* exact);

/* The Restrict procedures hand out the profile itself, with `*unchanged` 1, if it meets the restriction
   already. Otherwise they make a copy of version 2.4 at most, whose description begins with "Modified " and
   whose "OV01" tag holds the ID of the first profile of the line. With a null `copy` they only say whether
   the profile is of a kind that they take; `unchanged` and `options` may be null too, and no option changes
   the result. Every failure is "uPro", except for running out of memory, stack or scratch. */

/* For a reader of version 2, from a gray, RGB, CMYK or Lab profile that can serve as a source. Gray gets a
   curve; the rest get lut16 tables, and a gamut tag if they can serve as a destination. */
typedef LUMResult (*LUM_RestrictV2ProfileProc2)(LUMProfile* profile, LUMProfile** copy, uint32_t* unchanged,
                                                const LUMOptionList* options);

/* For JPEG 2000: an input profile of a gray curve, or of RGB curves and a matrix. An RGB profile is refused
   unless its primaries, secondaries and black have roughly the usual hues. */
typedef LUMResult (*LUM_RestrictJPEG2000Proc2)(LUMProfile* profile, LUMProfile** copy, uint32_t* unchanged,
                                               const LUMOptionList* options);

LUM_END_C

#endif
