/* Transforms: making them, combining them and sending pixels through them. A procedure that makes one stores
   a new reference in its first argument, or null when it fails. */
#ifndef LUM_TRANSFORMS_H
#define LUM_TRANSFORMS_H

#include "lum/base.h"
#include "lum/options.h"
#include "lum/pixels.h"

LUM_BEGIN_C

/* Transforms from profiles */

/* Converts the source's colours to the destination's. A device link or an abstract profile takes no
   destination, and any other profile needs one ("bPro"). The intent may be kLUMProfileIntent, for that of the
   source. Options that do not apply to the two colour spaces are ignored, and equal profiles give a transform
   that only copies. If the table behind "ppok", "pall" or, for RGB, "gr2k" cannot be built, even for lack of
   memory, the call succeeds with a transform that does not keep the inks pure.

   Under "SetE" the transform is one that SetEngine can make again. It remembers the profiles, the intent,
   "kptc" and the engine, and nothing else: requests that differ only in the other options share the transform
   that was made for the first of them. */
typedef LUMResult (*LUM_MakeColorTransformProc2)(LUMTransform** transform, LUMProfile* source,
                                                 LUMProfile* destination, int32_t intent,
                                                 const LUMOptionList* options);

/* Turns the source's colours into "g8k0" bytes: 255 where the destination can reproduce them, otherwise 0.
   Of the flags that shape a transform it reads only "kptc", "kprs" and "SetE". */
typedef LUMResult (*LUM_MakeGamutTestProc2)(LUMTransform** test, LUMProfile* source, LUMProfile* destination,
                                            int32_t intent, const LUMOptionList* options);

/* Any transform */

typedef LUMResult (*LUM_ReferenceTransformProc2)(LUMTransform* transform);
typedef LUMResult (*LUM_UnReferenceTransformProc2)(LUMTransform* transform);

/* Keeps the transform's tables in memory until the matching UnloadTransform, which saves loading them for
   each conversion. The calls nest; unloading a transform that is not loaded is "gen ". */
typedef LUMResult (*LUM_LoadTransformProc2)(LUMTransform* transform);
typedef LUMResult (*LUM_UnloadTransformProc2)(LUMTransform* transform);

/* The colour spaces and the numbers of channels at the two ends. Either pointer may be null, but not both.
   A transform that takes no source has the input space 0. */
typedef LUMResult (*LUM_TransformColorSpacesProc2)(LUMTransform* transform, uint32_t* input,
                                                   uint32_t* output);
typedef LUMResult (*LUM_TransformComponentsProc2)(LUMTransform* transform, uint32_t* input, uint32_t* output);

enum {
  kLUMQueryNeedsLoad = LUM_CODE('l', 'd', 'a', 'm') /* 1 if it has tables to load from scratch, otherwise 0 */
};

/* "uQry" for an unknown selector. A failure leaves the answer as it was. */
typedef LUMResult (*LUM_QueryTransformProc2)(LUMTransform* transform, uint32_t selector, uint32_t* answer);

/* Converts `count` pixels that lie one after another, at any alignment. Source and destination may be the
   same array if their pixels are of one size. The source may be null if its packing is "null". "uPac" for a
   packing that does not suit the transform; pixels converted before a failure stay converted. */
typedef LUMResult (*LUM_ApplyTransformProc2)(LUMTransform* transform, const void* source, void* destination,
                                             uint32_t count, LUMPacking sourcePacking,
                                             LUMPacking destinationPacking, const LUMOptionList* options);

/* The same for a rectangle of any two buffers. "alig" unless every channel of a buffer that is described per
   channel starts at a multiple of its sample size. */
typedef LUMResult (*LUM_ApplyGeneralProc2)(LUMTransform* transform, const LUMBufferDescriptor* source,
                                           const LUMBufferDescriptor* destination, uint32_t rows,
                                           uint32_t columns, const LUMOptionList* options);

/* Combining transforms. Two kinds of XYZ occur at their ends, and never meet: that of an ordinary XYZ
   profile, and flat XYZ, in which white is (1, 1, 1). Flat XYZ is that of the built-in flat XYZ profile and
   of every transform below that takes or gives XYZ. */

/* The first, then the second. "bCat" unless the first gives what the second takes and is not a mixer. */
typedef LUMResult (*LUM_ConcatTransformsProc2)(LUMTransform** result, LUMTransform* first,
                                               LUMTransform* second);

/* Runs the transform and then the mixer on its result. If `sameInput` is not 0 both read the same source;
   otherwise the source must be described per channel, and has one more channel, the last, which is the
   mixer's mask and must lie outside the destination. "bMrg" unless the mixer is one, and its ends suit the
   transform's. */
typedef LUMResult (*LUM_MergeTransformsProc2)(LUMTransform** result, LUMTransform* transform,
                                              LUMTransform* mixer, uint32_t sameInput);

/* A much faster form of the transform for 8-bit pixels, made from tables that are sampled now; the transform
   itself where its colour spaces have none. It works in 8 bits whatever the packing, except at an XYZ end and
   for over-range RGB outside 0..1. With "optL" at 100 some forms interpolate between fewer nodes. */
typedef LUMResult (*LUM_OptimizeTransformProc2)(LUMTransform** optimized, LUMTransform* transform,
                                                const LUMOptionList* options);

/* Transforms that need no profile */

/* Changes nothing but the packing. "uSpc" for any space but "XYZ ", "Lab ", "RGB ", "GRAY", "CMYK", "YCbr",
   "3CLR" and "4CLR". */
