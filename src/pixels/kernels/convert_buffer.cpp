// The engine's way through a buffer: unpack, steps and pack, a tile at a time.
#include <algorithm>
#include <optional>

#include "pixels/float_tile.h"
#include "pixels/kernels/families.h"
#include "pixels/rounding_mode.h"

namespace lum {
namespace {

// Asks the cache for pixels that will soon be needed, a little at a time, so that they arrive while the steps
// run.
class Lookahead {
 public:
  Lookahead(const uint8_t* pixels, size_t count, size_t bytesPerPixel)
      : next_(pixels), left_(count * bytesPerPixel), share_(left_ / kShares) {}

  void FetchShare() {
    const size_t size = std::min(left_, share_);
    for (size_t at = 0; at < size; at += kCacheLine) __builtin_prefetch(next_ + at);
    next_ += size;
    left_ -= size;
  }

 private:
  static constexpr size_t kShares = 4;  // few chains have fewer steps

  const uint8_t* next_;
  size_t left_;
  size_t share_;
};

}  // namespace

void RunTileStep(const KernelTable& kernels, float* tile, uint32_t count, uint32_t stride,
                 const KernelStep& step) {
  const auto run = [&]<class... Block>(StepKernel<Block...> kernel) {
    kernel(tile, count, stride, std::get<Block>(step.block)...);
  };
  // clang-format off
  switch (step.op) {
    case StepOp::kMatrix3x4:          return run(kernels.stepMatrix3x4);
    case StepOp::kMatrix3x3:          return run(kernels.stepMatrix3x3);
    case StepOp::kScale3:             return run(kernels.stepScale3);
    case StepOp::kExpand1To3:         return run(kernels.stepExpand1To3);
    case StepOp::kReduce3To1:         return run(kernels.stepReduce3To1);
    case StepOp::kScaledXYZToLab:     return run(kernels.stepScaledXYZToLab);
    case StepOp::kLabToScaledXYZ:     return run(kernels.stepLabToScaledXYZ);
    case StepOp::kMatrix3x4Unclamped: return run(kernels.stepMatrix3x4Unclamped);
    case StepOp::kCurveTable2048:     return run(kernels.stepCurveTable2048);
    case StepOp::kCurveGamma:         return run(kernels.stepCurveGamma);
    case StepOp::kCurveSqrt:          return run(kernels.stepCurveSqrt);
    case StepOp::kCurveParam4:        return run(kernels.stepCurveParam4);
    case StepOp::kCurveParam7:        return run(kernels.stepCurveParam7);
    case StepOp::kCurveHybrid2048:    return run(kernels.stepCurveHybrid2048);
    case StepOp::kCurveTableN:        return run(kernels.stepCurveTableN);
    case StepOp::kCurveHybridN:       return run(kernels.stepCurveHybridN);
    case StepOp::kClut:               return run(kernels.stepClut);
    case StepOp::kClampClut:          return run(kernels.stepClampClut);
    case StepOp::kMatrixQxP:          return run(kernels.stepMatrixQxP);
    case StepOp::kSegmentedCurve:     return run(kernels.stepSegmentedCurve);
    case StepOp::kCopyChannel0:       return run(kernels.stepCopyChannel0);
    case StepOp::kNone:               return;
  }
  // clang-format on
}

const KernelStep* RunSteps(const KernelTable& kernels, float* tile, uint32_t count, uint32_t stride,
                           const KernelStep& first) {
  RunTileStep(kernels, tile, count, stride, first);
  return first.next;
}

void UnpackToTile(const KernelTable& kernels, const void* source, float* tile, uint32_t count,
                  uint32_t stride, const TileFormat& format) {
  const uint32_t byteIndex =
      static_cast<uint32_t>(format.code) - static_cast<uint32_t>(EngineUnpackCode::kLut8x1);
  if (byteIndex < kernels.unpack8.size())
    kernels.unpack8[byteIndex](source, tile, count, stride, format);
  else if (const size_t index = KernelIndex(format.code); index < kernels.unpack.size())
    kernels.unpack[index](source, tile, count, stride);
}

void PackFromTile(const KernelTable& kernels, void* destination, const float* tile, uint32_t count,
                  uint32_t stride, EnginePackCode code) {
  if (const size_t index = KernelIndex(code); index < kernels.pack.size())
    kernels.pack[index](destination, tile, count, stride);
}

bool RunStepsAndPack(float* /*tile*/, uint32_t /*count*/, uint32_t /*stride*/, const KernelStep& /*first*/,
                     void* /*destination*/, EnginePackCode /*code*/) {
  return false;
}

bool TakesInOnePass(const BufferConversion& /*conversion*/) { return false; }

bool ConvertInOnePass(const void* /*source*/, void* /*destination*/, float* /*tile*/, uint32_t /*count*/,
                      const BufferConversion& /*conversion*/, bool /*streamed*/) {
  return false;
}

void FenceStreamedStores() {}

void ConvertBuffer(const KernelTable& kernels, const void* source, void* destination, size_t count,
                   const BufferConversion& conversion) {
  FloatTile tile(conversion.channels, static_cast<uint32_t>(std::min<size_t>(count, UINT32_MAX)));
  float* const records = tile.Data();
  const uint32_t stride = tile.Stride();
  uint8_t repeats[256];  // only narrow tiles collapse, and they hold no more pixels than this

  const auto* from = static_cast<const uint8_t*>(source);
  auto* to = static_cast<uint8_t*>(destination);

  const bool inOnePass = kernels.takesInOnePass(conversion);
  // A destination that could not stay in the caches anyway is written past them, which saves reading each
  // line before it is written. Smaller ones, which the caller may read next, are not.
  const bool streamed = inOnePass && count * conversion.destinationBytesPerPixel >= kStreamedBytes;
  // Switched once here, so that the kernels find the mode set.
  const DownwardRounding rounding;
  while (count) {
    const auto chunk = static_cast<uint32_t>(std::min<size_t>(count, tile.Capacity()));
    count -= chunk;
    const uint8_t* const pixels = from;
    from += chunk * conversion.sourceBytesPerPixel;
    Lookahead nextSource(from, std::min<size_t>(count, chunk), conversion.sourceBytesPerPixel);
    Lookahead thisDestination(to, chunk, conversion.destinationBytesPerPixel);
    if (inOnePass) {
      // The pass takes every step, and their shares are wanted before it.
      for (const KernelStep* s = conversion.steps; s; s = s->next) {
        nextSource.FetchShare();
        if (!streamed) thisDestination.FetchShare();
      }
      if (kernels.convertInOnePass(pixels, to, records, chunk, conversion, streamed)) {
        to += chunk * conversion.destinationBytesPerPixel;
        continue;
      }
    }
    UnpackToTile(kernels, pixels, records, chunk, stride, conversion.unpack);

    const uint32_t distinct =
        conversion.collapseRuns ? kernels.collapseRuns(records, repeats, chunk, stride) : chunk;
    bool packed = false;
    for (const KernelStep* step = conversion.steps; step;) {
      std::optional<ScopedRounding> asTheCallerDoes;
      if (step->op == StepOp::kMatrixQxP) asTheCallerDoes.emplace(rounding.Previous());
      // A run may take all the steps that are left, and their shares are wanted before it.
      for (const KernelStep* s = step; s; s = s->next) {
        nextSource.FetchShare();
        thisDestination.FetchShare();
      }
      // Without runs to expand, the last steps may write the pixels themselves.
      packed =
          distinct == chunk && kernels.runStepsAndPack(records, chunk, stride, *step, to, conversion.pack);
      step = packed ? nullptr : kernels.runSteps(records, distinct, stride, *step);
    }
    if (!packed) {
      kernels.expandRuns(records, repeats, distinct, chunk, stride);
      PackFromTile(kernels, to, records, chunk, stride, conversion.pack);
    }
    to += chunk * conversion.destinationBytesPerPixel;
  }
  if (streamed) kernels.fenceStreamedStores();
}

}  // namespace lum
