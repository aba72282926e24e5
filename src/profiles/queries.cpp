// What a profile's header and tags say about it, without any transform.
#include <algorithm>
#include <array>
#include <string_view>

#include "profiles/matrix.h"
#include "profiles/profile.h"
#include "profiles/tag_stream.h"

namespace lum {
namespace {

constexpr std::array kInputTables = {"A2B0"_code, "A2B1"_code, "A2B2"_code};
constexpr std::array kOutputTables = {"B2A0"_code, "B2A1"_code, "B2A2"_code};
constexpr std::array kColorantTags = {"rXYZ"_code, "gXYZ"_code, "bXYZ"_code};
constexpr std::array kCurveTags = {"rTRC"_code, "gTRC"_code, "bTRC"_code};

// The signature size is exact for "ciis" but only a minimum for "tech", so a longer "tech" is
// still read.
constexpr uint32_t kSignatureTagSize = kTagBodyOffset + sizeof(Code);
constexpr uint32_t kDateTagSize = kTagBodyOffset + sizeof(DateTime);

bool HasAny(const LUMProfile& profile, std::span<const Code> signatures) {
  return std::ranges::any_of(signatures, [&](Code signature) { return profile.HasTag(signature); });
}

bool HasAll(const LUMProfile& profile, std::span<const Code> signatures) {
  return std::ranges::all_of(signatures, [&](Code signature) { return profile.HasTag(signature); });
}

// The size is compared first, so the type is looked up only for a tag of the right length.
bool HasTagOfShape(const LUMProfile& profile, Code signature, Code type, uint32_t size) {
  return profile.TagSize(signature) == size && profile.TagType(signature) == type;
}

bool HasTables(const LUMProfile& profile) {
  return HasAny(profile, kInputTables) || HasAny(profile, kOutputTables);
}

// The classes that lead from a device to the connection space.
bool IsDeviceClass(Code profileClass) {
  return profileClass == "mntr"_code || profileClass == "prtr"_code || profileClass == "scnr"_code ||
         profileClass == "spac"_code;
}

bool HasMatrixAndCurves(const LUMProfile& profile) {
  return profile.ColorSpace() == "RGB "_code && profile.PCS() == "XYZ "_code &&
         HasAll(profile, kColorantTags) && HasAll(profile, kCurveTags);
}

bool HasGrayCurve(const LUMProfile& profile) {
  return profile.ColorSpace() == "GRAY"_code && profile.HasTag("kTRC"_code);
}

// Expects all three colorant tags to be present, which HasMatrixAndCurves settles before
// IsOutputCapable calls this.
bool HasInvertibleColorants(const LUMProfile& profile) {
  // To the scale on which the engine will invert the matrix, where 1.0 stands for XYZ 65535/32768.
  constexpr double kScale = 1.0 / 131070;
  Matrix3x4 matrix;
  const bool readable = Attempt([&] {
    for (size_t column = 0; column < kColorantTags.size(); ++column) {
      const FixedXYZ colorant = *profile.ReadXYZTag(kColorantTags[column]);
      // Each colorant fills a column, with X, Y and Z as its rows. A Y of 1.0 is stored as 65536
      // and becomes 65536 / 131070, about 0.50001.
      for (size_t row = 0; row < colorant.size(); ++row) matrix.m[row][column] = colorant[row] * kScale;
    }
  });
  // A failed read may leave the matrix half filled, so it is not inverted then.
  return readable && matrix.Invert();
}

// Callers check the tag's size first, because reading past its end fails with "bPro".
Code ReadSignatureTag(const LUMProfile& profile, Code signature) {
  LUMProfileTagStream tag(profile, signature);
  tag.Seek(kTagBodyOffset);
  return tag.ReadU32();
}

}  // namespace

// For "abst" and "link" only "A2B0" counts; a matrix or a gray curve does not help. Any other
// class outside IsDeviceClass gives false.
bool LUMProfile::IsInputCapable() const {
  if (Class() == "abst"_code || Class() == "link"_code) return HasTag("A2B0"_code);
  return IsDeviceClass(Class()) &&
         (HasAny(*this, kInputTables) || HasMatrixAndCurves(*this) || HasGrayCurve(*this));
}

// Matrix profiles must also be invertible, because output runs from the connection space back to
// the device. The matrix is tried last, so the colorants are read only when neither tables nor a
// gray curve suffice.
bool LUMProfile::IsOutputCapable() const {
  return IsDeviceClass(Class()) && (HasAny(*this, kOutputTables) || HasGrayCurve(*this) ||
                                    (HasMatrixAndCurves(*this) && HasInvertibleColorants(*this)));
}

bool LUMProfile::IsGrayWithoutLUTs() const { return ColorSpace() == "GRAY"_code && !HasTables(*this); }

bool LUMProfile::IsRGBWithoutLUTs() const { return ColorSpace() == "RGB "_code && !HasTables(*this); }

bool LUMProfile::IsFlatXYZ() const {
  return ColorSpace() == "XYZ "_code && Fingerprint() == Root().XYZIdentityFingerprint();
}

// The evidence is ranked. A well-formed "ciis" decides alone, even against the later tests;
// without one, a media white above 1.0 is enough, and the start of the description is the last
// resort.
bool LUMProfile::IsVideoOrSceneReferred() const {
  if (ColorSpace() != "RGB "_code) return false;
  if (HasTagOfShape(*this, "ciis"_code, "sig "_code, kSignatureTagSize)) {
    // Scene colorimetry, scene appearance and focal-plane colorimetry.
    const Code state = ReadSignatureTag(*this, "ciis"_code);
    return state == "scoe"_code || state == "sape"_code || state == "fpce"_code;
  }
  if (WhiteOverRangeCode() != 0) return true;
  // Keeps the string alive while name views its text.
  const LUMStringRef description = Description();
  const std::string_view name = description->ASCII().value_or("");
  return name.starts_with("HDTV (Rec. 709)") || name.starts_with("SDTV NTSC") || name.starts_with("SDTV PAL");
}

Code LUMProfile::TechnologySignature() const {
  return TagSize("tech"_code) >= kSignatureTagSize ? ReadSignatureTag(*this, "tech"_code) : 0;
}

FixedXYZ LUMProfile::MediaWhitePoint() const { return ReadXYZTag("wtpt"_code).value_or(Illuminant()); }

// Index 1 is Y. Exactly 1.0 is still in range; one fixed-point step more gives "mwpy".
LUMResult LUMProfile::WhiteOverRangeCode() const {
  return MediaWhitePoint()[1] > kFixedOne ? "mwpy"_code : 0;
}

DateTime LUMProfile::LatestDate() const {
  const DateTime created = CreationDate(header_);
  // A "calt" of another type or length is ignored rather than reported, and the creation date
  // stands.
  if (!HasTagOfShape(*this, "calt"_code, "dtim"_code, kDateTagSize)) return created;
  LUMProfileTagStream tag(*this, "calt"_code);
  tag.Seek(kTagBodyOffset);
  std::array<uint16_t, 6> calibrated;
  tag.ReadU16Array(calibrated);
  // The cast compiles only while DateTime is as large as the six words.
  return std::max(created, std::bit_cast<DateTime>(calibrated));
}

}  // namespace lum
