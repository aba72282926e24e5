/*
 * Checks gatherPixels, which collects samples through per-channel pointers into packed pixels, and
 * scatterPixels, which spreads them out again. The first test sends single pixels with known bytes
 * one way or both ways, the second compares the flag values that are accepted with a list for each
 * format, and the third walks a small image whose channels are spaced differently. Describe builds
 * the descriptors for the first two tests. Destinations start with a recognisable fill, so samples
 * that must stay untouched show up in the comparison.
 */
#include "pixels/kernel_test.h"

namespace lum::test {
namespace {

// Destinations are filled with the byte 0xEE, so this word in an expected result marks a padding
// sample that the call must not write.
constexpr uint16_t kOld = 0xEEEE;
constexpr float kOldFloat = std::bit_cast<float>(0xEEEEEEEE);

constexpr uint32_t kFull = kLUMBufferFullRange, kSigned = kLUMBufferSignedLab, kV2 = kLUMBufferLabV2,
                   kSwap = kLUMBufferByteSwapped, kLow = kLUMBufferFirstChannelLow,
                   k555 = kLUMBufferPacked555, k565 = kLUMBufferPacked565, kTens = kLUMBufferPacked101010,
                   kV4 = kLUMBufferLabV4;

struct Format {
  PixelPacking packing;
  uint32_t sampleBytes;
  uint32_t flags = 0;
  uint32_t invertedChannels = 0;  // a bit for each

