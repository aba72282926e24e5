#pragma once

#include "transforms/link.h"

namespace lum {

// The plan's transform by the external engine that it names. This platform has none, so this is "uCMS".
TransformRef MakeExternalTransform(const LinkPlan& plan);

}  // namespace lum
