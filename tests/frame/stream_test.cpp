/*
 * Checks that a stream over a fixed buffer stores values big-endian and never reads or writes past
 * its end.
 */
#include "frame/stream.h"

#include "frame/procedure.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

TEST(Stream, StoresValuesBigEndian) {
  Bytes bytes(609, 0xFF);
  LUMPtrStream stream{std::span(bytes)};
  stream.WriteU32(0x3F800000);
  stream.WriteU16(0x1234);
  stream.WriteU16(0xABCD);
  // 8 bytes written before and 600 here make 608 of 609, so the last byte must keep its 0xFF.
  stream.WriteZeros(600);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 9), (Bytes{0x3F, 0x80, 0, 0, 0x12, 0x34, 0xAB, 0xCD, 0}));
  EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{0, 0xFF}));

  stream.Seek(0);
  // 0x3F800000 is the bit pattern of 1.0.
  EXPECT_EQ(stream.ReadFloat32(), 1.0F);
  std::array<uint16_t, 2> words{};
  stream.ReadU16Array(words);
  EXPECT_EQ(words, (std::array<uint16_t, 2>{0x1234, 0xABCD}));
}

TEST(Stream, RefusesToPassItsEndAndStaysWhereItWas) {
  Bytes bytes(16, 7);
  LUMPtrStream stream{std::span(bytes)};
  // Three bytes left, none left, past the end, and a position where adding 4 wraps to 2 in 32
  // bits. Seek accepts them all; only the access fails.
  for (const uint32_t position : {13U, 16U, 17U, UINT32_MAX - 1}) {
    stream.Seek(position);
    EXPECT_CODE(ResultOf([&] { stream.ReadU32(); }), "eof ") << position;
    EXPECT_CODE(ResultOf([&] { stream.WriteU32(0); }), "eof ") << position;
    EXPECT_EQ(stream.Position(), position);
  }
  LUMPtrStream readOnly{std::span<const uint8_t>(bytes)};
  // A stream over const bytes refuses to write at all, with a code other than that for the end.
  EXPECT_CODE(ResultOf([&] { readOnly.WriteU8(0); }), "gen ");
  // The writes at 13 stored nothing, not even the three bytes that had room.
  EXPECT_EQ(bytes, Bytes(16, 7));
}

}  // namespace
}  // namespace lum::test
