/*
 * Computes an MD5 digest over bytes that arrive in pieces of any length. Update gathers them in a
 * 64-byte buffer, and AbsorbBuffer folds each full buffer into the four state words. Final does
 * its closing work on a copy, so more bytes may follow it.
 */
#include "frame/md5.h"

#include <algorithm>
#include <bit>

#include "frame/byte_order.h"

namespace lum {
namespace {

// The integer part of 2^32 |sin(step + 1)|.
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// A round takes the block's sixteen words from `first` on, `stride` apart.
constexpr struct {
  size_t first;
  size_t stride;
} kWordOrder[4] = {{0, 1}, {1, 5}, {5, 3}, {0, 7}};

constexpr uint32_t Mix(size_t round, uint32_t b, uint32_t c, uint32_t d) {
  switch (round) {
    case 0: return (b & c) | (~b & d);
    case 1: return (b & d) | (c & ~d);
    case 2: return b ^ c ^ d;
    default: return c ^ (b | ~d);
  }
}

}  // namespace

void MD5Context::Update(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    // When an empty context gets 70 bytes, the first pass copies and absorbs 64, and the second
    // leaves 6 waiting.
    const size_t waiting = length_ % kBlockSize;
    const size_t count = std::min(bytes.size(), kBlockSize - waiting);
    std::copy_n(bytes.begin(), count, buffer_.begin() + waiting);
    if (waiting + count == kBlockSize) AbsorbBuffer();
    length_ += count;
    bytes = bytes.subspan(count);
  }
}

ProfileIdentifier MD5Context::Final() const {
  static constexpr std::array<uint8_t, kBlockSize> kPadding = {0x80};
  const auto bitCount = std::bit_cast<std::array<uint8_t, 8>>(length_ * 8);

  MD5Context closed = *this;
  // Between 1 and 64, so the 0x80 always goes in and the eight-byte length ends a block: 3 bytes
  // take 53 (3 + 53 + 8 = 64), while 56 bytes take a full 64.
  const size_t padding = kBlockSize - (length_ + bitCount.size()) % kBlockSize;
  closed.Update({kPadding.data(), padding});
  closed.Update(bitCount);
  return std::bit_cast<ProfileIdentifier>(closed.state_);
}

void MD5Context::AbsorbBuffer() {
  // These are copies, because the old state is still needed for the sums at the end.
  auto [a, b, c, d] = state_;
#pragma GCC unroll 64
  for (size_t step = 0; step < 64; ++step) {
    const size_t round = step / 16;
    // Step 17 lies in round 1 and reads word (1 + 5 * 17) % 16 = 6. The steps of earlier rounds
    // add a multiple of 16, so each round starts at its `first`.
    const size_t word = (kWordOrder[round].first + kWordOrder[round].stride * step) % 16;
    const uint32_t sum = a + Mix(round, b, c, d) + kSines[step] + LoadUnaligned<uint32_t>(&buffer_[4 * word]);
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, kRotations[round][step % 4]);
  }
  state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d};
}

}  // namespace lum
