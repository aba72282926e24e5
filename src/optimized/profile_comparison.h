#pragma once

#include "profiles/profile.h"
#include "transforms/transform.h"

namespace lum {

// Whether two transforms of the same spaces give nearly the same results on a lattice of inputs; false for
// spaces that it does not sample.
bool TransformsAgreeOnSamples(LUMTransform& first, LUMTransform& second);

// Whether two profiles of one colour space agree on a lattice of colours, in each direction that both have.
bool ProfilesMatchBySampling(LUMProfile& first, LUMProfile& second);

}  // namespace lum
