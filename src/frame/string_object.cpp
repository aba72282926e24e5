/*
 * Builds strings from several kinds of input and hands each on as a finished LUMStringText, which
 * FromText wraps in a pooled object. Encoded bytes are first decoded to UTF-16, so FromCodePage,
 * FromMacRoman and FromLocalizationKey all end in FromUnicode, which settles the ASCII text.
 * LocalizedString asks the host first and builds from the key otherwise.
 */
#include "frame/string_object.h"

#include <algorithm>

#include "frame/code_pages.h"

namespace lum {
namespace {

UnicodeText Decode(LUMGlobals& root, std::string_view text, Code codePage) {
  UnicodeText decoded(text.size(), 0, root);
  std::ranges::transform(text, decoded.begin(), [&](char byte) { return DecodeByte(byte, codePage); });
  return decoded;
}

}  // namespace

LUMStringRef LUMString::FromText(LUMGlobals& root, LUMStringText text) {
  return Make<LUMString>(root, std::move(text));
}

LUMStringRef LUMString::Create(LUMGlobals& root, std::optional<std::string_view> ascii,
                               std::optional<std::u16string_view> utf16) {
  LUMStringText text(root);
  if (ascii) text.SetASCII(*ascii);
  if (utf16) text.AddUnicodeUnlabelled(*utf16);
  return FromText(root, std::move(text));
}

LUMStringRef LUMString::FromUnicode(LUMGlobals& root, std::u16string_view utf16, std::string_view ascii) {
  LUMStringText text(root);
  text.AddUnicodeUnlabelled(utf16);
  if (IsPrintableASCII(ascii)) {
    text.SetASCII(ascii);
  } else {
    // Must follow the adding of the Unicode text, which it reads. An empty `ascii` counts as
    // unprintable, so FromCodePage always comes here.
    text.DeriveASCII();
  }
  return FromText(root, std::move(text));
}

LUMStringRef LUMString::FromCodePage(LUMGlobals& root, std::string_view text, Code codePage) {
  return FromUnicode(root, Decode(root, text, codePage));
}

LUMStringRef LUMString::FromMacRoman(LUMGlobals& root, std::string_view text, uint16_t scriptCode,
                                     std::string_view ascii) {
  Require(scriptCode == 0, "gen "_code);
  return FromUnicode(root, Decode(root, text, "APPL"_code), ascii);
}

LUMStringRef LUMString::FromLocalizationKey(LUMGlobals& root, std::string_view key) {
  constexpr size_t kMaxLength = 255;
  Text text(root);
  // Without a '=', find gives npos, and npos + 1 wraps to 0, so the whole key is the text.
  for (size_t at = key.find('=') + 1; at < key.size() && text.size() < kMaxLength; ++at) {
    if (key[at] != '^') {
      text += key[at];
      continue;
    }
    // `at++` and the loop's own step together pass both characters of the escape. A lone '^' at
    // the end of the key fails.
    const std::string_view escape = key.substr(at++, 2);
    Require(escape == "^." || escape == "^^", "gen "_code);
    text += escape == "^." ? root.DecimalPoint() : '^';
  }
  return FromCodePage(root, text, "APPL"_code);
}

std::optional<std::u16string_view> LUMString::LocalizedUnicode() const {
  return text_.FindVariant(Root().options.language, Root().options.country);
}

LUMStringRef LocalizedString(LUMGlobals& root, const char* key) {
  if (root.callbacks.localize) {
    LUMString* string = nullptr;
    RequireSuccess(root.callbacks.localize(&string, key, 1));
    // A host may succeed and still leave no string; the key's default text is then used.
    if (string) return LUMStringRef::Adopt(string);
  }
  return LUMString::FromLocalizationKey(root, key);
}

}  // namespace lum
