// The fast paths that need no grid: a table of every gray, a matrix shaper, or a formula.
#pragma once

#include <array>
#include <cstdint>
#include <numeric>

#include "optimized/kernels/matrix_kernels.h"
#include "optimized/kernels/pixel_loop.h"
#include "pixels/kernel_table.h"
#include "transforms/apply.h"
#include "transforms/matrix_shaper.h"
#include "transforms/transform.h"

namespace lum {

// Runs the 256 grays through the source once, in the constructor; after that a conversion is a
// table lookup for each pixel.
template <class Pixel>
class GrayTransform final : public LUMTransform {
 public:
  GrayTransform(LUMGlobals& root, LUMTransform& source)
      : LUMTransform(root, TransformKind::kColor, source.Input(), source.Output(), NativeDepth::k8Bit) {
    std::array<uint8_t, 256> grays;
    std::iota(grays.begin(), grays.end(), 0);
    // Gray i sits at index i, so its result lands in table_[i]. The results use this transform's
    // own output packing, whose pixel size must equal that of Pixel, because ConvertNative copies
    // entries out unchanged.
    ApplyPixels(source, grays.data(), table_.data(), grays.size(), "g8k0"_code, outputPackings_.first);
  }

  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i) StorePixel(destination, i, table_[LoadPixel<uint8_t>(source, i)]);
  }

 private:
  std::array<Pixel, 256> table_{};
};

using LUMOptimizedGrayToGray = GrayTransform<uint8_t>;
using LUMOptimizedGrayTo32 = GrayTransform<uint32_t>;
using LUMOptimizedGrayToXYZ = GrayTransform<uint64_t>;

// The kernel's record is made from the shaper once.
template <class Shaper, class Record, FastPathKernel<Record> FastPathSlots::*kKernel>
class MatrixTransform final : public LUMTransform {
 public:
  // The source supplies just the descriptions of the two ends; the arithmetic comes from the
  // shaper.
  MatrixTransform(LUMGlobals& root, const LUMTransform& source, const Shaper& shaper)
      : LUMTransform(root, TransformKind::kColor, source.Input(), source.Output(), NativeDepth::k8Bit),
        record_(shaper) {}

  // The template argument fixes which slot is called, while the function in that slot is looked up
  // on each call.
  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    (Kernels().fastPath.*kKernel)(source, destination, count, record_);
  }

 private:
  // For the two XYZ aliases Record is the shaper type itself, so this is a copy. For RGB to RGB it
  // is a separate record constructed from the shaper.
  Record record_;
};

using LUMOptimizedMatrixRGBtoRGB =
    MatrixTransform<RGBToRGBMatrixShaper, RGBToRGBMatrixRecord, &FastPathSlots::optKernelMatrixRGBtoRGB>;
using LUMOptimizedMatrixRGBtoXYZ =
    MatrixTransform<RGBToXYZMatrixShaper, RGBToXYZMatrixShaper, &FastPathSlots::optKernelMatrixRGBtoXYZ>;
using LUMOptimizedXYZtoMatrixRGB =
    MatrixTransform<XYZToRGBMatrixShaper, XYZToRGBMatrixShaper, &FastPathSlots::optKernelXYZtoMatrixRGB>;

// Lab to XYZ by formula. Both ends are fixed, so it needs no source transform, and the kernel
// receives no record.
class LUMStandardLabToXYZ final : public LUMTransform {
 public:
  explicit LUMStandardLabToXYZ(LUMGlobals& root)
      : LUMTransform(root, TransformKind::kColor, kLabEnd, kFlatXYZEnd, NativeDepth::k8Bit) {}

  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    Kernels().fastPath.optKernelStandardLabToXYZ(source, destination, count);
  }
};

}  // namespace lum
