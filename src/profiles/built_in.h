// The profiles that the library carries. tools/built_in_profiles makes their bytes during the build.
#pragma once

#include <array>

#include "profiles/profile.h"

namespace lum {

// The built-in profiles that the catalogue lists, in its order.
inline constexpr std::array kRecommendedProfileCodes = {"LD50"_code, "sRGB"_code, "aRGB"_code, "OV98"_code,
                                                        "cmat"_code, "GG18"_code, "GG22"_code, "DG10"_code,
                                                        "DG15"_code, "DG20"_code, "DG25"_code, "DG30"_code};
inline constexpr std::array kOtherBuiltInProfileCodes = {"sGra"_code, "rRGB"_code, "esRG"_code, "sYC8"_code,
                                                         "esY8"_code};

// Also builds the video profiles. Null for a code that names none.
ProfileRef ProfileFromBuiltInCode(LUMGlobals& root, Code code);

enum class LabTable : uint8_t { k8Bit, k16Bit };

// The Lab and XYZ ends of the library's own conversions.
ProfileRef LabD50Profile(LUMGlobals& root, LabTable table = LabTable::k8Bit);
ProfileRef PCSXYZProfile(LUMGlobals& root);
ProfileRef FlatXYZProfile(LUMGlobals& root);

ProfileRef SRGBProfile(LUMGlobals& root);
ProfileRef ColorMatchRGBProfile(LUMGlobals& root);

// The bit-depth converter's e-sYCC and sYCC, which have no code.
ProfileRef WideGamutYCCProfile(LUMGlobals& root);
ProfileRef SYCC16Profile(LUMGlobals& root);

}  // namespace lum
