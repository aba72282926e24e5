/* The converter suite, which turns pixels of 1 to 16 bits a sample into 8-bit pixels of a profile.

   A converter is a container of the host, released through the host's container suite. Each procedure
   answers null or a host error that the caller releases. The library's own errors have the component "LUM"
   and a result code as their ID. */
#ifndef LUM_CONVERTER_H
#define LUM_CONVERTER_H

#include "lum/base.h"
#include "lum/broker.h"
#include "lum/options.h"

LUM_BEGIN_C

/* The source spaces that need no profile. The extended ones are meant for 9 bits or more. */
enum {
  kLUMConverterSRGB = LUM_CODE('s', 'R', 'G', 'B'),
  kLUMConverterROMMRGB = LUM_CODE('r', 'R', 'G', 'B'),
  kLUMConverterSGray = LUM_CODE('s', 'G', 'r', 'y'),
  kLUMConverterExtendedSRGB = LUM_CODE('e', 's', 'R', 'G'),
  kLUMConverterSYCC = LUM_CODE('s', 'Y', 'C', 'C'),
  kLUMConverterExtendedSYCC = LUM_CODE('e', 's', 'Y', 'C')
};

/* `depths` holds the bits of each source channel; more than 16 counts as 16. Of the options only black-point
   compensation is read. The converter keeps no profile, and `*converter` is null on failure. "parm" for an
   unknown space, a depth of 0 or a source of more than four channels. */
typedef KORError* (*LUMNewBitDepthConverterColorSpaceProc)(uint32_t space, LUMProfile* destination,
                                                           const uint8_t* depths, int32_t intent,
                                                           const LUMOptionList* options,
                                                           KORContainer** converter);
typedef KORError* (*LUMNewBitDepthConverterProfileProc)(LUMProfile* source, LUMProfile* destination,
                                                        const uint8_t* depths, int32_t intent,
                                                        const LUMOptionList* options,
                                                        KORContainer** converter);

/* Converts `count` interleaved pixels. A source sample lies in the high bits of its word: "parm" when one of
   the first five pixels has a lower bit set. "gen " once the converter's root is gone. */
typedef KORError* (*LUMBitDepthConverterConvertProc)(KORContainer* converter, const uint16_t* source,
                                                     uint8_t* destination, uint32_t count);

LUM_END_C

#endif
