// Transforms from and to profiles that are assembled by hand.
#pragma once

#include <vector>

#include "support/conversion.h"
#include "support/lut_tags.h"
#include "support/multi_process_tags.h"

namespace lum::test {

// A device link holds both ends of the conversion, so there is no destination.
inline OwnedTransform LinkOf(const IccProfile& link) { return Link(OpenProfile(link.Build()), nullptr); }

// Both profiles are temporaries that are let go when this returns, so the transform has to work
// without the caller holding them.
inline OwnedTransform LinkTo(const IccProfile& source, Code destination,
                             const std::vector<Code>& flags = {}) {
  return Link(OpenProfile(source.Build()), BuiltInProfile(destination), kLUMRelativeColorimetric, flags);
}

// The hand-made profile is the destination here, so its tags are used from the connection space to
// the device.
inline OwnedTransform LinkFrom(Code source, const IccProfile& destination,
                               const std::vector<Code>& flags = {}) {
  return Link(BuiltInProfile(source), OpenProfile(destination.Build()), kLUMRelativeColorimetric, flags);
}

}  // namespace lum::test
