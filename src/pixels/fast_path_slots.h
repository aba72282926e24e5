// The kernel table's slots for the optimised transforms, whose kernels and records are in optimized/.
#pragma once

#include <cstdint>

#include "pixels/instruction_set.h"

namespace lum {

// Declared but not defined, which is enough for a reference parameter and keeps this header free
// of the definitions in optimized/.
struct XYZToRGBMatrixShaper;
struct RGBToXYZMatrixShaper;
struct RGBToRGBMatrixRecord;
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

// One function pointer per kernel, filled in for a given instruction set by FastPathKernels. The
// record type is part of each pointer's type, so a kernel cannot be called with the wrong kind of
// grid.
struct FastPathSlots {
  FastPathKernel<XYZToRGBMatrixShaper> optKernelXYZtoMatrixRGB;
  FastPathKernel<RGBToXYZMatrixShaper> optKernelMatrixRGBtoXYZ;
  FastPathKernel<RGBToRGBMatrixRecord> optKernelMatrixRGBtoRGB;
  // Trilinear kernels weigh the eight corners of a cell, tetrahedral ones four. Both take the same
  // record type, so the choice between them does not change the kind of grid.
  FastPathKernel<LabToRGBGrid> optKernelLabToRGBTrilinear;
  FastPathKernel<LabToRGBGrid> optKernelLabToRGBTetrahedral;
  // XYZ input shares the record type of Lab input.
  FastPathKernel<LabToRGBGrid> optKernelXYZtoRGBTrilinear;
  FastPathKernel<LabToRGBGrid> optKernelXYZtoRGBTetrahedral;
  FastPathKernel<RGBtoLabGrid> optKernelRGBtoLab;
  FastPathKernel<RGBtoLabGrid> optKernelRGBtoXYZTrilinear;
  FastPathKernel<RGBtoLabGrid> optKernelRGBtoXYZTetrahedral;
  FastPathKernel<RGBtoRGBGrid> optKernelRGBtoRGBTrilinear;
  // The over-range kernels have a record type of their own and are not interchangeable with the
  // ordinary RGB pair.
  FastPathKernel<OverRangeRGBGrid> optKernelRGBtoRGBOverRangeTrilinear;
  FastPathKernel<RGBtoRGBGrid> optKernelRGBtoRGBTetrahedral;
  FastPathKernel<OverRangeRGBGrid> optKernelRGBtoRGBOverRangeTetrahedral;
  FastPathKernel<LabToLabGrid> optKernelLabToLab;
  FastPathKernel<LabToLabGrid> optKernelLabToXYZ;
  // The one slot without a record, so nothing specific to a transform reaches the kernel.
  void (*optKernelStandardLabToXYZ)(const void* source, void* destination, uint32_t count);
  FastPathKernel<CMYKtoLabGrid> optKernelCMYKtoLab;
  // In four dimensions a cell has sixteen corners, and a simplex needs only five of them.
  FastPathKernel<CMYKtoLabGrid> optKernelCMYKtoXYZMultilinear;
  FastPathKernel<CMYKtoLabGrid> optKernelCMYKtoXYZSimplex;
  FastPathKernel<CMYKtoRGBGrid> optKernelCMYKtoRGBMultilinear;
  FastPathKernel<CMYKtoRGBGrid> optKernelCMYKtoRGBSimplex;
  FastPathKernel<RGBtoCMYKGrid> optKernelRGBtoCMYK;
  FastPathKernel<CMYKtoCMYKGrid> optKernelCMYKtoCMYK;
  FastPathKernel<LabToCMYKGrid> optKernelXYZtoCMYK;
  // With the flag these answer 0 or 255, without it the grade itself.
  FastPathKernel<LabGamutGrid, bool> optKernelLabGamut;
  FastPathKernel<RGBGamutGrid, bool> optKernelRGBGamut;
};

// Defined in optimized/kernels/.
FastPathSlots FastPathKernels(InstructionSet set);

}  // namespace lum
