#pragma once

#include "engine/step_options.h"
#include "engine/steps/step.h"

namespace lum {

// The steps of an "mpet" tag, which never clamp. "bPro" if it is malformed or does not join the ends, "uPro"
// for a matrix or a table of more than four channels.
ICCStepList ReadMPETag(const LUMProfile& profile, Code signature, TagEnd input, TagEnd output);

}  // namespace lum
