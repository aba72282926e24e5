// The kernel table's slots for the optimised transforms, whose kernels and records are in optimized/.
#pragma once

#include <cstdint>

#include "pixels/instruction_set.h"

namespace lum {

struct XYZToRGBMatrixData;
struct RGBToXYZMatrixData;
struct RGBToRGBMatrixData;
struct GridData;
struct FloatGridData;

template <class... Data>
using FastPathKernel = void (*)(const void* source, void* destination, uint32_t count, Data...);

using GridKernel = FastPathKernel<const GridData&>;
using FloatGridKernel = FastPathKernel<const FloatGridData&>;
using GamutKernel = FastPathKernel<const GridData&, bool /*threshold*/>;

struct FastPathSlots {
  FastPathKernel<const XYZToRGBMatrixData&> xyzToMatrixRGB;
  FastPathKernel<const RGBToXYZMatrixData&> matrixRGBToXYZ;
  FastPathKernel<const RGBToRGBMatrixData&> matrixRGBToRGB;
  GridKernel labToRGBTrilinear;
  GridKernel labToRGBTetrahedral;
  GridKernel xyzToRGBTrilinear;
  GridKernel xyzToRGBTetrahedral;
  GridKernel rgbToLab;
  GridKernel rgbToXYZTrilinear;
  GridKernel rgbToXYZTetrahedral;
  GridKernel rgbToRGBTrilinear;
  FloatGridKernel rgbToRGBOverRangeTrilinear;
  GridKernel rgbToRGBTetrahedral;
  FloatGridKernel rgbToRGBOverRangeTetrahedral;
  GridKernel labToLab;
  GridKernel labToXYZ;
  FastPathKernel<> standardLabToXYZ;
  GridKernel cmykToLab;
  GridKernel cmykToXYZMultilinear;
  GridKernel cmykToXYZSimplex;
  GridKernel cmykToRGBMultilinear;
  GridKernel cmykToRGBSimplex;
  GridKernel rgbToCMYK;
  GridKernel cmykToCMYK;
  GridKernel xyzToCMYK;
  GamutKernel labGamut;
  GamutKernel rgbGamut;
};

// Defined in optimized/kernels/.
FastPathSlots FastPathKernels(InstructionSet set);

}  // namespace lum
