#pragma once

#include "catalogue/cache_record.h"
#include "frame/string_object.h"

namespace lum {

// One profile of the catalogue.
struct LUMDatabaseEntry {
  // "uPro" for a version that the root's options do not admit.
  static LUMDatabaseEntry FromRecord(LUMGlobals& root, const ProfileCacheRecord& record);
  static LUMDatabaseEntry FromBuiltIn(LUMGlobals& root, Code code, bool recommended);

  bool IsBuiltIn() const { return builtInCode != 0; }
  // "misP" when the file has gone.
  ProfileRef Open(LUMGlobals& root) const;

  Code builtInCode = 0;
  ProfileFile file;        // a built-in profile has no path and no date
  bool secondary = false;  // sorted after all the others
  ProfileTraits traits;
  DateTime profileDate;
  LUMStringRef description;
  ProfileIdentifier id{};  // all zero when it was not computed
  bool idValid = false;    // known without the root having asked for all IDs
  bool duplicate = false;  // a better entry has the same description
};

}  // namespace lum
