#pragma once

#include <cstdint>
#include <optional>

#include "profiles/colour_maths.h"

namespace lum {

// How a profile is turned into steps.
struct StepOptions {
  bool overRange = false;  // matrices are unclamped, and curves reach beyond 0..1
  bool floatTags = false;  // the multi-process tags may be chosen
  // With it, a CMYK table takes full black ink to a neutral of about this L*, on 0..32768.
  std::optional<uint16_t> neutralBlackL;
};

// One end of a transform tag.
struct TagEnd {
  Code space;
  bool isPCS;  // as opposed to a device space, which may be Lab or XYZ as well
};

}  // namespace lum
