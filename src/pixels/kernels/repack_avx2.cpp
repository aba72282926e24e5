/*
 * Converts pixels between packings eight at a time with AVX2. Small group converters do the
 * arithmetic, and the Repack template walks the buffers with them and hands the last few pixels to
 * the portable kernel of the same slot. Dithering has a loop of its own, because it must carry the
 * seed from group to group and on into the portable kernel. Fillers follow the portable rule: byte
 * fillers become 0, while those of words and floats keep what the destination held.
 */
#include "pixels/kernels/avx2.h"
#include "pixels/kernels/dither.h"
#include "pixels/sample_scale.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

// From 32767 up every word gives 255, so the limit can be one that suits a signed multiplication.
inline __m256i Round15To8(__m256i words) {
  // The multiplication adds 16384 to the product and shifts it right by 15, so 16384 * 255 gives
  // 128, which is 127.5 rounded up.
  return _mm256_mulhrs_epi16(_mm256_min_epu16(words, Words(32767)), Words(255));
}

inline __m256i ClearFillers(__m256i pixels) { return _mm256_andnot_si256(_mm256_set1_epi32(0xFF), pixels); }

// Four pixels of words, or two of floats, around the fillers that are there.
inline void StorePaddedWords(uint8_t* to, __m256i pixels) {
  // Mask 0x11 takes words 0 and 4 of each 128-bit lane from the destination, which must therefore
  // be readable.
  Store256(to, _mm256_blend_epi16(pixels, Load256(to), 0x11));
}
inline void StorePaddedFloats(uint8_t* to, __m256 pixels) {
  Store256(to, _mm256_blend_epi32(_mm256_castps_si256(pixels), Load256(to), 0x11));
}

// Four float pixels as words.
inline __m256i LoadQuantized(const uint8_t* from, float one) {
  return NarrowToWords(Quantize(_mm256_castsi256_ps(Load256(from)), one),
                       Quantize(_mm256_castsi256_ps(Load256(from + 32)), one));
}

// Each of these takes four pixels to words, and is used twice to make a group of 8-bit pixels.

__m256i Rounded15(const uint8_t* from) { return Round15To8(Load256(from)); }
// L is scaled by 255 / 32768, but a and b are divided by 128 with rounding, so 16384 gives 128.
// The saturating addition keeps high words from wrapping to 0. A word of 32768 gives 256, which is
// left for the narrowing to limit. Mask 0xCC picks the last two words of each pixel.
__m256i RoundedLab(const uint8_t* from) {
  const __m256i ab = _mm256_srli_epi16(_mm256_adds_epu16(Load256(from), Words(64)), 7);
  return _mm256_blend_epi16(Rounded15(from), ab, 0xCC);
}
__m256i RoundedFloats(const uint8_t* from) { return LoadQuantized(from, 255); }

// Each of these converts one group.

template <size_t kSourceBytes, auto kRounded, bool kPadded = true>
void To8(const uint8_t* from, uint8_t* to) {
  // Both halves are read before the store, so a group may be converted in place.
  const __m256i pixels = NarrowToBytes(kRounded(from), kRounded(from + 4 * kSourceBytes));
  Store256(to, kPadded ? ClearFillers(pixels) : pixels);
}

void GrayTo8(const uint8_t* from, uint8_t* to) {
  const __m128i words = _mm256_castsi256_si128(Round15To8(_mm256_zextsi128_si256(Load128(from))));
  _mm_storeu_si64(to, _mm_packus_epi16(words, words));
}

// Multiplying by 257 spreads a byte over 0..65535, and averaging with 0 halves that, rounding up:
// 255 gives 32768 and 128 gives 16448. The first store covers 32 bytes before source bytes 16 to
// 31 are read, so this cannot work in place.
void BytesTo15(const uint8_t* from, uint8_t* to) {
  for (int half = 0; half < 2; ++half) {
    const __m256i full = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(Load128(from + 16 * half)), Words(257));
    StorePaddedWords(to + 32 * half, _mm256_avg_epu16(full, _mm256_setzero_si256()));
  }
}

void FloatsTo15(const uint8_t* from, uint8_t* to) {
  for (int half = 0; half < 2; ++half)
    StorePaddedWords(to + 32 * half, LoadQuantized(from + 64 * half, kOne15));
}

