#include "frame/crc32.h"

#include <immintrin.h>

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

uint32_t ByTables(uint32_t crc, std::span<const uint8_t> bytes) {
  for (; bytes.size() >= kStride; bytes = bytes.subspan(kStride)) {
    uint32_t next = 0;
    for (size_t i = sizeof crc; i < kStride; ++i) next ^= kTables[kStride - 1 - i][bytes[i]];
    const uint32_t head = crc ^ LoadUnaligned<uint32_t>(bytes.data());
    for (size_t i = 0; i < sizeof crc; ++i) next ^= kTables[kStride - 1 - i][(head >> (8 * i)) & 0xFF];
    crc = next;
  }
  for (const uint8_t byte : bytes) crc = (crc >> 8) ^ kTables[0][(crc ^ byte) & 0xFF];
  return crc;
}

// With carry-less products, 64 bytes at a time. Bit i of a 128-bit block is bit i % 8 of its byte i / 8 and
// stands for x^(127 - i): the bytes come highest power first, each from its lowest bit. Moving a block d bits
// further on multiplies it by x^d modulo the polynomial. Its low half is its first 64 bits, so that takes
// the low half times x^(d + 64) and the high half times x^d; with those powers reduced to 32 bits, the two
// products fit in a block, and are added to the block that lies d bits on.

// x^n modulo the polynomial, with bit k standing for x^(32 - k). A product of a half of a block with it then
// stands for the half times x^(n + 32), in the order of a block.
constexpr uint64_t PowerOfX(unsigned n) {
  uint32_t remainder = 1u << 31;  // x^0, with bit k standing for x^(31 - k)
  for (unsigned i = 0; i < n; ++i) remainder = (remainder >> 1) ^ (remainder & 1 ? kPolynomial : 0);
  return uint64_t{remainder} << 1;
}

constexpr size_t kBlock = 16, kBlocks = 4;

// The multipliers of the two halves for a move of some bits.
struct Move {
  uint64_t low, high;
};

constexpr Move MoveBy(unsigned bits) { return {PowerOfX(bits + 32), PowerOfX(bits - 32)}; }

constexpr Move kByAll = MoveBy(8 * kBlock * kBlocks), kByOne = MoveBy(8 * kBlock);

[[gnu::target("pclmul")]] __m128i Multipliers(Move move) {
  return _mm_set_epi64x(static_cast<int64_t>(move.high), static_cast<int64_t>(move.low));
}

[[gnu::target("pclmul")]] __m128i Moved(__m128i block, __m128i multipliers, __m128i onto) {
  const __m128i low = _mm_clmulepi64_si128(block, multipliers, 0x00);
  const __m128i high = _mm_clmulepi64_si128(block, multipliers, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), onto);
}

// For at least kBlocks blocks.
[[gnu::target("pclmul")]] uint32_t ByProducts(uint32_t crc, std::span<const uint8_t> bytes) {
  const auto load = [&](size_t block) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()) + block);
  };
  __m128i blocks[kBlocks] = {_mm_xor_si128(load(0), _mm_cvtsi32_si128(static_cast<int>(crc))), load(1),
                             load(2), load(3)};
  bytes = bytes.subspan(kBlock * kBlocks);
  const __m128i byAll = Multipliers(kByAll), byOne = Multipliers(kByOne);
  for (; bytes.size() >= kBlock * kBlocks; bytes = bytes.subspan(kBlock * kBlocks)) {
    for (size_t i = 0; i < kBlocks; ++i) blocks[i] = Moved(blocks[i], byAll, load(i));
  }
  __m128i block = blocks[0];
  for (size_t i = 1; i < kBlocks; ++i) block = Moved(block, byOne, blocks[i]);
  for (; bytes.size() >= kBlock; bytes = bytes.subspan(kBlock)) block = Moved(block, byOne, load(0));
  // All that has been read is now this block, whose remainder is that of a CRC that starts from nothing.
  std::array<uint8_t, kBlock> last;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(last.data()), block);
  return ByTables(ByTables(0, last), bytes);
}

bool HasProducts() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul");
  }();
  return has;
}

}  // namespace

void Crc32Context::Update(std::span<const uint8_t> bytes) {
  crc_ = bytes.size() >= kBlock * kBlocks && HasProducts() ? ByProducts(crc_, bytes) : ByTables(crc_, bytes);
}

void Crc32Context::UpdateByTables(std::span<const uint8_t> bytes) { crc_ = ByTables(crc_, bytes); }

void Crc32Context::UpdateWord(uint32_t word) { Update(std::bit_cast<std::array<uint8_t, 4>>(word)); }

}  // namespace lum
