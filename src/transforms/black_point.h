// What a profile makes of its darkest colours. Ask through the profile, which remembers the answers.
#pragma once

#include <cstdint>

#include "frame/options.h"

namespace lum {

// The darkest L* that the profile produces or reproduces, with 32768 for 100.
uint16_t SourceBlackPoint(LUMProfile& profile, int32_t intent, EngineChoice engine);
uint16_t DestinationBlackPoint(LUMProfile& profile, int32_t intent, EngineChoice engine);

// Whether this is a gray profile in which 0 is the lightest value.
bool IsInvertedGray(LUMProfile& profile, EngineChoice engine);

}  // namespace lum
