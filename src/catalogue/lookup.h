// What the folders above this one may ask of the catalogue.
#pragma once

#include "frame/pooled.h"

namespace lum {

// The catalogue's profile of that description, or null; "misP" when its file has gone. Makes the catalogue on
// first use.
PooledHolder<LUMProfile> FindProfileByDescription(LUMGlobals& root, const LUMString& description);

}  // namespace lum
