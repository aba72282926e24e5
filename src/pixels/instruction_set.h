#pragma once

namespace lum {

enum class InstructionSet { kPortable, kAVX2 };

// The best that this processor runs.
InstructionSet BestInstructionSet();

}  // namespace lum

// Functions defined between these two may use AVX2 and FMA. Include every other header first: a shared
// inline function compiled here could become the copy that the portable kernels call.
#if defined(__clang__)
#define LUM_BEGIN_AVX2 \
  _Pragma("clang attribute push(__attribute__((target(\"avx2,fma\"))), apply_to = function)")
#define LUM_END_AVX2 _Pragma("clang attribute pop")
#else
#define LUM_BEGIN_AVX2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,fma\")")
#define LUM_END_AVX2 _Pragma("GCC pop_options")
#endif
