#pragma once

#include <string>

#include "support/library_test.h"

namespace lum::test {

// A built-in profile by its code, or a sample by its file name without the extension.
inline OwnedProfile NamedProfile(const std::string& name) {
  if (name.size() == 4) return BuiltInProfile(LUM_CODE(name[0], name[1], name[2], name[3]));
  return SampleProfile(name + ".icc");
}

}  // namespace lum::test
