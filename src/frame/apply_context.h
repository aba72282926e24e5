// What an apply call hands down to the kernels, and the stack space in which it works.
#pragma once

#include <cstdint>

namespace lum {

struct ApplyContext {
  uint32_t ditherSeed = 1;  // state of the dither noise, carried from call to call
  bool stackCheck = false;
  uintptr_t stackBase = 0;
  uint32_t stackSize = 0;
};

// "stkF" when the check is on and fewer than `need` bytes of stack remain; 0 asks for a work buffer's worth.
void CheckStack(const ApplyContext& context, uint32_t need = 0);

// Uninitialised working space on the caller's stack.
struct StackWorkBuffer {
  static constexpr uint32_t kSize = 8192;

  explicit StackWorkBuffer(const ApplyContext* context = nullptr) {
    if (context) CheckStack(*context);
  }

  alignas(16) uint8_t data[kSize];
};

}  // namespace lum
