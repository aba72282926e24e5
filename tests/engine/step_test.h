// The fixture of the tests that build steps by hand.
#pragma once

#include <vector>

#include "engine/steps/curve_step.h"
#include "support/conversion.h"

namespace lum::test {

class StepTest : public LibraryTest {
 protected:
  template <class Function>
  static CurveStep Curve(uint32_t channel, Function function, CurveKind kind = CurveKind::kTable) {
    CurveStep curve = MakeSmallCurveStep(Root(), channel, kind);
    curve->Sample(function);
    // Only a hybrid curve has its tail analyzed, and only after Sample has filled the curve.
    if (kind == CurveKind::kHybrid) curve->AnalyzeTail();
    return curve;
  }

  template <class... Steps>
  static ICCStepList List(Steps... steps) {
    // The fold over the comma operator appends from left to right, so the list keeps the order of
    // the arguments.
    ICCStepList list;
    (list.Append(std::move(steps)), ...);
    return list;
  }

  // Through the kernels of one step or of a list.
  template <class Steps>
  static Color Through(const Steps& steps, Color color) {
    FloatTile tile(kMaxChannels, 1);
    // Only the color's own channels go in and come back, rounded to float on the way in.
    for (uint32_t i = 0; i < color.size(); ++i) tile.Set(0, i, static_cast<float>(color[i]));
    steps.Evaluate(tile);
    for (uint32_t i = 0; i < color.size(); ++i) color[i] = tile.Get(0, i);
    return color;
  }

  // Gives 0 if the work throws nothing; an exception that is no LUMException passes on to the
  // test.
  template <class Work>
  static LUMResult FailureOf(Work work) {
    try {
      work();
      return 0;
    } catch (const LUMException& failure) {
      return failure.code;
    }
  }
};

}  // namespace lum::test
