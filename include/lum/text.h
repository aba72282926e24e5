/* Strings: immutable objects that hold an ASCII text, UTF-16 texts by language, or both. */
#ifndef LUM_TEXT_H
#define LUM_TEXT_H

#include "lum/base.h"

LUM_BEGIN_C

/* Copies one or both NUL-terminated texts; neither is derived from the other, nor has a language. */
typedef LUMResult (*LUM_MakeStringProc2)(LUMString** string, const char* ascii, const uint16_t* utf16);

typedef LUMResult (*LUM_ReferenceStringProc2)(LUMString* string);
typedef LUMResult (*LUM_UnReferenceStringProc2)(LUMString* string);

/* The next three copy a text and its NUL into a buffer of `maxLength` units and report the units written,
   NUL included. Either `buffer` or `length` may be null. A text that does not fit is cut, and the answer is
   "strO" with a length of `maxLength` + 1; so to measure a text, pass no buffer and a large `maxLength`. */

/* "noA " when the string has no ASCII text. */
typedef LUMResult (*LUM_StringASCIIProc2)(LUMString* string, char* buffer, uint32_t* length,
                                          uint32_t maxLength);

/* The English text, else the first; "noU " when the string has no Unicode text. */
typedef LUMResult (*LUM_StringUnicodeProc2)(LUMString* string, uint16_t* buffer, uint32_t* length,
                                            uint32_t maxLength);

/* The text for the options "lang" and "ctry", else for the language alone; otherwise "noL ". */
typedef LUMResult (*LUM_StringLocalizedProc2)(LUMString* string, uint16_t* buffer, uint32_t* length,
                                              uint32_t maxLength);

LUM_END_C

#endif
