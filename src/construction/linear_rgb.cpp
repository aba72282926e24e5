// The linear-light counterpart of an RGB profile.
#include <algorithm>

#include "construction/calibrated_profiles.h"
#include "construction/derived/calibration_fits.h"
#include "construction/procedures.h"
#include "frame/procedure.h"
#include "profiles/tags/value_tags.h"

namespace lum {
namespace {

// Cuts the source's name to 240 characters before the suffix goes on, so the result has at most
// 249. A source without an ASCII description is "bPro".
LUMStringRef LinearDescription(const LUMProfile& source) {
  constexpr size_t kLongestName = 240;
  const LUMStringRef description = source.Description();
  Require(description && description->ASCII(), "bPro"_code);
  Text text(description->ASCII()->substr(0, kLongestName), source.Root());
  text += " (linear)";
  return LUMString::Create(source.Root(), text);
}

ProfileRef MakeLinearRGBProfile(LUMGlobals& root, LUMProfile& source, LUMString* description) {
  CalRGBParams params = ComputeCalRGBParams(source).params;
  // Only the exponents change; the other parameters stay as they were computed from the source.
  std::ranges::fill(params.gamma, 1.0);
  const bool sceneReferred = source.IsVideoOrSceneReferred();
  // The source's description is read only when the caller gives no name, so a caller's name also
  // serves a source that has none.
  const LUMStringRef name = description ? NewReference(*description) : LinearDescription(source);

  ProfileRef linear = MakeCalRGBProfile(root, params, {kLUMRelativeColorimetric, name.Get()});
  if (!sceneReferred) return linear;
  // The signature is added to the finished profile, as a serialized tag, and the result is a
  // further profile.
  return linear->CopyWithTagAdded("ciis"_code, CSignatureTag("ciis"_code, "fpce"_code).Serialize(root));
}

}  // namespace

LUMResult MakeLinearRGB(LUMGlobals* root, LUMProfile* source, LUMProfile** profile, LUMString* description) {
  return Procedure(root, source, Optional(description)).Makes(profile, [&] {
    Require(source->ColorSpace() == "RGB "_code, "uPro"_code);
    return MakeLinearRGBProfile(*root, *source, description);
  });
}

}  // namespace lum
