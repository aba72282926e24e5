/*
 * Makes curve steps from tables, gammas, parametric formulas and the standard video and sRGB
 * functions. Each builder either keeps the formula, for transforms that go beyond 0..1, or samples
 * it into a table that may then be repaired. The named curves only fill in parameters for the
 * seven-parameter form, which shares its checks and sampling with the four-parameter one.
 */
#include "engine/readers/curve_builders.h"

#include <cmath>

#include "engine/steps/pcs_steps.h"

namespace lum {
namespace {

// std::pow gives NaN for a negative base with a fractional exponent; here such a base counts as 0.
double PowerOrZero(double base, double exponent) { return base > 0 ? std::pow(base, exponent) : 0; }

template <class Formula>
CurveStep MakeParametricCurve(LUMGlobals& root, uint32_t channel, CurveKind kind, const CurveParameters& p,
                              CurveForm form, Formula formula) {
  // Checked in both forms, before a step is made.
  Require(p.g > 0, "bPro"_code);
  SmallCurveStep curve = MakeSmallCurveStep(root, channel, form.analytic ? kind : CurveKind::kTable);
  if (form.analytic) {
    curve->SetParameters(p);
  } else {
    curve->Sample(formula);
    // Here a flat end is part of the formula.
    if (form.repair) curve->MakeMonotonic(/*full=*/false);
  }
  return curve;
}

}  // namespace

SmallCurveStep MakeTableCurveStep(LUMGlobals& root, uint32_t channel, std::span<const uint16_t> table,
                                  bool analytic) {
  if (table.empty()) return MakeIdentityCurve(root, channel);
  // A single 512 means a gamma of 2. A single 0 would be a gamma of 0, which MakeGammaCurveStep
  // refuses with "bPro".
  if (table.size() == 1)
    return MakeGammaCurveStep(root, channel, table[0] / 256.0, {analytic, /*repair=*/true});
  SmallCurveStep curve = MakeSmallCurveStep(root, channel, SampledKind(analytic));
  curve->SampleTable(table);
  return curve;
}

CurveStep MakeCurveFromTable(LUMGlobals& root, uint32_t channel, std::span<const uint16_t> table,
                             bool analytic) {
  // Only tables longer than kSmallCurveIntervals need the large step; the special cases of no
  // value and one value are left to MakeTableCurveStep.
  if (table.size() > kSmallCurveIntervals) return MakeLargeCurveStep(root, channel, table, analytic);
  return MakeTableCurveStep(root, channel, table, analytic);
}

SmallCurveStep MakeGammaCurveStep(LUMGlobals& root, uint32_t channel, double gamma, CurveForm form) {
  Require(gamma > 0, "bPro"_code);
  // A gamma of exactly 0.5 gets a kind of its own, but only in the analytic form; otherwise the
  // curve is a plain table.
  const CurveKind analyticKind = gamma == 0.5 ? CurveKind::kSquareRoot : CurveKind::kGamma;
  SmallCurveStep curve = MakeSmallCurveStep(root, channel, form.analytic ? analyticKind : CurveKind::kTable);
  curve->Sample([gamma](double x) { return std::pow(x, gamma); });
  if (form.analytic) {
    curve->SetParameters({.g = gamma});
  } else if (form.repair) {
    // A power curve has no flat ends but those that rounding gives it.
    curve->MakeMonotonic(/*full=*/true);
  }
  return curve;
}

CurveStep MakeParametric4CurveStep(LUMGlobals& root, uint32_t channel, const CurveParameters& p,
                                   CurveForm form) {
  // The formula divides by `a` to find where the power begins.
  Require(p.a != 0, "bPro"_code);
  return MakeParametricCurve(root, channel, CurveKind::kParametric4, p, form, [&p](double x) {
    return x < -p.b / p.a ? p.c : PowerOrZero(p.a * x + p.b, p.g) + p.c;
  });
}

CurveStep MakeParametric7CurveStep(LUMGlobals& root, uint32_t channel, const CurveParameters& p,
                                   CurveForm form) {
  return MakeParametricCurve(root, channel, CurveKind::kParametric7, p, form, [&p](double x) {
    return x < p.d ? p.c * x + p.f : PowerOrZero(p.a * x + p.b, p.g) + p.e;
  });
}

CurveStep MakeRec709EncodeCurve(LUMGlobals& root, uint32_t channel, bool analytic) {
  // The standard's factor 1.099 stands outside the power, but this form has none there, so it goes
  // inside as 1.099^(1/0.45). At 1 the curve gives 1.099 - 0.099 = 1, and at 0.018 the line gives
  // 4.5 * 0.018 = 0.081, where the decoding curve switches. `repair` stays false in all four named
  // curves.
  const CurveParameters p = {.g = 0.45, .a = std::pow(1.099, 1 / 0.45), .c = 4.5, .d = 0.018, .e = -0.099};
  return MakeParametric7CurveStep(root, channel, p, {analytic});
}

CurveStep MakeRec709DecodeCurve(LUMGlobals& root, uint32_t channel, bool analytic) {
  // The inverse, ((x + 0.099) / 1.099)^(1/0.45), with the division spread over `a` and `b`.
  const CurveParameters p = {.g = 1 / 0.45, .a = 1 / 1.099, .b = 0.099 / 1.099, .c = 1 / 4.5, .d = 0.081};
  return MakeParametric7CurveStep(root, channel, p, {analytic});
}

CurveStep MakeSRGBEncodeCurve(LUMGlobals& root, uint32_t channel, bool analytic) {
  // The factor 1.055 moves inside the power as in the Rec. 709 curve. The break is given in linear
  // light, 0.03928 / 12.92, while the decoding curve has it at the signal's 0.03928.
  const CurveParameters p = {
      .g = 1 / 2.4, .a = std::pow(1.055, 2.4), .c = 12.92, .d = 0.03928 / 12.92, .e = -0.055};
  return MakeParametric7CurveStep(root, channel, p, {analytic});
}

CurveStep MakeSRGBDecodeCurve(LUMGlobals& root, uint32_t channel, bool analytic) {
  const CurveParameters p = {.g = 2.4, .a = 1 / 1.055, .b = 0.055 / 1.055, .c = 1 / 12.92, .d = 0.03928};
  return MakeParametric7CurveStep(root, channel, p, {analytic});
}

CurveStep MakeLabNormalizeCurve(LUMGlobals& root, uint32_t channel) {
  // Only L* is a plain scaling, 100 to 1; a* and b* also need an offset, so that an a* of 64
  // becomes 64 / 256 + 0.5 = 0.75.
  if (channel == 0) return MakeLinearCurve(root, channel, 0.01, /*hybrid=*/true);
  // a* / 256 + 0.5, the engine's own encoding, which keeps the neutral at 0.5.
  return MakeParametric7CurveStep(root, channel, {.g = 1, .a = 1 / 256.0, .b = 0.5, .d = -128},
                                  {.analytic = true});
}

CurveStep MakeLabDenormalizeCurve(LUMGlobals& root, uint32_t channel) {
  if (channel == 0) return MakeLinearCurve(root, channel, 100, /*hybrid=*/true);
  // The offset stands outside the power, where a negative base would count as 0.
  return MakeParametric7CurveStep(root, channel, {.g = 1, .a = 256, .e = -128}, {.analytic = true});
}

}  // namespace lum
