/*
 * Supplies the colour arithmetic between a source's white and a profile's tables. A colour is
 * adapted from one white to another, turned into Lab relative to a white, and then scaled to what
 * a table holds. The XYZ encodings are diagonal matrices, so each component is scaled on its own.
 * No function keeps state.
 */
#include "construction/connection_space.h"

namespace lum {
namespace {

constexpr Triple kPerceptualBlack = {0.00336, 0.0034731, 0.00287};
constexpr Triple kEncodedPerceptualBlack = {110.0 / kFixedOne, 114.0 / kFixedOne, 94.0 / kFixedOne};

// The part of the way from zero to white that lies above the reference black.
double PerceptualSpan(int component) { return 1 - kPerceptualBlack[component] / kNominalD50[component]; }

}  // namespace

Matrix3x4 Adaptation(const Triple& fromWhite, const Triple& toWhite) {
  Matrix3x4 adaptation;
  Require(adaptation.SetAdaptation(fromWhite, toWhite), "parm"_code);
  return adaptation;
}

Triple XYZToScaledLab(const Triple& xyz, const Triple& white) {
  // YToLStar gives 116 f - 16, so 500/116 times the difference of two is a = 500 (fx - fy). No
  // component of the white may be 0.
  const double x = YToLStar(xyz[0] / white[0]);
  const double y = YToLStar(xyz[1] / white[1]);
  const double z = YToLStar(xyz[2] / white[2]);
  return {y, (x - y) * (500.0 / 116), (y - z) * (200.0 / 116)};
}

GridSource::Point EncodeLab(const Triple& lab, uint32_t precision) {
  // In 16 bits an L of 100 is 0xFF00, and a unit of a or b is 0x100.
  const double lightnessUnit = precision == 1 ? 0.01 : 652.8 / 65535;
  // The 128 centres a and b: 0 becomes byte 128, or 0x8000 in 16 bits.
  const double chromaUnit = precision == 1 ? 1.0 / 255 : 256.0 / 65535;
  return {lab[0] * lightnessUnit, (lab[1] + 128) * chromaUnit, (lab[2] + 128) * chromaUnit};
}

Matrix3x4 ColorimetricEncoding() { return Matrix3x4::Diagonal({kXYZEncoding, kXYZEncoding, kXYZEncoding}); }

Matrix3x4 ColorimetricDecoding() { return Matrix3x4::Diagonal({kXYZDecoding, kXYZDecoding, kXYZDecoding}); }

Matrix3x4 PerceptualEncoding() {
  Triple scales;
  // The scale shrinks by just what the black offset adds, so D50 stays where ColorimetricEncoding
  // puts it.
  for (int i = 0; i < 3; ++i) scales[i] = kXYZEncoding * PerceptualSpan(i);
  return Matrix3x4::Diagonal(scales, kEncodedPerceptualBlack);
}

Matrix3x4 PerceptualDecoding() {
  Triple scales;
  Triple offsets;
  for (int i = 0; i < 3; ++i) {
    scales[i] = kXYZDecoding / PerceptualSpan(i);
    offsets[i] = -kPerceptualBlack[i] / PerceptualSpan(i);
  }
  return Matrix3x4::Diagonal(scales, offsets);
}

}  // namespace lum
