// Curve steps from the forms in which profiles give curves.
#pragma once

#include <cstdint>
#include <span>

#include "engine/steps/curve_step.h"

namespace lum {

struct CurveForm {
  // For over-range transforms: formulas stay formulas and tables get a tail, so both reach beyond 0..1.
  bool analytic = false;
  // Makes a formula that has been sampled strictly monotonic, with a bounded slope, so that it inverts well.
  bool repair = false;
};

// From at most 2048 values on 0..65535. None are the identity, and a single one is a gamma times 256.
SmallCurveStep MakeTableCurveStep(LUMGlobals& root, uint32_t channel, std::span<const uint16_t> table,
                                  bool analytic);
// The same from any number of values.
CurveStep MakeCurveFromTable(LUMGlobals& root, uint32_t channel, std::span<const uint16_t> table,
                             bool analytic);

// The ICC's parametric functions; those of three and five parameters are the next with the rest 0.
// "bPro" for an exponent that is not positive.

// x^g
SmallCurveStep MakeGammaCurveStep(LUMGlobals& root, uint32_t channel, double gamma, CurveForm form);
// (ax + b)^g + c from -b/a on, else c; "bPro" when a is 0.
CurveStep MakeParametric4CurveStep(LUMGlobals& root, uint32_t channel, const CurveParameters& p,
                                   CurveForm form);
// (ax + b)^g + e from d on, else cx + f.
CurveStep MakeParametric7CurveStep(LUMGlobals& root, uint32_t channel, const CurveParameters& p,
                                   CurveForm form);

// Encoding goes from linear light to the signal.
CurveStep MakeRec709EncodeCurve(LUMGlobals& root, uint32_t channel, bool analytic);
CurveStep MakeRec709DecodeCurve(LUMGlobals& root, uint32_t channel, bool analytic);
CurveStep MakeSRGBEncodeCurve(LUMGlobals& root, uint32_t channel, bool analytic);
CurveStep MakeSRGBDecodeCurve(LUMGlobals& root, uint32_t channel, bool analytic);

// From L*, a* or b* in its own units to the engine's Lab, and back. Both reach beyond 0..1.
CurveStep MakeLabNormalizeCurve(LUMGlobals& root, uint32_t channel);
CurveStep MakeLabDenormalizeCurve(LUMGlobals& root, uint32_t channel);

}  // namespace lum