typedef LUMResult (*LUM_MakeNOPTransformProc2)(LUMTransform** transform, uint32_t space);

/* Multiplies the distances of X and Z from Y by the factor, which is held to 0..8. */
typedef LUMResult (*LUM_MakeCompressXYZProc2)(LUMTransform** transform, double factor);

/* Takes no source, and writes white XYZ. */
typedef LUMResult (*LUM_MakeNullWhiteXYZProc2)(LUMTransform** transform);

enum { kLUMCyanChannel = 1, kLUMMagentaChannel = 2, kLUMYellowChannel = 4, kLUMBlackChannel = 8 };

/* One ink as gray, white where there is none. The space must be "CMYK" ("uSpc"). */
typedef LUMResult (*LUM_MakeExtractChannelProc2)(LUMTransform** transform, uint32_t space, uint32_t channel);

/* Keeps one, two or three inks, in 8 bits, and removes the others. The space must be "CMYK" ("uSpc"). */
typedef LUMResult (*LUM_MakeSubsetChannelsProc2)(LUMTransform** transform, uint32_t space, uint32_t channels);

/* Turns gray into one of `count` colours, which are copied, in a space that MakeNOPTransform takes. Entry i
   stands for the grays from i/count on, or, if `interpolate` is not 0, is the colour at i/count. An 8-bit
   gray indexes a table of 256 entries directly. "uPac" for a packing that does not suit the space. */
typedef LUMResult (*LUM_MakeTableTransformProc2)(LUMTransform** transform, uint32_t space, uint32_t count,
                                                 LUMPacking packing, const void* entries,
                                                 uint32_t interpolate);

/* Mixers blend a colour into the XYZ pixels that the destination already holds. Their source is a gray mask,
   which has no effect where it is white and its full effect where it is black. A colour is one "PXYZ" pixel,
   and an opacity lies in 0..1. */

/* Prints an ink, whose tints follow the gray profile: at opacity 0 it filters what lies beneath, at 1 it
   hides it. "bPro" unless the profile's white is lighter than its black. */
typedef LUMResult (*LUM_MakeSpotMixerXYZProc2)(LUMTransform** mixer, const uint16_t* color, double opacity,
                                               LUMProfile* profile);

/* The same for an ink given by 256 colours: its tint, on white, for each 8-bit value of the mask. */
typedef LUMResult (*LUM_MakeTintMixerXYZProc2)(LUMTransform** mixer, const uint16_t* tints, double opacity);

/* Lays a flat colour over the pixels. */
typedef LUMResult (*LUM_MakeAlphaMixerXYZProc2)(LUMTransform** mixer, const uint16_t* color, double opacity);

/* Shows a checkerboard, placed by the destination's origins, whose top left square has the first colour. The
   side of a square is 1, 2, 4, 8, 16 or 32 pixels; 0 gives the first colour everywhere. */
typedef LUMResult (*LUM_MakeCheckerMixerXYZProc2)(LUMTransform** mixer, uint32_t squareSize,
                                                  const uint16_t* firstColor, const uint16_t* secondColor);

/* High dynamic range */

/* Y is 0.3 R + 0.59 G + 0.11 B. The first two methods scale the three channels alike. */
enum {
  kLUMToneExposureGamma = LUM_CODE('e', 'x', 'g', 'a'),        /* Y becomes (Y * 2^exposure)^gamma, up to 1 */
  kLUMToneHighlightCompression = LUM_CODE('h', 'i', 'c', 'o'), /* Y becomes Y / (Y + 1) */
  kLUMToneCurves = LUM_CODE('c', 'u', 'r', 'v')                /* each channel follows its own curve */
};

/* Evenly spaced samples joined by straight lines, and level beyond the two ends. */
typedef struct LUMToningCurve {
  uint32_t count; /* at least 2 */
  float firstInput;
  float lastInput;
  const float* samples;
} LUMToningCurve;

/* Only the fields of the chosen method are read. */
typedef struct LUMToningParams {
  uint32_t method;
  float exposure;           /* in stops, held to -20..20 */
  float gamma;              /* held to 0.1..9.99 */
  LUMToningCurve curves[3]; /* red, green and blue */
} LUMToningParams;

/* Tones linear float RGB of any range, in the source's primaries, into 0..1, and converts the result to the
   destination. The parameters are copied. "uSpc" unless the source is an RGB profile, and "uPro" unless it
   has tone curves. Of the flags that shape a transform it reads only "kptc" and "RLE ". */
typedef LUMResult (*LUM_MakeHDRTransformProc2)(LUMTransform** transform, LUMProfile* source,
                                               LUMProfile* destination, int32_t intent,
                                               const LUMToningParams* toning, const LUMOptionList* options);

/* Engines. There is one, the built-in engine, whose two codes are 0. */

typedef LUMResult (*LUM_EngineCountProc2)(uint32_t* count);

/* An engine's name, and the values of the options "CMS " and "CMM " that choose it. Any pointer may be null.
   "parm" for an index beyond the list. */
typedef LUMResult (*LUM_EngineInfoProc2)(uint32_t index, LUMString** name, uint32_t* cms, uint32_t* cmm);

/* Sets those two options. Then, of the transforms made under "SetE", it makes again those of another engine
   and all the optimised ones; the host's references stay valid. `progress` may be null. What was made again
   before a failure stays so. */
typedef LUMResult (*LUM_SetEngineProc2)(uint32_t cms, uint32_t cmm, LUMProgressProc progress, void* refcon);

LUM_END_C

#endif
