// Descriptions, copyright lines and other texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/string_object.h"
#include "profiles/tags/profile_tag.h"

namespace lum {

// A "text".
class CTextTag final : public CProfileTag {
 public:
  CTextTag(Code signature, std::string_view text) : CProfileTag({signature}), text_(text) {}

  // Dropped when the text ends with it already.
  CTextTag& SetSuffix(std::string_view suffix);

  uint32_t DataSize() const override;
  void Write(LUMStream& stream) const override;

 private:
  std::string_view text_;
  std::string_view suffix_;
};

// The "desc" of version 2; "bDes" without an ASCII text.
class CDescriptionTag final : public CProfileTag {
 public:
  // The string's texts or, without a string, `defaultText`.
  explicit CDescriptionTag(const LUMString* string, std::string_view defaultText = {});

  // Dropped when the text begins with it already.
  CDescriptionTag& SetPrefix(std::string_view prefix);

  uint32_t DataSize() const override;
  void Write(LUMStream& stream) const override;

 private:
  // With the prefix and the terminator.
  uint32_t ASCIICount() const;
  uint32_t UnicodeCount() const;

  std::string_view prefix_;
  std::string_view ascii_;
  std::u16string_view unicode_;  // empty unless it says more than the ASCII text
};

// An "mluc" with one text, in American English.
class CMLUCTag final : public CProfileTag {
 public:
  static constexpr uint32_t kRecordSize = 12;

  CMLUCTag(Code signature, std::string_view ascii) : CProfileTag({signature}), ascii_(ascii) {}

  uint32_t DataSize() const override;
  void Write(LUMStream& stream) const override;

 private:
  static constexpr uint32_t kTextOffset = kTagBodyOffset + 2 * 4 + kRecordSize;

  std::string_view ascii_;
};

// The text of the "cprt" tag of every profile that the library builds.
Text CopyrightLine(LUMGlobals& root, uint16_t year);

}  // namespace lum
