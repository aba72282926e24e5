/*
 * Replaces table entries for padded three-channel and four-channel pixels with AVX2 kernels that
 * convert two pixels per step. A pair function from the header turns the packed bytes into eight
 * floats, and the loop stores them as two adjacent records. Pixels that do not fit the pairs go to
 * the portable kernel of the same code, so the portable table must have an entry for it.
 */
#include "pixels/kernels/unpack_avx2.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

template <EngineUnpackCode kCode, size_t kPixelBytes, auto kFromPair>
void Unpack(const void* source, float* tile, uint32_t count, uint32_t stride) {
  const DownwardRounding rounding;
  const auto* pixels = static_cast<const uint8_t*>(source);
  const uint32_t grouped = Grouped(count, stride);
#pragma GCC unroll 4
  // Relies on an even count from Grouped, and on 0 for strides other than 4, because each turn
  // writes two records of four floats.
  for (uint32_t i = 0; i < grouped; i += 2, pixels += 2 * kPixelBytes, tile += 8)
    _mm256_storeu_ps(tile, kFromPair(pixels));
  // Both pointers have moved past the converted pairs, so the portable kernel resumes at the first
  // pixel left.
  if (grouped < count) Portable().unpack[KernelIndex(kCode)](pixels, tile, count - grouped, stride);
}

LUM_END_AVX2

template <EngineUnpackCode kCode, size_t kPixelBytes, auto kFromPair>
void ReplaceUnpack(KernelTable& table) {
  table.unpack[KernelIndex(kCode)] = Unpack<kCode, kPixelBytes, kFromPair>;
}

}  // namespace

void AddUnpackKernels(KernelTable& table) {
  using enum EngineUnpackCode;
  // The byte count must be half of what the pair function loads: 8 for the 16 bytes of Load128, 16
  // for the 32 of Load256.
  ReplaceUnpack<Unpack15Code(3), 8, From15Pad3>(table);
  ReplaceUnpack<Unpack15Code(4), 8, From15x4>(table);
  ReplaceUnpack<k15CMYKInverted, 8, From15Inverted>(table);
  ReplaceUnpack<kXYZ16, 8, FromXYZ16>(table);
  ReplaceUnpack<kFloatRGB, 16, FromFloats<FromRGBFloats>>(table);
  ReplaceUnpack<kFloatXYZ, 16, FromFloats<FromXYZFloats>>(table);
  ReplaceUnpack<kFloatRGBUnclamped, 16, FromFloats<FromRGBFloatsUnclamped>>(table);
  ReplaceUnpack<kFloatXYZUnclamped, 16, FromFloats<FromXYZFloatsUnclamped>>(table);
}

}  // namespace lum::avx2
