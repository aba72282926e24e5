/*
 * Gives the host plain calls that make strings, count references to them and read their texts.
 * Each reader names an accessor of LUMString and the code for a missing text, and CopyOut does the
 * rest by handing Procedure a copying step and a clearing step. A cut is noted in a flag rather
 * than raised as a failure, so the copying step ends normally and the shortened text is kept.
 */
#include <algorithm>

#include "frame/procedure.h"
#include "frame/procedures.h"
#include "frame/string_object.h"

namespace lum {
namespace {

// Copies the text that `select` picks, cut to fit. A cut text stays in the buffer although the call fails.
template <class Unit, class Select>
LUMResult CopyOut(LUMGlobals* root, LUMString* string, Select select, LUMResult ifMissing, Unit* buffer,
                  uint32_t* length, uint32_t maxLength) {
  bool cut = false;
  const auto copy = [&] {
    Require(buffer || length, "parm"_code);
    const auto text = (string->*select)();
    Require(text.has_value(), ifMissing);
    // Room is left for the closing NUL, and the max keeps a `maxLength` of 0 from wrapping.
    const uint32_t room = std::max(maxLength, 1U) - 1;
    cut = text->size() > room;
    const uint32_t copied = cut ? room : static_cast<uint32_t>(text->size());
    if (buffer && maxLength != 0) *std::copy_n(text->begin(), copied, buffer) = 0;
    // "Hello" with a `maxLength` of 6 gives 6. With 4, the buffer gets "Hel" and a NUL, and the
    // length is 5, one above the buffer's size.
    if (length) *length = copied + (cut ? 2 : 1);
  };
  const auto clear = [&] {
    if (buffer && maxLength != 0) *buffer = 0;
    if (length) *length = 0;
  };
  const LUMResult result = Procedure(root, string).Does(copy, clear);
  return cut ? "strO"_code : result;
}

}  // namespace

LUMResult MakeString(LUMGlobals* root, LUMString** string, const char* ascii, const uint16_t* utf16) {
  return Procedure(root).Makes(string, [&] {
    Require(ascii || utf16, "parm"_code);
    LUMStringText text(*root);
    if (ascii) text.SetASCII(ascii);
    if (utf16) {
      UnicodeText units(*root);
      // uint16_t and char16_t are distinct types, so the units are copied one by one; the input
      // must end in a NUL.
      for (const uint16_t* unit = utf16; *unit != 0; ++unit) units.push_back(*unit);
      text.AddUnicodeUnlabelled(units);
    }
    return LUMString::FromText(*root, std::move(text));
  });
}

LUMResult ReferenceString(LUMGlobals* root, LUMString* string) { return ReferenceObject(root, string); }

LUMResult UnReferenceString(LUMGlobals* root, LUMString* string) { return UnReferenceObject(root, string); }

LUMResult StringASCII(LUMGlobals* root, LUMString* string, char* buffer, uint32_t* length,
                      uint32_t maxLength) {
  return CopyOut(root, string, &LUMString::ASCII, "noA "_code, buffer, length, maxLength);
}

LUMResult StringUnicode(LUMGlobals* root, LUMString* string, uint16_t* buffer, uint32_t* length,
                        uint32_t maxLength) {
  return CopyOut(root, string, &LUMString::Unicode, "noU "_code, buffer, length, maxLength);
}

LUMResult StringLocalized(LUMGlobals* root, LUMString* string, uint16_t* buffer, uint32_t* length,
                          uint32_t maxLength) {
  return CopyOut(root, string, &LUMString::LocalizedUnicode, "noL "_code, buffer, length, maxLength);
}

}  // namespace lum
