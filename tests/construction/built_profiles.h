// Ways to look at a profile that the library has built, and the formulas to hold it against.
#pragma once

#include <cmath>
#include <string>

#include "support/conversion.h"
#include "support/icc_bytes.h"

namespace lum::test {

inline constexpr LUMXYZ kD50 = {0.9642, 1, 0.8249};
inline constexpr LUMXYZ kD65 = {0.95047, 1, 1.08883};

// The primaries of sRGB and BT.709 under D65, and their published Lab after Bradford adaptation to D50.
inline constexpr LUMXYZ kRed = {0.412456, 0.212673, 0.019334};
inline constexpr LUMXYZ kGreen = {0.357576, 0.715152, 0.119192};
inline constexpr LUMXYZ kBlue = {0.180438, 0.072175, 0.950304};
inline const Color kRedLab = {54.29, 80.81, 69.89};
inline const Color kGreenLab = {87.82, -79.28, 80.99};
inline const Color kBlueLab = {29.57, 68.30, -112.03};

inline double CieF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : t * 841 / 108 + 4.0 / 29; }
inline double InverseCieF(double f) { return f > 6.0 / 29 ? f * f * f : (f - 4.0 / 29) * 108 / 841; }

inline Color LabOf(const LUMXYZ& xyz) {
  const double fy = CieF(xyz.y);
  return {116 * fy - 16, 500 * (CieF(xyz.x / kD50.x) - fy), 200 * (fy - CieF(xyz.z / kD50.z))};
}

inline LUMXYZ Scaled(const LUMXYZ& xyz, double factor) {
  return {xyz.x * factor, xyz.y * factor, xyz.z * factor};
}
inline Color Neutral(double luminance) { return LabOf(Scaled(kD50, luminance)); }

// What a device colour is in Lab, once the profile has been saved and opened again.
inline Color ToLab(LUMProfile* profile, const Color& color, int32_t intent = kLUMRelativeColorimetric) {
  return ConvertColor(Link(OpenProfile(BytesOf(profile)), BuiltInProfile("LD50"_code), intent), color);
}

inline Color FromLab(LUMProfile* profile, const Color& lab, int32_t intent = kLUMRelativeColorimetric) {
  return ConvertColor(Link(BuiltInProfile("LD50"_code), profile, intent), lab);
}

// The class, the two spaces and then the tags in order, with "=" before one that shares its neighbour's data.
inline std::string Outline(LUMProfile* profile) {
  const Bytes bytes = BytesOf(profile);
  std::string outline(bytes.begin() + 12, bytes.begin() + 24);
  for (uint32_t i = 0; i < WordAt(bytes, 128); ++i) {
    const size_t entry = 132 + 12 * i;
    outline += i != 0 && WordAt(bytes, entry + 4) == WordAt(bytes, entry - 8) ? '=' : ' ';
    outline += CodeText(WordAt(bytes, entry));
  }
  return outline;
}

inline std::string DescriptionOf(LUMProfile* profile) {
  OwnedString description;
  EXPECT_OK(lum.ProfileDescription(profile, description.Out()));
  return ASCIIOf(description);
}

// The type of a version 2 lookup table, and its inputs, outputs and grid points: "mft2 4 3 6".
inline std::string TableShape(LUMProfile* profile, Code signature) {
  const Bytes tag = TagBytes(BytesOf(profile), signature);
  std::string shape = CodeText(WordAt(tag, 0));
  for (size_t at = 8; at < 11; ++at) shape.append(" ").append(std::to_string(tag.at(at)));
  return shape;
}

// Lets each allocation of a Make procedure fail in turn, until it succeeds.
template <class Make>
void ExpectCleanFailures(TestHost& host, Make make) {
  for (uint32_t nth = 1;; ++nth) {
    OwnedProfile profile;
    host.allocations.FailAt(nth);
    const LUMResult result = make(profile.Out());
    const bool struck = !host.allocations.IsArmed();
    host.allocations.FailAt(0);
    ASSERT_EQ(CodeText(result), struck ? "memF" : "0") << "allocation " << nth;
    if (!struck) return;
  }
}

}  // namespace lum::test
