// The comparisons of LUMString.
#include <algorithm>

#include "frame/code_pages.h"
#include "frame/string_object.h"

namespace lum {
namespace {

// The text by which a string is compared: a Unicode text if there is one, else the bytes of its ASCII text.
struct ComparedText {
  ComparedText(const LUMString& string, std::optional<std::u16string_view> chosen)
      : ascii(string.ASCII().value_or("")), unicode(chosen) {}

  // 0 from the end on.
  char16_t operator[](size_t at) const {
    if (unicode) return at < unicode->size() ? (*unicode)[at] : 0;
    return at < ascii.size() ? static_cast<uint8_t>(ascii[at]) : 0;
  }

  std::string_view ascii;
  std::optional<std::u16string_view> unicode;
};

// Yields a text in capitals, with ASCII for whatever can be transliterated, and then zeros.
class TransliterationCursor {
 public:
  explicit TransliterationCursor(const ComparedText& text) : text_(text) {}

  char16_t Next() {
    if (pending_.empty()) {
      char16_t unit = text_[at_++];
      if (!text_.unicode) unit = DecodeByte(static_cast<char>(unit), "APPL"_code);
      pending_ = Transliteration(unit);
      if (pending_.empty()) return Capital(unit);
    }
    const char next = pending_.front();
    pending_.remove_prefix(1);
    return Capital(next);
  }

 private:
  static char16_t Capital(char16_t unit) { return 'a' <= unit && unit <= 'z' ? unit - 'a' + 'A' : unit; }

  const ComparedText& text_;
  size_t at_ = 0;
  std::string_view pending_;
};

int CompareTextsExact(const ComparedText& a, const ComparedText& b) {
  for (size_t at = 0; a[at] != 0 || b[at] != 0; ++at) {
    // Beyond ASCII a byte and a Unicode unit cannot be compared; the Unicode side goes last.
    if (a.unicode.has_value() != b.unicode.has_value() && a[at] > 127 && b[at] > 127)
      return a.unicode ? 1 : -1;
    if (a[at] != b[at]) return a[at] < b[at] ? -1 : 1;
  }
  return 0;
}

ComparedText SortedText(const LUMString& string) {
  const std::optional<std::u16string_view> localized = string.LocalizedUnicode();
  return {string, localized ? localized : string.Unicode()};
}

}  // namespace

int LUMString::Compare(LUMString& a, LUMString& b) {
  if (const auto compare = a.Root().callbacks.compare) {
    int32_t order = 0;
    RequireSuccess(compare(&a, &b, &order));
    return order;
  }
  const ComparedText textA = SortedText(a);
  const ComparedText textB = SortedText(b);
  TransliterationCursor cursorA(textA);
  TransliterationCursor cursorB(textB);
  while (true) {
    const char16_t nextA = cursorA.Next();
    const char16_t nextB = cursorB.Next();
    if (nextA != nextB) return nextA < nextB ? -1 : 1;
    if (nextA == 0) return CompareTextsExact(textA, textB);
  }
}

int LUMString::CompareExact(const LUMString& a, const LUMString& b) {
  return CompareTextsExact({a, a.Unicode()}, {b, b.Unicode()});
}

bool LUMString::ASCIIEqual(const LUMString& a, const LUMString& b) {
  return a.ASCII() && a.ASCII() == b.ASCII();
}

bool LUMString::UnicodeEqualsASCII(const LUMString& a, const LUMString& b) {
  const auto unicode = a.Unicode();
  const auto ascii = b.ASCII();
  return unicode && ascii && std::ranges::equal(*unicode, *ascii, [](char16_t unit, char byte) {
           return unit == DecodeByte(byte, "APPL"_code) || unit == DecodeByte(byte, "MSFT"_code);
         });
}

}  // namespace lum
