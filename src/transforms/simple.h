// Transforms that need no profile.
#pragma once

#include "transforms/transform.h"

namespace lum {

// By its kind, one that copies its source, finds every colour in gamut, or leaves the destination alone.
TransformRef MakeNOP(LUMGlobals& root, TransformKind kind, TransformEnd input);

TransformRef MakeInvertGrayTransform(LUMGlobals& root);

// The end that a host names by its space alone; "uSpc" unless that has one, three or four channels.
TransformEnd EndForSpace(Code space);

}  // namespace lum
