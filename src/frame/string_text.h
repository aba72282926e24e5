// The texts of a string: one in ASCII and any number in UTF-16, by language.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/memory.h"

namespace lum {

template <class Unit>
using BasicText = std::basic_string<Unit, std::char_traits<Unit>, RootAllocator<Unit>>;
using Text = BasicText<char>;
using UnicodeText = BasicText<char16_t>;

struct LUMStringVariant {
  uint16_t language;  // both 0 for an unlabelled text
  uint16_t country;
  UnicodeText text;
};

// Texts are copied up to their first NUL, and the views that come back are followed by one.
class LUMStringText {
 public:
  explicit LUMStringText(LUMGlobals& root) : variants_(root) {}

  void SetASCII(std::string_view text);
  void Reserve(uint32_t variants) { variants_.reserve(variants); }
  void AddUnicode(std::u16string_view text, uint16_t language, uint16_t country);
  void AddUnicodeUnlabelled(std::u16string_view text) { AddUnicode(text, 0, 0); }
  // Sets the ASCII text to a transliteration of the default Unicode text; empty when there is none.
  void DeriveASCII();

  std::optional<std::string_view> ASCII() const;
  std::span<const LUMStringVariant> Variants() const { return variants_; }
  // The exact pair, else the language, else the language under its other code.
  std::optional<std::u16string_view> FindVariant(uint16_t language, uint16_t country) const;
  // American English if it can be found, else the first.
  std::optional<std::u16string_view> DefaultUnicode() const;
  // More than one unlabelled text could hold.
  bool HasLocalizedVariants() const;

 private:
  LUMGlobals& Root() const { return variants_.get_allocator().Root(); }

  std::optional<Text> ascii_;
  Vector<LUMStringVariant> variants_;
};

// Not empty, and all in 32..126.
bool IsPrintableASCII(std::string_view text);

}  // namespace lum
