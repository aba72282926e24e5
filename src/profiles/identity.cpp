// The three notions of sameness: fingerprint, equal content and profile ID.
#include <algorithm>

#include "frame/crc32.h"
#include "profiles/profile.h"

namespace lum {
namespace {

bool IsTextType(Code type) { return type == "text"_code || type == "desc"_code || type == "mluc"_code; }

}  // namespace

uint32_t LUMProfile::Fingerprint() const {
  if (fingerprint_ != 0) return fingerprint_;
  Crc32Context crc;
  // Word order decides the value: header words, illuminant, then tags in directory order. Changing
  // it gives other fingerprints than those already stored in files.
  for (uint32_t word : {header_.version, Class(), ColorSpace(), PCS()}) crc.UpdateWord(word);
  for (int32_t value : header_.illuminant) crc.UpdateWord(static_cast<uint32_t>(value));
  for (const TagDirectoryEntry& tag : tags_) {
    // Skips the signature along with the content, so adding, rewording or removing a text tag
    // leaves the result as it is.
    if (IsTextType(TagType(tag.signature))) continue;
    crc.UpdateWord(tag.signature);
    crc.UpdateWord(TagCRC(tag.signature));
  }
  return fingerprint_ = crc.Final();
}

bool LUMProfile::ContentEquals(const LUMProfile& other) const {
  if (this == &other) return true;
  // Walking the two lists in step works because both are sorted by signature. Offsets are ignored,
  // and contents are compared by CRC.
  return SameHeader(header_, other.header_) &&
         std::ranges::equal(tags_, other.tags_, [&](const TagDirectoryEntry& a, const TagDirectoryEntry& b) {
           return a.signature == b.signature && TagCRC(a.signature) == other.TagCRC(b.signature);
         });
}

ProfileIdentifier LUMProfile::ComputeIDWithHeader(const LUMProfileHeader& header) const {
  MD5Context digest = BeginProfileID(header);
  Feed(digest, kHeaderSize, Size() - kHeaderSize);
  return digest.Final();
}

ProfileIdentifier LUMProfile::GetID() const {
  // A stored ID wins; otherwise the MD5 is worked out once and kept.
  if (HasStoredID()) return StoredID(header_);
  if (!computedID_) computedID_ = ComputeIDWithHeader(header_);
  return *computedID_;
}

ProfileIdentifier LUMProfile::OriginalID() const {
  constexpr Code kOriginTag = "OV01"_code;
  ProfileIdentifier id;
  // An absent tag has size 0 and fails the first test, so the type, which takes a read of the tag,
  // is fetched only when the length is exact.
  if (TagSize(kOriginTag) != kTagBodyOffset + id.size() || TagType(kOriginTag) != "data"_code) {
    return GetID();
  }
  ReadData(TagOffset(kOriginTag) + kTagBodyOffset, id);
  return id;
}

}  // namespace lum
