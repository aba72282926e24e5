#pragma once

#include <cstdint>

#include "postscript/writer.h"
#include "profiles/profile.h"

namespace lum {

// The CIE-based colour space of a device profile of one, three or four channels, for one of the four intents.
void GenerateCSA(LUMProfile& profile, int32_t intent, PSWriter& writer);

}  // namespace lum
