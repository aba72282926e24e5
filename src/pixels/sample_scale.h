// Conversions of one sample between its scales: 8 (0..255), 15 (0..32768), 16 (0..65535) and float (0..1).
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace lum {

inline constexpr uint32_t kOne15 = 32768;
inline constexpr uint32_t kHalf15 = 16384;

// The largest XYZ value that a word can hold, for which 1.0 stands in the float tile.
inline constexpr float kMaxXYZ = 65535.0f / 32768;

// The floats nearest 1/32768, 1/65535, 1/65792 (full-range a* and b*) and 1/kMaxXYZ.
inline constexpr float kFrom15 = 0x1p-15f;
inline constexpr float kFrom16 = 0x10001p-32f;
inline constexpr float kFrom16AB = 0xFF00FFp-40f;
inline constexpr float kFromXYZ = 0x10001p-17f;

// Toward zero. Unlike a cast it is defined for every value: NaN and what does not fit give INT32_MIN.
inline int32_t Truncate(double value) { return _mm_cvttsd_si32(_mm_set_sd(value)); }

// NaN gives 0.
template <std::floating_point T>
constexpr T Clamp01(T value) {
  return value > 0 ? (value < 1 ? value : 1) : 0;
}

constexpr uint16_t Limit15(uint32_t word) { return static_cast<uint16_t>(std::min(word, kOne15)); }

constexpr uint16_t Scale8To15(uint32_t byte) { return static_cast<uint16_t>((byte * 257 + 1) >> 1); }
constexpr uint8_t Scale15To8(uint32_t word) {
  return static_cast<uint8_t>((Limit15(word) * 255u + kHalf15) >> 15);
}
constexpr uint16_t Scale15To16(uint32_t word) {
  return static_cast<uint16_t>((Limit15(word) * 65535u + kHalf15) >> 15);
}
constexpr uint16_t Scale16To15(uint32_t word) {
  return static_cast<uint16_t>((word * kOne15 + 32767) / 65535);
}

// a* and b*, which are 0 at 128 as a byte, at 16384 on the scale of 15 and at 0x8080 on that of 16.
constexpr uint16_t ScaleAB8To15(uint32_t byte) { return static_cast<uint16_t>(byte << 7); }
constexpr uint8_t ScaleAB15To8(uint32_t word) {
  return static_cast<uint8_t>(std::min((word + 64) >> 7, 255u));
}
constexpr uint16_t ScaleAB15To16(uint32_t word) {
  return static_cast<uint16_t>(std::min((word * 257 + 64) >> 7, 65535u));
}
constexpr uint16_t ScaleAB16To15(uint32_t word) { return static_cast<uint16_t>((word * 128 + 128) / 257); }

// The Lab words of ICC version 2: L* is 100 at 0xFF00, and a* and b* are 0 at 0x8000.
constexpr uint16_t ScaleL15ToV2(uint32_t word) {
  return static_cast<uint16_t>((Limit15(word) * 255u + 64) >> 7);
}
constexpr uint16_t ScaleAB15ToV2(uint32_t word) { return static_cast<uint16_t>(std::min(word * 2, 65535u)); }
constexpr uint16_t ScaleABV2To15(uint32_t word) { return static_cast<uint16_t>(word >> 1); }

// Limits to 0..1 and rounds half up, whatever the rounding mode.
inline uint32_t Quantize(float value, uint32_t one) {
  return static_cast<uint32_t>(static_cast<int32_t>(double{Clamp01(value)} * one + 0.5));
}
inline uint8_t FloatTo8(float value) { return static_cast<uint8_t>(Quantize(value, 255)); }
inline uint16_t FloatTo15(float value) { return static_cast<uint16_t>(Quantize(value, kOne15)); }
inline uint16_t FloatTo16(float value) { return static_cast<uint16_t>(Quantize(value, 65535)); }

inline float FloatFrom8(uint8_t byte) { return static_cast<float>(byte) / 255; }
inline float FloatFrom15(uint16_t word) { return static_cast<float>(Limit15(word)) * kFrom15; }

}  // namespace lum
