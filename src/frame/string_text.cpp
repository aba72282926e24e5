/*
 * Holds a string's ASCII text and its UTF-16 variants, and picks among the variants by language
 * and country. Input is cut at its first NUL on the way in. DefaultUnicode rests on FindVariant,
 * and DeriveASCII on DefaultUnicode, so the order in which variants were added can decide both the
 * default and the derived ASCII text.
 */
#include "frame/string_text.h"

#include <algorithm>
#include <cstdio>

#include "frame/code_pages.h"

namespace lum {
namespace {

// Without a NUL, find gives npos and the whole text is kept.
template <class Unit>
std::basic_string_view<Unit> UpToNul(std::basic_string_view<Unit> text) {
  return text.substr(0, text.find(Unit{0}));
}

// Norwegian and Hebrew each go by two codes.
uint16_t AliasLanguage(uint16_t language) {
  switch (language) {
    case TwoLetters("no"): return TwoLetters("nb");
    case TwoLetters("nb"): return TwoLetters("no");
    case TwoLetters("he"): return TwoLetters("iw");
    case TwoLetters("iw"): return TwoLetters("he");
    default: return language;
  }
}

}  // namespace

void LUMStringText::SetASCII(std::string_view text) { ascii_.emplace(UpToNul(text), Root()); }

void LUMStringText::AddUnicode(std::u16string_view text, uint16_t language, uint16_t country) {
  variants_.push_back({language, country, UnicodeText(UpToNul(text), Root())});
}

void LUMStringText::DeriveASCII() {
  Text ascii(Root());
  for (const char16_t unit : DefaultUnicode().value_or(u"")) {
    if (IsPrintable(unit)) {
      ascii += static_cast<char>(unit);
    } else if (const std::string_view replacement = Transliteration(unit); !replacement.empty()) {
      ascii += replacement;
    } else {
      // Four hex digits are the most a 16-bit unit needs. A unit 0x4E00 without a transliteration
      // becomes "[4E00]".
      char number[sizeof "[FFFF]"];
      std::snprintf(number, sizeof number, "[%02X]", unsigned{unit});
      ascii += number;
    }
  }
  ascii_ = std::move(ascii);
}

std::optional<std::string_view> LUMStringText::ASCII() const { return ascii_; }

std::optional<std::u16string_view> LUMStringText::FindVariant(uint16_t language, uint16_t country) const {
  const auto withLanguage = [&](uint16_t code) {
    return std::ranges::find(variants_, code, &LUMStringVariant::language);
  };
  auto found = std::ranges::find_if(variants_, [&](const LUMStringVariant& variant) {
    return variant.language == language && variant.country == country;
  });
  // Ignores the country: the first variant in the language wins, so a request for fr/CA can get
  // fr/FR.
  if (found == variants_.end()) found = withLanguage(language);
  if (found == variants_.end()) found = withLanguage(AliasLanguage(language));
  if (found == variants_.end()) return std::nullopt;
  // The view points into `variants_`, so adding another variant may invalidate it.
  return found->text;
}

std::optional<std::u16string_view> LUMStringText::DefaultUnicode() const {
  if (variants_.empty()) return std::nullopt;
  return FindVariant(TwoLetters("en"), TwoLetters("US")).value_or(variants_.front().text);
}

bool LUMStringText::HasLocalizedVariants() const {
  // None gives false and two or more give true; a single variant counts only if it is labelled.
  if (variants_.size() != 1) return !variants_.empty();
  return variants_.front().language != 0 || variants_.front().country != 0;
}

bool IsPrintableASCII(std::string_view text) {
  text = UpToNul(text);
  return !text.empty() && std::ranges::all_of(text, [](uint8_t byte) { return IsPrintable(byte); });
}

}  // namespace lum
