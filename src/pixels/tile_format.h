// The ways into and out of the float tile. "Pad3" is three channels behind a filler; "Full16" is 8 bytes of
// words on 0..65535 with the channels first.
#pragma once

#include <array>
#include <cstdint>

#include "pixels/kernel_step.h"
#include "pixels/packing.h"

namespace lum {

enum class EngineUnpackCode : uint32_t {
  kNone = 0,
  kLut8x1 = 23,  // to 37: Unpack8Code
  k15x1 = 38,    // to 52: Unpack15Code
  k15CMYKInverted = 53,
  kXYZ16,
  kFloatGray,
  kFloatRGB,
  kFloatXYZ,
  kFloatGrayUnclamped,
  kFloatRGBUnclamped,
  kFloatXYZUnclamped,
  kFull16x1,
  kFull16x3,
  kFull16x4,
  kFull16Lab,
};

enum class EnginePackCode : uint32_t {
  kNone = 0,
  k15x1 = 65,  // to 79: Pack15Code
  k15CMYKInverted = 80,
  kXYZ16,
  kFloatGray,
  kFloatRGB,
  kFloatXYZ,
  kFull16x1,
  kFull16x3,
  kFull16x4,
  kFull16Lab,
};

// The codes for 1 to 15 plain channels, of which three are padded.
constexpr EngineUnpackCode Unpack8Code(uint32_t channels) {
  return EngineUnpackCode{static_cast<uint32_t>(EngineUnpackCode::kLut8x1) + channels - 1};
}
constexpr EngineUnpackCode Unpack15Code(uint32_t channels) {
  return EngineUnpackCode{static_cast<uint32_t>(EngineUnpackCode::k15x1) + channels - 1};
}
constexpr EnginePackCode Pack15Code(uint32_t channels) {
  return EnginePackCode{static_cast<uint32_t>(EnginePackCode::k15x1) + channels - 1};
}

struct TileFormat {
  EngineUnpackCode code = EngineUnpackCode::kNone;
  std::array<const float*, kMaxChannels> lut{};  // for the 8-bit codes: each channel's 256 values
};

// What ConvertBuffer does to each pixel.
struct BufferConversion {
  uint32_t channels;  // of the tile: 4, or 16
  uint32_t sourceBytesPerPixel;
  uint32_t destinationBytesPerPixel;
  const TileFormat& unpack;
  const KernelStep* steps;  // the first of the chain, or null
  EnginePackCode pack;
  bool collapseRuns;  // runs the steps once for a run of equal pixels
};

}  // namespace lum
