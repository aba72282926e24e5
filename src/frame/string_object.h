#pragma once

#include <optional>
#include <string_view>

#include "frame/pooled.h"
#include "frame/string_text.h"

namespace lum {

using LUMStringRef = PooledHolder<LUMString>;

// An immutable text that the host can hold. Every builder stops at a text's first NUL.
class LUMString final : public LUMPooled {
 public:
  LUMString(LUMGlobals& root, LUMStringText text) : LUMPooled(root), text_(std::move(text)) {}

  static LUMStringRef FromText(LUMGlobals& root, LUMStringText text);
  // Exactly the texts given: nothing is checked or derived.
  static LUMStringRef Create(LUMGlobals& root, std::optional<std::string_view> ascii,
                             std::optional<std::u16string_view> utf16 = std::nullopt);
  // Keeps `ascii` if it is printable, and otherwise derives one.
  static LUMStringRef FromUnicode(LUMGlobals& root, std::u16string_view utf16, std::string_view ascii = {});
  // Decodes the Windows code page for "MSFT" and the Mac one for anything else.
  static LUMStringRef FromCodePage(LUMGlobals& root, std::string_view text, Code codePage);
  // "gen " for any script but 0, the Roman one.
  static LUMStringRef FromMacRoman(LUMGlobals& root, std::string_view text, uint16_t scriptCode,
                                   std::string_view ascii);
  // The default text of a key of the form "$$$/path=default text".
  static LUMStringRef FromLocalizationKey(LUMGlobals& root, std::string_view key);

  const LUMStringText& Texts() const { return text_; }
  std::optional<std::string_view> ASCII() const { return text_.ASCII(); }
  std::optional<std::u16string_view> Unicode() const { return text_.DefaultUnicode(); }
  // In the root's language, with no fallback to another.
  std::optional<std::u16string_view> LocalizedUnicode() const;

  // The order of sorted lists: the host's if it has one, else blind to case and accents. Below 0, 0 or above.
  static int Compare(LUMString& a, LUMString& b);
  // By the default Unicode text, or the ASCII text of a string that has none.
  static int CompareExact(const LUMString& a, const LUMString& b);
  static bool EqualExact(const LUMString& a, const LUMString& b) { return CompareExact(a, b) == 0; }
  // Both have an ASCII text, and it is the same.
  static bool ASCIIEqual(const LUMString& a, const LUMString& b);
  // Each unit of a's Unicode text is the byte of b's ASCII text in one code page or the other.
  static bool UnicodeEqualsASCII(const LUMString& a, const LUMString& b);

 private:
  LUMStringText text_;
};

// The host's text for a localisation key, else the key's default text.
LUMStringRef LocalizedString(LUMGlobals& root, const char* key);

}  // namespace lum
