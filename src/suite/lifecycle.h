// Making and destroying the root; lum/library.h describes these procedures.
#pragma once

#include "lum/library.h"

namespace lum {

// The first two need no root, and take one only to be called like every other procedure.
LUMResult DefaultCallbacks(LUMGlobals* root, LUMCallbacks* callbacks, uint32_t version);
LUMResult Initialize(LUMGlobals* root, const LUMCallbacks* callbacks);
LUMResult Terminate(LUMGlobals* root);
LUMResult GetLUMGlobals(LUMGlobals* root, LUMGlobals** out);

}  // namespace lum
