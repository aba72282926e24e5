/*
 * Turns a profile and a direction into a list of steps. The version, class and spaces are checked
 * before a tag is chosen, and the choice then decides which reader builds the steps. The result
 * also carries the connection space and its white, which a caller needs to join one profile to the
 * next.
 */
#include "engine/profile_steps.h"

#include "engine/readers/lut_tag_reader.h"
#include "engine/readers/mpe_tag_reader.h"
#include "engine/readers/trc_model_readers.h"
#include "profiles/profile.h"

namespace lum {
namespace {

// A class that is not listed has no direction at all, which BuildProfileSteps reports as "bPro".
bool ClassHasDirection(Code profileClass, Direction direction) {
  switch (profileClass) {
    case "abst"_code: return direction == Direction::kAbstract;
    case "link"_code: return direction == Direction::kDeviceLink;
    case "mntr"_code:
    case "prtr"_code:
    case "scnr"_code:
    case "spac"_code: return direction == Direction::kDeviceToPCS || direction == Direction::kPCSToDevice;
    default: return false;
  }
}

ICCStepList ReadTag(const LUMProfile& profile, Code tag, Direction direction, const StepOptions& options) {
  // These two signatures stand for whole models made from several tags, so they go to readers that
  // are not given a single tag.
  if (tag == "rXYZ"_code) return ReadMatrixTRCModel(profile, direction, options.overRange);
  if (tag == "kTRC"_code) return ReadGrayTRCModel(profile, direction, options.overRange);

  // Written for the way from device to connection space, and swapped for the way back. An abstract
  // profile has the connection space at both ends, a device link at neither.
  TagEnd input = {profile.ColorSpace(), direction == Direction::kAbstract};
  TagEnd output = {profile.PCS(), direction != Direction::kDeviceLink};
  if (direction == Direction::kPCSToDevice) std::swap(input, output);
  return IsFloatTag(tag) ? ReadMPETag(profile, tag, input, output)
                         : ReadLutTag(profile, tag, input, output, options);
}

}  // namespace

void RequireReadableVersion(const LUMProfile& profile) {
  Require(profile.MajorVersion() >= 2 && profile.MajorVersion() <= 4, "uPro"_code);
}

ProfileSteps BuildProfileSteps(LUMProfile& profile, Direction direction, int32_t intent,
                               const StepOptions& options) {
  // Comes before the other checks, so that an unreadable version gives "uPro" even where the class
  // or spaces would give "bPro".
  RequireReadableVersion(profile);
  Require(ClassHasDirection(profile.Class(), direction) &&
              SpaceAllowed(profile.ColorSpace(), /*pcsOnly=*/direction == Direction::kAbstract) &&
              SpaceAllowed(profile.PCS(), /*pcsOnly=*/direction != Direction::kDeviceLink),
          "bPro"_code);
  const Code tag = ChooseTransformTag(profile, direction, intent, options.floatTags);
  return {ReadTag(profile, tag, direction, options), profile.PCS(), profile.Illuminant()};
}

}  // namespace lum
