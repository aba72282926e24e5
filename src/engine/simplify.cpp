/*
 * Shortens a pipeline by dropping and merging steps, and swaps one with a gray input for curves
 * sampled from it. Removal and merging take turns until no merge happens. Sampling comes last and
 * runs the steps that are left over the range from 0 to 1.
 */
#include "engine/simplify.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/steps/curve_step.h"
#include "engine/tile_sampling.h"
#include "profiles/header.h"

namespace lum {
namespace {

ICCStepList SampleGrayPipeline(LUMGlobals& root, const ICCStepList& steps, uint32_t outputs) {
  constexpr uint32_t kEntries = kSmallCurveIntervals + 1;
  std::array<SmallCurveStep, kMaxChannels> curves;
  for (uint32_t channel = 0; channel < outputs; ++channel) {
    curves[channel] = MakeSmallCurveStep(root, channel, CurveKind::kTable);
  }

  bool outputsAgree = true;
  const auto load = [](FloatTile& tile, uint32_t pixel, uint32_t entry) {
    tile.Set(pixel, 0, static_cast<float>(entry) / kSmallCurveIntervals);
  };
  const auto store = [&](const FloatTile& tile, uint32_t pixel, uint32_t entry) {
    for (uint32_t channel = 0; channel < outputs; ++channel) {
      const int32_t value = tile.Get20(pixel, channel);
      curves[channel]->SetEntryFixed(static_cast<int32_t>(entry), value);
      // One unit of difference from channel 0 still counts as agreement, so rounding does not cost
      // a curve for each output.
      if (std::abs(int64_t{value} - tile.Get20(pixel, 0)) > 1) outputsAgree = false;
    }
  };
  // On the way a colour may have up to four channels, however few it ends with.
  SampleInTiles(
      std::max(outputs, 4u), kEntries, load, [&](FloatTile& tile) { steps.Evaluate(tile); }, store);
  for (uint32_t channel = 0; channel < outputs; ++channel) curves[channel]->CheckRises();

  if (outputs == 1) return std::move(curves[0]);
  ICCStepList sampled = MakeCopyStep(root, outputs);
  if (outputsAgree) {
    // One curve ahead of the copy serves the outputs alike; otherwise each gets its own curve
    // behind it.
    sampled.Prepend(std::move(curves[0]));
  } else {
    for (SmallCurveStep& curve : std::span(curves).first(outputs)) sampled.Append(std::move(curve));
  }
  return sampled;
}

}  // namespace

void SimplifySteps(LUMGlobals& root, ICCStepList& steps, Code inputSpace, Code outputSpace, bool keepGray) {
  do {
    // A merge can leave an identity, such as a curve joined with its inverse, so removal runs
    // again after a round that merged.
    steps.RemoveIdentitySteps();
  } while (steps.MergeNeighbourSteps());

  if (inputSpace == "GRAY"_code && !keepGray && !steps.IsEmpty()) {
    steps = SampleGrayPipeline(root, steps, ICCSpaceChannelCount(outputSpace));
  }
}

}  // namespace lum
