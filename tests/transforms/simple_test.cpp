/*
 * Applies small transforms and gray-indexed tables to a few literal pixels and compares the
 * results with values worked out by hand. Made builds a transform from a library function and its
 * arguments, and Applied or ConvertColor runs pixels through it, in packed form or as fractions.
 * Refusal takes the same kind of arguments but gives the error code for those that must be
 * rejected. In the 15-bit packings used here 32768 is full scale, though words can hold more, so
 * several cases probe the values above it.
 */
#include <cmath>

#include "transforms/fixtures.h"

namespace lum::test {
namespace {

using SimpleTransforms = LibraryTest;

TEST_F(SimpleTransforms, CompressionMovesXAndZTowardsY) {
  // X and Z become Y + factor × (value − Y), so 0.5 turns 14000 into 10000 + 0.5 × 4000 = 12000.
  // Negative factors and NAN act as 0, and huge ones as 8: X reaches 10000 + 8 × 4000 = 42000,
  // while Z would fall below zero and stops at 0. The leading 9 passes through untouched.
  const std::pair<double, Words> cases[] = {{0.5, {9, 12000, 10000, 8000}},  {1, {9, 14000, 10000, 6000}},
                                            {0, {9, 10000, 10000, 10000}},   {-1, {9, 10000, 10000, 10000}},
                                            {NAN, {9, 10000, 10000, 10000}}, {1e30, {9, 42000, 10000, 0}}};
  for (const auto& [factor, expected] : cases) {
    EXPECT_EQ(Applied<Words>(Made(lum.MakeCompressXYZ, factor), std::vector<Words>{{9, 14000, 10000, 6000}},
                             "PXYZ"_code, "PXYZ"_code)[0],
              expected)
        << factor;
  }
  // Even the largest factor on the widest difference must stop at 65535 and not wrap around.
  EXPECT_EQ(Applied<Words>(Made(lum.MakeCompressXYZ, 8), std::vector<Words>{{0, 65535, 0, 65535}},
                           "PXYZ"_code, "PXYZ"_code)[0],
            (Words{0, 65535, 0, 65535}));
}

TEST_F(SimpleTransforms, InksAreExtractedOrKept) {
  const Color inks = {0.2, 0.4, 0.6, 1};
  for (size_t ink = 0; ink < inks.size(); ++ink) {
    // Each ink has one bit, in component order. The result is a gray, where more ink means darker:
    // 0.2 of the first ink gives 0.8.
    EXPECT_TRUE(IsNear(ConvertColor(Made(lum.MakeExtractChannel, "CMYK"_code, 1u << ink), inks),
                       {1 - inks[ink]}, 0.0001));
  }
  const OwnedTransform subset =
      Made(lum.MakeSubsetChannels, "CMYK"_code, kLUMMagentaChannel | kLUMBlackChannel);
  EXPECT_TRUE(IsNear(ConvertColor(subset, inks), {0, 0.4, 0, 1}, 0.0001));
}

TEST_F(SimpleTransforms, WhiteNeedsNoSource) {
  const OwnedTransform white = Made(lum.MakeNullWhiteXYZ);
  std::vector<Words> pixels(2);
  ASSERT_OK(lum.ApplyTransform(white, nullptr, pixels.data(), 2, "null"_code, "PXYZ"_code, nullptr));
  EXPECT_EQ(pixels, std::vector<Words>(2, {0, 32768, 32768, 32768}));

  // Equal X, Y and Z come out as L* 100 without a tint, so this white is relative to the medium.
  const OwnedTransform toLab = Made(lum.ConcatTransforms, white, BuiltInLink("fXYZ"_code, "LD50"_code));
  EXPECT_TRUE(IsNear(ConvertColor(toLab, {}), {100, 0, 0}, 0.05));
}

TEST_F(SimpleTransforms, RefuseBadArguments) {
  EXPECT_CODE(Refusal(lum.MakeNOPTransform, "2CLR"_code), "uSpc");
  EXPECT_CODE(Refusal(lum.MakeNOPTransform, "HSV "_code), "uSpc");
  EXPECT_CODE(Refusal(lum.MakeExtractChannel, "4CLR"_code, 1), "uSpc");
  EXPECT_CODE(Refusal(lum.MakeSubsetChannels, "RGB "_code, 1), "uSpc");
  // Exactly one ink must be chosen: 0 names none, 3 names two, and 16 lies beyond the four inks.
  for (const uint32_t channel : {0, 3, 16})
    EXPECT_CODE(Refusal(lum.MakeExtractChannel, "CMYK"_code, channel), "parm");
  // A subset can be neither empty nor all four inks (15), and 17 adds a bit that is no ink to a
  // valid one.
  for (const uint32_t mask : {0, 15, 17})
    EXPECT_CODE(Refusal(lum.MakeSubsetChannels, "CMYK"_code, mask), "parm");
}

using Tables = LibraryTest;
using Grays = std::vector<uint16_t>;

TEST_F(Tables, StepOrInterpolateBetweenTheirEntries) {
  const uint16_t entries[] = {1000, 3000, 2000, 32768};
  const Grays grays = {0, 4096, 8192, 12288, 24575, 24576, 32768, 65535};
  const auto lookUp = [&](uint32_t count, bool interpolate) {
    return Applied<uint16_t>(
        Made(lum.MakeTableTransform, "GRAY"_code, count, "G15K"_code, entries, interpolate), grays,
        "G15K"_code, "G15K"_code);
  };
  // Each of the four entries covers 8192 grays, so 24575 still takes the third and 24576 the
  // fourth. Grays of 32768 and above stay on the last.
  EXPECT_EQ(lookUp(4, false), (Grays{1000, 1000, 3000, 3000, 2000, 32768, 32768, 32768}));
  // Entries sit at the start of their steps: 4096 is halfway from 1000 to 3000, giving 2000. The
  // last entry has no successor and holds for its whole step.
  EXPECT_EQ(lookUp(4, true), (Grays{1000, 2000, 3000, 2500, 32764, 32768, 32768, 32768}));
  EXPECT_EQ(lookUp(1, false), Grays(grays.size(), 1000));
}

TEST_F(Tables, AreIndexedByBytesWhenTheyHave256Entries) {
  using RGB = std::array<uint8_t, 3>;
  std::vector<RGB> entries;
  Bytes grays;
  for (int i = 0; i < 256; ++i) {
    entries.push_back({static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i), 9});
    grays.push_back(static_cast<uint8_t>(i));
  }
  // Interpolation is on, yet byte i must return entry i exactly. Scaling the byte to the table
  // would put 128 at about 128.5, a blend of two entries.
  const OwnedTransform table = Made(lum.MakeTableTransform, "RGB "_code, 256, "rgb "_code, entries.data(), 1);
  EXPECT_EQ(Applied<RGB>(table, grays, "g8k0"_code, "rgb "_code), entries);
}

TEST_F(Tables, MayHaveMoreEntriesThanThereAreGrays) {
  Grays entries(8 * 32768);
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = static_cast<uint16_t>(i / 8);
  // Eight entries serve each gray, so gray g starts at entry 8g, which holds g. The odd value at
  // the end shows whether white reaches the very last entry.
  entries.back() = 7;
  const auto lookUp = [&](bool interpolate) {
    return Applied<uint16_t>(
        Made(lum.MakeTableTransform, "GRAY"_code, 8 * 32768, "G15K"_code, entries.data(), interpolate),
        Grays{1, 20000, 32768}, "G15K"_code, "G15K"_code);
  };
  EXPECT_EQ(lookUp(true), (Grays{1, 20000, 7}));
  // Without interpolation, white counts as the gray below it.
  EXPECT_EQ(lookUp(false), (Grays{1, 20000, 32767}));
}

TEST_F(Tables, RefuseBadArguments) {
  const Words entry{};
  const auto make = [](Code space, uint32_t count, Code packing, const void* entries) {
    return Refusal(lum.MakeTableTransform, space, count, packing, entries, 0);
  };
  // The space is unsupported too, but the zero count is reported first.
  EXPECT_CODE(make("5CLR"_code, 0, "PRGB"_code, &entry), "parm");
  EXPECT_CODE(make("RGB "_code, 1, "PRGB"_code, nullptr), "parm");
  // At 8 bytes an entry, this count comes to 0x100000008 bytes, which cut to 32 bits would look
  // like the 8 bytes of a single entry.
  EXPECT_CODE(make("RGB "_code, 0x20000001, "PRGB"_code, &entry), "parm");
  EXPECT_CODE(make("5CLR"_code, 1, "5CLR"_code, &entry), "uSpc");
  EXPECT_CODE(make("RGB "_code, 1, "CMYK"_code, &entry), "uPac");
}

}  // namespace
}  // namespace lum::test
