#include "pixels/kernels/avx2.h"
#include "pixels/sample_scale.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

// Each of these takes two pixels to their two records.

inline __m256 Scaled(__m128i words, float scale) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(words)) * scale;
}
inline __m128i Limited(__m128i words) { return _mm_min_epu16(words, _mm_set1_epi16(INT16_MIN)); }
inline __m128i UnpaddedWords(const void* pair) { return _mm_srli_epi64(Load128(pair), 16); }

__m256 From15Pad3(const void* pair) { return Scaled(Limited(UnpaddedWords(pair)), kFrom15); }
__m256 From15x4(const void* pair) { return Scaled(Limited(Load128(pair)), kFrom15); }
__m256 From15Inverted(const void* pair) {
  return Scaled(_mm_subs_epu16(_mm_set1_epi16(INT16_MIN), Load128(pair)), kFrom15);
}
__m256 FromXYZ16(const void* pair) { return Scaled(UnpaddedWords(pair), kFrom16); }

__m256 FromRGBUnclamped(const void* pair) { return _mm256_castsi256_ps(_mm256_srli_si256(Load256(pair), 4)); }
__m256 FromRGB(const void* pair) { return Clamp01(FromRGBUnclamped(pair)); }
__m256 FromXYZUnclamped(const void* pair) { return FromRGBUnclamped(pair) * kFromXYZ; }
// The float after kMaxXYZ already gives a product of 1.
__m256 FromXYZ(const void* pair) { return Clamp01(FromXYZUnclamped(pair)); }

template <EngineUnpackCode kCode, size_t kPixelBytes, auto kFromPair>
void Unpack(const void* source, float* tile, uint32_t count, uint32_t stride) {
  const DownwardRounding rounding;
  const auto* pixels = static_cast<const uint8_t*>(source);
  const uint32_t grouped = Grouped(count, stride);
#pragma GCC unroll 4
  for (uint32_t i = 0; i < grouped; i += 2, pixels += 2 * kPixelBytes, tile += 8)
    _mm256_storeu_ps(tile, kFromPair(pixels));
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
  ReplaceUnpack<Unpack15Code(3), 8, From15Pad3>(table);
  ReplaceUnpack<Unpack15Code(4), 8, From15x4>(table);
  ReplaceUnpack<k15CMYKInverted, 8, From15Inverted>(table);
  ReplaceUnpack<kXYZ16, 8, FromXYZ16>(table);
  ReplaceUnpack<kFloatRGB, 16, FromRGB>(table);
  ReplaceUnpack<kFloatXYZ, 16, FromXYZ>(table);
  ReplaceUnpack<kFloatRGBUnclamped, 16, FromRGBUnclamped>(table);
  ReplaceUnpack<kFloatXYZUnclamped, 16, FromXYZUnclamped>(table);
}

}  // namespace lum::avx2
