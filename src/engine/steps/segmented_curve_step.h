// The curves of multi-process elements, pieced together from formulas and samples.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/steps/step.h"

namespace lum {

struct ICCMPECurveSegment {
  CurveSegment::Kind kind;
  Vector<float> values;
};

// "bPro" without samples.
ICCMPECurveSegment MakeSampledSegment(LUMGlobals& root, std::span<const float> samples);
// Function type 0 takes four parameters, types 1 and 2 five.
ICCMPECurveSegment MakeParametricSegment(LUMGlobals& root, uint32_t functionType,
                                         std::span<const float> parameters);

// Ready to run once it has one segment more than it has breakpoints.
class ICCStepMPECurve final : public ICCEngineStep {
 public:
  ICCStepMPECurve(LUMGlobals& root, uint32_t channel, std::span<const float> breakpoints);

  // In order from the lowest. The samples of a sampled segment lie evenly above its lower breakpoint, the
  // last on the upper one; "bPro" for one that comes first or last.
  void AddSegment(ICCMPECurveSegment segment);

 private:
  // Of the segments added so far.
  float ValueAt(float x) const;

  uint32_t channel_;
  Vector<float> breakpoints_;
  Vector<Vector<float>> values_;
  Vector<CurveSegment> segments_;  // views of values_
};

std::unique_ptr<ICCStepMPECurve> MakeMPECurveStep(LUMGlobals& root, uint32_t channel,
                                                  std::span<const float> breakpoints);

}  // namespace lum
