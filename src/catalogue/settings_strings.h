// Strings as elements of a settings file: "stri" holds at most one Unicode text, "mloc" one a language.
#pragma once

#include "catalogue/settings_file.h"
#include "frame/string_object.h"

namespace lum {

constexpr bool IsStringType(Code type) { return type == "stri"_code || type == "mloc"_code; }

// A null string is an element without a payload.
SettingsElement EncodeString(LUMGlobals& root, const LUMString* string);

// "iSet" for a malformed element or one of another type.
LUMStringRef DecodeString(LUMGlobals& root, const SettingsElement& element);

}  // namespace lum
