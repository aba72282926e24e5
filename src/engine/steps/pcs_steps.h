// Standard curves, and the steps that convert between the forms of the connection space:
//
//   tile XYZ      X * 32768/65535
//   relative XYZ  X/Xw / 4 + 0.125, which puts the white at 0.375 and leaves room on both sides
//   f form        L*(X/Xw) / 400 + 0.25
//   scaled XYZ    X/Xw * 0.375
//   tile Lab      L*/100, (a* + 128)/256, (b* + 128)/256
//
// Over range, curves are hybrid and matrices unclamped.
#pragma once

#include <cstdint>

#include "engine/steps/curve_step.h"
#include "engine/steps/matrix_step.h"
#include "profiles/colour_maths.h"

namespace lum {

constexpr double kXYZPerTileUnit = 1.999969482421875;    // 65535/32768
constexpr double kTileUnitsPerXYZ = 0.5000076295109483;  // 32768/65535
constexpr double kScaledWhite = 0.375;                   // in scaled XYZ

inline Triple ToTileXYZ(const FixedXYZ& xyz) {
  constexpr double kScale = 0.5 / 65535;
  return {xyz[0] * kScale, xyz[1] * kScale, xyz[2] * kScale};
}

// Black points are L* on 0..32768. This is the black of the version 4 perceptual reference medium.
constexpr uint16_t kPerceptualBlackL = 1028;

inline double BlackLToY(uint16_t blackL) { return LStarToY(blackL / 32768.0 * 100); }

// From relative XYZ to the f form, and back.
SmallCurveStep MakeLStarCurve(LUMGlobals& root, uint32_t channel, bool hybrid);
SmallCurveStep MakeInverseLStarCurve(LUMGlobals& root, uint32_t channel, bool hybrid);
// From scaled XYZ to L*/160, and back.
SmallCurveStep MakeLStarCurveScaled(LUMGlobals& root, uint32_t channel, bool hybrid);
SmallCurveStep MakeInverseLStarCurveScaled(LUMGlobals& root, uint32_t channel, bool hybrid);

SmallCurveStep MakeLinearCurve(LUMGlobals& root, uint32_t channel, double factor, bool hybrid);
SmallCurveStep MakeComplementCurve(LUMGlobals& root, uint32_t channel, bool hybrid);
SmallCurveStep MakeIdentityCurve(LUMGlobals& root, uint32_t channel);

// From relative XYZ to tile Lab, and back.
ICCStepList MakeXYZToLabSteps(LUMGlobals& root, bool overRange);
ICCStepList MakeLabToXYZSteps(LUMGlobals& root, bool overRange);

// From relative XYZ to tile XYZ, and back; the way back is "bPro" for a white with a component of 0.
MatrixStep MakeWhiteScaleStep(LUMGlobals& root, const FixedXYZ& white, bool overRange);
MatrixStep MakeWhiteUnscaleStep(LUMGlobals& root, const FixedXYZ& white, bool overRange);

// Within relative XYZ, maps one black to another and keeps the white.
MatrixStep MakeBlackPointScaleStep(LUMGlobals& root, uint16_t sourceBlackL, uint16_t destinationBlackL,
                                   bool overRange);

// One end of a pipeline in the connection space.
struct ConnectionEnd {
  Code pcs;  // "XYZ " or "Lab "
  FixedXYZ white;
  uint16_t blackL;
};

// Black-point compensation: into relative XYZ, from the one black to the other, and out again.
ICCStepList MakeBlackPointJoin(LUMGlobals& root, const ConnectionEnd& from, const ConnectionEnd& to,
                               bool overRange);

}  // namespace lum
