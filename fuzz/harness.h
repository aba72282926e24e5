// What the fuzzers share. Each defines Seeds and Fuzz; both run with a fresh root.
#pragma once

#include <span>
#include <vector>

#include "support/icc_bytes.h"
#include "support/test_host.h"

namespace lum::test {

// Sound inputs to start from. `<fuzzer> --write-seeds <folder>` saves them.
std::vector<Bytes> Seeds();

// Feeds one input to the library through the suite. Afterwards the root must still work, and nothing may
// have leaked.
void Fuzz(std::span<const uint8_t> input);

// Replaces the root, which must not have been used yet, with one whose host pages scratch storage.
void PageScratch(uint32_t blockSize);

// Both end the program with a finding unless all is well.
void Check(bool condition, const char* expectation);
void CheckSuccess(LUMResult result);

}  // namespace lum::test
