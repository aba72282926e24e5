/*
 * Writes a profile as a PostScript colour space or rendering dictionary; a null buffer yields only
 * the size.
 */
#pragma once

#include "lum/lum.h"

namespace lum {

LUMResult ExtractCSA(LUMGlobals* root, LUMProfile* profile, int32_t intent, char* buffer, uint32_t* size,
                     uint32_t capacity);
LUMResult ExtractCRD(LUMGlobals* root, LUMProfile* profile, int32_t intent, char* buffer, uint32_t* size,
                     uint32_t capacity);

}  // namespace lum
