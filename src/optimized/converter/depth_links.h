// The transforms of the bit-depth converter. Their source samples are full-range words that hold a shorter
// code in their high bits.
#pragma once

#include <array>
#include <cstdint>

#include "profiles/profile.h"
#include "transforms/transform.h"

namespace lum {

// The bits of each source channel's codes, 1 to 16; 16 for a channel that the source does not have.
using BitDepths = std::array<uint8_t, 4>;

struct DepthRequest {
  LUMProfile& destination;
  const uint8_t* depths;  // the host's, one for each channel of the source
  int32_t intent;
  const LUMOptionList* options;
};

struct DepthLink {
  TransformRef transform;
  BitDepths depths;
};

// "parm" for a depth of 0, a source of more than four channels or a space that has no such name.
DepthLink BuildProfileDepthLink(LUMProfile& source, const DepthRequest& request);
DepthLink BuildNamedDepthLink(Code space, const DepthRequest& request);

}  // namespace lum