void BytesToFloats(const uint8_t* from, uint8_t* to) {
  for (int pair = 0; pair < 4; ++pair)
    StorePaddedFloats(to + 32 * pair,
                      _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadu_si64(from + 8 * pair))) / 255);
}

void WordsToFloats(const uint8_t* from, uint8_t* to) {
  for (int pair = 0; pair < 4; ++pair) {
    // INT16_MIN has the bits 0x8000, which the unsigned minimum takes as 32768.
    const __m128i words = _mm_min_epu16(Load128(from + 16 * pair), _mm_set1_epi16(INT16_MIN));
    StorePaddedFloats(to + 32 * pair, _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(words)) * kFrom15);
  }
}

// The two loads overlap, so that together they cover just the 24 bytes.
void ThreeToFourBytes(const uint8_t* from, uint8_t* to) {
  // The upper load starts at byte 8, so pixel 4, at byte 12, is at index 4 of its lane. An index
  // of -1 writes the filler as 0.
  const __m256i order = _mm256_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11,  //
                                         -1, 4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15);
  Store256(to, _mm256_shuffle_epi8(_mm256_set_m128i(Load128(from + 8), Load128(from)), order));
}

void FourToThreeBytes(const uint8_t* from, uint8_t* to) {
  const __m128i order = _mm_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -1, -1, -1, -1);
  const __m256i halves = _mm256_shuffle_epi8(Load256(from), _mm256_set_m128i(order, order));
  // Each lane now holds 12 useful bytes and 4 zeros; this closes the gap between them, and the two
  // stores write exactly 24 bytes.
  const __m256i joined = _mm256_permutevar8x32_epi32(halves, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 3));
  Store128(to, _mm256_castsi256_si128(joined));
  _mm_storeu_si64(to + 16, _mm256_extracti128_si256(joined, 1));
}

// `kSlot` finds the kernel's place in a table.
template <auto kSlot, size_t kSourceBytes, size_t kDestinationBytes, auto kConvertGroup>
void Repack(const void* source, void* destination, size_t count) {
  const auto* from = static_cast<const uint8_t*>(source);
  auto* to = static_cast<uint8_t*>(destination);
  for (; count >= kGroup; count -= kGroup, from += kGroup * kSourceBytes, to += kGroup * kDestinationBytes)
    kConvertGroup(from, to);
  // For 19 pixels, two groups are done above and the last 3 here, from the advanced pointers.
  if (count) kSlot(Portable())(from, to, count);
}

// The next draws of the generator, one in each 64-bit lane.
class Draws {
 public:
  // The seed is a copy, so drawing ahead leaves the caller's seed alone even when no group
  // follows.
  explicit Draws(uint32_t seed) {
    alignas(32) uint64_t draws[kGroup];
    for (uint64_t& draw : draws) draw = DrawDither(seed);
    lanes_[0] = Load256(draws);
    lanes_[1] = Load256(draws + 4);
  }

  // For four pixels: the 15 bits that count, in each of the pixel's words.
  __m256i Noise(int half) const {
    // The low word of each 64-bit lane is copied to all four words, so a pixel's channels share
    // one draw, as in RepackDithered.
    return _mm256_and_si256(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes_[half], 0), 0),
                            Words(0x7FFF));
  }

  // Element 6 is the low half of the last lane: the eighth draw, from which the generator
  // continues.
  uint32_t Last() const { return static_cast<uint32_t>(_mm256_extract_epi32(lanes_[1], 6)); }

  // Each lane jumps eight draws ahead. Adding the product's low 31 bits to the rest reduces it
  // modulo 2^31 - 1, since 2^31 leaves 1.
  void NextGroup() {
    const __m256i modulus = _mm256_set1_epi64x(kDitherModulus);
    for (__m256i& lanes : lanes_) {
      const __m256i product = _mm256_mul_epu32(lanes, _mm256_set1_epi64x(kGroupMultiplier));
      const __m256i sum =
          _mm256_add_epi32(_mm256_and_si256(product, modulus), _mm256_srli_epi64(product, 31));
      // Below the modulus the subtraction wraps to a huge value and the minimum keeps the sum;
      // otherwise it keeps the difference.
      lanes = _mm256_min_epu32(sum, _mm256_sub_epi32(sum, modulus));
    }
  }

 private:
  static constexpr uint32_t kGroupMultiplier = DitherMultiplier(kGroup);

  __m256i lanes_[2];
};

