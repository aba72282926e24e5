// Fast paths for float RGB that convert pixels within 0..1 in eight bits, and only the others in floats.
#pragma once

#include "transforms/transform.h"

namespace lum {

class RangeSplitTransform : public LUMTransform {
 public:
  void ConvertNative(const void* source, void* destination, uint32_t count) override;

 protected:
  // `general` takes the pixels out of range. The output packing is "fRGB" or "prgb".
  RangeSplitTransform(TransformRef general, TransformRef eightBit, Code outputPacking);

  void ReleaseReferences() noexcept override;
  void LoadResources() override;
  void UnloadResources() noexcept override;

  TransformRef general_;
  TransformRef eightBit_;

 private:
  void ConvertInRange(const void* source, void* destination, uint32_t count);

  ScopedUse generalUse_;
  ScopedUse eightBitUse_;
};

class LUMOptimizedMatrixRGBtoRGBOverRange final : public RangeSplitTransform {
 public:
  LUMOptimizedMatrixRGBtoRGBOverRange(LUMGlobals& root, LUMTransform& source);

 private:
  void ReleaseReferences() noexcept override;

  ScopedUse lifelongUse_;  // keeps the pages of the 8-bit grid locked
};

class LUMOptimizedRGBtoRGBOverRangeConcat final : public RangeSplitTransform {
 public:
  LUMOptimizedRGBtoRGBOverRangeConcat(LUMGlobals& root, LUMTransform& concatenation, bool simplex);
};

}  // namespace lum
