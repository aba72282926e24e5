#pragma once

#include <algorithm>
#include <cstdint>

#include "pixels/sample_scale.h"

namespace lum {

// The engine's working buffer, meant for the stack: one record of Stride() floats for each pixel, nominally
// on 0..1 and at first all 0.
class FloatTile {
 public:
  // For 1 to 16 channels. Holds the `requested` pixels or as many as fit, which is 256 or more.
  FloatTile(uint32_t channels, uint32_t requested)
      : stride_((channels + 3) / 4 * 4),
        capacity_(std::min(requested, (stride_ == 4 ? kNarrowFloats : kFloats) / stride_ / 32 * 32)) {
    std::fill_n(samples_, capacity_ * stride_, 0.0f);
  }

  float* Data() { return samples_; }
  uint32_t Capacity() const { return capacity_; }
  uint32_t Stride() const { return stride_; }

  float Get(uint32_t pixel, uint32_t channel) const { return samples_[pixel * stride_ + channel]; }
  void Set(uint32_t pixel, uint32_t channel, float value) { samples_[pixel * stride_ + channel] = value; }

  // None of these clamps: a sample outside 0..1 wraps.
  uint8_t Get8(uint32_t pixel, uint32_t channel) const { return Scaled<uint8_t>(pixel, channel, 255); }
  uint16_t Get15(uint32_t pixel, uint32_t channel) const { return Scaled<uint16_t>(pixel, channel, 32768); }
  uint16_t Get16(uint32_t pixel, uint32_t channel) const { return Scaled<uint16_t>(pixel, channel, 65535); }
  int32_t Get20(uint32_t pixel, uint32_t channel) const { return Scaled<int32_t>(pixel, channel, 1 << 20); }

  void Set8(uint32_t pixel, uint32_t channel, uint8_t byte) { Set(pixel, channel, FloatFrom8(byte)); }
  void Set15(uint32_t pixel, uint32_t channel, uint16_t word) { Set(pixel, channel, word * kFrom15); }
  void Set16(uint32_t pixel, uint32_t channel, uint16_t word) { Set(pixel, channel, word / 65535.0f); }

 private:
  static constexpr uint32_t kFloats = 4096;
  static constexpr uint32_t kNarrowFloats = 1024;

  template <class Integer>
  Integer Scaled(uint32_t pixel, uint32_t channel, double one) const {
    return static_cast<Integer>(Truncate(Get(pixel, channel) * one + 0.5));
  }

  uint32_t stride_;
  uint32_t capacity_;
  alignas(32) float samples_[kFloats];
};

}  // namespace lum
