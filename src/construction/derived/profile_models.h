// Reads a profile into the models of simple tags. A reader answers nothing for a profile of another colour
// space or one whose pipeline cannot be modelled; only running out of a resource fails.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/transform_tag.h"
#include "profiles/tags/models.h"

namespace lum {

std::optional<GrayCurveModel> ReadGrayCurveModel(LUMProfile& profile, int32_t intent);

// The inverse of each channel's tone response, in 256 entries. The colorants are not set.
std::optional<RGBCurvesModel> ReadRGBCurvesModel(LUMProfile& profile, int32_t intent);

std::optional<RGBCurvesModel> ReadRGBMatrixShaperModel(LUMProfile& profile, int32_t intent);

// To the connection space or from it.
std::optional<LutModel> ReadV2LutModel(LUMProfile& profile, int32_t intent, Direction direction);

}  // namespace lum
