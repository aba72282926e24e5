// The loops of all conversions from one packing to another. Each reads a whole pixel before it writes any
// of it, and so works in place when the pixels do not grow.
#pragma once

#include <algorithm>
#include <type_traits>

#include "pixels/kernels/dither.h"
#include "pixels/kernels/pixel_layout.h"

namespace lum {

// A filler byte is written as 0; any other spare slot keeps what it held.
template <class To>
void StoreRepacked(void* pixels, size_t index, const typename To::Channels& channels) {
  if constexpr (std::is_same_v<To, PaddedBytes>)
    To::StoreWhole(pixels, index, channels);
  else
    To::Store(pixels, index, channels);
}

// A single source channel goes to every channel of the destination.
template <class From, class To, auto kFirstChannel = Unchanged<typename From::Sample>,
          auto kOtherChannels = kFirstChannel>
void Repack(const void* source, void* destination, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const auto from = From::Load(source, i);
    typename To::Channels to;
    for (uint32_t c = 0; c < To::kChannels; ++c)
      to[c] = c == 0 ? kFirstChannel(from[0]) : kOtherChannels(from[std::min(c, From::kChannels - 1)]);
    StoreRepacked<To>(destination, i, to);
  }
}

// One draw serves all the channels of a pixel.
template <class From, class To, auto kTo15 = Unchanged<uint16_t>>
void RepackDithered(const void* source, void* destination, size_t count, uint32_t& seed) {
  uint32_t state = seed;
  for (size_t i = 0; i < count; ++i) {
    const auto from = From::Load(source, i);
    const uint32_t draw = DrawDither(state);
    typename To::Channels to;
    for (uint32_t c = 0; c < To::kChannels; ++c)
      to[c] = Dither15To8(kTo15(from[std::min(c, From::kChannels - 1)]), draw);
    StoreRepacked<To>(destination, i, to);
  }
  seed = state;
}

}  // namespace lum
