// What the tests of the kernels share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "pixels/kernel_table.h"
#include "support/library_test.h"

namespace lum::test {

using Floats = std::vector<float>;
using Samples = std::vector<uint16_t>;

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kBelowOne = 1 - 0x1p-24f;

// The definitions. vector_kernels_test.cpp shows that the other table gives the same bytes.
inline const KernelTable& Portable() { return Kernels(InstructionSet::kPortable); }

// The largest float that is not above the value.
inline float RoundedDown(long double value) {
  const auto nearest = static_cast<float>(value);
  return nearest > value ? std::nextafter(nearest, -kInfinity) : nearest;
}

class CallerRounding {
 public:
  explicit CallerRounding(int mode) { std::fesetround(mode); }
  ~CallerRounding() { std::fesetround(FE_TONEAREST); }
};

template <class T>
Bytes AsBytes(const std::vector<T>& values) {
  const auto* first = reinterpret_cast<const uint8_t*>(values.data());
  return Bytes(first, first + values.size() * sizeof(T));
}

inline Bytes B(const Bytes& bytes) { return bytes; }
inline Bytes W(const Samples& words) { return AsBytes(words); }
inline Bytes F(const Floats& floats) { return AsBytes(floats); }

inline Samples EveryWord() {
  Samples words(65536);
  std::iota(words.begin(), words.end(), 0);
  return words;
}

template <class T>
std::vector<T> RandomIntegers(size_t count, std::mt19937& random) {
  std::vector<T> values(count);
  for (T& value : values) value = static_cast<T>(random());
  return values;
}

inline Floats RandomUnitFloats(size_t count, std::mt19937& random) {
  Floats values(count);
  for (float& value : values) value = static_cast<float>(random() >> 8) * 0x1p-24f;
  return values;
}

// A curve's samples with their guard, and nothing beyond for a stray read to find.
template <class Function>
Floats Sampled(uint32_t intervals, Function function) {
  Floats samples(intervals + 2);
  for (uint32_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(function(double(std::min(i, intervals)) / intervals));
  return samples;
}

inline Floats RunStep(const KernelStep& step, Floats tile, uint32_t stride = 4,
                      const KernelTable& kernels = Portable()) {
  kernels.runTileStep(tile.data(), static_cast<uint32_t>(tile.size() / stride), stride, step);
  return tile;
}

// Packings and their descriptions in failure messages.
inline std::string PairText(PixelPacking from, PixelPacking to) {
  return CodeText(from) + " to " + CodeText(to);
}

}  // namespace lum::test
