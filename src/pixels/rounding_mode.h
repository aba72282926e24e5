#pragma once

#include <xmmintrin.h>

#include <cstdint>

namespace lum {

enum class Rounding : uint32_t {
  kNearest = _MM_ROUND_NEAREST,
  kDownward = _MM_ROUND_DOWN,
  kUpward = _MM_ROUND_UP,
  kTowardZero = _MM_ROUND_TOWARD_ZERO,
};

// Sets the rounding of this thread's float and double arithmetic for a scope. Changing it is slow and
// finding it set is not, so an outer scope spares the inner ones.
//
// The compiler keeps only memory accesses inside the scope: operands must be loaded, and results stored,
// within it.
class ScopedRounding {
 public:
  explicit ScopedRounding(Rounding mode) : mode_(mode), previous_(Current()) {
    if (previous_ != mode_) Set(mode_);
  }
  ScopedRounding(const ScopedRounding&) = delete;
  ScopedRounding& operator=(const ScopedRounding&) = delete;
  ~ScopedRounding() {
    if (previous_ != mode_) Set(previous_);
  }

  Rounding Previous() const { return previous_; }

 private:
  static Rounding Current() { return Rounding{_MM_GET_ROUNDING_MODE()}; }

  static void Set(Rounding mode) {
    const uint32_t control = (_mm_getcsr() & ~uint32_t{_MM_ROUND_MASK}) | static_cast<uint32_t>(mode);
    asm volatile("ldmxcsr %0" : : "m"(control) : "memory");
  }

  Rounding mode_;
  Rounding previous_;
};

// The engine's arithmetic rounds toward minus infinity.
class DownwardRounding : public ScopedRounding {
 public:
  DownwardRounding() : ScopedRounding(Rounding::kDownward) {}
};

}  // namespace lum
