// An input's bytes, read as a series of decisions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lum/options.h"

namespace lum::test {

// A byte of 0 makes the most ordinary decision, and so does running out of bytes. Arguments are evaluated in
// no fixed order, so a call takes at most one decision among its arguments.
class Choices {
 public:
  explicit Choices(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool IsExhausted() const { return bytes_.empty(); }
  // The next bytes, as a series of their own: what they decide does not shift the decisions behind them.
  Choices Take(size_t count);

  uint8_t Byte();
  uint32_t Word();
  bool Flag() { return Byte() & 1; }
  bool Rarely() { return Byte() >= 0xF0; }
  // For a limit of up to 65536.
  uint32_t Below(uint32_t limit);

  template <class T, size_t kCount>
  T OneOf(const T (&values)[kCount]) {
    return values[Below(kCount)];
  }

  // The usual value, one close to it, one at a limit of its type, or any at all.
  uint32_t WordNear(uint32_t usual);
  double NumberNear(double usual);

  int32_t Intent();
  std::vector<LUMOptionList> Options();

  // Fills samples with zeros, runs, small words, floats around 0..1 or any bits.
  void Fill(std::span<uint8_t> bytes);

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace lum::test
