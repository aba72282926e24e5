/*
 * Assembles a profile from a header and serialized tags. AddTag stores each tag's bytes and keeps
 * a running total, which Serialize uses to size its buffer before Write fills it with header, tag
 * table and data. The total and the layout in Write must therefore count the same things.
 */
#include "profiles/writer.h"

#include "profiles/factories.h"

namespace lum {

LUMProfileHeader NewHeader(const ProfileKind& kind) {
  LUMProfileHeader header = {.cmm = "ORVL"_code,
                             .version = kind.version,
                             .profileClass = kind.profileClass,
                             .colorSpace = kind.colorSpace,
                             .pcs = kind.pcs,
                             .signature = "acsp"_code,
                             .platform = kind.platform,
                             .intent = kind.intent,
                             .illuminant = {0xF6D6, 0x10000, 0xD32D},
                             .creator = "ORVL"_code};
  SetCreationDate(header, kind.date);
  return header;
}

ProfileWriter ProfileWriter::NewV2Header(LUMGlobals& root, Code profileClass, Code colorSpace, Code pcs,
                                         uint32_t intent) {
  LUMProfileHeader header = NewHeader({0x02100000, profileClass, colorSpace, pcs, intent, CurrentDate()});
  header.manufacturer = "none"_code;
  // 0.8249 * 65536 is 54060.6, so truncation gives 0xD32C where NewHeader has the rounded 0xD32D.
  header.illuminant[2] = 0xD32C;  // 0.8249 truncated, as in the colorants of these profiles
  return {root, header};
}

void ProfileWriter::AddTag(const CProfileTag& tag) {
  const std::span<const Code> signatures = tag.Signatures();
  // A tag's data counts once however many signatures it has, but each signature adds a table
  // entry. The new total is stored only after the push, so a tag that fails to fit or serialize
  // leaves the writer's counts as they were.
  const uint32_t size = SizeInProfile(PaddedSize(tag.DataSize()) + signatures.size() * kTagEntrySize + size_);
  tags_.push_back({Vector<Code>(signatures.begin(), signatures.end(), root_), tag.Serialize(root_)});
  signatureCount_ += static_cast<uint32_t>(signatures.size());
  size_ = size;
}

void ProfileWriter::Write(LUMStream& stream) const {
  LUMProfileHeader header = header_;
  header.size = size_;
  stream.Write(EncodeHeader(header));

  stream.WriteU32(signatureCount_);
  uint32_t offset = kTagTableOffset + signatureCount_ * kTagEntrySize;
  for (const WrittenTag& tag : tags_) {
    // Signatures of one tag share an offset, and so the same data. The table gives the unpadded
    // length, while the next offset moves on by the padded one.
    for (const Code signature : tag.signatures) {
      stream.WriteU32(signature);
      stream.WriteU32(offset);
      stream.WriteU32(static_cast<uint32_t>(tag.data.size()));
    }
    offset += SizeInProfile(PaddedSize(tag.data.size()));
  }

  // The data must follow in the order used for the offsets above.
  for (const WrittenTag& tag : tags_) WritePadded(stream, tag.data);
}

Vector<uint8_t> ProfileWriter::Serialize() const {
  Vector<uint8_t> bytes(size_, root_);
  LUMPtrStream stream{std::span(bytes)};
  Write(stream);
  // This comes last because it works on the finished bytes.
  if (MajorVersion(header_) >= 4) StampProfileID(bytes);
  return bytes;
}

ProfileRef ProfileWriter::MakeProfile() const { return ProfileFromMemoryCopy(root_, Serialize()); }

}  // namespace lum
