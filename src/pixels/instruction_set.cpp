/*
 * Requires FMA as well as AVX2, because the AVX2 kernels are compiled to use both.
 */
#include "pixels/instruction_set.h"

namespace lum {

InstructionSet BestInstructionSet() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? InstructionSet::kAVX2
                                                                         : InstructionSet::kPortable;
}

}  // namespace lum
