// The bytes of the built-in profiles. The build runs tools/built_in_profiles to write their definitions.
#pragma once

#include <cstdint>
#include <span>

#include "frame/code.h"

namespace lum {

struct CodedBlock {
  Code code;
  std::span<const uint8_t> bytes;
};

// Those that a host can ask for by code.
extern const std::span<const CodedBlock> kCodedBlocks;

extern const std::span<const uint8_t> kLab16Block;
extern const std::span<const uint8_t> kWideGamutYCCBlock;
extern const std::span<const uint8_t> kSYCC16Block;
extern const std::span<const uint8_t> kFilmBlock;

}  // namespace lum
