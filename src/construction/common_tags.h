// The groups of tags that several builders write alike.
#pragma once

#include <cstdint>
#include <string_view>

#include "lum/construction.h"
#include "profiles/matrix.h"
#include "profiles/writer.h"

namespace lum {

inline constexpr std::array kCurveSignatures = {"rTRC"_code, "gTRC"_code, "bTRC"_code};

// What the host asks of a new profile, beside its colours.
struct ProfileLabels {
  uint32_t intent;
  const LUMString* description;  // null for the builder's default
};

// For the year of the header, in the type that its version asks for.
void AddCopyright(ProfileWriter& writer);

// Copyright, description and media white of a version 2 profile.
void AddCalibratedTags(ProfileWriter& writer, const LUMString* description, std::string_view defaultText,
                       const LUMXYZ& white);

// The same of a version 4 profile.
void AddVersion4Tags(ProfileWriter& writer, std::string_view description, const Triple& white);

// "rXYZ", "gXYZ" and "bXYZ" from the columns, rounded so that their sum, the white, is kept.
void AddColorants(ProfileWriter& writer, Matrix3x4 colorants);

}  // namespace lum
