#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "frame/apply_context.h"
#include "frame/memory.h"
#include "frame/options.h"
#include "frame/pooled.h"
#include "frame/scratch.h"
#include "frame/string_object.h"
#include "profiles/answer_caches.h"
#include "profiles/colour_maths.h"
#include "profiles/header.h"

namespace lum {

using ProfileRef = PooledHolder<LUMProfile>;

struct TagDirectoryEntry {
  Code signature;
  uint32_t offset;
  uint32_t size;
  // Read together on first demand, through TagType and TagCRC; until then the CRC is 0.
  mutable Code type = 0;
  mutable uint32_t crc = 0;
};

// An ICC profile: its header and tag directory, over bytes that stay where they are and never change. So no
// cached answer ever goes stale. The factories are in profiles/factories.h.
class LUMProfile : public LUMPooled {
 public:
  const LUMProfileHeader& Header() const { return header_; }
  uint32_t Size() const { return header_.size; }
  uint32_t MajorVersion() const { return lum::MajorVersion(header_); }
  Code Class() const { return header_.profileClass; }
  Code ColorSpace() const { return header_.colorSpace; }
  Code PCS() const { return header_.pcs; }
  FixedXYZ Illuminant() const { return std::to_array(header_.illuminant); }
  // "bPro" for a colour space that the library does not know.
  uint32_t ChannelCount() const { return ICCSpaceChannelCount(ColorSpace()); }

  // The bytes. In memory an empty range, or one that passes the end, is "bPro"; a file gives zeros there.
  virtual void ReadData(uint32_t offset, std::span<uint8_t> destination) const = 0;
  // The range in place, or no lock when it can only be copied. Prefer ProfileDataLock.
  virtual ScratchLock MapData(uint32_t /*offset*/, uint32_t /*size*/) const { return {}; }
  virtual std::optional<std::string_view> GetFileName() const { return std::nullopt; }

  // Of a signature that is listed twice, the entry with the lower offset counts.
  const TagDirectoryEntry* FindTag(Code signature) const;
  bool HasTag(Code signature) const { return FindTag(signature) != nullptr; }
  // These four answer 0 for an absent tag; so does TagType for one under four bytes.
  uint32_t TagOffset(Code signature) const;
  uint32_t TagSize(Code signature) const;
  Code TagType(Code signature) const;
  uint32_t TagCRC(Code signature) const;
  // Whether its bytes, with their padding, also belong to a tag of another signature.
  bool TagOverlapsOther(Code signature) const;
  // Empty for an absent tag, "bPro" for a short one. The type is not checked.
  std::optional<FixedXYZ> ReadXYZTag(Code signature) const;

  // A checksum, never 0, of all that decides colours: texts, dates and the intent are left out.
  uint32_t Fingerprint() const;
  // The same header and the same tags, wherever they lie.
  bool ContentEquals(const LUMProfile& other) const;
  bool HasStoredID() const { return MajorVersion() >= 3 && !IsProfileIDZero(StoredID(header_)); }
  ProfileIdentifier GetID() const;
  // The ID that this profile would have under another header.
  ProfileIdentifier ComputeIDWithHeader(const LUMProfileHeader& header) const;
  // That of the profile from which this one was derived, if it names one; else its own.
  ProfileIdentifier OriginalID() const;

  // "bPro" when there is none, "bDes" when it is empty or unreadable.
  LUMStringRef Description() const;
  LUMStringRef Copyright() const;
  // Null for an absent or unreadable tag.
  LUMStringRef TextTagString(Code signature) const;

  bool IsInputCapable() const;
  bool IsOutputCapable() const;
  bool IsGrayWithoutLUTs() const;
  bool IsRGBWithoutLUTs() const;
  bool IsFlatXYZ() const;
  bool IsVideoOrSceneReferred() const;
  // 0 when there is none.
  Code TechnologySignature() const;
  // The header's illuminant when there is no tag.
  FixedXYZ MediaWhitePoint() const;
  // "mwpy" for a media white above 1.0, else 0.
  LUMResult WhiteOverRangeCode() const;
  // Of creation or of calibration.
  DateTime LatestDate() const;
  // Writes as many entries as there are channels.
  void Colorants(LUMColorantList& list);

  // Answers that take transforms to find, and are therefore kept. Black points are L* on 0..32768.
  bool IsZeroWhiteCached();
  bool IsInvertedGrayCached(EngineChoice engine);
  uint16_t SourceBlackPointCached(int32_t intent, EngineChoice engine);
  uint16_t DestinationBlackPointCached(int32_t intent, EngineChoice engine);
  bool IsValidMonitorCached();
  bool HasRaisedBlackCached();
  bool HasDimWhiteCached();
  bool IsSRGBCached();
  bool IsColorMatchRGBCached();
  // Whether this profile matches the one with that fingerprint, if it is among the last few asked about.
  std::optional<bool> LookupMatch(uint32_t fingerprint) { return answers_.matches.Lookup(fingerprint); }
  void RememberMatch(uint32_t fingerprint, bool matches) { answers_.matches.Remember(fingerprint, matches); }
  CalibratedParamsCache& CalibratedParams() { return answers_.calibratedParams; }

  // Edits; each answers this profile itself when nothing would change.
  ProfileRef WithIntent(uint32_t intent);
  // The header must keep the size and the signature.
  ProfileRef WithHeader(LUMProfileHeader header);
  // No data removes the tag.
  ProfileRef WithTag(Code signature, std::span<const uint8_t> data);
  // For a signature that is absent, and for one that is present.
  ProfileRef CopyWithTagAdded(Code signature, std::span<const uint8_t> data) const;
  ProfileRef CopyWithTagRemoved(Code signature) const;

 protected:
  LUMProfile(LUMGlobals& root, PooledList& pool) : LUMPooled(root, &pool), tags_(root) {}

  // The last step of each kind's constructor; "bPro" for a malformed header or tag table.
  void Parse();

 private:
  // Feeds a range of any length to a checksum, a stack buffer's worth at a time.
  template <class Checksum>
  void Feed(Checksum& checksum, uint32_t offset, uint32_t size) const {
    StackWorkBuffer buffer;
    while (size != 0) {
      const std::span chunk(buffer.data,
                            std::min(size, StackWorkBuffer::kSize - offset % StackWorkBuffer::kSize));
      ReadData(offset, chunk);
      checksum.Update(chunk);
      offset += chunk.size();
      size -= chunk.size();
    }
  }

  const TagDirectoryEntry* FillTagTypeAndCRC(Code signature) const;

  LUMProfileHeader header_{};
  Vector<TagDirectoryEntry> tags_;    // sorted by signature
  mutable uint32_t fingerprint_ = 0;  // 0 until computed
  mutable std::optional<ProfileIdentifier> computedID_;
  AnswerCaches answers_;
};

// A range of a profile's bytes for the length of a scope: in place where that is possible, else a copy.
class ProfileDataLock {
 public:
  ProfileDataLock(const LUMProfile& profile, uint32_t offset, uint32_t size);
  ProfileDataLock(const LUMProfile& profile, const TagDirectoryEntry& tag)
      : ProfileDataLock(profile, tag.offset, tag.size) {}

  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  ScratchLock mapped_;
  std::optional<TempBuffer> copy_;
  std::span<const uint8_t> bytes_;
};

}  // namespace lum
