#pragma once

#include <cstdint>

#include "postscript/writer.h"
#include "profiles/profile.h"

namespace lum {

// The type 1 colour-rendering dictionary of a device profile of one, three or four channels, for one of the
// four intents.
void GenerateCRD(LUMProfile& profile, int32_t intent, PSWriter& writer);

}  // namespace lum
