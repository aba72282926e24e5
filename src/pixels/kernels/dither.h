#pragma once

#include <algorithm>
#include <cstdint>

namespace lum {

// The minimal-standard generator of Park and Miller. Seeds run from 1 to kDitherModulus - 1.
inline constexpr uint32_t kDitherMultiplier = 16807;
inline constexpr uint32_t kDitherModulus = 0x7FFFFFFF;

constexpr uint32_t DrawDither(uint32_t& seed) {
  // 2^31 is 1 in this modulus, so the product's high bits are added to its low ones.
  const uint64_t product = uint64_t{seed} * kDitherMultiplier;
  const auto sum = static_cast<uint32_t>((product & kDitherModulus) + (product >> 31));
  return seed = sum >= kDitherModulus ? sum - kDitherModulus : sum;
}

// The multiplier that makes so many draws at once.
constexpr uint32_t DitherMultiplier(uint32_t draws) {
  uint32_t seed = 1;
  while (draws--) DrawDither(seed);
  return seed;
}

// The draw takes the place of the rounding term. The 128 words at either end are stretched twofold, so that
// the outer 64 give 0 or 255 whatever is drawn.
constexpr uint8_t Dither15To8(uint32_t word, uint32_t draw) {
  if (word <= 64) return 0;
  if (word >= 32704) return 255;
  const uint32_t stretched = word < 128 ? 2 * word - 128 : word > 32640 ? 2 * word - 32640 : word;
  return static_cast<uint8_t>((stretched * 255 + (draw & 0x7FFF)) >> 15);
}

constexpr uint8_t DitherAB15To8(uint32_t word, uint32_t draw) {
  return static_cast<uint8_t>(std::min((word + (draw & 127)) >> 7, 255u));
}

}  // namespace lum
