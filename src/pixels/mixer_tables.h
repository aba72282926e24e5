// What the mixer kernels are given besides a mask and pixels. Weights run over 0..32768.
#pragma once

#include <array>
#include <cstdint>

namespace lum {

// One "PXYZ" pixel: filler, X, Y, Z.
using MixColor = std::array<uint16_t, 4>;

// For each mask value, the share that the pixel keeps.
using MixWeights = std::array<uint16_t, 256>;

// For each mask value, a colour with its own share in place of the filler.
using TintTable = std::array<MixColor, 256>;

// Below 0 the colour covers the pixel, and at 0 it multiplies it. Above 0 it does both, and the mode is the
// share of covering.
using MixMode = int16_t;

struct Checkerboard {
  uint32_t squareSize;  // a power of two, or 0 for colorA everywhere
  MixColor colorA;      // of the square at the image's origin
  MixColor colorB;
};

}  // namespace lum
