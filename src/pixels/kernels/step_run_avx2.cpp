// Runs of steps that hold a batch of pixels in planes from the first step to the last, so that the tile is
// read and written once for the whole run rather than once for each step.
#include <algorithm>
#include <variant>

#include "pixels/kernels/clut_avx2.h"
#include "pixels/kernels/curve_avx2.h"
#include "pixels/kernels/matrix_avx2.h"
#include "pixels/kernels/pack_avx2.h"

namespace lum::avx2 {
namespace {

constexpr uint32_t kBatchGroups = 32;
constexpr uint32_t kBatchPixels = kBatchGroups * kGroup;

bool TakesPlanes(const KernelStep& step) {
  switch (step.op) {
    case StepOp::kMatrix3x4Unclamped:
    case StepOp::kMatrix3x4:
    case StepOp::kMatrix3x3:
    case StepOp::kScale3:
    case StepOp::kScaledXYZToLab:
    case StepOp::kLabToScaledXYZ:
    case StepOp::kCurveTable2048:
    case StepOp::kCurveTableN: return true;
    case StepOp::kClut: return SuitsPlanes(std::get<ClutRecord>(step.block));
    default: return false;
  }
}

LUM_BEGIN_AVX2

template <class Formula>
[[gnu::always_inline]] inline void OnGroups(Planes* groups, uint32_t count, const Formula& formula) {
  for (uint32_t i = 0; i < count; ++i) formula(groups[i]);
}

void RunOnPlanes(const KernelStep& step, Planes* groups, uint32_t count) {
  const auto* matrix = std::get_if<MatrixBlock>(&step.block);
  const auto* curve = std::get_if<CurveBlock>(&step.block);
  switch (step.op) {
    case StepOp::kMatrix3x4Unclamped: return OnGroups(groups, count, Matrix<0, true>(*matrix));
    case StepOp::kMatrix3x4: return OnGroups(groups, count, Matrix<kAllChannels, true>(*matrix));
    case StepOp::kMatrix3x3: return OnGroups(groups, count, Matrix<kAllChannels, false>(*matrix));
    case StepOp::kScale3: return OnGroups(groups, count, Scale3(*matrix));
    case StepOp::kScaledXYZToLab: return OnGroups(groups, count, ScaledXYZToLab);
    case StepOp::kLabToScaledXYZ: return OnGroups(groups, count, LabToScaledXYZ);
    case StepOp::kCurveTable2048: return CurveOnPlanes<SmallTable, kBatchPixels>(groups, count, *curve);
    case StepOp::kCurveTableN: return CurveOnPlanes<AnyTable, kBatchPixels>(groups, count, *curve);
    case StepOp::kClut: return ClutOnPlanes(groups, count, std::get<ClutRecord>(step.block));
    default: return;
  }
}

// `store` takes each group and the number of the record that it starts at.
template <class Store>
[[gnu::always_inline]] inline void RunInPlanes(float* tile, uint32_t count, const KernelStep& first,
                                               const KernelStep* end, Store store) {
  for (uint32_t done = 0; done < count; done += kBatchPixels) {
    const uint32_t groups = std::min(count - done, kBatchPixels) / kGroup;
    Planes batch[kBatchGroups];
    for (uint32_t i = 0; i < groups; ++i) batch[i] = LoadPlanes(tile + size_t{4} * (done + kGroup * i));
    for (const KernelStep* step = &first; step != end; step = step->next) RunOnPlanes(*step, batch, groups);
    for (uint32_t i = 0; i < groups; ++i) store(batch[i], done + kGroup * i);
  }
}

void RunInPlanes(float* tile, uint32_t count, const KernelStep& first, const KernelStep* end) {
  RunInPlanes(tile, count, first, end,
              [=](const Planes& group, uint32_t at) { StorePlanes(tile + size_t{4} * at, group); });
}

// The pixels of a group from its records, which come in pairs and in order.
void Store15Pad3(uint8_t* pixels, const Planes& pairs) {
  Store256(pixels, Words15Pad3(pairs.channel[0], pairs.channel[1]));
  Store256(pixels + 32, Words15Pad3(pairs.channel[2], pairs.channel[3]));
}

template <size_t kPixelBytes, auto kStorePixels>
void RunAndPack(float* tile, uint32_t count, const KernelStep& first, void* destination) {
  RunInPlanes(tile, count, first, nullptr, [=](const Planes& group, uint32_t at) {
    const Planes pairs = Transposed(group.channel[0], group.channel[1], group.channel[2], group.channel[3]);
    kStorePixels(static_cast<uint8_t*>(destination) + kPixelBytes * at, pairs);
  });
}

bool RunStepsAndPack(float* tile, uint32_t count, uint32_t stride, const KernelStep& first, void* destination,
                     EnginePackCode code) {
  if (stride != 4) return false;
  for (const KernelStep* step = &first; step; step = step->next) {
    if (!TakesPlanes(*step)) return false;
  }
  // Float pixels, which are twice as large, measured slower written from the planes than packed after them.
  if (code != Pack15Code(3)) return false;
  constexpr size_t kPixelBytes = 8;
  const DownwardRounding rounding;
  const uint32_t grouped = Grouped(count, stride);
  RunAndPack<kPixelBytes, Store15Pad3>(tile, grouped, first, destination);
  if (grouped < count) {
    float* const rest = tile + size_t{4} * grouped;
    for (const KernelStep* step = &first; step; step = step->next)
      Portable().runTileStep(rest, count - grouped, stride, *step);
    Portable().pack[KernelIndex(code)](static_cast<uint8_t*>(destination) + kPixelBytes * grouped, rest,
                                       count - grouped, stride);
  }
  return true;
}

LUM_END_AVX2

const KernelStep* RunSteps(float* tile, uint32_t count, uint32_t stride, const KernelStep& first) {
  const KernelStep* end = first.next;
  if (stride == 4 && TakesPlanes(first)) {
    while (end && TakesPlanes(*end)) end = end->next;
  }
  if (end == first.next) {
    Kernels(InstructionSet::kAVX2).runTileStep(tile, count, stride, first);
    return end;
  }
  const DownwardRounding rounding;
  const uint32_t grouped = Grouped(count, stride);
  RunInPlanes(tile, grouped, first, end);
  if (grouped < count) {
    for (const KernelStep* step = &first; step != end; step = step->next)
      Portable().runTileStep(tile + size_t{4} * grouped, count - grouped, stride, *step);
  }
  return end;
}

}  // namespace

void AddStepRunKernels(KernelTable& table) {
  table.runSteps = RunSteps;
  table.runStepsAndPack = RunStepsAndPack;
}

}  // namespace lum::avx2
