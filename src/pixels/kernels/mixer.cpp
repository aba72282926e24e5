// Blending colours into XYZ pixels through a mask.
#include <algorithm>

#include "pixels/kernels/families.h"
#include "pixels/kernels/pixel_layout.h"
#include "pixels/sample_scale.h"

namespace lum {
namespace {

constexpr int32_t kFullWeight = kOne15;

// The weight is at most kFullWeight, so the product just fits.
int32_t Blend(int32_t from, int32_t to, int32_t weight) {
  return from + (((to - from) * weight + kFullWeight / 2) >> 15);
}

// Two values above 1.0 would brighten each other, and might not fit.
int32_t Multiply(int32_t a, int32_t b) {
  return a > kFullWeight && b > kFullWeight ? std::max(a, b) : (a * b + kFullWeight / 2) >> 15;
}

// A sample under a colour at full strength.
int32_t Overprint(int32_t color, int32_t sample, MixMode mode) {
  return mode < 0 ? color : Blend(Multiply(color, sample), color, mode);
}

// `mix` takes the colour's sample and the pixel's.
template <class Mix>
void MixPixel(void* pixels, size_t index, const MixColor& color, Mix mix) {
  auto xyz = PaddedWords::Load(pixels, index);
  for (uint32_t c = 0; c < 3; ++c) xyz[c] = static_cast<uint16_t>(mix(color[c + 1], xyz[c]));
  PaddedWords::Store(pixels, index, xyz);
}

void MixSpotPixel(void* pixels, size_t index, const MixColor& spot, MixMode mode, int32_t kept) {
  if (kept >= kFullWeight) return;
  MixPixel(pixels, index, spot, [=](int32_t color, int32_t sample) {
    return Blend(Overprint(color, sample, mode), sample, kept);
  });
}

constexpr MixMode kCover = -1;

uint8_t MaskByte(const void* mask, size_t index) { return static_cast<const uint8_t*>(mask)[index]; }

void MixSpot8(const void* mask, void* pixels, uint32_t count, const MixColor& spot, MixMode mode,
              const MixWeights& ramp) {
  for (size_t i = 0; i < count; ++i) MixSpotPixel(pixels, i, spot, mode, ramp[MaskByte(mask, i)]);
}

void MixSpot15(const void* mask, void* pixels, uint32_t count, const MixColor& spot, MixMode mode,
               const MixWeights& ramp) {
  for (size_t i = 0; i < count; ++i) {
    const int32_t position = Limit15(Words<1>::Load(mask, i)[0]) * 255;
    const int32_t entry = position >> 15, fraction = position & 0x7FFF;
    // A zero fraction must not step to the next entry: after the last there is none.
    MixSpotPixel(pixels, i, spot, mode,
                 fraction ? Blend(ramp[entry], ramp[entry + 1], fraction) : ramp[entry]);
  }
}

void MixAlpha(const void* mask, void* pixels, uint32_t count, const MixColor& color,
              const MixWeights& weights) {
  MixSpot8(mask, pixels, count, color, kCover, weights);
}

void MixTint(const void* mask, void* pixels, uint32_t count, const TintTable& tints, MixMode mode) {
  for (size_t i = 0; i < count; ++i) {
    const MixColor& tint = tints[MaskByte(mask, i)];
    if (tint[0] == 0) continue;
    // Plain multiplying is all or nothing.
    const int32_t strength = mode == 0 ? kFullWeight : Limit15(tint[0]);
    MixPixel(pixels, i, tint, [=](int32_t color, int32_t sample) {
      return Blend(sample, Overprint(color, sample, mode), strength);
    });
  }
}

void MixChecker(const void* mask, void* pixels, uint32_t rows, uint32_t columns, uint32_t rowOrigin,
                uint32_t columnOrigin, const Checkerboard& board) {
  size_t i = 0;
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t column = 0; column < columns; ++column, ++i) {
      const bool odd = ((rowOrigin + row) ^ (columnOrigin + column)) & board.squareSize;
      const MixColor& color = odd ? board.colorB : board.colorA;
      if (const uint8_t opacity = MaskByte(mask, i))
        MixSpotPixel(pixels, i, color, kCover, Scale8To15(opacity));
      else
        Words<4>::Store(pixels, i, color);
    }
  }
}

}  // namespace

void AddMixerKernels(KernelTable& table) {
  table.mixSpot8 = MixSpot8;
  table.mixSpot15 = MixSpot15;
  table.mixTint = MixTint;
  table.mixAlpha = MixAlpha;
  table.mixChecker = MixChecker;
}

}  // namespace lum
