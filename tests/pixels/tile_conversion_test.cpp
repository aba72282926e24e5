/*
 * Checks the portable kernels on exact values: unpacking a pixel into a record of floats, packing
 * a record into a pixel, converting whole buffers and collapsing runs. Two helpers send a single
 * pixel through one kernel, over a background value that shows which slots or bytes the kernel
 * leaves alone. The buffer tests then join unpacking, an optional chain of steps and packing in
 * one call, so they also check how these parts work together. Floats are compared exactly, so a
 * change in the last bit of a result fails.
 */
#include <xmmintrin.h>

#include "pixels/kernel_test.h"

namespace lum::test {
namespace {

using Unpacking = EngineUnpackCode;
using Packing = EnginePackCode;

// One pixel, from an odd address, into a record that held 7s.
Floats Unpacked(const TileFormat& format, Bytes pixel, uint32_t stride) {
  // For an empty pixel, data() + 1 is then the end of the buffer, so a kernel that is given one
  // must not read.
  pixel.insert(pixel.begin(), 0);
  Floats record(stride, 7);
  Portable().unpackToTile(pixel.data() + 1, record.data(), 1, stride, format);
  return record;
}

Bytes Packed(Packing code, const Floats& record, size_t size) {
  // Bytes that the kernel does not write stay 0xEE, which tells a cleared filler from an untouched
  // one.
  Bytes pixel(size + 1, 0xEE);
  Portable().packFromTile(pixel.data() + 1, record.data(), 1, static_cast<uint32_t>(record.size()), code);
  return {pixel.begin() + 1, pixel.end()};
}

TEST(UnpackKernels, ScaleLimitAndRoundDown) {
  // In the XYZ formats a word of 0x8000 stands for 1.0 and unpacks to 32768 / 65535, which is 0.5
  // + 2^-17 as a float. The other constant is the largest float below 0.5.
  constexpr float kRealOne = 0.5f + 0x1p-17f, kBelowHalf = 0.5f - 0x1p-25f;
  // In the three-channel 15-bit row, the leading 9 is a filler and is skipped, 0x2000 / 32768
  // gives 0.25, 0xFFFF is limited to 1, and the fourth slot is cleared. The two-channel format
  // leaves its last two slots at 7.
  const struct {
    Unpacking code;
    Bytes pixel;
    Floats record;
  } cases[] = {
      {Unpack15Code(1), W({0x4000}), {0.5f, 0, 0, 0}},
      {Unpack15Code(2), W({0x8001, 1}), {1, 0x1p-15f, 7, 7}},
      {Unpack15Code(3), W({9, 0x2000, 0x8000, 0xFFFF}), {0.25f, 1, 1, 0}},
      {Unpacking::k15CMYKInverted, W({0, 0x2000, 0x8000, 0xFFFF}), {1, 0.75f, 0, 0}},
      {Unpacking::kXYZ16, W({9, 0, 0x8000, 0xFFFF}), {0, kRealOne, kBelowOne, 0}},
      {Unpacking::kFloatGray, F({1.5f}), {1, 0, 0, 0}},
      {Unpacking::kFloatRGB, F({kNaN, 0.3f, kNaN, -1}), {0.3f, 0, 0, 0}},
      {Unpacking::kFloatXYZ, F({9, 2, 65535 / 32768.f, kNaN}), {1, kBelowOne, 0, 0}},
      {Unpacking::kFloatGrayUnclamped, F({-2}), {-2, 0, 0, 0}},
      {Unpacking::kFloatRGBUnclamped, F({9, 1.5f, -1, kInfinity}), {1.5f, -1, kInfinity, 0}},
      {Unpacking::kFloatXYZUnclamped, F({9, 2, 1, -1}), {1 + 0x1p-16f, kRealOne, -kRealOne, 0}},
      {Unpacking::kFull16x1, W({0xFFFF, 9, 9, 9}), {kBelowOne, 0, 0, 0}},
      {Unpacking::kFull16x3, W({0xFFFF, 0, 0x8000, 9}), {kBelowOne, 0, kRealOne, 0}},
      {Unpacking::kFull16x4, W({0, 0, 0, 0x8000}), {0, 0, 0, kRealOne}},
      {Unpacking::kFull16Lab, W({0xFFFF, 0x8080, 0x8080, 9}), {kBelowOne, kBelowHalf, kBelowHalf, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Unpacked({c.code}, c.pixel, 4), c.record) << int(c.code);
  // Codes without a kernel must leave the record as it was.
  for (uint32_t code : {0, 22, 65}) EXPECT_EQ(Unpacked({Unpacking{code}}, {}, 4), Floats(4, 7));
}

TEST(PackKernels, ClampRoundHalfUpAndClearFillers) {
  // Scaled by 32768, 3 / 65536 is 1.5 and packs to 2. 2^-16 is exactly 0.5 and packs to 1, where
  // rounding half to even would give 0; the next float below it packs to 0.
  const struct {
    Packing code;
    Floats record;
    Bytes pixel;
  } cases[] = {
      {Pack15Code(1), {3 / 65536.f, 1, 1, 1}, W({2})},
      {Pack15Code(3), {0.99998f, kNaN, 2, 1}, W({0, 32767, 0, 32768})},
      {Pack15Code(4), {0x1p-16f, 0x1.fffffep-17f, -1, kInfinity}, W({1, 0, 0, 32768})},
      {Packing::k15CMYKInverted, {1, 0.25f, kNaN, 2}, W({0, 24576, 32768, 0})},
      {Packing::kXYZ16, {1, 0.5f + 0x1p-17f, 9, 1}, W({0, 65535, 32768, 65535})},
      {Packing::kFloatGray, {kNaN, 1, 1, 1}, F({kNaN})},
      {Packing::kFloatRGB, {1.5f, -0.25f, kNaN, 1}, F({0, 1.5f, -0.25f, kNaN})},
      {Packing::kFloatXYZ,
       {0.5f + 0x1p-17f, 1, 1.5f, 1},
       F({0, kBelowOne, 65535 / 32768.f, 2.9999542236328125f})},
      {Packing::kFull16x1, {1, 1, 1, 1}, W({65535, 0, 0, 0})},
      {Packing::kFull16x3, {1, 0.5f, 0, 1}, W({65535, 32768, 0, 0})},
      {Packing::kFull16Lab, {0.5f, 0.5f, 1, 1}, W({0x8000, 0x8080, 65535, 0})},
      {Packing{64}, {1, 1, 1, 1}, B({0xEE})},
      {Packing{89}, {1, 1, 1, 1}, B({0xEE})},
  };
  for (const auto& c : cases) EXPECT_EQ(Packed(c.code, c.record, c.pixel.size()), c.pixel) << int(c.code);
}

TEST(TileFormats, ServeEveryChannelCountAndClearWideRecords) {
  Floats tables(15 * 256);
  // Each entry holds its own index, so a result names both the table and the byte used: channel 2
  // with byte 202 gives 2 * 256 + 202 = 714.
  std::iota(tables.begin(), tables.end(), 0.f);
  for (uint32_t channels = 1; channels <= 15; ++channels) {
    TileFormat format{Unpack8Code(channels)};
    // Only the three-channel formats start with a filler, here a 0.
    Bytes bytes(channels == 3);
    Samples words(channels == 3);
    Floats fromBytes(16), fromWords(16);
    for (uint32_t c = 0; c < channels; ++c) {
      format.lut[c] = &tables[c * 256];
      bytes.push_back(static_cast<uint8_t>(200 + c));
      fromBytes[c] = static_cast<float>(c * 256 + 200 + c);
      words.push_back(static_cast<uint16_t>(2048 * (c + 1)));
      fromWords[c] = static_cast<float>(c + 1) / 16;
    }
    // The expected records are 0 beyond the channels, so the 7s there must have been cleared.
    EXPECT_EQ(Unpacked(format, bytes, 16), fromBytes);
    EXPECT_EQ(Unpacked({Unpack15Code(channels)}, W(words), 16), fromWords);
    EXPECT_EQ(Packed(Pack15Code(channels), fromWords, words.size() * 2), W(words));
  }
}

TEST(BufferConverter, GivesEveryWordBack) {
  const struct {
    Unpacking unpack;
    Packing pack;
    uint16_t limit;
    int unusedWord;
  } cases[] = {{Unpack15Code(4), Pack15Code(4), 32768, -1},
               {Unpacking::k15CMYKInverted, Packing::k15CMYKInverted, 32768, -1},
               {Unpacking::kFull16x4, Packing::kFull16x4, 65535, -1},
               {Unpacking::kFull16Lab, Packing::kFull16Lab, 65535, 3}};
  for (const auto& c : cases) {
    Samples pixels, expected;
    for (uint16_t word : EveryWord()) {
      for (int slot = 0; slot < 4; ++slot) {
        pixels.push_back(word);
        // Words above the limit come back as the limit: 40000 returns as 32768 in the 15-bit
        // formats. The fourth word of Lab is a filler and returns as 0.
        expected.push_back(slot == c.unusedWord ? 0 : std::min(word, c.limit));
      }
    }
    Portable().convertBuffer(pixels.data(), pixels.data(), 65536,
                             {4, 8, 8, {c.unpack}, nullptr, c.pack, false});
    EXPECT_TRUE(pixels == expected) << int(c.unpack);
  }
}

TEST(BufferConverter, RunsTheChainOverEveryChunkWithOrWithoutCollapsing) {
  // Declared before the first step, which points to it.
  const KernelStep second{StepOp::kCopyChannel0, CopyBlock{3}};
  const KernelStep first{StepOp::kReduce3To1, MatrixBlock{{{0.5f, 0, 0}}}, &second};
  Samples gray(600, 1000), expected;
  // The 300 equal pixels before these exceed the 256 that one run can hold. The values here are
  // even, so that halving them is exact: i = 350 gives 14, then 7.
  for (size_t i = 300; i < gray.size(); ++i) gray[i] = static_cast<uint16_t>(i / (i % 7 + 1) / 50 * 2);
  for (uint16_t word : gray)
    expected.insert(expected.end(), {0, uint16_t(word / 2), uint16_t(word / 2), uint16_t(word / 2)});
  for (uint32_t channels : {4, 16}) {
    for (bool collapse : {false, true}) {
      Samples rgb(expected.size());
      Portable().convertBuffer(gray.data(), rgb.data(), gray.size(),
                               {channels, 2, 8, {Unpack15Code(1)}, &first, Pack15Code(3), collapse});
      EXPECT_EQ(rgb, expected);
    }
  }
}

TEST(BufferConverter, LeavesQxPAndWhatFollowsToTheCallersRounding) {
  // The exact result lies just above 0.5, far nearer to it than to the next float, 0.5 + 2^-24, so
  // only upward rounding moves it.
  const float coefficients[] = {1, 0x1p-30f};
  const KernelStep step{StepOp::kMatrixQxP, QxPBlock{1, 1, coefficients}};
  for (const auto& [mode, expected] :
       {std::pair{FE_TONEAREST, 0.5f}, {FE_UPWARD, 0.5f + 0x1p-24f}, {FE_DOWNWARD, 0.5f}}) {
    const CallerRounding rounding(mode);
    // Read once the caller's mode is set, to show that the conversion leaves that mode in place.
    const uint32_t before = _MM_GET_ROUNDING_MODE();
    float pixel = 0.5f;
    Portable().convertBuffer(&pixel, &pixel, 1,
                             {4, 4, 4, {Unpacking::kFloatGray}, &step, Packing::kFloatGray, false});
    EXPECT_EQ(pixel, expected);
    EXPECT_EQ(_MM_GET_ROUNDING_MODE(), before);
  }
}

TEST(Runs, CompareBitsAndHoldAtMost256Pixels) {
  // Comparing values instead of bits would split the equal NaNs and merge the last two records,
  // which differ only in the sign of a zero.
  Floats tile(300 * 4, kNaN);
  tile.insert(tile.end(), {0, 0, 0, 0, 0, 0, 0, -0.f});
  const Bytes before = F(tile);
  Bytes repeats(4);
  ASSERT_EQ(Portable().collapseRuns(tile.data(), repeats.data(), 302, 4), 4u);
  // Each byte counts the repeats after a run's first pixel, so 256 pixels fit as 255, and the
  // other 44 NaN records give 43.
  EXPECT_EQ(repeats, (Bytes{255, 43, 0, 0}));
  Portable().expandRuns(tile.data(), repeats.data(), 4, 302, 4);
  EXPECT_EQ(F(tile), before);
}

}  // namespace
}  // namespace lum::test
