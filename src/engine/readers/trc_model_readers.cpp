#include "engine/readers/trc_model_readers.h"

#include <algorithm>
#include <array>

#include "engine/readers/table_readers.h"
#include "engine/steps/pcs_steps.h"
#include "profiles/profile.h"

namespace lum {
namespace {

CurveStep ReadCurveStep(const LUMProfile& profile, Code signature, uint32_t channel, Direction direction,
                        bool overRange) {
  LUMProfileTagStream stream(profile, signature);
  CurveStep curve = ReadCurveTag(profile.Root(), stream, channel, {overRange, /*repair=*/true});
  if (direction == Direction::kPCSToDevice) curve->Invert();
  return curve;
}

// Whether two ranges of the profile's bytes hold the same. Every tag lies within the profile, and empty ones
// are not locked, which a profile in memory refuses.
bool SameBytes(const LUMProfile& profile, uint32_t offset, uint32_t otherOffset, uint32_t size) {
  if (size == 0) return true;
  const ProfileDataLock bytes(profile, offset, size), otherBytes(profile, otherOffset, size);
  return std::ranges::equal(bytes.Bytes(), otherBytes.Bytes());
}

ICCStepList ReadRGBCurves(const LUMProfile& profile, Direction direction, bool overRange) {
  constexpr std::array kTags = {"rTRC"_code, "gTRC"_code, "bTRC"_code};
  // Many profiles store the same curve three times; it is read once, since equal bytes give equal curves.
  const auto isRedCurve = [&](Code tag) {
    const uint32_t offset = profile.TagOffset(tag), size = profile.TagSize(tag);
    const uint32_t redOffset = profile.TagOffset(kTags[0]);
    return size == profile.TagSize(kTags[0]) &&
           (offset == redOffset || SameBytes(profile, offset, redOffset, size));
  };
  if (std::ranges::all_of(kTags, isRedCurve)) {
    return OnThreeChannels(ReadCurveStep(profile, kTags[0], 0, direction, overRange));
  }
  ICCStepList curves;
  for (uint32_t channel = 0; channel < kTags.size(); ++channel) {
    curves.Append(ReadCurveStep(profile, kTags[channel], channel, direction, overRange));
  }
  return curves;
}

Matrix3x4 ReadColorants(const LUMProfile& profile) {
  constexpr std::array kTags = {"rXYZ"_code, "gXYZ"_code, "bXYZ"_code};
  Matrix3x4 matrix;
  for (size_t column = 0; column < kTags.size(); ++column) {
    const std::optional<FixedXYZ> colorant = profile.ReadXYZTag(kTags[column]);
    Require(colorant.has_value(), "bPro"_code);
    matrix.SetColumn(column, ToTileXYZ(*colorant));
  }
  // Colorants that add up to nearly the white are meant to add up to it.
  matrix.ScaleToWhite(ToTileXYZ(profile.Illuminant()), 0.02);
  return matrix;
}

Matrix3x4 GrayMatrix(const LUMProfile& profile, Direction direction) {
  const Triple white = ToTileXYZ(profile.Illuminant());
  const bool toPCS = direction == Direction::kDeviceToPCS;
  if (profile.PCS() == "Lab "_code)
    return Matrix3x4::Diagonal({1, 0, 0}, toPCS ? Triple{0, 0.5, 0.5} : Triple{});
  Matrix3x4 matrix;
  if (toPCS) {
    matrix.SetColumn(0, white);
  } else if (white[1] != 0) {
    matrix.m[0][1] = 1 / white[1];
  }
  return matrix;
}

// The curves lie on the device's side.
ICCStepList Assemble(ICCStepList curves, MatrixStep matrix, Direction direction) {
  if (direction == Direction::kDeviceToPCS) {
    curves.Append(std::move(matrix));
  } else {
    curves.Prepend(std::move(matrix));
  }
  return curves;
}

}  // namespace

ICCStepList ReadMatrixTRCModel(const LUMProfile& profile, Direction direction, bool overRange) {
  Matrix3x4 matrix = ReadColorants(profile);
  if (direction == Direction::kPCSToDevice) Require(matrix.Invert(), "bPro"_code);
  return Assemble(ReadRGBCurves(profile, direction, overRange),
                  MakeMatrixStep(profile.Root(), matrix, overRange), direction);
}

ICCStepList ReadGrayTRCModel(const LUMProfile& profile, Direction direction, bool overRange) {
  return Assemble(ReadCurveStep(profile, "kTRC"_code, 0, direction, overRange),
                  MakeMatrixStep(profile.Root(), GrayMatrix(profile, direction), overRange), direction);
}

}  // namespace lum
