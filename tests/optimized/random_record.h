// The records of the fast-path kernels, filled with noise so that a wrong node or entry always shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "optimized/grids.h"

namespace lum::test {

inline std::vector<uint8_t> RandomBytes(size_t count, std::mt19937& random) {
  std::vector<uint8_t> bytes(count);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

template <class Record>
struct RandomRecord : Record {
  explicit RandomRecord(std::mt19937& random) {
    const auto fill = [&](auto& tables, uint32_t largest) {
      for (auto& table : tables) {
        for (auto& entry : table) entry = random() % (largest + 1);
        table.back() = largest;
      }
    };
    if constexpr (HasCurves<Record>) fill(this->curves, 32768);
    if constexpr (HasOutputTables<Record>) fill(this->outputTables, 255);
    if constexpr (requires { this->inputCurves; }) fill(this->inputCurves, 16384);
    if constexpr (requires { this->matrix; }) {
      for (auto& row : this->matrix) std::ranges::generate(row, [&] { return random() % 65535 - 32767; });
    }
    if constexpr (requires { this->pages; }) {
      // Each in a block of its own, so that a sanitiser sees a read beyond it.
      for (auto& page : this->pages)
        page = storage.emplace_back(RandomBytes(Record::kPageSize, random)).data();
    }
  }

  std::vector<std::vector<uint8_t>> storage;
};

}  // namespace lum::test
