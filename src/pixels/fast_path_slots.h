// The kernel table's slots for the optimised transforms, whose kernels and records are in optimized/.
#pragma once

#include <cstdint>

#include "pixels/instruction_set.h"

namespace lum {

struct XYZToRGBMatrixShaper;
struct RGBToXYZMatrixShaper;
struct RGBToRGBMatrixShaper;
struct RGBtoRGBGrid;
struct RGBtoLabGrid;
struct RGBtoCMYKGrid;
struct CMYKtoCMYKGrid;
struct CMYKtoRGBGrid;
struct CMYKtoLabGrid;
struct LabToRGBGrid;
struct LabToLabGrid;
struct LabToCMYKGrid;
struct OverRangeRGBGrid;
struct LabGamutGrid;
struct RGBGamutGrid;

// The destination may be the source if its pixels are no larger.
template <class Record, class... Flags>
using FastPathKernel = void (*)(const void* source, void* destination, uint32_t count, const Record&,
                                Flags...);

struct FastPathSlots {
  FastPathKernel<XYZToRGBMatrixShaper> xyzToMatrixRGB;
  FastPathKernel<RGBToXYZMatrixShaper> matrixRGBToXYZ;
  FastPathKernel<RGBToRGBMatrixShaper> matrixRGBToRGB;
  FastPathKernel<LabToRGBGrid> labToRGBTrilinear;
  FastPathKernel<LabToRGBGrid> labToRGBTetrahedral;
  FastPathKernel<LabToRGBGrid> xyzToRGBTrilinear;
  FastPathKernel<LabToRGBGrid> xyzToRGBTetrahedral;
  FastPathKernel<RGBtoLabGrid> rgbToLab;
  FastPathKernel<RGBtoLabGrid> rgbToXYZTrilinear;
  FastPathKernel<RGBtoLabGrid> rgbToXYZTetrahedral;
  FastPathKernel<RGBtoRGBGrid> rgbToRGBTrilinear;
  FastPathKernel<OverRangeRGBGrid> rgbToRGBOverRangeTrilinear;
  FastPathKernel<RGBtoRGBGrid> rgbToRGBTetrahedral;
  FastPathKernel<OverRangeRGBGrid> rgbToRGBOverRangeTetrahedral;
  FastPathKernel<LabToLabGrid> labToLab;
  FastPathKernel<LabToLabGrid> labToXYZ;
  void (*standardLabToXYZ)(const void* source, void* destination, uint32_t count);
  FastPathKernel<CMYKtoLabGrid> cmykToLab;
  FastPathKernel<CMYKtoLabGrid> cmykToXYZMultilinear;
  FastPathKernel<CMYKtoLabGrid> cmykToXYZSimplex;
  FastPathKernel<CMYKtoRGBGrid> cmykToRGBMultilinear;
  FastPathKernel<CMYKtoRGBGrid> cmykToRGBSimplex;
  FastPathKernel<RGBtoCMYKGrid> rgbToCMYK;
  FastPathKernel<CMYKtoCMYKGrid> cmykToCMYK;
  FastPathKernel<LabToCMYKGrid> xyzToCMYK;
  // With the flag these answer 0 or 255, without it the grade itself.
  FastPathKernel<LabGamutGrid, bool> labGamut;
  FastPathKernel<RGBGamutGrid, bool> rgbGamut;
};

// Defined in optimized/kernels/.
FastPathSlots FastPathKernels(InstructionSet set);

}  // namespace lum
