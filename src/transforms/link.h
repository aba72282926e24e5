// From a pair of profiles to a transform.
#pragma once

#include <cstdint>

#include "frame/options.h"
#include "transforms/transform.h"

namespace lum {

// Without a destination, the transform of a device link or abstract profile. The intent may be
// kLUMProfileIntent, and flags that do not apply to the pair of colour spaces are ignored.
TransformRef BuildLink(LUMProfile& source, LUMProfile* destination, int32_t intent, LinkFlags flags = {},
                       EngineChoice engine = {}, TransformKind kind = TransformKind::kColor);

// The intent itself, or for kLUMProfileIntent that of the profile's header.
int32_t ResolveIntent(const LUMProfile& source, int32_t intent);

// A link once the intent, the flags and the black points are settled.
struct LinkPlan {
  LUMProfile& source;
  LUMProfile* destination;
  int32_t intent;
  EngineChoice engine = {};
  // L*, with 32768 for 100. Where the two differ, the first is scaled to the second.
  uint16_t sourceBlack = 0;
  uint16_t destinationBlack = 0;
  // Here blackPointCompensation leaves it to an external engine to find the black points.
  LinkFlags flags = {};
};

// The engine's transform, which takes gray profiles as they are stored.
TransformRef BuildEngineLink(const LinkPlan& plan);
// The same with every gray end turned so that 0 is black.
TransformRef BuildLinkWithGrayInversion(const LinkPlan& plan);

}  // namespace lum
