// Replaces a general transform by a fast path. `simplex` is the high optimisation level: a fast path that has
// two kernels then interpolates between the corners of a simplex, not of the whole cell.
#pragma once

#include "frame/pooled.h"

namespace lum {

bool IsOptimizable(LUMTransform& source);

// The fast path of a source that IsOptimizable accepts; the source itself where its spaces have none.
PooledHolder<LUMTransform> MakeOptimizedTransform(LUMTransform& source, bool simplex);

// The fast path of an over-range RGB transform followed by an ordinary one.
PooledHolder<LUMTransform> MakeOverRangeConcatenation(LUMTransform& first, LUMTransform& second,
                                                      bool simplex);

}  // namespace lum
