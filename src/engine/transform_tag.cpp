/*
 * Picks the tag that serves a direction and an intent, and condenses that choice into a checksum.
 * ChooseTransformTag tries its candidates in a fixed order: float tag, table of the intent, first
 * table, matrix or gray model, remaining tables. TransformTagDigest calls it too, so the digest
 * covers the tag that the same arguments would select.
 */
#include "engine/transform_tag.h"

#include <algorithm>
#include <array>

#include "frame/crc32.h"
#include "profiles/profile.h"

namespace lum {
namespace {

constexpr std::array kMatrixTRCTags = {"rXYZ"_code, "gXYZ"_code, "bXYZ"_code,
                                       "rTRC"_code, "gTRC"_code, "bTRC"_code};

bool HasMatrixTRCModel(const LUMProfile& profile) {
  return profile.ChannelCount() == 3 && profile.PCS() == "XYZ "_code &&
         std::ranges::all_of(kMatrixTRCTags, [&](Code tag) { return profile.HasTag(tag); });
}

void AddTagChecksum(Crc32Context& digest, const LUMProfile& profile, Code tag) {
  digest.UpdateWord(profile.TagCRC(tag));
}

}  // namespace

Code ChooseTransformTag(LUMProfile& profile, Direction direction, int32_t intent, bool floatTags) {
  const bool fromPCS = direction == Direction::kPCSToDevice;
  const bool byIntent = fromPCS || direction == Direction::kDeviceToPCS;
  // The tags of one family differ in their last digit, which is the intent's number.
  const Code firstFloat = fromPCS ? "B2D0"_code : "D2B0"_code;
  const Code firstTable = fromPCS ? "B2A0"_code : "A2B0"_code;
  // Converted to unsigned, a negative intent is huge and ends up as absolute colorimetric. The
  // tables have no number for that one and use the relative table: intent 3 looks for "B2D3" but
  // then for "B2A1".
  const uint32_t floatIndex = byIntent ? std::min<uint32_t>(intent, kLUMAbsoluteColorimetric) : 0;
  const uint32_t tableIndex = floatIndex == kLUMAbsoluteColorimetric ? 1 : floatIndex;

  if (floatTags && profile.HasTag(firstFloat + floatIndex)) return firstFloat + floatIndex;
  for (const Code tag : {firstTable + tableIndex, firstTable}) {
    if (profile.HasTag(tag)) return tag;
  }
  // Device links and abstract profiles have only the first tag of a family to offer, so the
  // fallbacks below are not for them.
  Require(byIntent, "bPro"_code);
  if (HasMatrixTRCModel(profile)) return "rXYZ"_code;
  if (profile.ColorSpace() == "GRAY"_code && profile.HasTag("kTRC"_code)) return "kTRC"_code;
  for (const Code tag : {firstTable + 1, firstTable + 2}) {
    if (profile.HasTag(tag)) return tag;
  }
  Fail("bPro"_code);
}

uint32_t TransformTagDigest(LUMProfile& profile, Direction direction, int32_t intent, bool floatTags) {
  Crc32Context digest;
  for (const Code word : {profile.Class(), profile.ColorSpace(), profile.PCS()}) digest.UpdateWord(word);
  for (const int32_t component : profile.Illuminant()) digest.UpdateWord(component);

  const Code chosen = ChooseTransformTag(profile, direction, intent, floatTags);
  // The name stands for six tags here, and a change in any of them has to show in the digest.
  if (chosen == "rXYZ"_code) {
    for (const Code tag : kMatrixTRCTags) AddTagChecksum(digest, profile, tag);
  } else {
    AddTagChecksum(digest, profile, chosen);
  }
  return digest.Final();
}

}  // namespace lum
