// The kernels of the matrix shapers.
#pragma once

#include <array>
#include <cstdint>

#include "transforms/matrix_shaper.h"

namespace lum {

// The fraction bits that a row's sum loses on its way into an output table or an XYZ word.
inline constexpr int kOutputTableShift = 16;
inline constexpr int kXYZShift = 13;

inline constexpr int32_t kLastOutputEntry = 4096;

// What the RGB to RGB kernels read. For each channel and 8-bit sample, what the sample adds to the sum of
// each row. The first channel's also hold the half that rounds the sums, and the fourth of each is 0.
struct RGBToRGBMatrixRecord {
  explicit RGBToRGBMatrixRecord(const RGBToRGBMatrixShaper& from);

  RGBToRGBMatrixShaper shaper;
  std::array<std::array<std::array<uint32_t, 4>, 256>, 3> contributions;
};

void OptKernelXYZtoMatrixRGB(const void* source, void* destination, uint32_t count,
                             const XYZToRGBMatrixShaper& shaper);
void OptKernelMatrixRGBtoXYZ(const void* source, void* destination, uint32_t count,
                             const RGBToXYZMatrixShaper& shaper);
void OptKernelMatrixRGBtoRGB(const void* source, void* destination, uint32_t count,
                             const RGBToRGBMatrixRecord& record);

}  // namespace lum
