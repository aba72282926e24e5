/*
 * Packs float records into pixels 32 bytes at a time. Pack walks the tile with a converter that
 * turns the next few records into one vector, then hands the records left over to the portable
 * kernel for the same code. The template arguments tie together code, pixel size and converter, so
 * they must agree.
 */
#include "pixels/kernels/pack_avx2.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

// Each of these takes the records that follow to 32 bytes of pixels.

template <auto kWords>
__m256i ToWords(const float* records) {
  return kWords(_mm256_loadu_ps(records), _mm256_loadu_ps(records + 8));
}

template <auto kFloats>
__m256i FloatsFrom(const float* records) {
  return ToFloats<kFloats>(_mm256_loadu_ps(records));
}

template <EnginePackCode kCode, size_t kPixelBytes, auto kToPixels>
void Pack(void* destination, const float* tile, uint32_t count, uint32_t stride) {
  // Pixels of 8 bytes go four to a vector, and those of 16 bytes two.
  constexpr uint32_t kPixels = 32 / kPixelBytes;
  const DownwardRounding rounding;
  auto* pixels = static_cast<uint8_t*>(destination);
  const uint32_t grouped = Grouped(count, stride);
  for (uint32_t i = 0; i < grouped; i += kPixels, pixels += 32, tile += 4 * kPixels)
    Store256(pixels, kToPixels(tile));
  // Both pointers have already moved past the grouped records, so the portable kernel starts at
  // its own index 0.
  if (grouped < count) Portable().pack[KernelIndex(kCode)](pixels, tile, count - grouped, stride);
}

LUM_END_AVX2

template <EnginePackCode kCode, size_t kPixelBytes, auto kToPixels>
void ReplacePack(KernelTable& table) {
  table.pack[KernelIndex(kCode)] = Pack<kCode, kPixelBytes, kToPixels>;
}

}  // namespace

void AddPackKernels(KernelTable& table) {
  using enum EnginePackCode;
  ReplacePack<Pack15Code(3), 8, ToWords<Words15Pad3>>(table);
  ReplacePack<Pack15Code(4), 8, ToWords<Words15>>(table);
  ReplacePack<k15CMYKInverted, 8, ToWords<Words15Inverted>>(table);
  ReplacePack<kXYZ16, 8, ToWords<WordsXYZ16>>(table);
  ReplacePack<kFloatRGB, 16, FloatsFrom<ToRGBFloats>>(table);
  ReplacePack<kFloatXYZ, 16, FloatsFrom<ToXYZFloats>>(table);
}

}  // namespace lum::avx2
