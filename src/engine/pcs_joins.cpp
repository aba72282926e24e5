/*
 * Builds the steps that carry colours from one connection space and white to another. The relative
 * join works with colours as they relate to the white, so it changes whites only between two XYZ
 * ends; the absolute join goes through XYZ and the whites of both media. Both put their lists
 * together from the same white scaling and Lab conversions, and an empty list means that nothing
 * has to change.
 */
#include "engine/pcs_joins.h"

#include <algorithm>

namespace lum {
namespace {

Triple LabWhite(const FixedXYZ& white) {
  Require(std::ranges::min(white) > 0 && std::ranges::max(white) < 2 * kFixedOne, "bPro"_code);
  return ToTileXYZ(white);
}

ICCStepList ChangeWhite(LUMGlobals& root, const FixedXYZ& from, const FixedXYZ& to, bool overRange) {
  if (from == to) return {};
  return MakeWhiteRatioStep(root, from, to, overRange);
}

}  // namespace

MatrixStep MakeWhiteRatioStep(LUMGlobals& root, const FixedXYZ& from, const FixedXYZ& to, bool overRange) {
  Require(std::ranges::min(from) > 0 && std::ranges::min(to) > 0, "bPro"_code);
  Triple ratios;
  // `a` comes from `to` and `b` from `from`. Taking them as doubles makes this a floating-point
  // division, and the check above keeps the divisor from being 0.
  std::ranges::transform(to, from, ratios.begin(), [](double a, double b) { return a / b; });
  return MakeMatrixStep(root, Matrix3x4::Diagonal(ratios), overRange);
}

ICCStepList MakeXYZToLabStepsForWhite(LUMGlobals& root, const FixedXYZ& white, bool overRange) {
  Triple scales = LabWhite(white);
  // Brings the white to kScaledWhite in every channel, so that a single curve serves all three.
  for (double& scale : scales) scale = kScaledWhite / scale;
  ICCStepList steps = MakeMatrixStep(root, Matrix3x4::Diagonal(scales), overRange);
  steps.Append(OnThreeChannels(MakeLStarCurveScaled(root, 0, overRange)));
  steps.Append(MakeMatrixStep(root, Matrix3x4().SetFToLab(), overRange));
  return steps;
}

ICCStepList MakeLabToXYZStepsForWhite(LUMGlobals& root, const FixedXYZ& white, bool overRange) {
  Triple scales = LabWhite(white);
  for (double& scale : scales) scale /= kScaledWhite;
  // The exact reverse of the order in MakeXYZToLabStepsForWhite: matrix, curve, then the scaling
  // back to the white.
  ICCStepList steps = MakeMatrixStep(root, Matrix3x4().SetLabToF(), overRange);
  steps.Append(OnThreeChannels(MakeInverseLStarCurveScaled(root, 0, overRange)));
  steps.Append(MakeMatrixStep(root, Matrix3x4::Diagonal(scales), overRange));
  return steps;
}

ICCStepList MakeRelativeJoin(LUMGlobals& root, const ConnectionEnd& from, const ConnectionEnd& to,
                             bool overRange) {
  // Has to come first, since differing blacks need a join of their own whatever the two spaces
  // are.
  if (from.blackL != to.blackL) return MakeBlackPointJoin(root, from, to, overRange);
  if (from.pcs == "XYZ "_code) {
    return to.pcs == "XYZ "_code ? ChangeWhite(root, from.white, to.white, overRange)
                                 : MakeXYZToLabStepsForWhite(root, from.white, overRange);
  }
  // Lab is already relative to its white, so two Lab ends join without steps even if their whites
  // differ.
  return to.pcs == "XYZ "_code ? MakeLabToXYZStepsForWhite(root, to.white, overRange) : ICCStepList();
}

ICCStepList MakeAbsoluteJoin(LUMGlobals& root, const ConnectionEnd& from, const ConnectionEnd& to,
                             const MediaWhites& media, bool overRange) {
  ICCStepList steps;
  if (from.pcs == "Lab "_code) steps.Append(MakeLabToXYZStepsForWhite(root, from.white, overRange));
  // Between this step and the next, colours are as measured. With 0.96 for `from.white`, 0.80 for
  // the source medium and 0.90 for the destination, 0.48 becomes 0.40 here, and then 0.40 * 0.96 /
  // 0.90 = 0.427.
  steps.Append(ChangeWhite(root, from.white, media.source, overRange));
  steps.Append(ChangeWhite(root, media.destination, to.white, overRange));
  if (to.pcs == "Lab "_code) steps.Append(MakeXYZToLabStepsForWhite(root, to.white, overRange));
  return steps;
}

}  // namespace lum
