#pragma once

#include "profiles/tags/models.h"

namespace lum {

// The "gamt" table of an output profile: 0 for a colour of the connection space that it can reproduce.
LutModel SampleGamut(LUMProfile& profile);

}  // namespace lum
