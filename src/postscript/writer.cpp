#include "postscript/writer.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "frame/checked_size.h"
#include "pixels/rounding_mode.h"

namespace lum {
namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

bool HasBalancedParentheses(std::string_view text) {
  int depth = 0;
  for (const char character : text) {
    if (character == '(') ++depth;
    if (character == ')' && --depth < 0) return false;
  }
  return depth == 0;
}

// Shifts the first decimal out of a fraction. Eight times it less the digit is exact, so the rest is rounded
// only once.
int TakeDigit(double& fraction) {
  const int digit = static_cast<int>(fraction * 10);
  fraction = (fraction * 8 - digit) + fraction * 2;
  return digit;
}

}  // namespace

void PSWriter::WritePiece(std::string_view text) {
  const uint32_t end =
      (CheckedSize(position_) + text.size()).Within(buffer_ ? capacity_ : UINT32_MAX, "strO"_code);
  if (buffer_) text.copy(buffer_ + position_, text.size());
  position_ = end;
}

void PSWriter::WritePiece(uint32_t integer) {
  char text[10];
  WritePiece(std::string_view(text, std::to_chars(std::begin(text), std::end(text), integer).ptr));
}

void PSWriter::WritePiece(std::span<const double> numbers) {
  std::string_view separator;
  for (const double number : numbers) Write(std::exchange(separator, " "), number);
}

void PSWriter::WriteNumber(double value, int decimals) {
  Require(std::isfinite(value), "bPro"_code);
  // Whatever mode the host has set, the digits are the same, and a fraction never rounds up to 1.
  const DownwardRounding rounding;
  WriteDigits(value, decimals);
}

// Not inlined, so that none of its arithmetic can move out of the caller's rounding mode.
[[gnu::noinline]] void PSWriter::WriteDigits(double value, int decimals) {
  double rest = std::abs(value);
  for (int place = 0; place < decimals; ++place) rest *= 10;
  // A little more than a half, to make up for all the rounding down.
  rest += 0.5001;
  if (rest < 1) return Write('0');

  int places = 0;
  for (; rest >= 1; ++places) rest /= 10;

  if (value < 0) Write('-');
  if (places <= decimals) Write('0');
  for (; places > decimals; --places) Write(kDigits[TakeDigit(rest)]);

  // The point and any zeros wait for a digit that needs them.
  std::string_view point = ".";
  for (int zeros = decimals - places; places > 0; --places) {
    if (const int digit = TakeDigit(rest); digit == 0) {
      ++zeros;
    } else {
      Write(std::exchange(point, ""));
      for (; zeros > 0; --zeros) Write('0');
      Write(kDigits[digit]);
    }
  }
}

void PSWriter::WriteHexByte(uint8_t byte) { Write(kDigits[byte >> 4], kDigits[byte & 15]); }

void PSWriter::WriteStringLiteral(std::string_view text) {
  const bool balanced = HasBalancedParentheses(text);
  Write('(');
  for (const char character : text) {
    const auto byte = static_cast<uint8_t>(character);
    if (byte < ' ' || byte > '~') {
      Write('\\', kDigits[byte >> 6], kDigits[byte >> 3 & 7], kDigits[byte & 7]);
    } else if (byte == '\\' || (!balanced && (byte == '(' || byte == ')'))) {
      Write('\\', character);
    } else {
      Write(character);
    }
  }
  Write(')');
}

}  // namespace lum
