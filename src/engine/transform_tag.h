// Which of a profile's tags the engine reads for a direction and an intent.
#pragma once

#include <cstdint>

#include "frame/code.h"
#include "profiles/header.h"

namespace lum {

enum class Direction : uint8_t { kDeviceToPCS, kPCSToDevice, kDeviceLink, kAbstract };

// "rXYZ" stands for the matrix/TRC model and "kTRC" for the gray one; "bPro" when nothing fits.
// `floatTags` admits the multi-process tags "D2Bx" and "B2Dx".
Code ChooseTransformTag(LUMProfile& profile, Direction direction, int32_t intent, bool floatTags);

constexpr bool IsFloatTag(Code tag) {
  return (tag >= "D2B0"_code && tag <= "D2B3"_code) || (tag >= "B2D0"_code && tag <= "B2D3"_code);
}

// Equal for two profiles whose classes, spaces, illuminants and chosen tags are equal. Never 0.
uint32_t TransformTagDigest(LUMProfile& profile, Direction direction, int32_t intent, bool floatTags);

}  // namespace lum
