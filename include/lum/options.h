/* Options: 32-bit values kept by the root under four-character keys. */
#ifndef LUM_OPTIONS_H
#define LUM_OPTIONS_H

#include "lum/base.h"

LUM_BEGIN_C

/* A flag is on for any value but 0 and reads back as 0 or 1. Flags start off unless stated. */
enum {
  /* Localized text: two letters, the first in bits 8 to 15. */
  kLUMOptionLanguage = LUM_CODE('l', 'a', 'n', 'g'), /* lower case; "en" */
  kLUMOptionCountry = LUM_CODE('c', 't', 'r', 'y'),  /* upper case; "US" */

  /* Flags read when a transform is made. */
  kLUMOptionBlackPointCompensation = LUM_CODE('k', 'p', 't', 'c'), /* ignored for the absolute intent */
  kLUMOptionNeutralBlack = LUM_CODE('k', 'p', 'r', 's'),           /* a CMYK source's full black is neutral */
  kLUMOptionPreserveBlack = LUM_CODE('p', 'p', 'o', 'k'),          /* CMYK to CMYK keeps pure black pure */
  kLUMOptionPreservePrimaries = LUM_CODE('p', 'a', 'l', 'l'), /* CMYK to CMYK keeps every pure ink pure */
  kLUMOptionGrayToBlack = LUM_CODE('g', 'r', '2', 'k'),       /* gray and RGB neutrals print in black */
  kLUMOptionOverRange = LUM_CODE('o', 'v', 'r', 'n'),         /* float values outside 0..1 are kept */
  kLUMOptionFloatTags = LUM_CODE('f', 'p', 'p', 'f'),         /* a profile's float tags are preferred */
  kLUMOptionRenderScene = LUM_CODE('r', 'n', 'd', 'r'),       /* scene-referred colours are rendered */
  kLUMOptionCollapseRuns = LUM_CODE('R', 'L', 'E', ' '),      /* equal neighbours are converted once; on */
  kLUMOptionRebuildOnEngineChange = LUM_CODE('S', 'e', 't', 'E'), /* SetEngine rebuilds the transform */

  /* The engine that makes transforms; 0 and 0 name the built-in one. */
  kLUMOptionEngineCMS = LUM_CODE('C', 'M', 'S', ' '), /* "uCMS" unless the engine list has it */
  kLUMOptionEngineCMM = LUM_CODE('C', 'M', 'M', ' '),

  /* Read when a transform is optimised or applied. */
  kLUMOptionOptimizationLevel = LUM_CODE('o', 'p', 't', 'L'), /* 0 or 100 */
  kLUMOptionDither = LUM_CODE('d', 't', 'h', '8'),            /* flag: dither 16-bit results to 8 bits */
  kLUMOptionResetDither = LUM_CODE('R', 's', 't', 'D'),       /* flag: start the noise afresh each call */

  /* How many bytes of tables stay loaded for transforms that are not in use; 524288. */
  kLUMOptionCacheLimit = LUM_CODE('L', 'C', 'L', ' '),

  /* The catalogue. */
  kLUMOptionMinVersion = LUM_CODE('m', 'i', 'n', 'V'),        /* lowest major version, 2 to 255; 2 */
  kLUMOptionMaxVersion = LUM_CODE('m', 'a', 'x', 'V'),        /* highest major version, 2 to 255; 4 */
  kLUMOptionIncludeMPProfiles = LUM_CODE('i', 'm', 'p', 'p'), /* flag: list the "MPProfiles" folder too */
  kLUMOptionValidateMonitor = LUM_CODE('v', 'M', 'o', 'n'),   /* flag: test monitor profiles; on */
  kLUMOptionSettingsCreator = LUM_CODE('S', 't', 'F', 'C'),   /* creator code of saved settings; "LUM " */

  /* Accepted without effect. Reading the first two is "uOpt"; reading the third writes nothing. */
  kLUMOptionReinstallKernels = LUM_CODE('p', 'O', 'p', 't'), /* "parm" while an engine transform exists */
  kLUMOptionAccelerationLevel = LUM_CODE('a', 'L', 'e', 'v'),
  kLUMOptionExternalCMM = LUM_CODE('x', 'C', 'M', 'M')
};

/* Options for one call: a count, then that many pairs of key and value, applied in order to a copy of the
   root's options. Unknown keys are skipped, a bad value fails the call, and a null list changes nothing.
       const LUMOptionList options[] = {1, kLUMOptionBlackPointCompensation, 1}; */
typedef uint32_t LUMOptionList;

/* Reads an option; `value` may be null, and receives 0 on failure. */
typedef LUMResult (*LUM_GetOptionProc2)(uint32_t key, uint32_t* value);

/* Sets an option for the calls that follow: "parm" for a bad value, "uOpt" for an unknown key. */
typedef LUMResult (*LUM_SetOptionProc2)(uint32_t key, uint32_t value);

/* Unloads cached tables, oldest first, until `amount` bytes are released (0: all). `purged` may be null. */
typedef LUMResult (*LUM_PurgeCachesProc2)(uint32_t amount, uint32_t* purged);

LUM_END_C

#endif
