// The kernels of the float grid, from "fRGB" to "fRGB". They leave the destination's filler alone.
#pragma once

#include <cstdint>

#include "optimized/grids.h"

namespace lum {

void OptKernelRGBtoRGBOverRangeTrilinear(const void* source, void* destination, uint32_t count,
                                         const OverRangeRGBGrid& grid);
void OptKernelRGBtoRGBOverRangeTetrahedral(const void* source, void* destination, uint32_t count,
                                           const OverRangeRGBGrid& grid);

}  // namespace lum
