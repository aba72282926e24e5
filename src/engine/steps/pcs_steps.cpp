/*
 * Builds the curves and matrices that carry colours between the forms of the connection space. The
 * curve makers hand a formula to MakeSampledCurve, which tabulates it, while the matrix makers
 * work out coefficients and offsets for MakeMatrixStep. The Lab conversions chain a matrix with
 * curves on three channels, and the black-point join brings both ends together in relative XYZ,
 * where moving the black takes a single scale and offset.
 */
#include "engine/steps/pcs_steps.h"

namespace lum {
namespace {

// Where relative XYZ has its zero and its white.
constexpr double kRelativeZero = 0.125;
constexpr double kRelativeWhite = 0.375;

// The f form's step for one unit of tile a* and b*: 116 * 256 / 400, over 500 and over 200.
constexpr double kFPerA = 9731.0 / 65536;
// Both are rounded to 65536ths: 116 * 256 / 400 / 200 is 0.3712, and 0.3712 * 65536 is 24326.96.
constexpr double kFPerB = 24327.0 / 65536;

template <class Function>
SmallCurveStep MakeSampledCurve(LUMGlobals& root, uint32_t channel, bool hybrid, Function function) {
  SmallCurveStep curve = MakeSmallCurveStep(root, channel, SampledKind(hybrid));
  curve->Sample(function);
  if (hybrid) curve->AnalyzeTail();
  return curve;
}

}  // namespace

// The zero at 0.125 becomes 0.25, and the white at 0.375 becomes L* 100 and so 0.5.
SmallCurveStep MakeLStarCurve(LUMGlobals& root, uint32_t channel, bool hybrid) {
  return MakeSampledCurve(root, channel, hybrid,
                          [](double x) { return YToLStar(4 * (x - kRelativeZero)) * 0.0025 + 0.25; });
}

SmallCurveStep MakeInverseLStarCurve(LUMGlobals& root, uint32_t channel, bool hybrid) {
  return MakeSampledCurve(root, channel, hybrid,
                          [](double f) { return LStarToY((f - 0.25) * 400) * 0.25 + kRelativeZero; });
}

SmallCurveStep MakeLStarCurveScaled(LUMGlobals& root, uint32_t channel, bool hybrid) {
  return MakeSampledCurve(root, channel, hybrid,
                          [](double x) { return YToLStar(x * (1 / kScaledWhite)) * 0.00625; });
}

SmallCurveStep MakeInverseLStarCurveScaled(LUMGlobals& root, uint32_t channel, bool hybrid) {
  return MakeSampledCurve(root, channel, hybrid, [](double f) { return LStarToY(f * 160) * kScaledWhite; });
}

SmallCurveStep MakeLinearCurve(LUMGlobals& root, uint32_t channel, double factor, bool hybrid) {
  return MakeSampledCurve(root, channel, hybrid, [factor](double x) { return x * factor; });
}

SmallCurveStep MakeComplementCurve(LUMGlobals& root, uint32_t channel, bool hybrid) {
  return MakeSampledCurve(root, channel, hybrid, [](double x) { return 1 - x; });
}

SmallCurveStep MakeIdentityCurve(LUMGlobals& root, uint32_t channel) {
  return MakeLinearCurve(root, channel, 1, /*hybrid=*/false);
}

ICCStepList MakeXYZToLabSteps(LUMGlobals& root, bool overRange) {
  const Matrix3x4 fToLab = {
      {{{0, 4, 0, -1}, {1 / kFPerA, -1 / kFPerA, 0, 0.5}, {0, 1 / kFPerB, -1 / kFPerB, 0.5}}}};
  ICCStepList steps = OnThreeChannels(MakeLStarCurve(root, 0, overRange));
  steps.Append(MakeMatrixStep(root, fToLab, overRange));
  return steps;
}

// Undoes MakeXYZToLabSteps in the opposite order. The halves of kFPerA and kFPerB in the offsets
// take away the 0.5 at which tile a* and b* have their zero.
ICCStepList MakeLabToXYZSteps(LUMGlobals& root, bool overRange) {
  const Matrix3x4 labToF = {
      {{{0.25, kFPerA, 0, 0.25 - kFPerA / 2}, {0.25, 0, 0, 0.25}, {0.25, 0, -kFPerB, 0.25 + kFPerB / 2}}}};
  ICCStepList steps = MakeMatrixStep(root, labToF, overRange);
  steps.Append(OnThreeChannels(MakeInverseLStarCurve(root, 0, overRange)));
  return steps;
}

MatrixStep MakeWhiteScaleStep(LUMGlobals& root, const FixedXYZ& white, bool overRange) {
  Matrix3x4 matrix;
  for (int row = 0; row < 3; ++row) {
    // The white is in 65536ths, so 4 * white/65536 * 32768/65535 shortens to this. A white of
    // 65536 gives 2.00003, which takes 0.375 to 0.5000076, the tile value of 1.
    matrix.m[row][row] = white[row] * 2.0 / 65535;
    matrix.m[row][Matrix3x4::kOffset] = -kRelativeZero * matrix.m[row][row];
  }
  return MakeMatrixStep(root, matrix, overRange);
}

MatrixStep MakeWhiteUnscaleStep(LUMGlobals& root, const FixedXYZ& white, bool overRange) {
  Matrix3x4 matrix;
  for (int row = 0; row < 3; ++row) {
    Require(white[row] != 0, "bPro"_code);
    // The divisor is the white in tile units, so the white itself lands on 0.25 + 0.125 = 0.375.
    matrix.m[row][row] = 0.25 / (white[row] / 131070.0);
    matrix.m[row][Matrix3x4::kOffset] = kRelativeZero;
  }
  return MakeMatrixStep(root, matrix, overRange);
}

MatrixStep MakeBlackPointScaleStep(LUMGlobals& root, uint16_t sourceBlackL, uint16_t destinationBlackL,
                                   bool overRange) {
  // A source whose black is its white has no range to stretch.
  const double sourceRange = 1 - BlackLToY(sourceBlackL);
  const double scale = sourceRange > 0 ? (1 - BlackLToY(destinationBlackL)) / sourceRange : 1;
  // Chosen so that 0.375 maps to itself. From black L* 1028 to 0, the scale is about 1.003485 and
  // the offset about -0.001307.
  const double offset = (1 - scale) * kRelativeWhite;
  return MakeMatrixStep(root, Matrix3x4::Diagonal({scale, scale, scale}, {offset, offset, offset}),
                        overRange);
}

ICCStepList MakeBlackPointJoin(LUMGlobals& root, const ConnectionEnd& from, const ConnectionEnd& to,
                               bool overRange) {
  // Tile Lab is already relative to its white, so an end's white is read only if its space is not
  // Lab.
  ICCStepList steps = from.pcs == "Lab "_code ? MakeLabToXYZSteps(root, overRange)
                                              : MakeWhiteUnscaleStep(root, from.white, overRange);
  steps.Append(MakeBlackPointScaleStep(root, from.blackL, to.blackL, overRange));
  steps.Append(to.pcs == "Lab "_code ? MakeXYZToLabSteps(root, overRange)
                                     : MakeWhiteScaleStep(root, to.white, overRange));
  return steps;
}

}  // namespace lum
