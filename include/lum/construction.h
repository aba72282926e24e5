/* Making profiles from calibration figures, models, callbacks and PostScript colour spaces.

   XYZ values are on the scale where a white's Y is normally 1. Records, and whatever they point to, need to
   last only for the call. `intent` goes into the header, with kLUMProfileIntent standing for relative
   colorimetric. `description` may be null for a default one; without an ASCII text it is "bDes". Unless
   stated, the profiles are of version 2.1 and dated at the call. */
#ifndef LUM_CONSTRUCTION_H
#define LUM_CONSTRUCTION_H

#include "lum/base.h"

LUM_BEGIN_C

typedef struct LUMXYZ {
  double x, y, z;
} LUMXYZ;

/* CIE 1931. */
typedef struct LUMChromaticity {
  double x, y;
} LUMChromaticity;

/* A curve sampled at evenly spaced inputs from 0 to 1. */
typedef struct LUMCurveTable {
  uint32_t bytesPerEntry; /* 1: entries of 0..255; otherwise 2: entries of 0..65535 */
  uint32_t count;
  void* entries;
} LUMCurveTable;

/* Calibrated spaces. lum/derived.h fits the same records to a profile. */

typedef struct LUMCalRGBParams {
  double gamma[3];         /* red, green, blue */
  LUMXYZ red, green, blue; /* under `white`, not adapted to D50 */
  LUMXYZ white, black;
} LUMCalRGBParams;

/* The white's Y is 1 and the black is 0. */
typedef struct LUMSimpleRGBParams {
  double gamma;
  LUMChromaticity red, green, blue, white;
} LUMSimpleRGBParams;

typedef struct LUMCalGrayParams {
  double gamma;
  LUMXYZ white, black;
} LUMCalGrayParams;

typedef struct LUMCalBlackParams {
  LUMCurveTable curve; /* device value to luminance; a single entry is a gamma times 256 */
  LUMXYZ white, black;
} LUMCalBlackParams;

typedef struct LUMCalLabParams {
  LUMXYZ white, black;            /* MakeCalLab does not read the black */
  int32_t aMin, aMax, bMin, bMax; /* the full range is -128 to 127 */
} LUMCalLabParams;

/* An RGB display profile; "parm" for a white that cannot be adapted or primaries that span no volume. */
typedef LUMResult (*LUM_MakeCalRGBProc2)(LUMProfile** profile, const LUMCalRGBParams* params, int32_t intent,
                                         LUMString* description);
typedef LUMResult (*LUM_MakeSimpleRGBProc2)(LUMProfile** profile, const LUMSimpleRGBParams* params,
                                            int32_t intent, LUMString* description);

/* A display profile with the primaries, white and black of `source` and a gamma of 1; "uPro" unless `source`
   is an RGB profile. The default description is the source's with " (linear)" added. */
typedef LUMResult (*LUM_MakeLinearRGBProc2)(LUMProfile* source, LUMProfile** profile, LUMString* description);

/* A gray display profile. */
typedef LUMResult (*LUM_MakeCalGrayProc2)(LUMProfile** profile, const LUMCalGrayParams* params,
                                          int32_t intent, LUMString* description);

/* An output profile of one black ink; "parm" for a curve without entries. */
typedef LUMResult (*LUM_MakeCalBlackProc2)(LUMProfile** profile, const LUMCalBlackParams* params,
                                           int32_t intent, LUMString* description);

/* A Lab profile that passes colours through, with a and b limited to the given ranges. */
typedef LUMResult (*LUM_MakeCalLabProc2)(LUMProfile** profile, const LUMCalLabParams* params, int32_t intent,
                                         LUMString* description);

/* CMYK. Amounts of ink run from 0 (none) to 1. A curve with fewer than two entries, or none, is the
   identity. */

/* A Neugebauer model: any colour is a mixture of the sixteen solid overprints. */
typedef struct LUMCalCMYKParams {
  /* Paper, K, C, M, Y, CM, CY, CK, MY, MK, YK, CMY, CMK, CYK, MYK, CMYK. */
  LUMXYZ corners[16];
  LUMCurveTable inkCurves[4];
  double gamma; /* applied to the mixture, relative to the paper; only if the cyan curve has over 2 entries */
  LUMXYZ white;
  LUMXYZ black; /* not read */
} LUMCalCMYKParams;

/* Called for each node of a table, on the calling thread and with the root locked. `*inGamut` is 1 on entry,
   and is set to 0 for a colour that the device cannot print. */
typedef void (*LUMCMYKToLabCallback)(const double cmyk[4], double lab[3]);
typedef void (*LUMLabToCMYKCallback)(const double lab[3], double cmyk[4], uint32_t* inGamut);

typedef struct LUMCallbackCMYKParams {
  LUMCurveTable cmykInputCurves[4];
  LUMCMYKToLabCallback cmykToLab;
  LUMCurveTable labOutputCurves[3];
  uint32_t cmykGridPoints; /* 2 to 255 */

  LUMCurveTable labInputCurves[3];
  LUMLabToCMYKCallback labToCMYK; /* null for an input profile, which reads nothing of this group */
  LUMCurveTable cmykOutputCurves[4];
  uint32_t labGridPoints; /* 2 to 255 */

  LUMXYZ white;
} LUMCallbackCMYKParams;

/* A CMYK input profile; "parm" for a paper colour that cannot be adapted, or unless `reserved` is 0. */
typedef LUMResult (*LUM_MakeCalCMYKProc2)(LUMProfile** profile, const LUMCalCMYKParams* params,
                                          int32_t intent, LUMString* description, uint32_t reserved);

