// Where the channels of a packed pixel lie, as types that the kernel templates are written over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "frame/byte_order.h"
#include "pixels/packing.h"

namespace lum {

// A pixel of `kSlots` samples, of which `kChannelCount` from slot `kFirst` on are channels. Pixels may lie
// at any address.
template <class SampleType, uint32_t kChannelCount, uint32_t kSlots = kChannelCount, uint32_t kFirst = 0>
struct PixelLayout {
  using Sample = SampleType;
  using Channels = std::array<Sample, kChannelCount>;
  static constexpr uint32_t kChannels = kChannelCount;
  static constexpr size_t kBytes = kSlots * sizeof(Sample);

  static Channels Load(const void* pixels, size_t index) {
    Channels channels;
    for (uint32_t c = 0; c < kChannels; ++c)
      channels[c] = LoadUnaligned<Sample>(static_cast<const uint8_t*>(pixels) + Offset(index, kFirst + c));
    return channels;
  }

  // Leaves the other slots alone.
  static void Store(void* pixels, size_t index, const Channels& channels) {
    for (uint32_t c = 0; c < kChannels; ++c) StoreSlot(pixels, index, kFirst + c, channels[c]);
  }

  // Writes the other slots as 0.
  static void StoreWhole(void* pixels, size_t index, const Channels& channels) {
    for (uint32_t slot = 0; slot < kSlots; ++slot)
      StoreSlot(pixels, index, slot, slot - kFirst < kChannels ? channels[slot - kFirst] : Sample{});
  }

 private:
  static size_t Offset(size_t index, uint32_t slot) { return index * kBytes + slot * sizeof(Sample); }
  static void StoreSlot(void* pixels, size_t index, uint32_t slot, Sample sample) {
    StoreUnaligned(static_cast<uint8_t*>(pixels) + Offset(index, slot), sample);
  }
};

template <uint32_t kChannels>
using Bytes = PixelLayout<uint8_t, kChannels>;
template <uint32_t kChannels>
using Words = PixelLayout<uint16_t, kChannels>;

// A filler, then three channels.
template <class Sample>
using Padded = PixelLayout<Sample, 3, 4, 1>;
using PaddedBytes = Padded<uint8_t>;
using PaddedWords = Padded<uint16_t>;
using PaddedFloats = Padded<float>;

// How the engine takes any number of channels.
template <class Sample, uint32_t kChannels>
using NativeLayout = std::conditional_t<kChannels == 3, Padded<Sample>, PixelLayout<Sample, kChannels>>;

// The 8 bytes of an external engine's pixel.
template <class Sample, uint32_t kChannels>
using External = PixelLayout<Sample, kChannels, 8 / sizeof(Sample)>;

// Floats that are only moved travel as integers, which no calling convention alters.
using FloatBits = uint32_t;

template <class Sample>
constexpr Sample Unchanged(Sample sample) {
  return sample;
}

// Calls `visit` with each number from `kFrom` to `kTo` as its template argument.
template <uint32_t kFrom, uint32_t kTo = kMaxChannels, class Visit>
constexpr void ForChannelCounts(Visit visit) {
  visit.template operator()<kFrom>();
  if constexpr (kFrom < kTo) ForChannelCounts<kFrom + 1, kTo>(visit);
}

}  // namespace lum
