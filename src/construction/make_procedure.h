#pragma once

#include <cstdint>

#include "construction/common_tags.h"
#include "frame/procedure.h"

namespace lum {

// The frame of the procedures that build a profile from a record of the host's.
template <class Params, class Builder>
LUMResult MakeProcedure(LUMGlobals* root, LUMProfile** profile, const Params* params, int32_t intent,
                        const LUMString* description, Builder build) {
  return Procedure(root, Optional(description)).Makes(profile, [&] {
    Require(params != nullptr, "parm"_code);
    if (intent == kLUMProfileIntent) intent = kLUMRelativeColorimetric;
    return build(*root, *params, ProfileLabels{static_cast<uint32_t>(intent), description});
  });
}

}  // namespace lum
