/*
 * Takes the distance between the current frame and the recorded base, whichever is higher, as the
 * stack in use, and adds the need in 64 bits.
 */
#include "frame/apply_context.h"

#include <algorithm>

#include "frame/code.h"

namespace lum {

void CheckStack(const ApplyContext& context, uint32_t need) {
  if (!context.stackCheck) return;
  constexpr uint32_t kDefaultNeed = 13396;
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  const uint64_t used = std::max(here, context.stackBase) - std::min(here, context.stackBase);
  Require(used + (need != 0 ? need : kDefaultNeed) <= context.stackSize, "stkF"_code);
}

}  // namespace lum
