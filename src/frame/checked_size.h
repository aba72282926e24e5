#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/code.h"

namespace lum {

// Arithmetic on sizes and offsets that come from a file or a host. A result beyond 32 bits fits nowhere.
//
//   const uint32_t bytes = (CheckedSize(nodes) * outputs * 2).Within(remaining, "bPro"_code);
class CheckedSize {
 public:
  // Implicit, so that only the first operand of a formula needs spelling out. Negative values overflow.
  constexpr CheckedSize(uint64_t value) : value_(std::min(value, kOverflow)) {}

  friend constexpr CheckedSize operator+(CheckedSize a, CheckedSize b) { return a.value_ + b.value_; }
  friend constexpr CheckedSize operator*(CheckedSize a, CheckedSize b) {
    return a.Fits() && b.Fits() ? a.value_ * b.value_ : kOverflow;
  }
  constexpr CheckedSize& operator+=(CheckedSize other) { return *this = *this + other; }
  constexpr CheckedSize& operator*=(CheckedSize other) { return *this = *this * other; }

  constexpr CheckedSize RoundedUpTo(uint32_t multiple) const {
    return (value_ + multiple - 1) / multiple * multiple;
  }

  constexpr bool Fits(uint32_t limit = UINT32_MAX) const { return value_ <= limit; }

  uint32_t Within(uint32_t limit, LUMResult otherwise) const {
    Require(Fits(limit), otherwise);
    return static_cast<uint32_t>(value_);
  }
  uint32_t Or(LUMResult otherwise) const { return Within(UINT32_MAX, otherwise); }

 private:
  static constexpr uint64_t kOverflow = uint64_t{1} << 32;

  uint64_t value_;
};

}  // namespace lum
