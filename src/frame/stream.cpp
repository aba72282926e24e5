/*
 * Turns typed reads and writes into byte transfers through the virtual Read and Write, swapping
 * bytes between the stream's order and the machine's. LUMPtrStream supplies both over a span, and
 * its Advance checks the bounds and moves the position before bytes are copied.
 */
#include "frame/stream.h"

#include <algorithm>
#include <array>
#include <bit>

#include "frame/byte_order.h"
#include "frame/checked_size.h"

namespace lum {
namespace {

template <class T>
T ReadStored(LUMStream& stream) {
  std::array<uint8_t, sizeof(T)> bytes;
  stream.Read(bytes);
  return std::bit_cast<T>(bytes);
}

template <class T>
void WriteStored(LUMStream& stream, T value) {
  stream.Write(std::bit_cast<std::array<uint8_t, sizeof(T)>>(value));
}

}  // namespace

void LUMStream::Write(std::span<const uint8_t> /*source*/) { Fail("gen "_code); }

uint8_t LUMStream::ReadU8() { return ReadStored<uint8_t>(*this); }
// On a little-endian machine the bytes 01 02 load as 0x0201 and are swapped to 0x0102.
uint16_t LUMStream::ReadU16() { return SwapBytes(ReadStored<uint16_t>(*this)); }
uint32_t LUMStream::ReadU32() { return SwapBytes(ReadStored<uint32_t>(*this)); }
float LUMStream::ReadFloat32() { return std::bit_cast<float>(ReadU32()); }

void LUMStream::ReadU16Array(std::span<uint16_t> destination) {
  Read({reinterpret_cast<uint8_t*>(destination.data()), destination.size_bytes()});
  for (uint16_t& value : destination) value = SwapBytes(value);
}

void LUMStream::WriteU8(uint8_t value) { WriteStored(*this, value); }
void LUMStream::WriteU16(uint16_t value) { WriteStored(*this, SwapBytes(value)); }
void LUMStream::WriteU32(uint32_t value) { WriteStored(*this, SwapBytes(value)); }

void LUMStream::WriteZeros(uint32_t count) {
  static constexpr std::array<uint8_t, 256> kZeros{};
  // A count of 600 is written as 256, 256 and 88.
  while (count != 0) {
    const uint32_t piece = std::min<uint32_t>(count, kZeros.size());
    Write({kZeros.data(), piece});
    count -= piece;
  }
}

void LUMPtrStream::Read(std::span<uint8_t> destination) {
  std::ranges::copy(bytes_.subspan(Advance(destination.size()), destination.size()), destination.begin());
}

void LUMPtrStream::Write(std::span<const uint8_t> source) {
  Require(writable_ != nullptr, "gen "_code);
  std::ranges::copy(source, writable_ + Advance(source.size()));
}

uint32_t LUMPtrStream::Advance(size_t count) {
  const uint32_t start = Position();
  // Seek runs only once the check has passed. In 10 bytes, 2 at position 8 move it to 10; 1 more
  // fails and leaves it there.
  Seek((CheckedSize(start) + count).Within(static_cast<uint32_t>(bytes_.size()), "eof "_code));
  return start;
}

}  // namespace lum
