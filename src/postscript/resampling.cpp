/*
 * Measures how a pipeline behaves along one input by running 257 evenly spaced values through it
 * and making a curve of each of the three outputs. The pipeline's slots stay as they are, so a
 * caller can clear them afterwards and put the curves there.
 */
#include "postscript/resampling.h"

#include "engine/readers/curve_builders.h"
#include "engine/tile_sampling.h"

namespace lum {

bool HasColorCurves(const CurveSet& curves) { return curves[0] || curves[1] || curves[2]; }

std::array<CurveStep, 3> SampleGrayAxis(const ICCStepList& before, const DecomposedPipeline& pipeline,
                                        const ICCStepList& after, float rest) {
  constexpr uint32_t kIntervals = 256;
  std::array<std::array<uint16_t, kIntervals + 1>, 3> samples;
  SampleInTiles(
      3, kIntervals + 1,
      [&](FloatTile& tile, uint32_t pixel, uint32_t i) {
        // Dividing by 256 takes in both ends: i = 0 gives 0 and i = 256 gives exactly 1.
        tile.Set(pixel, 0, static_cast<float>(i) / kIntervals);
        tile.Set(pixel, 1, rest);
        tile.Set(pixel, 2, rest);
      },
      [&](FloatTile& tile) {
        before.Evaluate(tile);
        EvaluateSequence(pipeline.InOrder(), tile);
        after.Evaluate(tile);
      },
      [&](const FloatTile& tile, uint32_t pixel, uint32_t i) {
        for (uint32_t channel = 0; channel < 3; ++channel) samples[channel][i] = tile.Get16(pixel, channel);
      });

  std::array<CurveStep, 3> curves;
  for (uint32_t channel = 0; channel < 3; ++channel)
    curves[channel] = MakeCurveFromTable(pipeline.Root(), channel, samples[channel], /*analytic=*/false);
  return curves;
}

}  // namespace lum
