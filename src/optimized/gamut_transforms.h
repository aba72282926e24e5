/*
 * Answers gamut tests by interpolating a grid of grades in a kernel, for Lab or RGB input.
 */
#pragma once

#include "optimized/grid_transforms.h"

namespace lum {

// A gamut test that interpolates grades. Its maker fills the record.
template <class Grid, const TransformEnd& kInput, FastPathKernel<Grid, bool> FastPathSlots::*kKernel>
class GamutTransform final : public PagedTransform<Grid> {
 public:
  explicit GamutTransform(LUMGlobals& root)
      : PagedTransform<Grid>(root, TransformKind::kGamutTest, kInput, kGrayEnd) {}

  GridRecord<Grid>& Record() { return this->record_; }

  // The flag is read from the root on each call, so changing it switches an existing test between
  // grades and its other kind of answer.
  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    (Kernels().fastPath.*kKernel)(source, destination, count, this->record_.grid, this->Root().gamutFlag);
  }
};

using LUMOptimizedLabGamut = GamutTransform<LabGamutGrid, kLabEnd, &FastPathSlots::optKernelLabGamut>;
using LUMOptimizedRGBGamut = GamutTransform<RGBGamutGrid, kRGBEnd, &FastPathSlots::optKernelRGBGamut>;

}  // namespace lum
