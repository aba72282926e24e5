// Between flat XYZ and Lab in integers, for the fast paths that keep an XYZ end's grid in Lab.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "optimized/kernels/pixel_loop.h"
#include "pixels/sample_scale.h"

namespace lum {

// Both tables have an entry for every 32nd argument. 32768 stands for a luminance of 1.0 and for L* 100.

// L* of a luminance.
extern const std::array<uint16_t, 2049> kLabForwardTable;

// The luminance of an L*, up to the first entry that overflows a word; then that one again.
inline constexpr int32_t kLabInverseLimit = 1333 * 32;
extern const std::array<uint16_t, kLabInverseLimit / 32 + 2> kLabInverseTable;

// What a difference of two L* is worth in a* and b*: 500/116 on 14 bits and 200/116 on 15, for 100/256 of
// the unit.
inline constexpr int32_t kLightnessToA = 27586;
inline constexpr int32_t kLightnessToB = 22069;
// The reverse for a step of an 8-bit a* or b*, on 8 and on 7 bits.
inline constexpr int32_t kAToLightness = 19462;
inline constexpr int32_t kBToLightness = 24327;

inline int32_t LookUpLabTable(const uint16_t* table, int32_t argument) {
  const uint16_t* entry = table + (argument >> 5);
  return entry[0] + (((argument & 31) * (entry[1] - entry[0]) + 16) >> 5);
}

// From "PXYZ" to "PLAB".
inline Pixel16 XYZToLabPixel(Pixel16 xyz) {
  const auto lightness = [&](int channel) { return LookUpLabTable(kLabForwardTable.data(), xyz[channel]); };
  const auto limited = [](int32_t value) { return static_cast<uint16_t>(std::clamp(value, 0, 32768)); };
  const int32_t x = lightness(1);
  const int32_t y = lightness(2);
  const int32_t z = lightness(3);
  return {0, limited(y), limited((((x - y) * kLightnessToA + 8192) >> 14) + 16384),
          limited((((y - z) * kLightnessToB + 16384) >> 15) + 16384)};
}

// From "plab" to "PXYZ".
inline Pixel16 LabToXYZPixel(Pixel8 lab) {
  const auto luminance = [](int32_t lightness) {
    return static_cast<uint16_t>(
        LookUpLabTable(kLabInverseTable.data(), std::clamp(lightness, 0, kLabInverseLimit)));
  };
  const int32_t y = Scale8To15(lab[1]);
  return {0, luminance(y + (((lab[2] - 128) * kAToLightness + 128) >> 8)), luminance(y),
          luminance(y - (((lab[3] - 128) * kBToLightness + 64) >> 7))};
}

void OptKernelStandardLabToXYZ(const void* source, void* destination, uint32_t count);

}  // namespace lum
