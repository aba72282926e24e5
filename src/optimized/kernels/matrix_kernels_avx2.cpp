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

Channels Multiply(const FixedMatrix<int16_t>& matrix, const Channels& pixels, int shift, int32_t limit) {
  Channels product{};
  for (int r = 0; r < 3; ++r) {
    __m256i sum = Splat(1 << (shift - 1));
    for (int c = 0; c < 3; ++c)
      sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(pixels[c + 1], Splat(matrix[r][c])));
    product[r + 1] = Limited(_mm256_srai_epi32(sum, shift), limit);
  }
  return product;
}

[[gnu::flatten]] void ToXYZ(const Pixel8* source, Pixel16* results, uint32_t count,
                            const RGBToXYZMatrixShaper& shaper) {
  const FixedMatrix<int16_t> matrix = shaper.matrix;
  for (uint32_t i = 0; i < count; i += kVectorPixels)
    StoreChannels(results + i, Multiply(matrix, Linear(source + i, shaper), kXYZShift, UINT16_MAX));
}

template <class Source, class Shaper>
[[gnu::flatten]] void ToRGB(const Source* source, Pixel8* results, uint32_t count, const Shaper& shaper) {
  const FixedMatrix<int16_t> matrix = shaper.matrix;
  uint32_t entries[3][kBlockPixels];
  for (uint32_t i = 0; i < count; i += kVectorPixels) {
    const Channels product =
        Multiply(matrix, Linear(source + i, shaper), kOutputTableShift, kLastOutputEntry);
    for (int c = 0; c < 3; ++c) Store(&entries[c][i], product[c + 1]);
  }
  const ShaperOutputTables& tables = shaper.outputTables;
  for (uint32_t i = 0; i < count; ++i)
    StorePixel<uint32_t>(results, i,
                         tables[0][entries[0][i]] << 8 | tables[1][entries[1][i]] << 16 |
                             uint32_t{tables[2][entries[2][i]]} << 24);
}

}  // namespace

void InstallMatrixKernels(FastPathSlots& slots) {
  slots.xyzToMatrixRGB = BlockKernel<ToRGB<Pixel16, XYZToRGBMatrixShaper>, OptKernelXYZtoMatrixRGB>::Convert;
  slots.matrixRGBToXYZ = BlockKernel<ToXYZ, OptKernelMatrixRGBtoXYZ>::Convert;
  slots.matrixRGBToRGB = BlockKernel<ToRGB<Pixel8, RGBToRGBMatrixShaper>, OptKernelMatrixRGBtoRGB>::Convert;
}

}  // namespace lum::avx2
LUM_END_AVX2
