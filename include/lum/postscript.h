/* A profile as PostScript, for a printer that does its own colour conversion. */
#ifndef LUM_POSTSCRIPT_H
#define LUM_POSTSCRIPT_H

#include "lum/base.h"

LUM_BEGIN_C

/* Both procedures write 7-bit text, with no NUL behind it, into `buffer`, which holds `capacity` bytes, and
   its length into `size`, which may be null. With a null buffer they only measure. When they fail, `size`
   keeps its value:

     "strO"  the text does not fit.
     "bPro"  the profile is not of an input, display, output or colour-space class; its space is not gray
             or of three or four channels; PostScript has no place for its stages; or the intent is neither
             one of the four nor kLUMProfileIntent.
     "gen "  the profile has more stages than can be sorted into curves, matrices and one table. */

/* From the device to XYZ: leaves an array for setcolorspace on the stack. An array with a table falls back
   to DeviceRGB or DeviceCMYK on an interpreter that lacks CIEBasedDEF or CIEBasedDEFG. */
typedef LUMResult (*LUM_ExtractCSAProc2)(LUMProfile* profile, int32_t intent, char* buffer, uint32_t* size,
                                         uint32_t capacity);

/* From XYZ to the device: leaves a dictionary for setcolorrendering on the stack. */
typedef LUMResult (*LUM_ExtractCRDProc2)(LUMProfile* profile, int32_t intent, char* buffer, uint32_t* size,
                                         uint32_t capacity);

LUM_END_C

#endif
