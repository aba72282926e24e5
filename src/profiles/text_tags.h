// The readers of the tag types "text", "desc" and "mluc". `platform` is the header's, and names the code
// page of 8-bit text.
#pragma once

#include <cstdint>
#include <span>

#include "frame/string_object.h"

namespace lum {

// The description from a profile's "desc" and "dscm" tags, either of which may be empty; "bPro" if both are.
// The translations in "dscm" count only while it agrees with "desc".
LUMStringRef MergeDescriptions(LUMGlobals& root, std::span<const uint8_t> desc, std::span<const uint8_t> dscm,
                               Code platform);

}  // namespace lum
