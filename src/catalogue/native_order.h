// The cache file, and the stamps of the central workflow file, are in the host's byte order.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "frame/stream.h"

namespace lum {

template <class T>
using NativeBytes = std::array<uint8_t, sizeof(T)>;

template <class T>
NativeBytes<T> ToNativeBytes(const T& value) {
  static_assert(std::has_unique_object_representations_v<T>, "padding would reach the file");
  return std::bit_cast<NativeBytes<T>>(value);
}

template <class T>
void WriteNative(LUMStream& output, const T& value) {
  output.Write(ToNativeBytes(value));
}

template <class T>
T ReadNative(LUMStream& input) {
  NativeBytes<T> bytes;
  input.Read(bytes);
  return std::bit_cast<T>(bytes);
}

}  // namespace lum
