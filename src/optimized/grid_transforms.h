// The fast paths that interpolate in a grid sampled from their source.
#pragma once

#include <array>
#include <type_traits>

#include "optimized/grid_record.h"
#include "optimized/grid_samplers.h"
#include "pixels/kernel_table.h"
#include "transforms/transform.h"

namespace lum {

// It has no cost in the cache, so its pages are locked only while it is in use.
template <class Grid>
class PagedTransform : public LUMTransform {
 protected:
  // The record is only set up here; the derived constructor fills its grid afterwards.
  PagedTransform(LUMGlobals& root, TransformKind kind, TransformEnd input, TransformEnd output)
      : LUMTransform(root, kind, input, output, NativeDepth::k8Bit), record_(root) {}

  // The kernels follow the grid's page pointers, so conversions belong between this call and
  // UnloadResources().
  void LoadResources() override { record_.LockPages(); }
  void UnloadResources() noexcept override { record_.UnlockPages(); }

  GridRecord<Grid> record_;
};

// The source with Lab in place of an XYZ end: XYZ is too far from uniform to be gridded in bytes.
TransformRef WithLabForXYZ(LUMTransform& source);

// Names a slot, not a function, so it can be a template argument although the kernel in the slot
// depends on the instruction set found at run time.
template <class Grid>
using GridSlot = FastPathKernel<Grid> FastPathSlots::*;

// The grid type ties a sampler to its kernels: one made for another grid does not compile. The
// ends are not tied in this way and must be matched by hand. LUMOptimizedRGBtoXYZ, for example,
// declares an XYZ output over a grid of Lab nodes, so it needs the kernels that turn interpolated
// Lab bytes into XYZ. Without a second kernel, both choices are the same one.
template <class Grid, const TransformEnd& kInput, const TransformEnd& kOutput,
          void (*kBuild)(GridRecord<Grid>&, LUMTransform&), GridSlot<Grid> kKernel,
          GridSlot<Grid> kSimplexKernel = kKernel>
class GridTransform final : public PagedTransform<Grid> {
 public:
  // The flag indexes a pair of slots: false gives kKernel, true gives kSimplexKernel.
  GridTransform(LUMGlobals& root, LUMTransform& source, bool simplex)
      : PagedTransform<Grid>(root, TransformKind::kColor, kInput, kOutput),
        kernel_(Kernels().fastPath.*(std::array{kKernel, kSimplexKernel}[simplex])) {
    // Float grids share kRGBEnd with the byte grids, so the first packing at both ends has to be
    // changed to floats here.
    if constexpr (std::is_same_v<typename Grid::Sample, float>)
      this->inputPackings_.first = this->outputPackings_.first = "fRGB"_code;
    // The kernels for XYZ work on Lab coordinates or Lab nodes, so the sampler must see Lab at
    // that end too. This reference keeps the chained transform alive while it is sampled.
    const TransformRef sampled = WithLabForXYZ(source);
    // The samplers need a transform that is in use. Being declared after the reference, this use
    // ends before the reference is released.
    const ScopedUse use(*sampled);
    // All sampling happens during construction; later conversions read the grid and never go back
    // to the source.
    kBuild(this->record_, *sampled);
  }

  // Both buffers are untyped, so their pixels must already be in the layout that the kernel
  // expects; the count is in pixels, not bytes.
  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    kernel_(source, destination, count, this->record_.grid);
  }

 private:
  // Looked up once, so a conversion costs one indirect call and no test of the scheme or
  // instruction set.
  FastPathKernel<Grid> kernel_;
};

using LUMOptimizedRGBtoRGB =
    GridTransform<RGBtoRGBGrid, kRGBEnd, kRGBEnd, BuildRGBtoRGBGrid,
                  &FastPathSlots::optKernelRGBtoRGBTrilinear, &FastPathSlots::optKernelRGBtoRGBTetrahedral>;
using LUMOptimizedRGBtoLab =
    GridTransform<RGBtoLabGrid, kRGBEnd, kLabEnd, BuildRGBtoLabGrid, &FastPathSlots::optKernelRGBtoLab>;
using LUMOptimizedRGBtoXYZ =
    GridTransform<RGBtoLabGrid, kRGBEnd, kFlatXYZEnd, BuildRGBtoLabGrid,
                  &FastPathSlots::optKernelRGBtoXYZTrilinear, &FastPathSlots::optKernelRGBtoXYZTetrahedral>;
using LUMOptimizedRGBtoCMYK =
    GridTransform<RGBtoCMYKGrid, kRGBEnd, kCMYKEnd, BuildRGBtoCMYKGrid, &FastPathSlots::optKernelRGBtoCMYK>;

using LUMOptimizedCMYKtoCMYK = GridTransform<CMYKtoCMYKGrid, kCMYKEnd, kCMYKEnd, BuildCMYKtoCMYKGrid,
                                             &FastPathSlots::optKernelCMYKtoCMYK>;
using LUMOptimizedCMYKtoRGB =
    GridTransform<CMYKtoRGBGrid, kCMYKEnd, kRGBEnd, BuildCMYKtoRGBGrid,
                  &FastPathSlots::optKernelCMYKtoRGBMultilinear, &FastPathSlots::optKernelCMYKtoRGBSimplex>;
using LUMOptimizedCMYKtoLab =
    GridTransform<CMYKtoLabGrid, kCMYKEnd, kLabEnd, BuildCMYKtoLabGrid, &FastPathSlots::optKernelCMYKtoLab>;
using LUMOptimizedCMYKtoXYZ =
    GridTransform<CMYKtoLabGrid, kCMYKEnd, kFlatXYZEnd, BuildCMYKtoLabGrid,
                  &FastPathSlots::optKernelCMYKtoXYZMultilinear, &FastPathSlots::optKernelCMYKtoXYZSimplex>;

using LUMOptimizedLabToRGB =
    GridTransform<LabToRGBGrid, kLabEnd, kRGBEnd, BuildLabToRGBGrid,
                  &FastPathSlots::optKernelLabToRGBTrilinear, &FastPathSlots::optKernelLabToRGBTetrahedral>;
using LUMOptimizedLabToLab =
    GridTransform<LabToLabGrid, kLabEnd, kLabEnd, BuildLabToLabGrid, &FastPathSlots::optKernelLabToLab>;
using LUMOptimizedLabToXYZ =
    GridTransform<LabToLabGrid, kLabEnd, kFlatXYZEnd, BuildLabToLabGrid, &FastPathSlots::optKernelLabToXYZ>;
using LUMOptimizedXYZtoRGB =
    GridTransform<LabToRGBGrid, kFlatXYZEnd, kRGBEnd, BuildLabToRGBGrid,
                  &FastPathSlots::optKernelXYZtoRGBTrilinear, &FastPathSlots::optKernelXYZtoRGBTetrahedral>;
using LUMOptimizedXYZtoCMYK = GridTransform<LabToCMYKGrid, kFlatXYZEnd, kCMYKEnd, BuildLabToCMYKGrid,
                                            &FastPathSlots::optKernelXYZtoCMYK>;

using LUMOptimizedRGBtoRGBOverRange = GridTransform<OverRangeRGBGrid, kRGBEnd, kRGBEnd, BuildOverRangeRGBGrid,
                                                    &FastPathSlots::optKernelRGBtoRGBOverRangeTrilinear,
                                                    &FastPathSlots::optKernelRGBtoRGBOverRangeTetrahedral>;

}  // namespace lum