/* A CMYK input profile or, with both callbacks, an output profile with a gamut table. "parm" without
   `cmykToLab`, and for a grid or a curve too large for a profile. */
typedef LUMResult (*LUM_MakeCallbackCMYKProc2)(LUMProfile** profile, const LUMCallbackCMYKParams* params,
                                               int32_t intent, LUMString* description);

/* PostScript CIE-based colour spaces. The fields are the entries of the colour space's dictionary. */

enum { kLUMCIEBasedA = 1, kLUMCIEBasedABC = 2, kLUMCIEBasedDEF = 3, kLUMCIEBasedDEFG = 4 };
enum { kLUMDecodeIdentity = 0, kLUMDecodeSampled = 5 };
enum { kLUMDecodeSampleCount = 256 };

typedef struct LUMRange {
  double low, high;
} LUMRange;

typedef struct LUMCSADecodeProc {
  uint32_t type;
  uint32_t reserved1;
  const double* samples; /* kLUMDecodeSampleCount values, from the low end of the range to the high end */
  uint32_t reserved2;
} LUMCSADecodeProc;

/* On the 32-bit target an earlier layout is accepted too, which lacks `reserved` and each `reserved1`. */
typedef struct LUMCSARecord {
  uint32_t kind;
  uint32_t reserved;
  LUMRange rangeABC[3]; /* a CIEBasedA uses the first range, procedure and row */
  LUMRange rangeDEFG[4];
  LUMRange rangeHIJK[4];
  LUMRange rangeLMN[3];
  LUMCSADecodeProc decodeABC[3];
  LUMCSADecodeProc decodeDEFG[4];
  LUMCSADecodeProc decodeLMN[3];
  double matrixABC[9]; /* element 3 i + j takes input i to output j */
  double matrixLMN[9];
  const uint8_t* const* tableDEF;         /* [h] is a string of NI x NJ x 3 bytes */
  const uint8_t* const* const* tableDEFG; /* [h][i] is a string of NJ x NK x 3 bytes */
  uint32_t tableSize[4];                  /* NH, NI, NJ, NK; each at least 2 */
  LUMXYZ whitePoint;
  LUMXYZ blackPoint;
  uint32_t precision;  /* 2 for a 16-bit table in the profile, otherwise an 8-bit one */
  uint32_t gridPoints; /* 3 to 64 for a table that has to be sampled, otherwise a default */
} LUMCSARecord;

/* The simplest profile that converts as a PostScript interpreter would; "parm" for a record that cannot be
   evaluated. With the absolute intent the brightest colour becomes the media white. A space whose inputs
   are X, Y and Z gives an "XYZ " profile whose pixels hold those inputs as any XYZ pixel does, 1.0 as 32768.
   A description without an ASCII text counts as none; the default one holds a checksum of the profile. */
typedef LUMResult (*LUM_MakeCalCSAProc2)(LUMProfile** profile, const LUMCSARecord* record, int32_t intent,
                                         LUMString* description);

/* JPEG 2000. */

enum {
  kLUMIlluminantD50 = LUM_CODE(0, 'D', '5', '0'),
  kLUMIlluminantD65 = LUM_CODE(0, 'D', '6', '5'),
  kLUMIlluminantD75 = LUM_CODE(0, 'D', '7', '5'),
  kLUMIlluminantA = LUM_CODE(0, 0, 'S', 'A'),
  kLUMIlluminantC = LUM_CODE(0, 0, 'S', 'C'),
  kLUMIlluminantF2 = LUM_CODE(0, 0, 'F', '2'),
  kLUMIlluminantF7 = LUM_CODE(0, 0, 'F', '7'),
  kLUMIlluminantF11 = LUM_CODE(0, 'F', '1', '1'),
  kLUMIlluminantTemperature = LUM_CODE('C', 'T', 0, 0) /* plus the temperature in kelvin */
};

/* A code value v of n bits stands for range x (v - offset) / (2^n - 1). No range may be 0. */
typedef struct LUMJPXLabParams {
  uint32_t rangeL, offsetL;
  uint32_t rangeA, offsetA;
  uint32_t rangeB, offsetB;
  uint32_t illuminant;
} LUMJPXLabParams;

/* A version 4.0 input profile of three channels for an image in CIELAB with 1 to 38 bits for each of L, a and
   b. `params` may be null for the standard's defaults. */
typedef LUMResult (*LUM_ProfileFromJPXLabParamsProc2)(LUMProfile** profile, const uint8_t bits[3],
                                                      const LUMJPXLabParams* params);

/* For an image in CIEJab: the built-in Lab D50 profile, whatever `params` points to. The last argument is
   not read. */
typedef LUMResult (*LUM_ProfileFromJPXJabParamsProc2)(LUMProfile** profile, const void* params,
                                                      const void* unused);

/* Motion-picture film. */

enum {
  kLUMFilmTheaterPreview = LUM_CODE('g', 't', 'h', 't'), /* "misP" unless it is in the catalogue */
  kLUMFilmPrintingDensity = LUM_CODE('g', 'i', 'n', 'p') /* the catalogue's, or else a generic one */
};

typedef LUMResult (*LUM_MakeDPXProc2)(LUMProfile** profile, uint32_t film);

/* Reserved: always "uPro". */
typedef LUMResult (*LUM_MakeCDMPProc2)(LUMProfile** profile, uint32_t code);

/* Reserved: always "nImp", even without a root. */
typedef LUMResult (*LUM_MakeCineonProc2)(void);

LUM_END_C

#endif
