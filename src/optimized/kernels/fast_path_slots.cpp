/*
 * Puts together the table of fast-path kernels for an instruction set, with portable kernels first
 * and AVX2 ones laid over them.
 */
#include "pixels/fast_path_slots.h"

#include "optimized/kernels/grid_kernels.h"
#include "optimized/kernels/kernels_avx2.h"
#include "optimized/kernels/lab_xyz.h"
#include "optimized/kernels/matrix_kernels.h"
#include "optimized/kernels/over_range_kernels.h"

namespace lum {

FastPathSlots FastPathKernels(InstructionSet set) {
  FastPathSlots slots{
      .optKernelXYZtoMatrixRGB = OptKernelXYZtoMatrixRGB,
      .optKernelMatrixRGBtoXYZ = OptKernelMatrixRGBtoXYZ,
      .optKernelMatrixRGBtoRGB = OptKernelMatrixRGBtoRGB,
      .optKernelRGBtoRGBOverRangeTrilinear = OptKernelRGBtoRGBOverRangeTrilinear,
      .optKernelRGBtoRGBOverRangeTetrahedral = OptKernelRGBtoRGBOverRangeTetrahedral,
      .optKernelStandardLabToXYZ = OptKernelStandardLabToXYZ,
  };
  AddGridKernels<GridKernel>(slots);
  // This has to follow the portable fill, because it overwrites slots such as
  // optKernelStandardLabToXYZ. A slot that it leaves alone keeps its portable kernel.
  if (set == InstructionSet::kAVX2) {
    avx2::AddGridKernels(slots);
    avx2::AddMatrixKernels(slots);
  }
  return slots;
}

}  // namespace lum
