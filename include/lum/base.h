/* What every part of the interface shares: four-character codes, results and the opaque objects. */
#ifndef LUM_BASE_H
#define LUM_BASE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define LUM_BEGIN_C extern "C" {
#define LUM_END_C }
#define LUM_OPAQUE(name) \
  extern "C++" {         \
  namespace lum {        \
  class name;            \
  }                      \
  using lum::name;       \
  }
#else
#define LUM_BEGIN_C
#define LUM_END_C
#define LUM_OPAQUE(name) typedef struct name name;
#endif

/* A four-character code as a word, first character in the most significant byte. */
#define LUM_CODE(a, b, c, d) \
  (((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d))

/* The root: all the state of one started library. */
LUM_OPAQUE(LUMGlobals)

/* Reference-counted objects. A procedure that hands one out hands out a new reference, which the host
   gives back with the object's UnReference procedure. Destroying the root destroys them all. */
LUM_OPAQUE(LUMString)
LUM_OPAQUE(LUMProfile)
LUM_OPAQUE(LUMTransform)

/* The answer of every procedure of the main suite: 0, or one of the codes below. */
typedef uint32_t LUMResult;

enum {
  kLUMSuccess = 0,
  kLUMBadArgument = LUM_CODE('p', 'a', 'r', 'm'),        /* null or out of range; also: there is no root */
  kLUMGeneralFailure = LUM_CODE('g', 'e', 'n', ' '),     /* also: an object of another root or kind */
  kLUMOutOfMemory = LUM_CODE('m', 'e', 'm', 'F'),        /* the allocator answered null */
  kLUMOutOfStack = LUM_CODE('s', 't', 'k', 'F'),         /* too little stack remains */
  kLUMScratchFailure = LUM_CODE('s', 'c', 'r', 'F'),     /* what a host answers when its scratch is full */
  kLUMUnknownOption = LUM_CODE('u', 'O', 'p', 't'),      /* the key names no option */
  kLUMBadVersion = LUM_CODE('v', 'e', 'r', ' '),         /* a record of an unsupported version */
  kLUMBadProfile = LUM_CODE('b', 'P', 'r', 'o'),         /* malformed, or unfit for this use */
  kLUMUnsupportedProfile = LUM_CODE('u', 'P', 'r', 'o'), /* well formed, but not of a supported kind */
  kLUMUnknownEngine = LUM_CODE('u', 'C', 'M', 'S'),      /* the engine is not available */
  kLUMNotFound = LUM_CODE('f', 'n', 'f', ' '),           /* no such file or folder */
  kLUMIOFailure = LUM_CODE('i', 'o', ' ', ' '),          /* a file cannot be created */
  kLUMEndOfFile = LUM_CODE('e', 'o', 'f', ' '),          /* a short read or write */
  kLUMReplaceFailed = LUM_CODE('f', 'l', 'c', 'k'),      /* a new file cannot take the old one's place */
  kLUMCannotConcatenate = LUM_CODE('b', 'C', 'a', 't'),  /* the transforms' ends do not meet */
  kLUMCannotMerge = LUM_CODE('b', 'M', 'r', 'g'),        /* the transforms cannot be merged */
  kLUMUnsupportedPacking = LUM_CODE('u', 'P', 'a', 'c'), /* no kernel reads or writes such a buffer */
  kLUMMisaligned = LUM_CODE('a', 'l', 'i', 'g'),         /* a buffer's address does not suit its samples */
  kLUMBufferTooSmall = LUM_CODE('s', 't', 'r', 'O'),     /* a text does not fit */
  kLUMAborted = LUM_CODE('a', 'b', 'r', 't'),            /* stopped by a progress callback */
  kLUMNotImplemented = LUM_CODE('n', 'I', 'm', 'p'),     /* the answer of MakeCineon */
  kLUMMissingProfile = LUM_CODE('m', 'i', 's', 'P'),     /* not in the catalogue, or its file is gone */
  kLUMBadDescription = LUM_CODE('b', 'D', 'e', 's'),     /* an empty description */
  kLUMNoASCII = LUM_CODE('n', 'o', 'A', ' '),            /* the string has no ASCII text */
  kLUMNoUnicode = LUM_CODE('n', 'o', 'U', ' '),          /* the string has no Unicode text */
  kLUMNoLocalized = LUM_CODE('n', 'o', 'L', ' '),        /* the string has no text in the root's language */
  kLUMUnsupportedSpace = LUM_CODE('u', 'S', 'p', 'c'),   /* the procedure does not take this colour space */
  kLUMUnknownQuery = LUM_CODE('u', 'Q', 'r', 'y'),       /* the selector names no query */
  kLUMMissingKey = LUM_CODE('m', 'K', 'e', 'y'),         /* no such setting, or one of another type */
  kLUMBadSettings = LUM_CODE('i', 'S', 'e', 't'),        /* a malformed settings file, or another kind */
  kLUMSettingsVersion = LUM_CODE('v', 'S', 'e', 't'),    /* a settings file of an unsupported version */
  kLUMBadWorkflowFile = LUM_CODE('i', 'C', 'f', 'g'),    /* the central workflow file is malformed */
  kLUMUnknownProfileCode = LUM_CODE('u', 'P', 'r', 'C'), /* no profile answers the code */
  kLUMWhiteOverRange = LUM_CODE('m', 'w', 'p', 'y')      /* the media white lies above 1.0 */
};

/* The ICC rendering intents. */
enum {
  kLUMProfileIntent = -1, /* the one in the profile's header */
  kLUMPerceptual = 0,
  kLUMRelativeColorimetric = 1,
  kLUMSaturation = 2,
  kLUMAbsoluteColorimetric = 3
};

/* A path buffer holds at most 255 characters and a NUL. */
enum { kLUMPathSize = 256 };

LUM_BEGIN_C

/* Told how far a long operation has come; answering 0 stops it with "abrt". Runs with the root locked. */
typedef uint32_t (*LUMProgressProc)(uint32_t current, uint32_t total, void* refcon);

LUM_END_C

#endif
