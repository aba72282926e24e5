/*
 * Chooses at construction how to carry over another profile's tag: one of the wanted type is kept
 * as a position and read from the source on writing, while other text is converted to a "desc" at
 * once.
 */
#include "profiles/tags/clone_tag.h"

#include "profiles/profile.h"
#include "profiles/tags/text_tags.h"

namespace lum {

CCloneTag::CCloneTag(LUMProfile& source, Code signature, Code wantedType)
    : CProfileTag({signature}), source_(source), converted_(source.Root()) {
  const TagDirectoryEntry* tag = source.FindTag(signature);
  // Leaves size_ at 0, which marks the tag as unusable.
  if (!tag || tag->offset == 0 || tag->size == 0) return;

  const auto convert = [&] {
    converted_ = CDescriptionTag(source.TextTagString(signature).Get()).Serialize(source.Root());
  };
  if (source.TagType(signature) == wantedType) {
    offset_ = tag->offset;
    size_ = tag->size;
  } else if (wantedType == "desc"_code && Attempt(convert)) {
    size_ = static_cast<uint32_t>(converted_.size());
  }
}

void CCloneTag::Write(LUMStream& stream) const {
  if (!converted_.empty()) {
    stream.Write(converted_);
  } else if (IsUsable()) {
    stream.Write(ProfileDataLock(source_, offset_, size_).Bytes());
  }
}

}  // namespace lum
