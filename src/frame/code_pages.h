// Between single-byte text, Unicode and ASCII.
#pragma once

#include <string_view>

#include "frame/code.h"

namespace lum {

constexpr bool IsPrintable(char16_t unit) { return 32 <= unit && unit <= 126; }

// Through the Windows code page for "MSFT" and the Mac one for anything else.
char16_t DecodeByte(char byte, Code codePage);

// The ASCII characters that stand for an accented letter or a sign; empty when there are none.
std::string_view Transliteration(char16_t unit);

}  // namespace lum
