#include "frame/crc32.h"

#include <array>
#include <bit>

#include "frame/byte_order.h"

namespace lum {
namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;
constexpr size_t kStride = 16;

// kTables[n][b] is what byte b contributes when n more bytes follow it, so that a whole stride is folded in
// with look-ups that do not wait for each other.
constexpr auto kTables = [] {
  std::array<std::array<uint32_t, 256>, kStride> tables{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t crc = byte;
    for (auto& table : tables) {
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kPolynomial : 0);
      table[byte] = crc;
    }
  }
  return tables;
}();

}  // namespace

void Crc32Context::Update(std::span<const uint8_t> bytes) {
  uint32_t crc = crc_;
  for (; bytes.size() >= kStride; bytes = bytes.subspan(kStride)) {
    uint32_t next = 0;
    for (size_t i = sizeof crc; i < kStride; ++i) next ^= kTables[kStride - 1 - i][bytes[i]];
    const uint32_t head = crc ^ LoadUnaligned<uint32_t>(bytes.data());
    for (size_t i = 0; i < sizeof crc; ++i) next ^= kTables[kStride - 1 - i][(head >> (8 * i)) & 0xFF];
    crc = next;
  }
  for (const uint8_t byte : bytes) crc = (crc >> 8) ^ kTables[0][(crc ^ byte) & 0xFF];
  crc_ = crc;
}

void Crc32Context::UpdateWord(uint32_t word) { Update(std::bit_cast<std::array<uint8_t, 4>>(word)); }

}  // namespace lum
