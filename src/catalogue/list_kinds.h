#pragma once

#include "catalogue/database_entry.h"

namespace lum {

// Whether the entry belongs in a profile list of that kind; "gen " for an unknown kind.
bool MatchesKind(const LUMDatabaseEntry& entry, Code kind, bool includeMPProfiles);

}  // namespace lum
