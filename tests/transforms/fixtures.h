// Profiles and transforms whose results can be worked out by hand.
#pragma once

#include <algorithm>
#include <array>

#include "support/conversion.h"
#include "support/lut_tags.h"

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

// Prints with black ink alone: all of it up to the L* `clip`, and from there less and less up to white.
inline Bytes BlackInkTag(double clip) {
  std::vector<uint16_t> lightness;
  for (int i = 0; i < 256; ++i) {
    const double l = i * 257 * 100.0 / 0xFF00;
    lightness.push_back(
        static_cast<uint16_t>(std::lround(std::clamp((l - clip) / (100 - clip), 0.0, 1.0) * 65535)));
  }
  return Lut16Tag({3, 4, 2, [](const Color& lab) { return Color{0, 0, 0, 1 - lab[0]}; }}, lightness);
}

// A press on which only black ink shows, as L* = 100 - 80 K, on a paper of luminance 0.8. Its perceptual
// table compresses the shadows, its colorimetric one is exact, and its saturation one clips at L* 30.
inline IccProfile BlackInkPress() {
  const auto toLab = [](const Color& inks) {
    return Color{(1 - 0.8 * inks[3]) * 0xFF00 / 65535, 0x8000 / 65535.0, 0x8000 / 65535.0};
  };
  return {.profileClass = "prtr"_code,
          .space = "CMYK"_code,
          .pcs = "Lab "_code,
          .tags = {{"wtpt"_code, XYZTag(0.8 * 0.9642, 0.8, 0.8 * 0.8249)},
                   {"A2B0"_code, Lut16Tag({4, 3, 2, toLab})},
                   {"B2A0"_code, BlackInkTag(0)},
                   {"B2A1"_code, BlackInkTag(20)},
                   {"B2A2"_code, BlackInkTag(30)}}};
}

}  // namespace lum::test