inline __m256i Dither(__m256i words, __m256i noise) {
  const __m256i held = _mm256_min_epu16(_mm256_max_epu16(words, Words(64)), Words(32704));
  // Doubles the slope within 64 of either limit, so that 64 becomes 0 and 32704 becomes 32768.
  // Black and white then come out as exactly 0 and 255 whatever the noise.
  const __m256i stretched = _mm256_sub_epi16(_mm256_add_epi16(held, _mm256_subs_epu16(held, Words(32640))),
                                             _mm256_subs_epu16(Words(128), held));
  // The product with 255 has 23 bits: the noise is added to the low 15, and the carry to the rest.
  const __m256i low = _mm256_and_si256(_mm256_mullo_epi16(stretched, Words(255)), Words(0x7FFF));
  // Taking the high word of a product with 510 is the same as shifting the one with 255 right by
  // 15. For 16384 it gives 127 with 16384 left over, so noise from 16384 up makes it 128.
  return _mm256_add_epi16(_mm256_mulhi_epu16(stretched, Words(2 * 255)),
                          _mm256_srli_epi16(_mm256_add_epi16(low, noise), 15));
}

template <uint32_t kChannels>
void Dither15To8(const void* source, void* destination, size_t count, uint32_t& seed) {
  const auto* from = static_cast<const uint8_t*>(source);
  auto* to = static_cast<uint8_t*>(destination);
  for (Draws draws(seed); count >= kGroup; count -= kGroup, from += 64, to += 32, draws.NextGroup()) {
    const __m256i pixels =
        NarrowToBytes(Dither(Load256(from), draws.Noise(0)), Dither(Load256(from + 32), draws.Noise(1)));
    Store256(to, kChannels == 3 ? ClearFillers(pixels) : pixels);
    // Saved before NextGroup moves on, so the portable kernel continues with the draw after this
    // group's last.
    seed = draws.Last();
  }
  Portable().repack15To8[kChannels - 2].dithered(from, to, count, seed);
}

LUM_END_AVX2

// Quantize relies on the mode; the result does not depend on it.
template <RepackKernel kKernel>
void RoundingDownward(const void* source, void* destination, size_t count) {
  // It needs a name: a temporary would be gone before the kernel runs.
  const DownwardRounding rounding;
  kKernel(source, destination, count);
}

}  // namespace

void AddRepackKernels(KernelTable& table) {
// The slot becomes a captureless lambda, which can be a template argument; the rest is variadic
// because To8's own arguments contain commas.
#define LUM_REPACK(slot, ...) Repack<[](const KernelTable& kernels) { return kernels.slot; }, __VA_ARGS__>
  table.repack15To8Gray.plain = LUM_REPACK(repack15To8Gray.plain, 2, 1, GrayTo8);
  table.repack15To8[3 - 2] = {Dither15To8<3>, LUM_REPACK(repack15To8[3 - 2].plain, 8, 4, To8<8, Rounded15>)};
  table.repack15To8[4 - 2] = {Dither15To8<4>,
                              LUM_REPACK(repack15To8[4 - 2].plain, 8, 4, To8<8, Rounded15, false>)};
  // Only the plain kernel is replaced; the dithering one stays as the table had it.
  table.repack15LabTo8.plain = LUM_REPACK(repack15LabTo8.plain, 8, 4, To8<8, RoundedLab>);
  table.repack8To15Pad3 = LUM_REPACK(repack8To15Pad3, 4, 8, BytesTo15);
  table.repackFloatRGBTo8.plain =
      RoundingDownward<LUM_REPACK(repackFloatRGBTo8.plain, 16, 4, To8<16, RoundedFloats>)>;
  table.repackFloatRGBTo15 = RoundingDownward<LUM_REPACK(repackFloatRGBTo15, 16, 8, FloatsTo15)>;
  table.repack8ToFloatRGB = LUM_REPACK(repack8ToFloatRGB, 4, 16, BytesToFloats);
  table.repack15ToFloatRGB = LUM_REPACK(repack15ToFloatRGB, 8, 16, WordsToFloats);
  table.repack3To4Bytes = LUM_REPACK(repack3To4Bytes, 3, 4, ThreeToFourBytes);
  table.repack4To3Bytes = LUM_REPACK(repack4To3Bytes, 4, 3, FourToThreeBytes);
#undef LUM_REPACK
}

}  // namespace lum::avx2