  // One pixel whose samples follow one another.
  BufferDescriptor Describe(Bytes& stored) const {
    // The row and column distances keep their defaults, which is enough because no caller asks for
    // more than one pixel.
    BufferDescriptor buffer{.bytesPerComponent = sampleBytes, .flags = flags};
    // Stops where the bytes end: two bytes holding a whole 565 pixel give a single pointer, and
    // empty storage gives none.
    for (uint32_t c = 0; c * sampleBytes < stored.size(); ++c)
      buffer.channels[c].pointer = &stored[c * sampleBytes];
    // The shift binds tighter than the mask, so 9, binary 1001, inverts channels 0 and 3.
    for (uint32_t c = 0; c < kMaxChannels; ++c) buffer.channels[c].inverted = invertedChannels >> c & 1;
    return buffer;
  }
};

std::ostream& operator<<(std::ostream& out, const Format& format) {
  return out << CodeText(format.packing) << " with flags " << format.flags;
}

TEST(GeneralBuffers, DecodeAndEncodeEverySampleFormat) {
  // A pair marked kBoth must be exact in both directions. Clamped or ignored bits break that, so
  // such pairs name one direction: gathering G15K limits 40000 to 32768, while scattering passes
  // 40000 through.
  enum Ways { kGather = 1, kScatter = 2, kBoth = 3 };
  // The same pixel is expected from several Lab encodings. Its third word, 8192, is stored as
  // 0xE000 when signed, since 16384 - 8192 is 8192, and as 0x4000 with kV2, at two steps for one.
  const Bytes lab = W({kOld, 32768, 16384, 8192});
  const struct {
    Format format;
    Ways ways;
    // Words are listed as the machine loads them. For 565, 0xF820 splits into 31, 1 and 0, and
    // 1/63 of 32768 rounds to 520. For three tens, 0x0803 and 0x3FF0 load as 0x3FF00803, which
    // holds 1023, 2 and 3; PXYZ shifts these left by six, to 0xFFC0, 128 and 192.
    Bytes stored, packed;
  } cases[] = {
      {{"g8k0"_code, 1, 0, 1}, kBoth, B({0}), B({255})},
      {{"prgb"_code, 1, 0, 2}, kBoth, B({1, 2, 3}), B({0, 1, 253, 3})},
      {{"cmyk"_code, 1, 0, 9}, kBoth, B({1, 2, 3, 4}), B({254, 2, 3, 251})},
      {{"plab"_code, 1, kSigned}, kBoth, B({200, 0, 255}), B({0, 200, 128, 127})},
      {{"5clr"_code, 1, 0, 16}, kBoth, B({1, 2, 3, 4, 5}), B({1, 2, 3, 4, 250})},
      {{"gfk0"_code, 4, 0, 1}, kBoth, F({0.25f}), F({0.75f})},
      {{"fRGB"_code, 4, 0, 4}, kBoth, F({2, kNaN, 3}), F({kOldFloat, 2, kNaN, -2})},
      {{"G15K"_code, 2}, kGather, W({40000}), W({32768})},
      {{"G15K"_code, 2}, kScatter, W({40000}), W({40000})},
      {{"2CLR"_code, 2, kFull}, kBoth, W({0xFFFF, 0x8000}), W({32768, 16384})},
      {{"2CLR"_code, 2, kFull, 2}, kScatter, W({0xFFFF, 0}), W({32769, 32769})},
      {{"ABCD"_code, 2, kSwap, 4}, kBoth, W({0x100, 0x80, 0x100, 0}), W({1, 32768, 32767, 0})},
      {{"PRGB"_code, 2, kFull | kSwap, 1}, kBoth, W({0, 0x80, 0x200}), W({kOld, 32768, 16384, 1})},
      {{"PRGB"_code, 2, k565}, kBoth, W({0xF820}), W({kOld, 32768, 520, 0})},
      {{"pABC"_code, 2, k565 | kLow | kSwap}, kBoth, W({0x1F08}), W({kOld, 32768, 0, 1057})},
      {{"PRGB"_code, 2, k555}, kGather, W({0x83E1}), W({kOld, 0, 32768, 1057})},
      {{"PRGB"_code, 2, k555}, kScatter, W({0x001F}), W({kOld, 0, 0, 65535})},
      {{"PXYZ"_code, 1}, kBoth, B({1, 128, 255}), W({kOld, 0x100, 0x8000, 0xFF00})},
      {{"PXYZ"_code, 2, kSwap}, kBoth, W({1, 2, 0xF0}), W({kOld, 0x100, 0x200, 0xF000})},
      {{"PXYZ"_code, 4, kTens}, kBoth, W({0x0803, 0x3FF0}), W({kOld, 0xFFC0, 128, 192})},
      {{"PLAB"_code, 2}, kGather, W({40000, 40000, 50000}), W({kOld, 32768, 32768, 0})},
      {{"PLAB"_code, 2, kSigned}, kBoth, W({32768, 0, 0xE000}), lab},
      {{"PLAB"_code, 2, kV2}, kBoth, W({0xFF00, 0x8000, 0x4000}), lab},
      {{"PLAB"_code, 2, kV2}, kScatter, W({0xFF00, 0xFFFF, 0}), W({kOld, 40000, 32768, 0})},
      {{"PLAB"_code, 2, kFull}, kBoth, W({0xFFFF, 0x8000, 0x4000}), lab},
      {{"PLAB"_code, 2, kFull | kSigned | kSwap}, kBoth, W({0xFFFF, 0, 0xC0}), lab},
      {{"PLAB"_code, 2, kV4}, kBoth, W({0xFFFF, 0x8080, 0x4040}), lab},
      {{"PLAB"_code, 4, kTens | kLow}, kBoth, W({0x03FF, 0x1008}), lab},
      {{"PLAB"_code, 4, kTens}, kScatter, W({0x03FF, 0x3FF0}), W({kOld, 40000, 0, 32768})},
  };
  for (const auto& c : cases) {
    if (c.ways & kGather) {
      Bytes stored = c.stored, packed(c.packed.size(), 0xEE);
      EXPECT_TRUE(Portable().gatherPixels(c.format.Describe(stored), packed.data(), c.format.packing, 1, 1));
      // Comparing bytes instead of floats lets the NaN sample match itself.
      EXPECT_EQ(packed, c.packed) << c.format;
    }
    if (c.ways & kScatter) {
      // Starting from the fill proves that scattering writes all the stored bytes, including the
      // top bit of a 555 word, which gathering ignores.
      Bytes stored(c.stored.size(), 0xEE);
      EXPECT_TRUE(
          Portable().scatterPixels(c.packed.data(), c.format.packing, c.format.Describe(stored), 1, 1));
      EXPECT_EQ(stored, c.stored) << c.format;
    }
  }
}

TEST(GeneralBuffers, AcceptExactlyTheirCombinationsOfFlags) {
  // The four choices for plain 16-bit samples. They also remain for PRGB with an inverted channel,
  // where the 555 and 565 layouts are refused.
  const std::vector<uint32_t> words{0, kFull, kSwap, kFull | kSwap};
  std::vector<uint32_t> rgb = words, lab;
  for (uint32_t more : {0u, kSwap}) {
    rgb.insert(rgb.end(), {k555 | more, k565 | more, k555 | kLow | more, k565 | kLow | more});
    lab.insert(lab.end(),
               {more, kFull | more, kSigned | more, kFull | kSigned | more, kV2 | more, kV4 | more});
  }
  // An empty list means that no flags make the format acceptable, as for XYZ or Lab with an
  // inverted channel. kLow never stands alone: it needs one of the packed layouts.
  const std::pair<Format, std::vector<uint32_t>> cases[] = {
      {{"g8k0"_code, 1}, {0}},
      {{"pabc"_code, 1}, {0}},
      {{"Fclr"_code, 1}, {0}},
      {{"fXYZ"_code, 4}, {0}},
      {{"fXYZ"_code, 4, 0, 4}, {}},
      {{"plab"_code, 1}, {0, kSigned}},
      {{"plab"_code, 1, 0, 1}, {}},
      {{"CMYK"_code, 2}, words},
      {{"9CLR"_code, 2}, words},
      {{"PRGB"_code, 2}, rgb},
      {{"PRGB"_code, 2, 0, 2}, words},
      {{"PXYZ"_code, 1}, {0}},
      {{"PXYZ"_code, 2}, {0, kSwap}},
      {{"PXYZ"_code, 2, 0, 1}, {}},
      {{"PXYZ"_code, 4}, {kTens, kTens | kLow}},
      {{"PLAB"_code, 1}, {}},
      {{"PLAB"_code, 2}, lab},
      {{"PLAB"_code, 4}, {kTens, kTens | kLow}},
      {{"PLAB"_code, 2, 0, 2}, {}},
      {{"3CLR"_code, 2}, {}},
      {{"4clr"_code, 1}, {}},
      {{"rgb "_code, 1}, {}},
      {{"XRGB"_code, 2}, {}},
      {{"CS01"_code, 2}, {}},
  };
  // Taken by value, because the loop below overwrites the format's flags.
  for (auto [format, accepted] : cases) {
    for (format.flags = 0; format.flags < 0x400; ++format.flags) {
      // The lists hold no duplicates, so the count is 0 or 1 and converts to whether the flags are
      // listed.
      const bool expected = std::ranges::count(accepted, format.flags);
      Bytes none;
      // No buffers: what is refused must move nothing, and what is accepted has no rows.
      const uint32_t rows = expected ? 0 : 1;
      ASSERT_EQ(Portable().gatherPixels(format.Describe(none), nullptr, format.packing, rows, 1), expected)
          << format;
      ASSERT_EQ(Portable().scatterPixels(nullptr, format.packing, format.Describe(none), rows, 1), expected)
          << format;
    }
  }
}

TEST(GeneralBuffers, WalkEachChannelByItsOwnDistances) {
  // The words hold their own indices, so an expected pixel reads as the list of places it came
  // from.
  Samples image(24);
  std::iota(image.begin(), image.end(), 0);
  const auto at = [&](size_t word) { return reinterpret_cast<uint8_t*>(&image[word]); };
  // A plane; a bottom-up one with gaps, whose odd distances round down; and one that runs right to left.
  const BufferDescriptor buffer{.channels = {{at(0), 6, 2}, {at(12), -11, 5}, {at(20), 6, -2}}};
  // The fill of 99 must survive in the first sample of each pixel, which has no channel in the
  // buffer.
  Samples pixels(2 * 3 * 4, 99);
  ASSERT_TRUE(Portable().gatherPixels(buffer, pixels.data(), "PRGB"_code, 2, 3));
  EXPECT_EQ(pixels, (Samples{99, 0, 12, 20, 99, 1, 14, 19, 99, 2, 16, 18,
                             99, 3, 6,  23, 99, 4, 8,  22, 99, 5, 10, 21}));

  // Refilling keeps the vector's storage, so the descriptor's pointers stay valid. Words 7, 9, 11,
  // 13, 15 and 17 fall in the second channel's gaps and must stay 99: its 5 bytes step two words,
  // and its -11 bytes step back six, from 12 to 6.
  std::ranges::fill(image, 99);
  ASSERT_TRUE(Portable().scatterPixels(pixels.data(), "PRGB"_code, buffer, 2, 3));
  EXPECT_EQ(image, (Samples{0,  1,  2,  3,  4,  5,  6,  99, 8,  99, 10, 99,
                            12, 99, 14, 99, 16, 99, 18, 19, 20, 21, 22, 23}));
}

}  // namespace
}  // namespace lum::test
