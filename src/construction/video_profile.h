#pragma once

#include "frame/code.h"
#include "frame/pooled.h"

namespace lum {

// The profile of one of the nine video codes, "r6pf" to "r7hS"; null for any other code.
PooledHolder<LUMProfile> MakeVideoProfile(LUMGlobals& root, Code code);

}  // namespace lum
