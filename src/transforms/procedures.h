/*
 * Declares the procedures that make, query and apply transforms and that list and choose engines.
 * Each takes the root first and returns an LUMResult, and those that make a transform hand it back
 * through out. In link.cpp, mixers.cpp and hdr_toning.cpp the work runs in a lambda given to
 * Procedure, with checks of the arguments inside it.
 */
#pragma once

#include "frame/code.h"
#include "lum/transforms.h"

namespace lum {

// A null destination asks for the source's own transform, as for a device link, and the host's
// link flags then have no effect on how it is built.
LUMResult MakeColorTransform(LUMGlobals* root, LUMTransform** out, LUMProfile* source,
                             LUMProfile* destination, int32_t intent, const LUMOptionList* list);
// Needs a destination. Of the link options only blackPointCompensation and neutralBlack count.
LUMResult MakeGamutTest(LUMGlobals* root, LUMTransform** out, LUMProfile* source, LUMProfile* destination,
                        int32_t intent, const LUMOptionList* list);

LUMResult ReferenceTransform(LUMGlobals* root, LUMTransform* transform);
LUMResult UnReferenceTransform(LUMGlobals* root, LUMTransform* transform);
LUMResult LoadTransform(LUMGlobals* root, LUMTransform* transform);
LUMResult UnloadTransform(LUMGlobals* root, LUMTransform* transform);
LUMResult TransformColorSpaces(LUMGlobals* root, LUMTransform* transform, uint32_t* input, uint32_t* output);
LUMResult TransformComponents(LUMGlobals* root, LUMTransform* transform, uint32_t* input, uint32_t* output);
LUMResult QueryTransform(LUMGlobals* root, LUMTransform* transform, Code selector, uint32_t* answer);

LUMResult ApplyTransform(LUMGlobals* root, LUMTransform* transform, const void* source, void* destination,
                         uint32_t count, LUMPacking sourcePacking, LUMPacking destinationPacking,
                         const LUMOptionList* list);
LUMResult ApplyGeneral(LUMGlobals* root, LUMTransform* transform, const LUMBufferDescriptor* source,
                       const LUMBufferDescriptor* destination, uint32_t rows, uint32_t columns,
                       const LUMOptionList* list);

LUMResult ConcatTransforms(LUMGlobals* root, LUMTransform** out, LUMTransform* first, LUMTransform* second);
LUMResult MergeTransforms(LUMGlobals* root, LUMTransform** out, LUMTransform* color, LUMTransform* mixer,
                          uint32_t sameInput);

LUMResult MakeNOPTransform(LUMGlobals* root, LUMTransform** out, Code space);
LUMResult MakeCompressXYZ(LUMGlobals* root, LUMTransform** out, double factor);
LUMResult MakeNullWhiteXYZ(LUMGlobals* root, LUMTransform** out);
LUMResult MakeExtractChannel(LUMGlobals* root, LUMTransform** out, Code space, uint32_t channel);
LUMResult MakeSubsetChannels(LUMGlobals* root, LUMTransform** out, Code space, uint32_t channels);
LUMResult MakeTableTransform(LUMGlobals* root, LUMTransform** out, Code space, uint32_t count,
                             LUMPacking packing, const void* entries, uint32_t interpolate);

// color is four words and opacity goes from 0 to 1. The black of profile must have a lower
// luminance than its white, or this fails with "bPro".
LUMResult MakeSpotMixerXYZ(LUMGlobals* root, LUMTransform** out, const uint16_t* color, double opacity,
                           LUMProfile* profile);
// tints holds 256 colours of four words, one for each 8-bit mask value, and they are copied.
LUMResult MakeTintMixerXYZ(LUMGlobals* root, LUMTransform** out, const uint16_t* tints, double opacity);
LUMResult MakeAlphaMixerXYZ(LUMGlobals* root, LUMTransform** out, const uint16_t* color, double opacity);
// squareSize is 0 or a power of two up to 32, and each colour is four words.
LUMResult MakeCheckerMixerXYZ(LUMGlobals* root, LUMTransform** out, uint32_t squareSize,
                              const uint16_t* firstColor, const uint16_t* secondColor);

// source has to be an RGB profile, its pixels come in as "fRGB", and a null toning or an unknown
// method fails with "parm".
LUMResult MakeHDRTransform(LUMGlobals* root, LUMTransform** out, LUMProfile* source, LUMProfile* destination,
                           int32_t intent, const LUMToningParams* toning, const LUMOptionList* list);

LUMResult EngineCount(LUMGlobals* root, uint32_t* count);
LUMResult EngineInfo(LUMGlobals* root, uint32_t index, LUMString** name, Code* cms, Code* cmm);
LUMResult SetEngine(LUMGlobals* root, Code cms, Code cmm, LUMProgressProc progress, void* refcon);

}  // namespace lum
