// The pixels of the integer fast paths, and the loop that their portable kernels share.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "frame/byte_order.h"

namespace lum {

// With three channels, a filler comes first.
using Pixel8 = std::array<uint8_t, 4>;
using Pixel16 = std::array<uint16_t, 4>;

template <class Pixel>
Pixel LoadPixel(const void* pixels, size_t index) {
  return LoadUnaligned<Pixel>(static_cast<const uint8_t*>(pixels) + index * sizeof(Pixel));
}

template <class Pixel>
void StorePixel(void* pixels, size_t index, Pixel pixel) {
  StoreUnaligned(static_cast<uint8_t*>(pixels) + index * sizeof(Pixel), pixel);
}

// All of a pixel but its filler, as one number.
template <int kChannels>
uint32_t ChannelBits(Pixel8 pixel) {
  return std::bit_cast<uint32_t>(pixel) >> 8 * (4 - kChannels);
}

template <int kChannels>
uint64_t ChannelBits(Pixel16 pixel) {
  return std::bit_cast<uint64_t>(pixel) >> 16 * (4 - kChannels);
}

// Between the same channel of two pixels.
template <int kChannels>
int LargestDifference(Pixel16 a, Pixel16 b) {
  int largest = 0;
  for (int i = 4 - kChannels; i < 4; ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

// Computes one result for each run of equal pixels. A 16-bit result keeps the filler that the destination
// held at the start of its run.
template <class Source, int kChannels = 3, class Compute>
void ConvertPixels(const void* source, void* destination, uint32_t count, Compute compute) {
  using Result = std::invoke_result_t<Compute, Source>;
  for (uint32_t i = 0; i < count;) {
    const auto pixel = LoadPixel<Source>(source, i);
    Result result = compute(pixel);
    if constexpr (std::is_same_v<Result, Pixel16>) result[0] = LoadPixel<Pixel16>(destination, i)[0];
    do {
      StorePixel(destination, i++, result);
    } while (i < count &&
             ChannelBits<kChannels>(LoadPixel<Source>(source, i)) == ChannelBits<kChannels>(pixel));
  }
}

}  // namespace lum
