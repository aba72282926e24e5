#pragma once

#include <optional>

#include "construction/csa/record.h"
#include "profiles/tags/models.h"

namespace lum {

// The record's own table as a lookup-table tag from `space` to Lab or XYZ; empty if it would have to be
// resampled for that.
std::optional<LutModel> CopyCSATable(LUMGlobals& root, const CSARecord& record, Code space);

}  // namespace lum
