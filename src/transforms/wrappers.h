// Handles that stay valid, and follow the engine, when SetEngine has their transforms made again.
#pragma once

#include <cstdint>

#include "frame/options.h"
#include "transforms/transform.h"

namespace lum {

// All that a wrapper remembers of the request for a link.
struct LinkRecipe {
  LUMProfile* source;
  LUMProfile* destination;
  int32_t intent;
  bool blackPointCompensation;
  EngineChoice engine;
  TransformKind kind;

  bool operator==(const LinkRecipe&) const = default;
};

// Equal requests share the wrapper made first, and then the first argument goes unused.
TransformRef FindOrMakeBinaryWrapper(LUMTransform& link, const LinkRecipe& recipe);
TransformRef FindOrMakeOptimizedWrapper(LUMTransform& optimized, LUMTransform& source, bool highLevel);

}  // namespace lum
