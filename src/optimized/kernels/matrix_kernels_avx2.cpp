#include "optimized/kernels/kernels_avx2.h"
#include "optimized/kernels/matrix_kernels.h"
#include "optimized/kernels/vector_pixels_avx2.h"

LUM_BEGIN_AVX2
namespace lum::avx2 {
namespace {

Channels Linear(const Pixel16* xyz, const XYZToRGBMatrixShaper& /*shaper*/) { return LoadChannels(xyz); }

template <class Shaper>
Channels Linear(const Pixel8* rgb, const Shaper& shaper) {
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

template <class Source, class Shaper>
[[gnu::flatten]] void ToRGB(const Source* source, Pixel8* results, uint32_t count, const Shaper& shaper) {
  const VectorMatrix matrix(shaper.matrix, kOutputTableShift);
  alignas(32) uint32_t entries[3][kBlockPixels];
  for (size_t i = 0; i < count; i += kGroup) {
    const Channels product = matrix.Multiply(Linear(source + i, shaper), kLastOutputEntry);
    for (int c = 0; c < 3; ++c) Store256(&entries[c][i], product[c + 1]);
  }
  StoreRGB(results, count, [&](size_t pixel, int c) { return shaper.outputTables[c][entries[c][pixel]]; });
}

}  // namespace

void AddMatrixKernels(FastPathSlots& slots) {
  slots.optKernelXYZtoMatrixRGB =
      BlockKernel<ToRGB<Pixel16, XYZToRGBMatrixShaper>, OptKernelXYZtoMatrixRGB>::Convert;
  slots.optKernelMatrixRGBtoXYZ = BlockKernel<ToXYZ, OptKernelMatrixRGBtoXYZ>::Convert;
  slots.optKernelMatrixRGBtoRGB =
      BlockKernel<ToRGB<Pixel8, RGBToRGBMatrixShaper>, OptKernelMatrixRGBtoRGB>::Convert;
}

}  // namespace lum::avx2
LUM_END_AVX2
