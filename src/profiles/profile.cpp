// Parsing, and the tag directory.
#include "profiles/profile.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "frame/byte_order.h"
#include "frame/checked_size.h"
#include "frame/crc32.h"
#include "frame/stream.h"
#include "profiles/tag_stream.h"

namespace lum {
namespace {

// Also keeps the table size far from overflow: 4096 entries of three 32-bit words take 49152
// bytes.
constexpr uint32_t kMaxTags = 4096;

// Fingerprints, which are stored in files, depend on signatures being ordered as signed numbers.
int32_t SortKey(Code signature) { return static_cast<int32_t>(signature); }

// Entries with the same offset and size are read once, and so count once. Reorders the entries.
uint64_t DistinctTagBytes(std::span<TagDirectoryEntry> tags) {
  const auto range = [](const TagDirectoryEntry& tag) { return std::pair(tag.offset, tag.size); };
  std::ranges::sort(tags, {}, range);
  uint64_t total = 0;
  for (size_t i = 0; i < tags.size(); ++i) {
    // Sorting has put equal ranges side by side, so comparing with the previous one is enough:
    // (200, 50), (200, 50), (300, 10) count as 60. Ranges that merely overlap are both counted in
    // full.
    if (i == 0 || range(tags[i]) != range(tags[i - 1])) total += tags[i].size;
  }
  return total;
}

// A tag's CRC, and in the same pass its type.
struct TagDigest {
  void Update(std::span<const uint8_t> bytes) {
    // The type may arrive split over several pieces: after one of 3 bytes, the next supplies the
    // last byte. The range is fixed before the loop starts, so counting down inside it is
    // harmless.
    for (uint8_t byte : bytes.first(std::min(bytes.size(), typeBytesMissing))) {
      type = type << 8 | byte;
      --typeBytesMissing;
    }
    crc.Update(bytes);
  }

  Code type = 0;
  size_t typeBytesMissing = sizeof(Code);
  Crc32Context crc;
};

}  // namespace

void LUMProfile::Parse() {
  // Size() is 0 until the header is decoded, so this first read relies on the storage's own range
  // check.
  const ProfileDataLock front(*this, 0, kTagTableOffset);
  header_ = DecodeHeader(front.Bytes().first<kHeaderSize>());
  Require(header_.signature == "acsp"_code, "bPro"_code);
  const auto count = LoadBigEndian<uint32_t>(&front.Bytes()[kHeaderSize]);
  Require(count >= 1 && count <= kMaxTags, "bPro"_code);

  const uint32_t tableSize = count * kTagEntrySize;
  const ProfileDataLock tableBytes(*this, kTagTableOffset, tableSize);
  LUMPtrStream table(tableBytes.Bytes());
  tags_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Braces evaluate from left to right, which makes the three reads signature, offset and size.
    const TagDirectoryEntry tag{table.ReadU32(), table.ReadU32(), table.ReadU32()};
    // Data may not begin inside the header or table. In the ICC layout two tags put that limit at
    // 128 + 4 + 2 * 12 = 156.
    Require(tag.offset >= kTagTableOffset + tableSize && (CheckedSize(tag.offset) + tag.size).Fits(Size()),
            "bPro"_code);
    tags_.push_back(tag);
  }
  // Entries may overlap and so add up to more than the profile holds; this bounds the total. It
  // reorders the tags, so the final sort has to follow it.
  Require(DistinctTagBytes(tags_) <= MaxExpandedSize(Size()), "bPro"_code);
  std::ranges::sort(tags_, {}, [](const TagDirectoryEntry& tag) {
    return std::tuple(SortKey(tag.signature), tag.offset, tag.size);
  });
}

const TagDirectoryEntry* LUMProfile::FindTag(Code signature) const {
  // Must use the same signed key as the sort in Parse. Among duplicates it lands on the first,
  // which that sort made the one with the lowest offset.
  const auto tag = std::ranges::lower_bound(
      tags_, SortKey(signature), {}, [](const TagDirectoryEntry& entry) { return SortKey(entry.signature); });
  return tag != tags_.end() && tag->signature == signature ? &*tag : nullptr;
}

uint32_t LUMProfile::TagOffset(Code signature) const {
  const TagDirectoryEntry* tag = FindTag(signature);
  return tag ? tag->offset : 0;
}

uint32_t LUMProfile::TagSize(Code signature) const {
  const TagDirectoryEntry* tag = FindTag(signature);
  return tag ? tag->size : 0;
}

Code LUMProfile::TagType(Code signature) const {
  const TagDirectoryEntry* tag = FillTagTypeAndCRC(signature);
  return tag ? tag->type : 0;
}

uint32_t LUMProfile::TagCRC(Code signature) const {
  const TagDirectoryEntry* tag = FillTagTypeAndCRC(signature);
  return tag ? tag->crc : 0;
}

const TagDirectoryEntry* LUMProfile::FillTagTypeAndCRC(Code signature) const {
  const TagDirectoryEntry* tag = FindTag(signature);
  // A CRC of 0 means that the tag has not been read yet.
  if (!tag || tag->crc != 0) return tag;
  TagDigest digest;
  Feed(digest, tag->offset, tag->size);
  // Hands the result to each entry with the same range, this one included, so shared data is not
  // read again for the others.
  for (const TagDirectoryEntry& sharer : tags_) {
    if (sharer.offset != tag->offset || sharer.size != tag->size) continue;
    sharer.type = digest.typeBytesMissing == 0 ? digest.type : 0;
    sharer.crc = digest.crc.Final();
  }
  return tag;
}

bool LUMProfile::TagOverlapsOther(Code signature) const {
  const uint32_t offset = TagOffset(signature);
  // With 4-byte alignment, a tag of 10 bytes at 200 ends at 212: one at 208 overlaps it, one at
  // 212 does not. An absent tag ends at 0 and overlaps nothing.
  const CheckedSize end = CheckedSize(TagSize(signature)).RoundedUpTo(kTagAlignment) + offset;
  return std::ranges::any_of(tags_, [&](const TagDirectoryEntry& other) {
    return other.signature != signature && !end.Fits(other.offset) && offset < other.offset + other.size;
  });
}

std::optional<FixedXYZ> LUMProfile::ReadXYZTag(Code signature) const {
  if (!HasTag(signature)) return std::nullopt;
  LUMProfileTagStream tag(*this, signature);
  tag.Seek(kTagBodyOffset);
  FixedXYZ xyz;
  for (int32_t& value : xyz) value = static_cast<int32_t>(tag.ReadU32());
  return xyz;
}

ProfileDataLock::ProfileDataLock(const LUMProfile& profile, uint32_t offset, uint32_t size)
    : mapped_(profile.MapData(offset, size)) {
  // The span points into the mapping or into the copy, both owned by this object, and so must not
  // be used after it is gone.
  if (mapped_.Pointer()) {
    bytes_ = {mapped_.Pointer(), size};
  } else {
    profile.ReadData(offset, copy_.emplace(profile.Root(), size).Bytes());
    bytes_ = copy_->Bytes();
  }
}

}  // namespace lum
