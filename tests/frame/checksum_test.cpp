/*
 * Checks the CRC and MD5 code against known values and, for the CRC, against a bit by bit
 * calculation. Both checksums are also fed in pieces of several sizes, around their block sizes,
 * since the result must not depend on how the bytes are split.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "frame/crc32.h"
#include "frame/md5.h"

namespace lum::test {
namespace {

// A view without a copy, so the text must outlive it.
std::span<const uint8_t> BytesIn(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Hex(const ProfileIdentifier& digest) {
  std::string text;
  for (const uint8_t byte : digest) text += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
  return text;
}

TEST(Crc32, HasItsOwnStartAndIsNeverZero) {
  EXPECT_EQ(Crc32({}), 0x1BADBABEU);
  EXPECT_EQ(Crc32(BytesIn("abc")), 0xB3E8D2B6U);
  // Feeding a CRC its own value clears it.
  Crc32Context cleared;
  // The register starts at this very value, so the word cancels it to zero, and Final gives 1 in
  // place of 0.
  cleared.UpdateWord(0x1BADBABE);
  EXPECT_EQ(cleared.Final(), 1U);
}

TEST(Crc32, EqualsTheBitwiseDefinitionAtEveryLengthInAnyPieces) {
  std::vector<uint8_t> bytes;
  uint32_t expected = 0x1BADBABE;
  while (bytes.size() < 1000) {
    // The shifted size moves the pattern on by one every 256 bytes; without it the bytes would
    // repeat with that period.
    bytes.push_back(static_cast<uint8_t>(bytes.size() * 167 + 13 + (bytes.size() >> 8)));
    // Carried on from byte to byte, while Crc32 starts afresh over the whole prefix each time.
    expected ^= bytes.back();
    for (int bit = 0; bit < 8; ++bit) expected = (expected >> 1) ^ (expected & 1 ? 0xEDB88320 : 0);
    ASSERT_EQ(Crc32(bytes), expected) << bytes.size();
  }
  for (const size_t piece : {1, 15, 16, 63, 64, 65, 200}) {
    Crc32Context crc, byTables;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      // The last piece may be short: pieces of 15 leave 10 of the 1000 bytes.
      const auto bytesOfPiece = std::span(bytes).subspan(at, std::min(piece, bytes.size() - at));
      crc.Update(bytesOfPiece);
      byTables.UpdateByTables(bytesOfPiece);
    }
    EXPECT_EQ(crc.Final(), expected) << piece;
    EXPECT_EQ(byTables.Final(), expected) << piece << ", by tables";
  }
}

TEST(MD5, GivesThePublishedDigestsHoweverTheBytesArrive) {
  const struct {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"}};
  for (const auto& c : cases) {
    for (const size_t piece : {1, 63, 64, 65}) {
      MD5Context md5;
      // The empty text never enters the loop, so its digest comes from Final alone.
      for (size_t at = 0; at < c.text.size(); at += piece) {
        md5.Update(BytesIn(std::string_view(c.text).substr(at, piece)));
      }
      EXPECT_EQ(Hex(md5.Final()), c.digest) << piece;
    }
  }
}

}  // namespace
}  // namespace lum::test
