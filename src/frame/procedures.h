// The frame's own procedures; lum/options.h and lum/text.h describe them.
#pragma once

#include "lum/lum.h"

namespace lum {

LUMResult GetOption(LUMGlobals* root, uint32_t key, uint32_t* value);
LUMResult SetOption(LUMGlobals* root, uint32_t key, uint32_t value);
LUMResult PurgeCaches(LUMGlobals* root, uint32_t amount, uint32_t* purged);

// At least one of `ascii` and `utf16` must be given, or the call fails with "parm".
LUMResult MakeString(LUMGlobals* root, LUMString** string, const char* ascii, const uint16_t* utf16);
LUMResult ReferenceString(LUMGlobals* root, LUMString* string);
LUMResult UnReferenceString(LUMGlobals* root, LUMString* string);
// `maxLength` counts the closing NUL. Either `buffer` or `length` may be null, but not both; a
// null buffer with a large `maxLength` measures the text, NUL included.
LUMResult StringASCII(LUMGlobals* root, LUMString* string, char* buffer, uint32_t* length,
                      uint32_t maxLength);
LUMResult StringUnicode(LUMGlobals* root, LUMString* string, uint16_t* buffer, uint32_t* length,
                        uint32_t maxLength);
LUMResult StringLocalized(LUMGlobals* root, LUMString* string, uint16_t* buffer, uint32_t* length,
                          uint32_t maxLength);

}  // namespace lum
