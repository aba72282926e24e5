#pragma once

#include <cstdint>
#include <span>

#include "frame/stream.h"
#include "profiles/profile.h"

namespace lum {

// Reads one tag of a profile, which must outlive the stream. Positions count from the start of the tag, and
// passing its end is "bPro".
class LUMProfileTagStream final : public LUMStream {
 public:
  LUMProfileTagStream(const LUMProfile& profile, uint32_t tagOffset, uint32_t tagSize)
      : profile_(profile), tagOffset_(tagOffset), tagSize_(tagSize) {}
  // An absent tag is an empty one.
  LUMProfileTagStream(const LUMProfile& profile, Code signature)
      : LUMProfileTagStream(profile, profile.TagOffset(signature), profile.TagSize(signature)) {}

  void Read(std::span<uint8_t> destination) override;

  uint32_t Size() const { return tagSize_; }
  uint32_t Remaining() const { return Position() < tagSize_ ? tagSize_ - Position() : 0; }

 private:
  const LUMProfile& profile_;
  uint32_t tagOffset_;
  uint32_t tagSize_;
};

}  // namespace lum
