/*
 * Takes pixels through curves, a 3 by 3 matrix and output tables, between RGB bytes and XYZ words
 * or from RGB to RGB. ConvertPixels drives the kernels, and Multiply is the arithmetic they share.
 * The record holds the same products worked out in advance, so its shift and rounding must change
 * along with those of Multiply.
 */
#include "optimized/kernels/matrix_kernels.h"

#include <algorithm>

#include "optimized/kernels/pixel_loop.h"

namespace lum {
namespace {

Pixel16 Linearize(Pixel8 rgb, const ShaperInputCurves& curves) {
  return {0, curves[0][rgb[1]], curves[1][rgb[2]], curves[2][rgb[3]]};
}

// The sum has 32 bits. Only XYZ far above white can overflow them, and then it wraps around.
Pixel16 Multiply(const FixedMatrix<int16_t>& matrix, Pixel16 pixel, int shift, int32_t limit) {
  // Each row starts from half of the last bit kept, so the shift rounds to nearest: 4096 * 1001
  // shifted by 13 is 500.5 and gives 501.
  const auto row = [&](int r) {
    uint32_t sum = 1u << (shift - 1);
    for (int c = 0; c < 3; ++c) sum += static_cast<uint32_t>(matrix[r][c] * pixel[c + 1]);
    return static_cast<uint16_t>(std::clamp(static_cast<int32_t>(sum) >> shift, 0, limit));
  };
  return {0, row(0), row(1), row(2)};
}

Pixel8 ToRGB(Pixel16 linear, const FixedMatrix<int16_t>& matrix, const ShaperOutputTables& tables) {
  // The limit keeps the entries within the tables: 8192 * 32768 is 2^28, which the shift by 16
  // takes to 4096, the last one.
  const Pixel16 entries = Multiply(matrix, linear, kOutputTableShift, kLastOutputEntry);
  return {0, tables[0][entries[1]], tables[1][entries[2]], tables[2][entries[3]]};
}

}  // namespace

// The products fit in 32 bits, and the sums wrap around as those of Multiply do.
RGBToRGBMatrixRecord::RGBToRGBMatrixRecord(const RGBToRGBMatrixShaper& from) : shaper(from), contributions() {
  for (int c = 0; c < 3; ++c) {
    for (int sample = 0; sample < 256; ++sample) {
      auto& entry = contributions[c][sample];
      for (int r = 0; r < 3; ++r)
        entry[r] = static_cast<uint32_t>(shaper.matrix[r][c] * shaper.inputCurves[c][sample]);
      // A pixel adds up one entry of each channel, so the half goes into one channel alone; in all
      // three it would count three times.
      if (c == 0) {
        for (int r = 0; r < 3; ++r) entry[r] += 1u << (kOutputTableShift - 1);
      }
    }
  }
}

void OptKernelXYZtoMatrixRGB(const void* source, void* destination, uint32_t count,
                             const XYZToRGBMatrixShaper& shaper) {
  ConvertPixels<Pixel16>(source, destination, count,
                         [&](Pixel16 xyz) { return ToRGB(xyz, shaper.matrix, shaper.outputTables); });
}

void OptKernelMatrixRGBtoXYZ(const void* source, void* destination, uint32_t count,
                             const RGBToXYZMatrixShaper& shaper) {
  ConvertPixels<Pixel8>(source, destination, count, [&](Pixel8 rgb) {
    return Multiply(shaper.matrix, Linearize(rgb, shaper.inputCurves), kXYZShift, UINT16_MAX);
  });
}

void OptKernelMatrixRGBtoRGB(const void* source, void* destination, uint32_t count,
                             const RGBToRGBMatrixRecord& record) {
  // Reads the shaper, not the contributions. Both must give the same sums, as the AVX2 kernel
  // hands its leftover pixels to this one.
  const RGBToRGBMatrixShaper& shaper = record.shaper;
  ConvertPixels<Pixel8>(source, destination, count, [&](Pixel8 rgb) {
    return ToRGB(Linearize(rgb, shaper.inputCurves), shaper.matrix, shaper.outputTables);
  });
}

}  // namespace lum
