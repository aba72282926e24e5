// The records that describe a calibrated space, and the two forms of an RGB one.
#pragma once

#include <optional>

#include "lum/construction.h"

namespace lum {

using CalRGBParams = LUMCalRGBParams;
using SimpleRGBParams = LUMSimpleRGBParams;
using CalGrayParams = LUMCalGrayParams;
using CalBlackParams = LUMCalBlackParams;
using CalLabParams = LUMCalLabParams;

// Empty when the chromaticities span no area, or a primary has no luminance.
std::optional<CalRGBParams> SimpleRGBToCalRGB(const SimpleRGBParams& simple);

// Fills `simple` with green's gamma and the chromaticities. Answers whether they convert back to
// `calibrated`; nothing when they cannot be converted back at all.
std::optional<bool> CalRGBToSimpleRGB(const CalRGBParams& calibrated, SimpleRGBParams& simple);

// The gammas agree within 0.005 and every XYZ component within 0.001.
bool CalRGBParamsEqual(const CalRGBParams& a, const CalRGBParams& b);

}  // namespace lum
