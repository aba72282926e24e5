// Edits. A new intent or header is a delta over the old profile; a new set of tags is a copy of it.
#include <algorithm>

#include "frame/byte_order.h"
#include "frame/checked_size.h"
#include "frame/stream.h"
#include "profiles/factories.h"

namespace lum {
namespace {

// The bytes of an edited profile, written from front to back.
class EditedCopy {
 public:
  // The header and tag count go out at once, so exactly `tagCount` calls of AddEntry must follow
  // before any tag data. `size` must already be the final size.
  EditedCopy(const LUMProfile& source, uint32_t size, uint32_t tagCount)
      : source_(source), buffer_(source.Root(), size), out_(buffer_.Bytes()) {
    LUMProfileHeader header = source.Header();
    header.size = size;
    out_.Write(EncodeHeader(header));
    out_.WriteU32(tagCount);
  }

  void AddEntry(Code signature, uint32_t offset, uint32_t size) {
    for (uint32_t word : {signature, offset, size}) out_.WriteU32(word);
  }

  // The source's bytes in [begin, end).
  void AddRange(uint32_t begin, uint32_t end) {
    if (begin == end) return;
    // Reads straight into the buffer at the stream's position, which the stream does not notice;
    // the seek below moves it past these bytes.
    source_.ReadData(begin, buffer_.Bytes().subspan(out_.Position(), end - begin));
    out_.Seek(out_.Position() + (end - begin));
  }

  void AddBytes(std::span<const uint8_t> bytes) { out_.Write(bytes); }
  // The offset must not lie before the current position, or the unsigned difference would wrap.
  void PadTo(uint32_t offset) { out_.WriteZeros(offset - out_.Position()); }

  ProfileRef Open() {
    // The ID covers the whole profile, so it can be stamped only after the last byte is written.
    if (CarriesID(source_.Header())) StampProfileID(buffer_.Bytes());
    return ProfileFromMemoryCopy(source_.Root(), buffer_.Bytes());
  }

 private:
  const LUMProfile& source_;
  // Must be declared before the stream, which is built over its bytes.
  TempBuffer buffer_;
  LUMPtrStream out_;
};

uint32_t EndOfTagTable(uint32_t tagCount) { return kTagTableOffset + tagCount * kTagEntrySize; }

}  // namespace

ProfileRef LUMProfile::WithIntent(uint32_t intent) {
  if (intent == header_.intent) return NewReference(*this);
  std::array<uint8_t, sizeof intent> stored;
  StoreBigEndian(stored.data(), intent);
  // The ID stays valid without a new digest, because BeginProfileID clears the intent before
  // hashing.
  return ProfileFromDelta(*this, offsetof(LUMProfileHeader, intent), stored);
}

ProfileRef LUMProfile::WithHeader(LUMProfileHeader header) {
  if (SameHeader(header, header_)) return NewReference(*this);
  // An ID that the caller put in the header is overwritten here, since the digest has to match the
  // new header.
  if (CarriesID(header)) std::ranges::copy(ComputeIDWithHeader(header), header.id);
  return ProfileFromDelta(*this, 0, EncodeHeader(header));
}

// Empty data asks for the tag's removal. Replacing a tag removes it and then adds it, so its new
// data ends up at the end of the profile.
ProfileRef LUMProfile::WithTag(Code signature, std::span<const uint8_t> data) {
  const bool unchanged =
      data.size() == TagSize(signature) &&
      (data.empty() || std::ranges::equal(ProfileDataLock(*this, *FindTag(signature)).Bytes(), data));
  if (unchanged) return NewReference(*this);
  if (!HasTag(signature)) return CopyWithTagAdded(signature, data);
  const ProfileRef without = CopyWithTagRemoved(signature);
  return data.empty() ? without : without->CopyWithTagAdded(signature, data);
}

ProfileRef LUMProfile::CopyWithTagAdded(Code signature, std::span<const uint8_t> data) const {
  const auto count = static_cast<uint32_t>(tags_.size());
  // The table grows by one entry, which moves all data 12 bytes back. For a profile of 1001 bytes
  // the new data starts at 1013 rounded up, 1016; with 10 bytes of data the new size is 1028.
  const uint32_t offset = (CheckedSize(Size()) + kTagEntrySize).RoundedUpTo(kTagAlignment).Or("parm"_code);
  const uint32_t size = (CheckedSize(offset) + data.size()).RoundedUpTo(kTagAlignment).Or("parm"_code);

  EditedCopy copy(*this, size, count + 1);
  for (const TagDirectoryEntry& tag : tags_)
    copy.AddEntry(tag.signature, tag.offset + kTagEntrySize, tag.size);
  copy.AddEntry(signature, offset, static_cast<uint32_t>(data.size()));
  copy.AddRange(EndOfTagTable(count), Size());
  // The old data now ends at Size() + 12, so this fills only the alignment gap, 3 bytes in the
  // example above.
  copy.PadTo(offset);
  copy.AddBytes(data);
  copy.PadTo(size);
  return copy.Open();
}

ProfileRef LUMProfile::CopyWithTagRemoved(Code signature) const {
  // The bytes that go: none if another tag shares them.
  uint32_t gapBegin = Size();
  uint32_t gapEnd = Size();
  // When another tag shares the bytes, the gap stays empty at the end of the profile and only the
  // table entry goes.
  if (!TagOverlapsOther(signature)) {
    gapBegin = TagOffset(signature);
    const CheckedSize paddedEnd = CheckedSize(TagSize(signature)).RoundedUpTo(kTagAlignment) + gapBegin;
    // The last tag may lack its padding: 10 bytes at 1016 would end at 1028 in a file of 1026. The
    // gap then runs to the end of the file.
    if (paddedEnd.Fits(Size())) gapEnd = paddedEnd.Or("parm"_code);
  }
  const uint32_t gap = gapEnd - gapBegin;
  const auto count = static_cast<uint32_t>(tags_.size());
  // A signature can occur more than once in the table, and every such entry is dropped.
  const auto removed =
      static_cast<uint32_t>(std::ranges::count(tags_, signature, &TagDirectoryEntry::signature));
  const uint32_t tableShift = removed * kTagEntrySize;

  EditedCopy copy(*this, Size() - gap - tableShift, count - removed);
  for (const TagDirectoryEntry& tag : tags_) {
    if (tag.signature == signature) continue;
    // All data moves up by the removed entries, and data behind the gap by the gap as well. With
    // one entry and a gap from 1000 to 1012, offset 500 becomes 488 and 1012 becomes 988.
    copy.AddEntry(tag.signature, tag.offset - tableShift - (tag.offset >= gapEnd ? gap : 0), tag.size);
  }
  copy.AddRange(EndOfTagTable(count), gapBegin);
  copy.AddRange(gapEnd, Size());
  return copy.Open();
}

}  // namespace lum
