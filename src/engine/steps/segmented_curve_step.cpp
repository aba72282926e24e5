/*
 * Assembles a curve from formula and sample segments and keeps the kernel record in step with
 * them. Segments are added from the lowest up, and the record is renewed after each one, so the
 * unfinished curve can already be evaluated. A sampled segment depends on that: its first value
 * comes from running the segments below it.
 */
#include "engine/steps/segmented_curve_step.h"

namespace lum {

ICCMPECurveSegment MakeSampledSegment(LUMGlobals& root, std::span<const float> samples) {
  Require(!samples.empty(), "bPro"_code);
  return {CurveSegment::Kind::kSampled, Vector<float>(samples.begin(), samples.end(), root)};
}

ICCMPECurveSegment MakeParametricSegment(LUMGlobals& root, uint32_t functionType,
                                         std::span<const float> parameters) {
  return {CurveSegment::Kind{functionType}, Vector<float>(parameters.begin(), parameters.end(), root)};
}

ICCStepMPECurve::ICCStepMPECurve(LUMGlobals& root, uint32_t channel, std::span<const float> breakpoints)
    : ICCEngineStep(root, StepType::kSegmentedCurve),
      channel_(channel),
      breakpoints_(breakpoints.begin(), breakpoints.end(), root),
      values_(root),
      segments_(root) {
  // Room for the full number of segments keeps both vectors from moving as they fill, so the views
  // into them stay good.
  values_.reserve(breakpoints.size() + 1);
  segments_.reserve(breakpoints.size() + 1);
}

void ICCStepMPECurve::AddSegment(ICCMPECurveSegment segment) {
  if (segment.kind == CurveSegment::Kind::kSampled) {
    // The samples start one step above the lower breakpoint, where the segment below gives the value. The
    // kernel spreads its samples from breakpoint to breakpoint, so that value goes first.
    const size_t index = segments_.size();
    Require(index > 0 && index < breakpoints_.size(), "bPro"_code);
    // With breakpoints 0 and 1 and samples 0.5 and 0.8, the curve's value at 0 goes in front, and
    // the three values then lie at 0, 0.5 and 1.
    segment.values.insert(segment.values.begin(), ValueAt(breakpoints_[index - 1]));
  }
  segments_.push_back({segment.kind, values_.emplace_back(std::move(segment.values))});
  kernelStep_.op = StepOp::kSegmentedCurve;
  kernelStep_.block = SegmentedBlock{channel_, breakpoints_, segments_};
}

float ICCStepMPECurve::ValueAt(float x) const {
  // One pixel, with just enough channels for channel_ to exist.
  FloatTile tile(channel_ + 1, 1);
  tile.Set(0, channel_, x);
  Evaluate(tile);
  return tile.Get(0, channel_);
}

std::unique_ptr<ICCStepMPECurve> MakeMPECurveStep(LUMGlobals& root, uint32_t channel,
                                                  std::span<const float> breakpoints) {
  return Make<ICCStepMPECurve>(root, channel, breakpoints);
}

}  // namespace lum
