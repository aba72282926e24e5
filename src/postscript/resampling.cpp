#include "postscript/resampling.h"

namespace lum {

bool HasColorCurves(const CurveSet& curves) { return curves[0] || curves[1] || curves[2]; }

std::array<CurveStep, 3> SampleGrayAxis(const ICCStepList& before, const DecomposedPipeline& pipeline,
                                        const ICCStepList& after, float rest) {
  constexpr uint32_t kIntervals = 256;
  std::array<std::array<uint16_t, kIntervals + 1>, 3> samples;
  for (uint32_t i = 0; i <= kIntervals; ++i) {
    FloatTile tile(4, 1);
    tile.Set(0, 0, static_cast<float>(i) / kIntervals);
    tile.Set(0, 1, rest);
    tile.Set(0, 2, rest);
    before.Evaluate(tile);
    EvaluateSequence(pipeline.InOrder(), tile);
    after.Evaluate(tile);
    for (uint32_t channel = 0; channel < 3; ++channel) samples[channel][i] = tile.Get16(0, channel);
  }

  std::array<CurveStep, 3> curves;
  for (uint32_t channel = 0; channel < 3; ++channel) {
    curves[channel] = MakeSmallCurveStep(pipeline.Root(), channel, CurveKind::kTable);
    curves[channel]->SampleTable(samples[channel]);
  }
  return curves;
}

}  // namespace lum
