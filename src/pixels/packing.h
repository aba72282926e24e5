// The codes of colour spaces and pixel layouts. lum/pixels.h describes each.
#pragma once

#include <cstdint>

#include "frame/code.h"
#include "lum/pixels.h"

namespace lum {

using PixelPacking = Code;

inline constexpr uint32_t kMaxChannels = 15;

// The count of a code made of a hexadecimal digit from 2 up and the last three characters of `family`,
// otherwise 0.
constexpr uint32_t CountedChannels(Code code, Code family) {
  if ((code ^ family) & 0x00FFFFFF) return 0;
  const uint32_t digit = code >> 24;
  if (digit >= '2' && digit <= '9') return digit - '0';
  return digit >= 'A' && digit <= 'F' ? digit - 'A' + 10 : 0;
}

// The reverse: CountedCode(11, "nCLR"_code) is "BCLR".
constexpr Code CountedCode(uint32_t channels, Code family) {
  const uint32_t digit = channels < 10 ? '0' + channels : 'A' + channels - 10;
  return digit << 24 | (family & 0x00FFFFFF);
}

// 0 for an unknown colour space.
constexpr uint32_t ColorSpaceChannels(Code space) {
  switch (space) {
    case "GRAY"_code: return 1;
    case "RGB "_code:
    case "Lab "_code:
    case "XYZ "_code:
    case "YCbr"_code: return 3;
    case "CMYK"_code: return 4;
    default: return CountedChannels(space, "nCLR"_code);
  }
}

// 0 for "null", -1 for a code that is no packing.
int32_t PackingBytesPerPixel(PixelPacking packing);

// The packing through which this one is converted to others; most are their own.
PixelPacking CanonicalPacking(PixelPacking packing);

// Whether the kernels may be given a buffer at this address as it is.
bool IsPackingAligned(const void* address, PixelPacking packing);

}  // namespace lum
