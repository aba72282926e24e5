/* Comparing profiles, and asking how one behaves. An answer is 0 or 1. */
#ifndef LUM_COMPARISON_H
#define LUM_COMPARISON_H

#include "lum/base.h"

LUM_BEGIN_C

/* Whether two profiles hold the same colour data; their texts may differ. 0 on failure. */
typedef LUMResult (*LUM_ProfilesEquivalentProc2)(LUMProfile* first, LUMProfile* second, uint32_t* equivalent);

/* Whether two profiles give the same colours: they are equivalent, descend from one original, are both sRGB
   or both ColorMatch RGB, or agree on a lattice of colours within about 2 units of Lab and 2% of device
   scale. Only gray, RGB, CMYK, Lab and XYZ profiles are sampled. 0 on failure. */
typedef LUMResult (*LUM_ProfilesMatchProc2)(LUMProfile* first, LUMProfile* second, uint32_t* match);

enum {
  kLUMQueryRaisedBlack = LUM_CODE('s', 'p', 'I', 'K'), /* the darkest colour lies above L* 1 */
  kLUMQueryDimWhite = LUM_CODE('s', 'p', 'P', 'W'),    /* the media white is below 99% of the illuminant */
  kLUMQueryZeroIsWhite = LUM_CODE('e', 'n', 'W', '0'), /* samples of 0 are the light end, as with ink */
  kLUMQueryValidMonitor = LUM_CODE('v', 'M', 'o', 'n') /* RGB or gray, and white stays white both ways */
};

/* "uQry" for any other selector. A failure leaves `*answer` as it was. */
typedef LUMResult (*LUM_QueryProfileProc2)(LUMProfile* profile, uint32_t selector, uint32_t* answer);

/* The profile of a display, or of the main one; sRGB where the platform names none that is fit for use. */
typedef LUMResult (*LUM_MonitorProfileProc2)(LUMProfile** profile, uint32_t display);
typedef LUMResult (*LUM_MainMonitorProfileProc2)(LUMProfile** profile);

LUM_END_C

#endif
