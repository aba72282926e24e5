/*
 * Packs the texts of a string object into the payload of a settings element and unpacks them
 * again. A payload opens with two 32-bit counts and the ASCII text, followed by one Unicode text
 * for "stri" or by a run of texts with language and country for "mloc". EncodeString picks the
 * type from what the string holds, and the payload writers size the buffer exactly before they
 * stream into it. DecodeString makes a StringReader for a single read, which walks the payload
 * front to back, gathers the texts and moves them into the new string.
 */
#include "catalogue/settings_strings.h"

#include <optional>
#include <string_view>

namespace lum {
namespace {

// Either type begins with two counts.
constexpr uint32_t kCountsSize = 8;
// The language, country and length before each text of "mloc".
constexpr uint32_t kVariantHeadSize = 8;

// A stored length counts the terminator; 0 stands for no text.
template <class Unit>
uint32_t StoredLength(std::optional<std::basic_string_view<Unit>> text) {
  return text ? static_cast<uint32_t>(text->size()) + 1 : 0;
}

void WriteASCII(LUMStream& output, std::optional<std::string_view> text) {
  if (!text) return;
  for (const char character : *text) output.WriteU8(character);
  output.WriteU8(0);
}

void WriteUnicode(LUMStream& output, std::optional<std::u16string_view> text) {
  if (!text) return;
  for (const char16_t unit : *text) output.WriteU16(unit);
  output.WriteU16(0);
}

Vector<uint8_t> PlainPayload(LUMGlobals& root, const LUMStringText& text) {
  const uint32_t asciiLength = StoredLength(text.ASCII());
  const uint32_t unicodeLength = StoredLength(text.DefaultUnicode());
  // Three ASCII letters and three Unicode units are stored as lengths 4 and 4, so the payload
  // takes 4 * 2 + 4 + 8 = 20 bytes. This sum must match the writes below to the byte, because the
  // reader refuses leftover bytes.
  Vector<uint8_t> payload((CheckedSize(unicodeLength) * 2 + asciiLength + kCountsSize).Or("memF"_code), root);
  LUMPtrStream output{std::span(payload)};
  output.WriteU32(asciiLength);
  output.WriteU32(unicodeLength);
  WriteASCII(output, text.ASCII());
  WriteUnicode(output, text.DefaultUnicode());
  return payload;
}

Vector<uint8_t> LocalizedPayload(LUMGlobals& root, const LUMStringText& text) {
  CheckedSize size = CheckedSize(StoredLength(text.ASCII())) + kCountsSize;
  for (const LUMStringVariant& variant : text.Variants()) {
    size += CheckedSize(StoredLength<char16_t>(variant.text)) * 2 + kVariantHeadSize;
  }
  Vector<uint8_t> payload(size.Or("memF"_code), root);
  LUMPtrStream output{std::span(payload)};
  // The variant count precedes the ASCII length here, while PlainPayload begins with the ASCII
  // length. ReadLocalized and ReadPlain name the pair from ReadCounts accordingly.
  output.WriteU32(static_cast<uint32_t>(text.Variants().size()));
  output.WriteU32(StoredLength(text.ASCII()));
  WriteASCII(output, text.ASCII());
  for (const LUMStringVariant& variant : text.Variants()) {
    output.WriteU16(variant.language);
    output.WriteU16(variant.country);
    output.WriteU32(StoredLength<char16_t>(variant.text));
    WriteUnicode(output, variant.text);
  }
  return payload;
}

// Reads a payload that must be filled exactly, and in which there must be some text.
class StringReader {
 public:
  StringReader(LUMGlobals& root, std::span<const uint8_t> payload)
      : root_(root), payload_(payload), input_(payload), text_(root) {}

  LUMStringRef ReadPlain() {
    const auto [asciiLength, unicodeLength] = ReadCounts();
    ReadASCII(asciiLength);
    if (unicodeLength != 0) text_.AddUnicodeUnlabelled(ReadUnicode(unicodeLength));
    return Finish();
  }

  LUMStringRef ReadLocalized() {
    const auto [variantCount, asciiLength] = ReadCounts();
    ReadASCII(asciiLength);
    for (uint32_t i = 0; i < variantCount; ++i) {
      // The variant count is not checked beforehand. A count that is too large fails here as soon
      // as the payload runs out.
      Expect(kVariantHeadSize);
      const uint16_t language = input_.ReadU16();
      const uint16_t country = input_.ReadU16();
      text_.AddUnicode(ReadUnicode(input_.ReadU32()), language, country);
    }
    return Finish();
  }

 private:
  // Must precede each read, since ReadASCII indexes the payload directly. The position is added in
  // checked arithmetic, so that a huge stored length cannot wrap round to a sum that fits.
  void Expect(CheckedSize bytes) const {
    Require((bytes + input_.Position()).Fits(static_cast<uint32_t>(payload_.size())), "iSet"_code);
  }

  std::pair<uint32_t, uint32_t> ReadCounts() {
    Expect(kCountsSize);
    const uint32_t first = input_.ReadU32();
    const uint32_t second = input_.ReadU32();
    Require(first != 0 || second != 0, "iSet"_code);
    return {first, second};
  }

  void ReadASCII(uint32_t length) {
    if (length == 0) return;
    Expect(length);
    const std::string_view ascii(reinterpret_cast<const char*>(&payload_[input_.Position()]), length);
    // Zero lengths have returned already, so there is a last byte to look at.
    Require(ascii.back() == 0, "iSet"_code);
    text_.SetASCII(ascii);
    // The text was viewed in place and not read through the stream, so the stream has to be moved
    // past it by hand.
    input_.Seek(input_.Position() + length);
  }

  UnicodeText ReadUnicode(uint32_t length) {
    Expect(CheckedSize(length) * 2);
    UnicodeText units(length, 0, root_);
    for (char16_t& unit : units) unit = input_.ReadU16();
    // A length of 0 gives an empty text, which fails here for want of a terminator. That is why
    // ReadPlain tests for 0 first, while a variant must have at least its terminator.
    Require(units.ends_with(u'\0'), "iSet"_code);
    return units;
  }

  LUMStringRef Finish() {
    Require(input_.Position() == payload_.size(), "iSet"_code);
    return LUMString::FromText(root_, std::move(text_));
  }

  LUMGlobals& root_;
  std::span<const uint8_t> payload_;
  LUMPtrStream input_;
  LUMStringText text_;
};

}  // namespace

SettingsElement EncodeString(LUMGlobals& root, const LUMString* string) {
  if (!string) return {"stri"_code, Vector<uint8_t>(root)};
  const LUMStringText& text = string->Texts();
  if (text.HasLocalizedVariants()) return {"mloc"_code, LocalizedPayload(root, text)};
  return {"stri"_code, PlainPayload(root, text)};
}

LUMStringRef DecodeString(LUMGlobals& root, const SettingsElement& element) {
  Require(IsStringType(element.type), "iSet"_code);
  // Handled before the reader is made, as ReadCounts would refuse an empty payload. An empty
  // "mloc" gives null too.
  if (element.payload.empty()) return nullptr;
  StringReader reader(root, element.payload);
  return element.type == "mloc"_code ? reader.ReadLocalized() : reader.ReadPlain();
}

}  // namespace lum
