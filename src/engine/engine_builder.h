// The link builder's way into the built-in engine.
#pragma once

#include <cstdint>

#include "frame/options.h"
#include "frame/pooled.h"

namespace lum {

struct EngineRequest {
  LUMProfile& source;
  LUMProfile* destination;  // null exactly when the source is a device link or an abstract profile
  int32_t intent;
  uint16_t sourceBlack;  // L* on 0..32768; the engine maps the one black to the other when they differ
  uint16_t destinationBlack;
  LinkFlags flags;  // black-point compensation is asked for by the blacks, not by its flag
};

// An equal request gets another reference to the same transform, for as long as that lives.
PooledHolder<LUMTransform> MakeEngineTransform(const EngineRequest& request);

}  // namespace lum
