/*
 * Makes catalogue entries from cache records or built-in profiles, and opens the profile behind an
 * entry. The built-in code, zero for files, decides which way Open goes.
 */
#include "catalogue/database_entry.h"

#include "profiles/built_in.h"
#include "profiles/factories.h"
#include "profiles/text_tags.h"

namespace lum {

LUMDatabaseEntry LUMDatabaseEntry::FromRecord(LUMGlobals& root, const ProfileCacheRecord& record) {
  // The major version is the top byte: 0x04200000 gives 4. Major 3 is refused whatever the options
  // say. The entry collector leaves a refused profile out of the catalogue but can still store its
  // record, so the options are applied anew at each load.
  const uint32_t major = record.version >> 24;
  Require(major >= root.options.minVersion && major <= root.options.maxVersion && major != 3, "uPro"_code);
  return {.file = record.file,
          .secondary = record.secondary,
          .traits = record.traits,
          .profileDate = record.profileDate,
          .description = MergeDescriptions(root, record.desc, record.dscm, record.platform),
          .id = record.id,
          .idValid = record.HasCheapID()};
}

LUMDatabaseEntry LUMDatabaseEntry::FromBuiltIn(LUMGlobals& root, Code code, bool recommended) {
  const ProfileRef profile = ProfileFromBuiltInCode(root, code);
  return {.builtInCode = code,
          .file = {.recommended = recommended},
          .secondary = profile->HasTag("MS00"_code),
          .traits = ProfileTraits::Of(*profile),
          .description = profile->Description(),
          .id = profile->GetID(),
          .idValid = true};
}

ProfileRef LUMDatabaseEntry::Open(LUMGlobals& root) const {
  // Opening calls the host, which may release the catalogue and this entry with it.
  const Path path = file.path;
  return IsBuiltIn() ? ProfileFromBuiltInCode(root, builtInCode) : ProfileFromFile(root, path);
}

}  // namespace lum
