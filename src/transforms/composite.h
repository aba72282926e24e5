// Transforms made of two others.
#pragma once

#include "transforms/transform.h"

namespace lum {

// The first, then the second; a no-op folds away. "bCat" unless their ends meet.
TransformRef ConcatenateTransforms(LUMTransform& first, LUMTransform& second);

// The mixer works on what the colour transform wrote, fed by the same source or else by one more channel.
// "bMrg" unless their ends allow that.
TransformRef MergeTransformsImpl(LUMTransform& color, LUMTransform& mixer, bool sameInput);

}  // namespace lum
