/*
 * Splits float RGB into runs of pixels that lie wholly within 0..1 and runs that do not. The
 * former pass through a small stack buffer and the 8-bit transform, the latter go straight to the
 * general transform. LoadResources holds a use of both transforms, and ReleaseReferences ends
 * those uses before it drops the references. The derived classes differ in where the two
 * transforms come from and in the output packing.
 */
#include "optimized/over_range_transforms.h"

#include <algorithm>
#include <array>

#include "frame/memory.h"
#include "optimized/grid_transforms.h"
#include "optimized/kernels/pixel_loop.h"
#include "optimized/optimizer.h"
#include "pixels/kernel_table.h"
#include "pixels/packing.h"
#include "transforms/apply.h"
#include "transforms/composite.h"

namespace lum {
namespace {

using FloatPixel = std::array<float, 4>;

// Also the capacity, in pixels, of the stack buffer in ConvertInRange, so a longer run would
// overflow it.
constexpr uint32_t kLongestRunInRange = 256;

// Element 0 is not a colour sample and is skipped. A NaN fails both comparisons and so counts as
// out of range.
bool IsInRange(FloatPixel pixel) {
  return std::all_of(pixel.begin() + 1, pixel.end(), [](float sample) { return sample >= 0 && sample <= 1; });
}

}  // namespace

// The base class reads the root through `general` before the member initialiser moves that
// reference away.
RangeSplitTransform::RangeSplitTransform(TransformRef general, TransformRef eightBit, Code outputPacking)
    : LUMTransform(general->Root(), TransformKind::kColor, kRGBEnd, kRGBEnd, NativeDepth::k8Bit),
      general_(std::move(general)),
      eightBit_(std::move(eightBit)) {
  inputPackings_.first = "fRGB"_code;
  outputPackings_.first = outputPacking;
}

void RangeSplitTransform::ConvertNative(const void* source, void* destination, uint32_t count) {
  const size_t resultSize = PackingBytesPerPixel(outputPackings_.first);
  const auto* in = static_cast<const FloatPixel*>(source);
  auto* out = static_cast<uint8_t*>(destination);
  while (count > 0) {
    const bool inRange = IsInRange(LoadPixel<FloatPixel>(in, 0));
    // Only runs in range need the cap: 300 such pixels go as 256 and 44, while 300 out of range go
    // in one call.
    const uint32_t longest = inRange ? std::min(count, kLongestRunInRange) : count;
    // The first pixel has set `inRange` already, so each pass consumes at least one pixel and the
    // loop ends.
    uint32_t run = 1;
    while (run < longest && IsInRange(LoadPixel<FloatPixel>(in, run)) == inRange) ++run;
    if (inRange) {
      ConvertInRange(in, out, run);
    } else {
      ApplyPixels(*general_, in, out, run, "fRGB"_code, outputPackings_.first);
    }
    in += run;
    out += run * resultSize;
    count -= run;
  }
}

void RangeSplitTransform::ConvertInRange(const void* source, void* destination, uint32_t count) {
  // One 32-bit word holds one "prgb" pixel.
  std::array<uint32_t, kLongestRunInRange> bytes;
  const bool toFloats = outputPackings_.first == "fRGB"_code;
  Kernels().repackFloatRGBTo8.plain(source, bytes.data(), count);
  // For float output the bytes are converted in place and widened afterwards; "prgb" output is
  // written directly to the destination.
  ApplyPixels(*eightBit_, bytes.data(), toFloats ? bytes.data() : destination, count, "prgb"_code,
              "prgb"_code);
  if (toFloats) Kernels().repack8ToFloatRGB(bytes.data(), destination, count);
}

void RangeSplitTransform::ReleaseReferences() noexcept {
  UnloadResources();
  general_.Reset();
  eightBit_.Reset();
}

// The first use stays in a local until the second has succeeded, so a failure there leaves no use
// held in the members.
void RangeSplitTransform::LoadResources() {
  ScopedUse generalUse(*general_);
  eightBitUse_ = ScopedUse(*eightBit_);
  generalUse_ = std::move(generalUse);
}

void RangeSplitTransform::UnloadResources() noexcept {
  generalUse_ = {};
  eightBitUse_ = {};
}

LUMOptimizedMatrixRGBtoRGBOverRange::LUMOptimizedMatrixRGBtoRGBOverRange(LUMGlobals& root,
                                                                         LUMTransform& source)
    : RangeSplitTransform(NewReference(source), Make<LUMOptimizedRGBtoRGB>(root, source, /*simplex=*/true),
                          "fRGB"_code),
      lifelongUse_(*eightBit_) {}

// The extra use refers to the 8-bit transform, so it has to end before the base class resets that
// reference.
void LUMOptimizedMatrixRGBtoRGBOverRange::ReleaseReferences() noexcept {
  lifelongUse_ = {};
  RangeSplitTransform::ReleaseReferences();
}

LUMOptimizedRGBtoRGBOverRangeConcat::LUMOptimizedRGBtoRGBOverRangeConcat(LUMGlobals& /*root*/,
                                                                         LUMTransform& concatenation,
                                                                         bool simplex)
    : RangeSplitTransform(NewReference(concatenation), MakeOptimizedTransform(concatenation, simplex),
                          "prgb"_code) {}

// Each step is optimised alone before they are joined. The constructor then optimises the
// concatenation as a whole and keeps the unoptimised one for pixels out of range.
TransformRef MakeOverRangeConcatenation(LUMTransform& first, LUMTransform& second, bool simplex) {
  const TransformRef fastFirst = first.Optimize(simplex);
  const TransformRef fastSecond = second.Optimize(simplex);
  return Make<LUMOptimizedRGBtoRGBOverRangeConcat>(first.Root(),
                                                   *ConcatenateTransforms(*fastFirst, *fastSecond), simplex);
}

}  // namespace lum
