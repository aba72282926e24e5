// RGB, gray, black and Lab profiles from a few calibration figures.
#include "construction/calibrated_profiles.h"

#include <algorithm>
#include <cmath>

#include "construction/connection_space.h"
#include "construction/make_procedure.h"
#include "construction/procedures.h"
#include "profiles/tags/curve_tags.h"
#include "profiles/tags/transform_tag.h"

namespace lum {
namespace {

// One curve serves all three channels where they differ by less than a tag can show.
void AddRGBCurves(ProfileWriter& writer, const double (&gamma)[3], const Triple& black) {
  constexpr double kSameGamma = 0.0001;
  constexpr double kSameBlack = 0.00001;
  // Gammas are both held against red's, but blacks are compared from neighbour to neighbour, so
  // red's and blue's may lie up to 0.00002 apart and still share a curve. The shared curve takes
  // red's figures.
  if (std::abs(gamma[0] - gamma[1]) <= kSameGamma && std::abs(gamma[0] - gamma[2]) <= kSameGamma &&
      std::abs(black[0] - black[1]) <= kSameBlack && std::abs(black[1] - black[2]) <= kSameBlack) {
    writer.AddTag(CTRCTag({"rTRC"_code, "gTRC"_code, "bTRC"_code}).SetGamma(gamma[0], black[0]));
    return;
  }
  for (int i = 0; i < 3; ++i) writer.AddTag(CTRCTag({kCurveSignatures[i]}).SetGamma(gamma[i], black[i]));
}

// Solves for the luminances of the primaries and then goes the way of a fully calibrated space.
// The converted record has one gamma for all channels and a black of zero.
ProfileRef MakeSimpleRGBProfile(LUMGlobals& root, const SimpleRGBParams& params,
                                const ProfileLabels& labels) {
  const std::optional<CalRGBParams> calibrated = SimpleRGBToCalRGB(params);
  Require(calibrated.has_value(), "parm"_code);
  return MakeCalRGBProfile(root, *calibrated, labels);
}

ProfileRef MakeCalGrayProfile(LUMGlobals& root, const CalGrayParams& params, const ProfileLabels& labels) {
  auto writer = ProfileWriter::NewV2Header(root, "mntr"_code, "GRAY"_code, "XYZ "_code, labels.intent);
  AddCalibratedTags(writer, labels.description, "Gray Display Profile", params.white);
  // The black enters as a fraction of the white's luminance: 0.5 under a white of 100 gives 0.005.
  writer.AddTag(CTRCTag({"kTRC"_code}).SetGamma(params.gamma, params.black.y / params.white.y));
  return writer.MakeProfile();
}

ProfileRef MakeCalBlackProfile(LUMGlobals& root, const CalBlackParams& params, const ProfileLabels& labels) {
  const CurveTable curve = CurveTable::Of(params.curve);
  // Both ends of the table are looked up below, which takes at least one entry.
  Require(curve.entries && curve.count != 0, "parm"_code);
  auto writer = ProfileWriter::NewV2Header(root, "prtr"_code, "GRAY"_code, "XYZ "_code, labels.intent);
  AddCalibratedTags(writer, labels.description, "Black Output Profile", params.white);

  // The curve's dark end is raised to the black, and never lowered to it.
  const double darkEnd = std::min({CurveTableEntry(curve, 0), CurveTableEntry(curve, curve.count - 1), 0.99});
  // Taking the smaller end lets the table run in either direction, and the cap of 0.99 keeps the
  // divisor below at 0.01 or more.
  const double black = std::max(darkEnd, params.black.y / params.white.y);
  // The offset is the share of the way from the dark end up to 1 at which the black lies. A dark
  // end of 0.02 and a black of 0.05 give 0.03 / 0.98, about 0.031; a dark end already above the
  // black gives 0.
  writer.AddTag(CTRCTag({"kTRC"_code}).SetTable(curve, (black - darkEnd) / (1 - darkEnd)));
  return writer.MakeProfile();
}

ProfileRef MakeCalLabProfile(LUMGlobals& root, const CalLabParams& params, const ProfileLabels& labels) {
  auto writer = ProfileWriter::NewV2Header(root, "spac"_code, "Lab "_code, "Lab "_code, labels.intent);
  AddCalibratedTags(writer, labels.description, "Lab Profile", params.white);

  // Maps a chroma of -128 to 0 and one of 127 to 1, so that neutral falls on 128 / 255, about
  // 0.502.
  const auto encode = [](double chroma) { return (chroma + 128) / 255; };
  // Device space and connection space are both Lab, so one table serves both directions. Only the
  // two chroma channels get a range; lightness keeps the tag's default.
  CTransformTag table({"A2B0"_code, "B2A0"_code}, {.precision = 1});
  table.SetChannelRange(1, encode(params.aMin), encode(params.aMax));
  table.SetChannelRange(2, encode(params.bMin), encode(params.bMax));
  writer.AddTag(table);
  return writer.MakeProfile();
}

}  // namespace

// Adapts the primaries to D50 for the colorant tags, and uses the inverse of the same matrix to
// express the black as amounts of linear red, green and blue for the curves.
ProfileRef MakeCalRGBProfile(LUMGlobals& root, const CalRGBParams& params, const ProfileLabels& labels) {
  auto writer = ProfileWriter::NewV2Header(root, "mntr"_code, "RGB "_code, "XYZ "_code, labels.intent);
  AddCalibratedTags(writer, labels.description, "RGB Display Profile", params.white);

  const Matrix3x4 adaptation = Adaptation(ToTriple(params.white), kTruncatedD50);
  // The binding goes by position, so these names must follow the order of the record's fields.
  const auto& [gamma, r, g, b, white, black] = params;
  // Written row by row: all X, then all Y, then all Z. Each primary thus becomes a column, which
  // is how AddColorants reads the matrix.
  const std::array primaries = {r.x, r.y, r.z, g.x, g.y, g.z, b.x, b.y, b.z};
  const Matrix3x4 colorants = Matrix3x4::Multiply(adaptation, Matrix3x4::From3x3(primaries));
  // Inverted in a copy, because the colorants themselves are still needed for their tags.
  Matrix3x4 toLinearRGB = colorants;
  Require(toLinearRGB.Invert(), "parm"_code);

  AddColorants(writer, colorants);
  // The black has to be adapted first, since the inverse starts from adapted XYZ. A black equal to
  // a tenth of the sum of the primaries comes out as 0.1 in each channel.
  AddRGBCurves(writer, gamma, toLinearRGB.Apply(adaptation.Apply(ToTriple(black))));
  return writer.MakeProfile();
}

// The entry points from here on each pair a record type with its builder and leave the rest to
// MakeProcedure.
LUMResult MakeCalRGB(LUMGlobals* root, LUMProfile** profile, const LUMCalRGBParams* params, int32_t intent,
                     LUMString* description) {
  return MakeProcedure(root, profile, params, intent, description, MakeCalRGBProfile);
}

LUMResult MakeSimpleRGB(LUMGlobals* root, LUMProfile** profile, const LUMSimpleRGBParams* params,
                        int32_t intent, LUMString* description) {
  return MakeProcedure(root, profile, params, intent, description, MakeSimpleRGBProfile);
}

LUMResult MakeCalGray(LUMGlobals* root, LUMProfile** profile, const LUMCalGrayParams* params, int32_t intent,
                      LUMString* description) {
  return MakeProcedure(root, profile, params, intent, description, MakeCalGrayProfile);
}

LUMResult MakeCalBlack(LUMGlobals* root, LUMProfile** profile, const LUMCalBlackParams* params,
                       int32_t intent, LUMString* description) {
  return MakeProcedure(root, profile, params, intent, description, MakeCalBlackProfile);
}

LUMResult MakeCalLab(LUMGlobals* root, LUMProfile** profile, const LUMCalLabParams* params, int32_t intent,
                     LUMString* description) {
  return MakeProcedure(root, profile, params, intent, description, MakeCalLabProfile);
}

}  // namespace lum
