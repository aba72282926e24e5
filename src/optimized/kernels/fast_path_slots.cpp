#include "pixels/fast_path_slots.h"

#include "optimized/kernels/grid_kernels.h"
#include "optimized/kernels/kernels_avx2.h"
#include "optimized/kernels/lab_xyz.h"
#include "optimized/kernels/matrix_kernels.h"
#include "optimized/kernels/over_range_kernels.h"

namespace lum {

FastPathSlots FastPathKernels(InstructionSet set) {
  FastPathSlots slots{
      .xyzToMatrixRGB = OptKernelXYZtoMatrixRGB,
      .matrixRGBToXYZ = OptKernelMatrixRGBtoXYZ,
      .matrixRGBToRGB = OptKernelMatrixRGBtoRGB,
      .rgbToRGBOverRangeTrilinear = OptKernelRGBtoRGBOverRangeTrilinear,
      .rgbToRGBOverRangeTetrahedral = OptKernelRGBtoRGBOverRangeTetrahedral,
      .standardLabToXYZ = OptKernelStandardLabToXYZ,
  };
  InstallGridKernels<GridKernel>(slots);
  if (set == InstructionSet::kAVX2) {
    avx2::InstallGridKernels(slots);
    avx2::InstallMatrixKernels(slots);
  }
  return slots;
}

}  // namespace lum
