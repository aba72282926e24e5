// Profiles and transforms that an input chooses or describes. Each is null if the library refuses to make it.
#pragma once

#include "choices.h"
#include "support/icc_bytes.h"
#include "support/test_host.h"

namespace lum::test {

inline constexpr Code kBuiltInCodes[] = {"sRGB"_code, "LD50"_code, "fXYZ"_code, "pXYZ"_code, "GG22"_code,
                                         "DG20"_code, "sGra"_code, "OV98"_code, "rRGB"_code, "lrRG"_code,
                                         "esRG"_code, "scF4"_code, "sYC8"_code, "esY8"_code, "cbpr"_code,
                                         "cmat"_code, "r7hs"_code};

OwnedProfile BuiltIn(Code code);
OwnedProfile Open(const Bytes& bytes);

// An output profile of 2 to 15 inks, with the smallest tables.
IccProfile ManyInkProfile(uint32_t inks);

// A sound one.
OwnedProfile SomeProfile(Choices& choices);

// A link, a gamut test or a transform that tones.
OwnedTransform SomeLink(Choices& choices, LUMProfile* source, LUMProfile* destination);

// Of any kind, composites of several included.
OwnedTransform SomeTransform(Choices& choices);

}  // namespace lum::test
