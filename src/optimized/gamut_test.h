// Gamut tests that answer from a grid of grades: 128 and above is in gamut.
#pragma once

#include "frame/pooled.h"

namespace lum {

// Grades Lab colours by how far a trip into a device and back to Lab moves them.
PooledHolder<LUMTransform> MakeGamutTestFromRoundTrip(LUMTransform& roundTrip);

// Resamples a gamut test of Lab or RGB colours.
PooledHolder<LUMTransform> MakeGamutTestFromTransform(LUMTransform& test);

}  // namespace lum
