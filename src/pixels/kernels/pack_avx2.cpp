#include "pixels/kernels/pack_avx2.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

// Each of these takes records to 32 bytes of pixels.

inline __m256i Quantized(const float* records, float one) {
  return NarrowToWords(Quantize(_mm256_loadu_ps(records), one), Quantize(_mm256_loadu_ps(records + 8), one));
}

__m256i To15x4(const float* records) {
  return Words15(_mm256_loadu_ps(records), _mm256_loadu_ps(records + 8));
}
__m256i To15Pad3(const float* records) {
  return Words15Pad3(_mm256_loadu_ps(records), _mm256_loadu_ps(records + 8));
}
__m256i To15Inverted(const float* records) { return _mm256_sub_epi16(Words(kOne15), To15x4(records)); }
__m256i ToXYZ16(const float* records) { return _mm256_slli_epi64(Quantized(records, 65535), 16); }

__m256i ToRGB(const float* records) { return _mm256_slli_si256(Load256(records), 4); }
__m256i ToXYZ(const float* records) {
  return _mm256_slli_si256(_mm256_castps_si256(_mm256_loadu_ps(records) * kMaxXYZ), 4);
}

template <EnginePackCode kCode, size_t kPixelBytes, auto kToPixels>
void Pack(void* destination, const float* tile, uint32_t count, uint32_t stride) {
  constexpr uint32_t kPixels = 32 / kPixelBytes;
  const DownwardRounding rounding;
  auto* pixels = static_cast<uint8_t*>(destination);
  const uint32_t grouped = Grouped(count, stride);
  for (uint32_t i = 0; i < grouped; i += kPixels, pixels += 32, tile += 4 * kPixels)
    Store256(pixels, kToPixels(tile));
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
  ReplacePack<Pack15Code(3), 8, To15Pad3>(table);
  ReplacePack<Pack15Code(4), 8, To15x4>(table);
  ReplacePack<k15CMYKInverted, 8, To15Inverted>(table);
  ReplacePack<kXYZ16, 8, ToXYZ16>(table);
  ReplacePack<kFloatRGB, 16, ToRGB>(table);
  ReplacePack<kFloatXYZ, 16, ToXYZ>(table);
}

}  // namespace lum::avx2
