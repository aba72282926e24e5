/*
 * Checks the facts about packings that other pixel code relies on: sizes, canonical forms,
 * alignments and channel counts, then how a descriptor moves to a part of its buffer, and how
 * FloatTile chooses its size and converts its samples.
 */
#include "pixels/float_tile.h"
#include "pixels/kernel_test.h"

namespace lum::test {
namespace {

TEST(Packings, HaveTheirSizesCanonicalFormsAndAlignments) {
  const struct {
    PixelPacking packing;
    int32_t bytes;
    // The packing itself where there is no simpler equivalent, which includes unknown codes; those
    // report -1 bytes and accept any address.
    PixelPacking canonical;
    uintptr_t alignment;
  } cases[] = {{"null"_code, 0, "null"_code, 1},  {"g8w0"_code, 1, "g8k0"_code, 1},
               {"G15K"_code, 2, "G15K"_code, 2},  {"3clr"_code, 3, "pabc"_code, 1},
               {"3CLR"_code, 6, "3CLR"_code, 2},  {"cmyw"_code, 4, "cmyk"_code, 4},
               {"XRGB"_code, 8, "PRGB"_code, 8},  {"fXYZ"_code, 16, "fXYZ"_code, 16},
               {"6CLR"_code, 12, "6CLR"_code, 1}, {"8CLR"_code, 16, "8CLR"_code, 16},
               {"FCLR"_code, 30, "FCLR"_code, 1}, {"Aclr"_code, 10, "Aclr"_code, 1},
               {"CS03"_code, 8, "CMYK"_code, 2},  {"CS0C"_code, 8, "8clr"_code, 2},
               {"CS0D"_code, -1, "CS0D"_code, 1}, {"GRAY"_code, -1, "GRAY"_code, 1},
               {"1CLR"_code, -1, "1CLR"_code, 1}, {"Gclr"_code, -1, "Gclr"_code, 1}};
  // Aligned to 16, so the offset alone decides whether an address is aligned.
  alignas(16) const uint8_t buffer[16]{};
  for (const auto& c : cases) {
    SCOPED_TRACE(CodeText(c.packing));
    EXPECT_EQ(PackingBytesPerPixel(c.packing), c.bytes);
    EXPECT_EQ(CanonicalPacking(c.packing), c.canonical);
    for (uintptr_t at = 0; at < 16; ++at)
      EXPECT_EQ(IsPackingAligned(buffer + at, c.packing), at % c.alignment == 0);
  }
}

TEST(ColorSpaces, CountTheirChannels) {
  const std::pair<Code, uint32_t> cases[] = {{"GRAY"_code, 1}, {"YCbr"_code, 3},  {"CMYK"_code, 4},
                                             {"9CLR"_code, 9}, {"FCLR"_code, 15}, {"prgb"_code, 0},
                                             {"5clr"_code, 0}};
  for (const auto& [space, channels] : cases)
    EXPECT_EQ(ColorSpaceChannels(space), channels) << CodeText(space);
}

TEST(BufferDescriptors, OffsetPackedAndBottomUpBuffers) {
  uint8_t image[2000]{};
  const BufferDescriptor packed =
      OffsetBufferDescriptor(PackedDescriptor("PRGB"_code, image, 10, 20), 2, 3, 100);
  // Two rows of 100 pixels and three columns, at 8 bytes a pixel: 1600 + 24.
  EXPECT_EQ(packed.channels[0].pointer, image + 1624);
  EXPECT_EQ(packed.rowOrigin, 12u);
  EXPECT_EQ(packed.columnOrigin, 23u);

  const BufferDescriptor planes{0, "2CLR"_code, 2,  2,
                                9, 10,          20, {{image + 900, -100, 2, 0}, {image + 50, 10, -4, 1}}};
  const BufferDescriptor part = OffsetBufferDescriptor(planes, 2, 3, 100);
  // The plane's own distances count here, not the 100: 900 - 2 * 100 + 3 * 2 = 706, and for the
  // other plane 50 + 2 * 10 - 3 * 4 = 58.
  EXPECT_EQ(part.channels[0].pointer, image + 706);
  EXPECT_EQ(part.channels[1].pointer, image + 58);
  EXPECT_EQ(part.channels[1].inverted, 1u);
  EXPECT_EQ(part.flags, 9u);
  EXPECT_EQ(part.columnOrigin, 23u);
}

TEST(FloatTile, HoldsWhatFitsHoweverManyAreRequested) {
  const struct {
    // Strides are multiples of four floats. The request 0x80000000 times a stride of 4 would wrap
    // to 0 in 32 bits, yet must give the full 256.
    uint32_t channels, requested, stride, capacity;
  } cases[] = {
      {3, 1000, 4, 256}, {5, 1000, 8, 512}, {9, 1000, 12, 320}, {16, 100, 16, 100}, {4, 0x80000000, 4, 256}};
  for (const auto& c : cases) {
    const FloatTile tile(c.channels, c.requested);
    EXPECT_EQ(tile.Stride(), c.stride);
    EXPECT_EQ(tile.Capacity(), c.capacity);
  }
}

TEST(FloatTile, RoundsHalfUpAndDoesNotClamp) {
  FloatTile tile(4, 2);
  tile.Set15(1, 2, 16384);
  // Pixel 1 at stride 4, channel 2, is float 6.
  EXPECT_EQ(tile.Data()[6], 0.5f);
  // Exactly 127.5 before rounding, as the 16-bit value below is exactly 32767.5.
  EXPECT_EQ(tile.Get8(1, 2), 128);
  EXPECT_EQ(tile.Get16(1, 2), 32768);
  tile.Set(0, 0, 1.5f);
  EXPECT_EQ(tile.Get15(0, 0), 49152);
  EXPECT_EQ(tile.Get20(0, 0), 1572864);
  tile.Set16(0, 0, 65535);
  tile.Set8(0, 1, 255);
  EXPECT_EQ(tile.Get(0, 0), 1.0f);
  EXPECT_EQ(tile.Get(0, 1), 1.0f);
  // NaN has no integer value, so reading it must give 0 and not an undefined cast.
  tile.Set(0, 0, kNaN);
  EXPECT_EQ(tile.Get16(0, 0), 0);
}

}  // namespace
}  // namespace lum::test
