// Four-character codes, and the exception that carries one as a result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/base.h"

namespace lum {

// A result, signature, key, packing or selector; the first character is the most significant byte.
using Code = uint32_t;

// Takes a text of four characters and no other. A consteval literal would be simpler, but Clang 14 leaves
// calls to one in the code.
struct CodeLiteral {
  constexpr CodeLiteral(const char (&text)[5]) : code(LUM_CODE(text[0], text[1], text[2], text[3])) {}

  Code code;
};

template <CodeLiteral kLiteral>
constexpr Code operator""_code() {
  return kLiteral.code;
}

// Two codes as one value, for a switch on both.
constexpr uint64_t CodePair(Code first, Code second) { return uint64_t{first} << 32 | second; }

// Every failure of the library's own travels as one of these until a procedure returns its code.
struct LUMException {
  LUMResult code;
};

[[noreturn]] inline void Fail(LUMResult code) { throw LUMException{code}; }

inline void Require(bool condition, LUMResult otherwise) {
  if (!condition) [[unlikely]]
    Fail(otherwise);
}

// Passes on the answer of a host callback or of another procedure.
inline void RequireSuccess(LUMResult result) { Require(result == 0, result); }

// Running out of a resource says nothing about the input, so no fallback may absorb it.
constexpr bool IsFatalError(LUMResult code) {
  return code == "memF"_code || code == "stkF"_code || code == "scrF"_code;
}

// Runs work that has a fallback: false when it failed, unless the failure is fatal, which passes on.
template <class Work>
[[nodiscard]] bool Attempt(Work&& work) {
  try {
    work();
    return true;
  } catch (const LUMException& failure) {
    if (IsFatalError(failure.code)) throw;
    return false;
  }
}

}  // namespace lum
