// Values at any address, in either byte order.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace lum {

// LoadBigEndian and StoreBigEndian swap without asking, which is right only on a little-endian
// host, so any other stops the build here.
static_assert(std::endian::native == std::endian::little);

template <class T>
T LoadUnaligned(const void* source) {
  // Copying bytes avoids the alignment and aliasing rules that a cast pointer would break.
  T value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

template <class T>
void StoreUnaligned(void* destination, T value) {
  std::memcpy(destination, &value, sizeof value);
}

constexpr uint16_t SwapBytes(uint16_t value) { return __builtin_bswap16(value); }
constexpr uint32_t SwapBytes(uint32_t value) { return __builtin_bswap32(value); }

template <std::unsigned_integral T>
T LoadBigEndian(const void* source) {
  // The bytes 12 34 load as 0x3412 and swap to 0x1234.
  return SwapBytes(LoadUnaligned<T>(source));
}

template <std::unsigned_integral T>
void StoreBigEndian(void* destination, T value) {
  StoreUnaligned(destination, SwapBytes(value));
}

}  // namespace lum
