#include "profiles/text_tags.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "frame/byte_order.h"
#include "frame/checked_size.h"
#include "frame/stream.h"
#include "profiles/profile.h"

namespace lum {
namespace {

using Tag = std::span<const uint8_t>;

// A "desc" tag: type, reserved word, ASCII count and text; language, Unicode count and text; script code,
// count and a text field of fixed size. Both counts include the text's NUL.
constexpr uint32_t kDescASCIIOffset = 12;
constexpr uint32_t kDescScriptSize = 67;
constexpr uint32_t kDescFixedSize = 90;

// An "mluc" tag: type, reserved word, record count and record size; then the records, then the texts.
constexpr uint32_t kMLUCRecordsOffset = 16;
constexpr uint32_t kMLUCRecordSize = 12;

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kSwappedByteOrderMark = 0xFFFE;

Code TypeOf(Tag tag) { return tag.size() >= sizeof(Code) ? LoadBigEndian<Code>(tag.data()) : 0; }

std::string_view Characters(Tag bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

UnicodeText DecodeUTF16(LUMGlobals& root, Tag bytes) {
  UnicodeText text(bytes.size() / 2, 0, root);
  for (size_t i = 0; i < text.size(); ++i) text[i] = LoadBigEndian<uint16_t>(&bytes[2 * i]);
  return text;
}

LUMStringRef ReadTextText(LUMGlobals& root, Tag tag, Code platform) {
  Require(tag.size() > kTagBodyOffset, "bPro"_code);
  return LUMString::FromCodePage(root, Characters(tag.subspan(kTagBodyOffset)), platform);
}

LUMStringRef ReadMLUCText(LUMGlobals& root, Tag tag) {
  Require(tag.size() >= kMLUCRecordsOffset + kMLUCRecordSize, "bPro"_code);
  const auto tagSize = static_cast<uint32_t>(tag.size());
  LUMPtrStream stream(tag);
  stream.Seek(kTagBodyOffset);
  const uint32_t count = stream.ReadU32();
  const uint32_t recordSize = stream.ReadU32();
  Require(count != 0 && recordSize >= kMLUCRecordSize, "bPro"_code);
  const uint32_t textsOffset =
      (CheckedSize(count) * recordSize + kMLUCRecordsOffset).Within(tagSize, "bPro"_code);

  LUMStringText texts(root);
  texts.Reserve(count);
  uint64_t textBytes = 0;
  for (uint32_t record = kMLUCRecordsOffset; record < textsOffset; record += recordSize) {
    stream.Seek(record);
    const uint16_t language = stream.ReadU16();
    const uint16_t country = stream.ReadU16();
    const uint32_t length = stream.ReadU32();
    const uint32_t offset = stream.ReadU32();
    Require(length % 2 == 0 && offset >= textsOffset && (CheckedSize(offset) + length).Fits(tagSize),
            "bPro"_code);
    textBytes += length;
    Require(textBytes <= MaxExpandedSize(tagSize), "bPro"_code);
    texts.AddUnicode(DecodeUTF16(root, tag.subspan(offset, length)), language, country);
  }
  texts.DeriveASCII();
  return LUMString::FromText(root, std::move(texts));
}

struct DescParts {
  std::string_view ascii;
  Tag unicode;
  uint16_t scriptCode;
  uint8_t scriptCount;
  std::string_view script;  // the whole field
};

// Empty unless the tag is well formed to the byte.
std::optional<DescParts> SplitDesc(Tag tag) {
  if (tag.size() < kDescFixedSize) return std::nullopt;
  LUMPtrStream stream(tag);
  const auto take = [&](uint32_t size) {
    stream.Seek(stream.Position() + size);
    return tag.subspan(stream.Position() - size, size);
  };
  if (stream.ReadU32() != "desc"_code || stream.ReadU32() != 0) return std::nullopt;

  const uint32_t asciiCount = stream.ReadU32();
  if (asciiCount < 2 || asciiCount > tag.size() - kDescFixedSize) return std::nullopt;
  const std::string_view ascii = Characters(take(asciiCount));
  if (ascii.find('\0') != asciiCount - 1) return std::nullopt;

  stream.ReadU32();  // the language
  const uint64_t unicodeSize = uint64_t{2} * stream.ReadU32();
  if (unicodeSize != tag.size() - kDescFixedSize - asciiCount) return std::nullopt;
  return DescParts{ascii.substr(0, asciiCount - 1), take(static_cast<uint32_t>(unicodeSize)),
                   stream.ReadU16(), stream.ReadU8(), Characters(take(kDescScriptSize))};
}

// Some writers fill the Unicode part by widening 8-bit text byte by byte, with or without its sign. Beyond
// ASCII that is not Unicode, and the code page gives the better reading.
bool IsMerelyWidened(std::u16string_view unicode, std::string_view bytes) {
  const auto widens = [](char16_t unit, char byte) {
    return unit == static_cast<uint8_t>(byte) || unit == static_cast<char16_t>(static_cast<int8_t>(byte));
  };
  return std::ranges::equal(unicode, bytes, widens) &&
         std::ranges::any_of(unicode, [](char16_t unit) { return unit > 127; });
}

// This and the next answer null when their part is not to be trusted.
LUMStringRef ReadUnicodePart(LUMGlobals& root, const DescParts& parts) {
  UnicodeText text = DecodeUTF16(root, parts.unicode);
  if (text.back() == 0) text.pop_back();
  if (text.starts_with(kSwappedByteOrderMark)) {
    for (char16_t& unit : text) unit = SwapBytes(static_cast<uint16_t>(unit));
  }
  if (text.starts_with(kByteOrderMark)) text.erase(0, 1);
  if (text.empty() || text.find(u'\0') != text.npos || parts.scriptCount > kDescScriptSize ||
      IsMerelyWidened(text, parts.ascii)) {
    return nullptr;
  }
  return LUMString::FromUnicode(root, text, parts.ascii);
}

LUMStringRef ReadScriptPart(LUMGlobals& root, const DescParts& parts) {
  constexpr uint16_t kRomanScript = 0;
  if (parts.scriptCode != kRomanScript || parts.scriptCount == 0 || parts.scriptCount > kDescScriptSize ||
      parts.script.front() == 0) {
    return nullptr;
  }
  return LUMString::FromMacRoman(root, parts.script, parts.scriptCode, parts.ascii);
}

LUMStringRef ReadDescText(LUMGlobals& root, Tag tag, Code platform) {
  if (const std::optional<DescParts> parts = SplitDesc(tag)) {
    LUMStringRef text = parts->unicode.empty() ? ReadScriptPart(root, *parts) : ReadUnicodePart(root, *parts);
    if (text) return text;
  }
  // Many tags in the field have nothing right but the place of the ASCII text.
  Require(Characters(tag).find('\0', kDescASCIIOffset + 1) != std::string_view::npos, "bPro"_code);
  return LUMString::FromCodePage(root, Characters(tag.subspan(kDescASCIIOffset)), platform);
}

bool HasEmptyText(const LUMString& string) {
  return string.ASCII() == "" || string.Unicode() == u"" || string.LocalizedUnicode() == u"";
}

// By the tag's own type; a tag of any other type is read as `wantedType`.
LUMStringRef ReadTextTag(LUMGlobals& root, Tag tag, Code platform, Code wantedType) {
  for (Code type : {TypeOf(tag), wantedType}) {
    if (type == "mluc"_code) return ReadMLUCText(root, tag);
    if (type == "text"_code) return ReadTextText(root, tag, platform);
    if (type == "desc"_code) return ReadDescText(root, tag, platform);
  }
  Fail("bPro"_code);
}

LUMStringRef ReadDescriptionString(LUMGlobals& root, Tag tag, Code platform) {
  LUMStringRef text;
  const bool readable = Attempt([&] { text = ReadTextTag(root, tag, platform, "desc"_code); });
  Require(readable && !HasEmptyText(*text), "bDes"_code);
  return text;
}

// The bytes of a tag that may be absent or empty.
class TagBytes {
 public:
  TagBytes(const LUMProfile& profile, Code signature) {
    if (profile.TagSize(signature) != 0) lock_.emplace(profile, *profile.FindTag(signature));
  }

  Tag Get() const { return lock_ ? lock_->Bytes() : Tag(); }

 private:
  std::optional<ProfileDataLock> lock_;
};

}  // namespace

LUMStringRef MergeDescriptions(LUMGlobals& root, Tag desc, Tag dscm, Code platform) {
  Require(!desc.empty() || !dscm.empty(), "bPro"_code);
  LUMStringRef plain = ReadDescriptionString(root, desc.empty() ? dscm : desc, platform);
  if (TypeOf(desc) != "desc"_code || TypeOf(dscm) != "mluc"_code) return plain;
  LUMStringRef localized;
  const bool readable = Attempt([&] { localized = ReadDescriptionString(root, dscm, platform); });
  return readable && LUMString::EqualExact(*localized, *plain) ? localized : plain;
}

LUMStringRef LUMProfile::Description() const {
  const TagBytes desc(*this, "desc"_code);
  const TagBytes dscm(*this, "dscm"_code);
  return MergeDescriptions(Root(), desc.Get(), dscm.Get(), header_.platform);
}

LUMStringRef LUMProfile::Copyright() const {
  return ReadTextTag(Root(), TagBytes(*this, "cprt"_code).Get(), header_.platform, "text"_code);
}

LUMStringRef LUMProfile::TextTagString(Code signature) const {
  LUMStringRef text;
  const bool readable = Attempt(
      [&] { text = ReadTextTag(Root(), TagBytes(*this, signature).Get(), header_.platform, "desc"_code); });
  return readable ? text : nullptr;
}

}  // namespace lum
