// Device links for the library's own use. Equal arguments give equal bytes, and so the same pooled profile.
#pragma once

#include <cstdint>

#include "frame/pooled.h"
#include "profiles/tags/profile_tag.h"

namespace lum {

// `conversion` is the link's "A2B0" tag.
PooledHolder<LUMProfile> MakeDeviceLinkProfile(LUMGlobals& root, Code inputSpace, Code outputSpace,
                                               const CProfileTag& conversion);

// From linear light to the device values of an RGB profile; "uPro" when its curves cannot be read.
PooledHolder<LUMProfile> MakeCurvesDeviceLink(LUMGlobals& root, LUMProfile& profile, int32_t intent);

}  // namespace lum
