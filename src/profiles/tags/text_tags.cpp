/*
 * Writes texts as "text", "desc" and "mluc" tags from views, so the strings behind them must live
 * until the writing is done. A prefix or suffix is kept apart from its text and joined to it only
 * in the stream. Sizes are computed separately from the writing, so a change to a layout has to be
 * made in both places.
 */
#include "profiles/tags/text_tags.h"

#include <algorithm>
#include <cstdio>

#include "frame/options.h"

namespace lum {
namespace {

// The ScriptCode part of a "desc": a code, a count and a field of 67 bytes.
constexpr uint32_t kScriptCodeSize = 70;

void WriteText(LUMStream& stream, std::string_view text) {
  for (const char character : text) stream.WriteU8(static_cast<uint8_t>(character));
}

// Bytes beyond ASCII are taken as Latin-1.
void WriteWidened(LUMStream& stream, std::string_view text) {
  for (const char character : text) stream.WriteU16(static_cast<uint8_t>(character));
}

bool BeginsWithASCII(std::u16string_view unicode, std::string_view ascii) {
  return std::ranges::equal(unicode.substr(0, ascii.size()), ascii, [](char16_t unit, char character) {
    // A byte of 0x80 or more fails even against the same Latin-1 letter, so a text with one keeps
    // its Unicode form.
    return unit < 0x80 && unit == static_cast<uint8_t>(character);
  });
}

}  // namespace

CTextTag& CTextTag::SetSuffix(std::string_view suffix) {
  suffix_ = text_.ends_with(suffix) ? std::string_view() : suffix;
  return *this;
}

uint32_t CTextTag::DataSize() const {
  return SizeInProfile(CheckedSize(kTagBodyOffset) + text_.size() + suffix_.size() + 1);
}

void CTextTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, "text"_code);
  WriteText(stream, text_);
  WriteText(stream, suffix_);
  stream.WriteU8(0);
}

CDescriptionTag::CDescriptionTag(const LUMString* string, std::string_view defaultText)
    : CProfileTag({"desc"_code}), ascii_(string ? string->ASCII().value_or("") : defaultText) {
  // The default text does not step in for a string that has no ASCII form; that case fails here
  // too.
  Require(!ascii_.empty(), "bDes"_code);
  const std::u16string_view unicode = string ? string->Unicode().value_or(u"") : u"";
  if (!BeginsWithASCII(unicode, ascii_)) unicode_ = unicode;
}

CDescriptionTag& CDescriptionTag::SetPrefix(std::string_view prefix) {
  // The text must be longer than the prefix to count as having it.
  const bool present = prefix.size() < ascii_.size() && ascii_.starts_with(prefix);
  prefix_ = present ? std::string_view() : prefix;
  return *this;
}

uint32_t CDescriptionTag::ASCIICount() const {
  return SizeInProfile(CheckedSize(prefix_.size()) + ascii_.size() + 1);
}

// Counts 16-bit units, not bytes, which is why DataSize doubles it: a prefix of 2 and a text of 3
// make 6 units, or 12 bytes. Without a Unicode text there is no terminator either.
uint32_t CDescriptionTag::UnicodeCount() const {
  return unicode_.empty() ? 0 : SizeInProfile(CheckedSize(prefix_.size()) + unicode_.size() + 1);
}

uint32_t CDescriptionTag::DataSize() const {
  // The three 4-byte fields are the ASCII count, the language and the Unicode count.
  constexpr uint32_t kFixedSize = kTagBodyOffset + 3 * 4 + kScriptCodeSize;
  return SizeInProfile(CheckedSize(UnicodeCount()) * 2 + ASCIICount() + kFixedSize);
}

void CDescriptionTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, "desc"_code);
  stream.WriteU32(ASCIICount());
  WriteText(stream, prefix_);
  WriteText(stream, ascii_);
  stream.WriteU8(0);

  stream.WriteU32(0);  // no language
  stream.WriteU32(UnicodeCount());
  if (!unicode_.empty()) {
    WriteWidened(stream, prefix_);
    for (const char16_t unit : unicode_) stream.WriteU16(unit);
    stream.WriteU16(0);
  }
  // The part is left empty, but its room is still counted in DataSize.
  stream.WriteZeros(kScriptCodeSize);
}

uint32_t CMLUCTag::DataSize() const { return SizeInProfile(CheckedSize(ascii_.size()) * 2 + kTextOffset); }

void CMLUCTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, "mluc"_code);
  stream.WriteU32(1);
  stream.WriteU32(kRecordSize);
  stream.WriteU16(TwoLetters("en"));
  stream.WriteU16(TwoLetters("US"));
  // The length is in bytes and there is no terminator, so 5 characters give 10.
  stream.WriteU32(DataSize() - kTextOffset);
  stream.WriteU32(kTextOffset);
  WriteWidened(stream, ascii_);
}

Text CopyrightLine(LUMGlobals& root, uint16_t year) {
  // Even a five-digit year makes 21 characters, which fit with the terminator.
  char line[32];
  std::snprintf(line, sizeof line, "Copyright %4d Orvel", year);
  return {line, root};
}

}  // namespace lum
