#pragma once

#include "frame/string_text.h"
#include "profiles/matrix.h"

namespace lum {

struct Illuminant {
  Text name;
  Triple white;
  Matrix3x4 toD50;
};

// For one of the kLUMIlluminant codes of JPEG 2000; "parm" for any other.
Illuminant IlluminantFromCode(LUMGlobals& root, Code code);

}  // namespace lum
