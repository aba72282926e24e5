// Profiles and transforms whose results can be worked out by hand.
#pragma once

#include <algorithm>
#include <array>

#include "support/conversion.h"
#include "support/icc_bytes.h"

namespace lum::test {

// One pixel of "PXYZ", "PRGB" or "CMYK".
using Words = std::array<uint16_t, 4>;

// What a Make procedure of the suite makes, which must succeed: `Made(lum.MakeCompressXYZ, 0.5)`.
template <class Procedure, class... Arguments>
OwnedTransform Made(Procedure make, const Arguments&... arguments) {
  OwnedTransform transform;
  EXPECT_OK(make(transform.Out(), arguments...));
  return transform;
}

// Its answer where it must fail, and clear its result.
template <class Procedure, class... Arguments>
LUMResult Refusal(Procedure make, const Arguments&... arguments) {
  int marker = 0;
  auto* transform = reinterpret_cast<LUMTransform*>(&marker);
  const LUMResult result = make(&transform, arguments...);
  EXPECT_EQ(transform, nullptr);
  return result;
}

// The destination's pixels, one for each of the source's, after a conversion that must succeed.
template <class To, class From>
std::vector<To> Applied(LUMTransform* transform, const std::vector<From>& source, LUMPacking sourcePacking,
                        LUMPacking destinationPacking, const To& before = {}) {
  std::vector<To> destination(source.size(), before);
  EXPECT_OK(lum.ApplyTransform(transform, source.data(), destination.data(),
                               static_cast<uint32_t>(source.size()), sourcePacking, destinationPacking,
                               nullptr));
  return destination;
}

inline OwnedTransform BuiltInLink(Code source, Code destination, const std::vector<Code>& flags = {}) {
  return Link(BuiltInProfile(source), BuiltInProfile(destination), kLUMRelativeColorimetric, flags);
}

// A lut16 tag of two grid points, with the same input curve for every channel and straight output curves.
inline Bytes CornerLutTag(uint32_t inputs, uint32_t outputs, const std::vector<uint16_t>& inputCurve,
                          const std::vector<uint16_t>& corners) {
  ByteWriter tag = TagOfType("mft2"_code).U8(inputs).U8(outputs).U8(2).U8(0);
  for (int i = 0; i < 9; ++i) tag.Fixed(i % 4 == 0);
  tag.U16(static_cast<uint32_t>(inputCurve.size())).U16(2);
  for (uint32_t c = 0; c < inputs; ++c) {
    for (const uint16_t entry : inputCurve) tag.U16(entry);
  }
  for (const uint16_t value : corners) tag.U16(value);
  for (uint32_t c = 0; c < outputs; ++c) tag.U16(0).U16(65535);
  return tag;
}

// Prints with black ink alone: all of it up to the L* `clip`, and from there less and less up to white.
inline Bytes BlackInkTag(double clip) {
  std::vector<uint16_t> lightness;
  for (int i = 0; i < 256; ++i) {
    const double l = i * 257 * 100.0 / 0xFF00;
    lightness.push_back(
        static_cast<uint16_t>(std::lround(std::clamp((l - clip) / (100 - clip), 0.0, 1.0) * 65535)));
  }
  std::vector<uint16_t> corners(8 * 4);
  for (size_t corner = 0; corner < 4; ++corner) corners[corner * 4 + 3] = 65535;
  return CornerLutTag(3, 4, lightness, corners);
}

// A press on which only black ink shows, as L* = 100 - 80 K, on a paper of luminance 0.8. Its perceptual
// table compresses the shadows, its colorimetric one is exact, and its saturation one clips at L* 30.
inline IccProfile BlackInkPress() {
  std::vector<uint16_t> corners;
  for (int corner = 0; corner < 16; ++corner) {
    corners.insert(corners.end(), {static_cast<uint16_t>(corner % 2 ? 0xFF00 / 5 : 0xFF00), 0x8000, 0x8000});
  }
  return {.profileClass = "prtr"_code,
          .space = "CMYK"_code,
          .pcs = "Lab "_code,
          .tags = {{"wtpt"_code, XYZTag(0.8 * 0.9642, 0.8, 0.8 * 0.8249)},
                   {"A2B0"_code, CornerLutTag(4, 3, {0, 65535}, corners)},
                   {"B2A0"_code, BlackInkTag(0)},
                   {"B2A1"_code, BlackInkTag(20)},
                   {"B2A2"_code, BlackInkTag(30)}}};
}

}  // namespace lum::test
