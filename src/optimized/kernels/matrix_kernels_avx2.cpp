#include "optimized/kernels/kernels_avx2.h"
#include "optimized/kernels/matrix_kernels.h"
#include "optimized/kernels/vector_pixels_avx2.h"

LUM_BEGIN_AVX2
namespace lum::avx2 {
namespace {

Channels Linear(const Pixel16* xyz, const XYZToRGBMatrixShaper& /*shaper*/) { return LoadChannels(xyz); }

Channels Linear(const Pixel8* rgb, const RGBToXYZMatrixShaper& shaper) {
  Channels linear{};
  for (int c = 0; c < 3; ++c) linear[c + 1] = ThroughCurve(rgb, c + 1, shaper.inputCurves[c]);
  return linear;
}

// The products are of signed words, so each input is lowered by 32768 and the offset makes up for it.
class VectorMatrix {
 public:
  VectorMatrix(const FixedMatrix<int16_t>& matrix, int shift) : shift_(shift) {
    for (int r = 0; r < 3; ++r) {
      const auto& row = matrix[r];
      rows_[r] = {
          .firstTwo = Splat(LoadUnaligned<int32_t>(&row)),
          .third = Splat(static_cast<uint16_t>(row[2])),
          .offset = Splat(static_cast<int32_t>(kOne15 * (row[0] + row[1] + row[2]) + (1u << (shift - 1))))};
    }
  }

  Channels Multiply(const Channels& pixels, int32_t limit) const {
    const __m256i lowered = Words(kOne15);
    const __m256i firstTwo =
        _mm256_xor_si256(_mm256_or_si256(pixels[1], _mm256_slli_epi32(pixels[2], 16)), lowered);
    const __m256i third = _mm256_xor_si256(pixels[3], lowered);
    Channels product{};
    for (int r = 0; r < 3; ++r) {
      const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(firstTwo, rows_[r].firstTwo),
                                           _mm256_madd_epi16(third, rows_[r].third));
      product[r + 1] = Limited(_mm256_srai_epi32(_mm256_add_epi32(sum, rows_[r].offset), shift_), limit);
    }
    return product;
  }

 private:
  struct Row {
    __m256i firstTwo;
    __m256i third;
    __m256i offset;
  } rows_[3];
  int shift_;
};

[[gnu::flatten]] void ToXYZ(const Pixel8* source, Pixel16* results, uint32_t count,
                            const RGBToXYZMatrixShaper& shaper) {
  const VectorMatrix matrix(shaper.matrix, kXYZShift);
  for (size_t i = 0; i < count; i += kGroup)
    StoreChannels(results + i, matrix.Multiply(Linear(source + i, shaper), UINT16_MAX));
}

[[gnu::flatten]] void ToRGB(const Pixel16* source, Pixel8* results, uint32_t count,
                            const XYZToRGBMatrixShaper& shaper) {
  const VectorMatrix matrix(shaper.matrix, kOutputTableShift);
  alignas(32) uint32_t entries[3][kBlockPixels];
  for (size_t i = 0; i < count; i += kGroup) {
    const Channels product = matrix.Multiply(Linear(source + i, shaper), kLastOutputEntry);
    for (int c = 0; c < 3; ++c) Store256(&entries[c][i], product[c + 1]);
  }
  StoreRGB(results, count, [&](size_t pixel, int c) { return shaper.outputTables[c][entries[c][pixel]]; });
}

// The sums of two pixels, one in each half, shifted down to the entries of their output tables.
__m256i TwoPixelsSums(const Pixel8* pixels, const RGBToRGBMatrixRecord& record) {
  const auto contributions = [&](int c) {
    const auto& table = record.contributions[c];
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Load128(&table[pixels[0][c + 1]])),
                                   Load128(&table[pixels[1][c + 1]]), 1);
  };
  const __m256i sums =
      _mm256_add_epi32(_mm256_add_epi32(contributions(0), contributions(1)), contributions(2));
  return _mm256_srai_epi32(sums, kOutputTableShift);
}

// Those of four pixels as words, limited to the tables: narrowing takes the negative ones to 0.
__m256i FourPixelsEntries(const Pixel8* pixels, const RGBToRGBMatrixRecord& record) {
  const __m256i words = NarrowToWords(TwoPixelsSums(pixels, record), TwoPixelsSums(pixels + 2, record));
  return _mm256_min_epu16(words, Words(kLastOutputEntry));
}

// A pixel's entries are kept as words in 64 bits, which one load brings to a general register. The second
// is the top half of the low 32 bits, and since the fourth word is 0 the third is all the bits above them.
template <bool kStreamed>
[[gnu::flatten]] void RGBToRGB(const Pixel8* source, Pixel8* results, uint32_t count,
                               const RGBToRGBMatrixRecord& record) {
  std::array<uint64_t, kBlockPixels> entries;
  for (size_t i = 0; i < count; i += 4) {
    Store256(&entries[i], FourPixelsEntries(source + i, record));
  }
  StoreRGB<kStreamed>(results, count, [&](size_t pixel, int c) {
    const uint64_t words = entries[pixel];
    const uint64_t entry = c == 0   ? words & 0xFFFF
                           : c == 1 ? static_cast<uint32_t>(words) >> 16
                                    : words >> 32;
    return record.shaper.outputTables[c][entry];
  });
}

// Blocks start on multiples of 32 bytes from the destination, so one on a multiple of 16 can be streamed.
void ConvertRGBToRGB(const void* source, void* destination, uint32_t count,
                     const RGBToRGBMatrixRecord& record) {
  const bool streamed = size_t{count} * sizeof(Pixel8) >= kStreamedBytes &&
                        reinterpret_cast<uintptr_t>(destination) % sizeof(__m128i) == 0;
  if (!streamed)
    return BlockKernel<RGBToRGB<false>, OptKernelMatrixRGBtoRGB>::Convert(source, destination, count, record);
  BlockKernel<RGBToRGB<true>, OptKernelMatrixRGBtoRGB>::Convert(source, destination, count, record);
  _mm_sfence();
}

}  // namespace

void AddMatrixKernels(FastPathSlots& slots) {
  slots.optKernelXYZtoMatrixRGB = BlockKernel<ToRGB, OptKernelXYZtoMatrixRGB>::Convert;
  slots.optKernelMatrixRGBtoXYZ = BlockKernel<ToXYZ, OptKernelMatrixRGBtoXYZ>::Convert;
  slots.optKernelMatrixRGBtoRGB = ConvertRGBToRGB;
}

}  // namespace lum::avx2
LUM_END_AVX2
