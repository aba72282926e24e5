// The kernels of the matrix shapers.
#pragma once

#include <cstdint>

#include "transforms/matrix_shaper.h"

namespace lum {

// The fraction bits that a row's sum loses on its way into an output table or an XYZ word.
inline constexpr int kOutputTableShift = 16;
inline constexpr int kXYZShift = 13;

inline constexpr int32_t kLastOutputEntry = 4096;

void OptKernelXYZtoMatrixRGB(const void* source, void* destination, uint32_t count,
                             const XYZToRGBMatrixShaper& shaper);
void OptKernelMatrixRGBtoXYZ(const void* source, void* destination, uint32_t count,
                             const RGBToXYZMatrixShaper& shaper);
void OptKernelMatrixRGBtoRGB(const void* source, void* destination, uint32_t count,
                             const RGBToRGBMatrixShaper& shaper);

}  // namespace lum
