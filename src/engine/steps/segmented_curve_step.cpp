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
  values_.reserve(breakpoints.size() + 1);
  segments_.reserve(breakpoints.size() + 1);
}

void ICCStepMPECurve::AddSegment(ICCMPECurveSegment segment) {
  segments_.push_back({segment.kind, values_.emplace_back(std::move(segment.values))});
  kernelStep_.op = StepOp::kSegmentedCurve;
  kernelStep_.block = SegmentedBlock{channel_, breakpoints_, segments_};
}

std::unique_ptr<ICCStepMPECurve> MakeMPECurveStep(LUMGlobals& root, uint32_t channel,
                                                  std::span<const float> breakpoints) {
  return Make<ICCStepMPECurve>(root, channel, breakpoints);
}

}  // namespace lum
