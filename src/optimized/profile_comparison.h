#pragma once

#include "profiles/profile.h"

namespace lum {

// Whether two profiles of one colour space agree on a lattice of colours, in each direction that both have.
bool ProfilesMatchBySampling(LUMProfile& first, LUMProfile& second);

}  // namespace lum
