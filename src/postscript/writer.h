#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lum {

// Appends PostScript text to the host's buffer, or only measures it when there is none. Passing the
// buffer's end is "strO".
class PSWriter {
 public:
  PSWriter(char* buffer, uint32_t capacity) : buffer_(buffer), capacity_(capacity) {}

  uint32_t Position() const { return position_; }

  // Texts and characters go as they are, and a double is a number of ten decimals.
  template <class... Pieces>
  void Write(const Pieces&... pieces) {
    (WritePiece(pieces), ...);
  }

  // With no exponent and no trailing zeros. "bPro" unless it is finite.
  void WriteNumber(double value, int decimals);
  void WriteHexByte(uint8_t byte);
  void WriteStringLiteral(std::string_view text);

 private:
  void WritePiece(std::string_view text);
  void WritePiece(char character) { WritePiece({&character, 1}); }
  void WritePiece(uint32_t integer);
  void WritePiece(double number) { WriteNumber(number, 10); }
  // Separated by blanks.
  void WritePiece(std::span<const double> numbers);

  void WriteDigits(double value, int decimals);

  char* buffer_;
  uint32_t capacity_;
  uint32_t position_ = 0;
};

}  // namespace lum
