/*
 * Checks repackPixels, which converts runs of pixels from one packing to another, and refuses some
 * pairs. Repacked wraps the call for most tests: it sizes and prefills the result, and returns
 * nothing on refusal. From there the tests cover rounding over all words, the sequence of dither
 * draws, a table of conversions with exact bytes, and the behaviour in place, at odd addresses,
 * over long runs and with nothing to copy.
 */
#include "frame/byte_order.h"
#include "pixels/kernel_test.h"

namespace lum::test {
namespace {

// What the destination holds beforehand.
constexpr uint8_t kOldByte = 0xEE;
// Expected where a conversion leaves the padding alone. Some write a zero there instead: G15K to
// prgb does, G15K to PRGB does not.
constexpr uint16_t kOld = 0xEEEE;
constexpr float kOldFloat = std::bit_cast<float>(0xEEEEEEEE);

// Empty when the pair is refused.
Bytes Repacked(const Bytes& source, PixelPacking from, PixelPacking to, ApplyContext* dither = nullptr) {
  const size_t count = source.size() / PackingBytesPerPixel(from);
  Bytes result(count * PackingBytesPerPixel(to), kOldByte);
  // The context is passed twice: as a flag, true when it is not null, and as the source of the
  // draws.
  return Portable().repackPixels(source.data(), result.data(), count, from, to, dither, dither) ? result
                                                                                                : Bytes{};
}

// The expected dithered byte, worked out apart from the kernel; words above 32768 end at 255
// through the clamp.
uint32_t DitheredByte(uint32_t word, uint32_t draw) {
  const auto v = static_cast<int32_t>(word);
  // Stretches the two ends so that black and white take no noise. Word 0 becomes -128, and -32640
  // plus the largest draw, 32767, is 127, which shifts to 0. Word 32768 becomes 32896, which gives
  // at least 255 before the clamp. From 128 to 32640 the word is unchanged.
  const int32_t stretched = std::min(2 * v - 128, std::max(v, 2 * v - 32640));
  return std::clamp((stretched * 255 + static_cast<int32_t>(draw % 32768)) >> 15, 0, 255);
}

TEST(DepthConversions, RoundEveryValueToTheNearest) {
  const Bytes bytes = Repacked(W(EveryWord()), "G15K"_code, "g8k0"_code);
  const Bytes floats = Repacked(W(EveryWord()), "G15K"_code, "gfk0"_code);
  // Floats made from the words must round to the same bytes as the words themselves, so the detour
  // through float changes no result.
  EXPECT_TRUE(Repacked(floats, "gfk0"_code, "g8k0"_code) == bytes);
  Samples limited;
  for (uint32_t word = 0; word < 65536; ++word) {
    // 32768 stands for 1.0, and larger words are expected to behave as if they were 32768.
    limited.push_back(static_cast<uint16_t>(std::min(word, 32768u)));
    ASSERT_EQ(bytes[word], std::lround(limited[word] * 255.0 / 32768)) << word;
  }
  EXPECT_TRUE(Repacked(floats, "gfk0"_code, "G15K"_code) == W(limited));
  // A sample of the wider scale has about two steps for one here, so going there and back must
  // restore each word up to 32768.
  EXPECT_TRUE(Repacked(Repacked(W(EveryWord()), "ABCD"_code, "CS08"_code), "CS08"_code, "ABCD"_code) ==
              W(limited));

  for (uint32_t value = 0; value < 256; ++value) {
    const Bytes byte{static_cast<uint8_t>(value)};
    // 257 / 2 is 32767.5 / 255, which rounds to the same words as 32768 / 255: byte 1 gives 128.5,
    // so 129, and byte 255 gives 32768.
    ASSERT_EQ(Repacked(byte, "g8k0"_code, "G15K"_code), W({uint16_t(std::lround(value * 257 / 2.0))}));
    ASSERT_EQ(Repacked(byte, "g8k0"_code, "gfk0"_code), F({static_cast<float>(value / 255.0)}));
  }
}

TEST(Dithering, FollowsTheMinimalStandardSequenceAcrossCalls) {
  ApplyContext context;
  // The context and this generator must advance together from here to the end of the test; one
  // draw too many or too few shifts the comparisons that follow.
  std::minstd_rand0 generator;
  const Bytes gray = Repacked(W(EveryWord()), "G15K"_code, "g8k0"_code, &context);
  for (uint32_t word = 0; word < 65536; ++word)
    ASSERT_EQ(gray[word], DitheredByte(word, generator())) << word;

  // 128 words in a row, so that all remainders of the division by 128 in nextAB occur.
  for (uint16_t word = 20000; word < 20128; ++word) {
    const auto next = [&] { return static_cast<uint8_t>(DitheredByte(word, generator())); };
    const auto nextAB = [&] { return static_cast<uint8_t>((word + generator() % 128) / 128); };
    const auto padded = [](uint8_t byte) { return Bytes{0, byte, byte, byte}; };
    const float value = word / 32768.f;
    // One draw serves all seven channels of the pixel, so equal words give equal bytes.
    ASSERT_EQ(Repacked(W(Samples(7, word)), "7CLR"_code, "7clr"_code, &context), Bytes(7, next()));
    ASSERT_EQ(Repacked(W(Samples(4, word)), "PRGB"_code, "rgb "_code, &context), Bytes(3, next()));
    ASSERT_EQ(Repacked(W({word}), "G15K"_code, "prgb"_code, &context), padded(next()));
    ASSERT_EQ(Repacked(F(Floats(4, value)), "fRGB"_code, "prgb"_code, &context), padded(next()));
    ASSERT_EQ(Repacked(F({value}), "gfk0"_code, "g8k0"_code, &context), Bytes{next()});
    // Lab takes three draws, one for each channel. The braces on the expected side evaluate from
    // left to right, which keeps the draws in channel order.
    ASSERT_EQ(Repacked(W(Samples(4, word)), "PLAB"_code, "plab"_code, &context),
              (Bytes{0, next(), nextAB(), nextAB()}));
    // If this call did draw, the next word's comparisons would fail.
    Repacked(F(Floats(4, value)), "fRGB"_code, "PRGB"_code, &context);  // draws nothing
  }
}

TEST(PackingConverter, ConvertsDirectlyAndThroughCanonicalPackings) {
  // Chosen for their edges: 65 is the smallest word that rounds to byte 1 (64 gives 0.498), 16384
  // lies exactly halfway at 127.5, and 40000, 1.5 and NaN need limiting.
  const Bytes bytes = B({9, 1, 128, 255}), words = W({9, 65, 16384, 40000}),
              floats = F({9, kNaN, 0.5f, 1.5f});
  const Bytes four = W({0, 65, 16384, 40000}), full = W({1, 32768, 65535, 9});
  const struct {
    std::vector<const char*> pairs;  // "from" and "to" run together
    // An empty expectation means a refusal. XRGB drops fractions where CS02 rounds: 65 becomes 129
    // in one and 130 in the other. The path shows too: byte 128 reaches XRGB as 32895, not 128 *
    // 257 = 32896, because it passes through the PRGB word 16448. CS03 inverts before it scales,
    // so 16384 gives 32768.
    Bytes source, expected;
  } cases[] = {
      {{"G15Kprgb"}, W({16384}), B({0, 128, 128, 128})},
      {{"G15KPRGB"}, W({40000}), W({kOld, 40000, 40000, 40000})},
      {{"g8k0PRGB"}, B({1}), W({kOld, 129, 129, 129})},
      {{"g8k0prgb"}, B({7}), B({0, 7, 7, 7})},
      {{"g8k0g8w0", "g8w0g8k0", "cmykcmyw", "cmywcmyk"}, bytes, B({246, 254, 127, 0})},
      {{"g8w0rgb "}, B({5}), B({250, 250, 250})},
      {{"PRGBprgb", "pABCpabc"}, words, B({0, 1, 128, 255})},
      {{"ABCDabcd", "CMYKcmyk", "ABCD4clr", "2CLR2clr"}, four, B({0, 1, 128, 255})},
      {{"prgbPRGB", "pabcpABC"}, bytes, W({kOld, 129, 16448, 32768})},
      {{"abcdABCD", "cmykCMYK"}, bytes, W({1157, 129, 16448, 32768})},
      {{"fRGBprgb", "fRGBpabc"}, floats, B({0, 0, 128, 255})},
      {{"fRGBPRGB", "fRGBpABC"}, floats, W({kOld, 0, 16384, 32768})},
      {{"prgbfRGB"}, B({9, 0, 51, 255}), F({kOldFloat, 0, 0.2f, 1})},
      {{"PRGBfRGB"}, words, F({kOldFloat, 65 / 32768.f, 0.5f, 1})},
      {{"rgb prgb", "abc pabc", "3clrpabc", "lab plab"}, B({1, 2, 3}), B({0, 1, 2, 3})},
      {{"prgbrgb ", "pabcabc ", "pabc3clr", "plablab "}, bytes, B({1, 128, 255})},
      {{"ABCD4CLR", "4CLRABCD", "4CLRCMYK", "PRGBPRGB"}, words, words},
      {{"pABC3CLR"}, words, W({65, 16384, 40000})},
      {{"3CLRPRGB", "3CLRpABC"}, W({65, 16384, 40000}), four},
      {{"PRGBXRGB"}, words, W({kOld, 129, 32767, 65535})},
      {{"XRGBPRGB", "XRGBpABC"}, W({9, 1, 32768, 65535}), W({kOld, 0, 16384, 32768})},
      {{"rgb XRGB"}, B({0, 128, 255}), W({kOld, 0, 32895, 65535})},
      {{"PXYZfXYZ"}, W({9, 0, 32768, 49152}), F({kOldFloat, 0, 1, 1.5f})},
      {{"fXYZPXYZ"}, F({9, kNaN, 1.5f, 2}), W({kOld, 0, 49152, 65535})},
      {{"PLABplab"}, W({9, 32640, 16384 + 64, 65535}), B({0, 254, 129, 255})},
      {{"plabPLAB"}, bytes, W({kOld, 129, 16384, 32640})},
      {{"G15KCS01"}, W({40000}), W({65535, kOld, kOld, kOld})},
      {{"CS01G15K"}, full, W({1})},
      {{"PRGBCS02", "pABCCS07"}, words, W({130, 32768, 65535, kOld})},
      {{"CS02PRGB", "CS07pABC"}, full, W({kOld, 1, 16384, 32768})},
      {{"CMYKCS03"}, four, W({65535, 65405, 32768, 0})},
      {{"CS03CMYK"}, full, W({32767, 16384, 0, 32763})},
      {{"CS084CLR"}, full, W({1, 16384, 32768, 5})},
      {{"PLABCS04"}, W({9, 32768, 16384, 32768}), W({65535, 0x8080, 65535, kOld})},
      {{"CS04PLAB"}, W({65535, 0x8080, 65535, 9}), W({kOld, 32768, 16384, 32640})},
      {{"PLABCS05"}, W({9, 40000, 16384, 32768}), W({0xFF00, 0x8000, 65535, kOld})},
      {{"CS05PLAB"}, W({65535, 0x8000, 65535, 9}), W({kOld, 32768, 16384, 32767})},
      {{"CS05CS04"}, W({0xFF00, 0x8000, 0, 9}), W({65535, 0x8080, 0, 0})},
      {{"PXYZCS06"}, words, W({65, 16384, 40000, kOld})},
      {{"CS06PXYZ"}, full, W({kOld, 1, 32768, 65535})},
      {{"5clrCS09"}, B({1, 2, 3, 4, 5}), B({1, 2, 3, 4, 5, kOldByte, kOldByte, kOldByte})},
      {{"CS0B7CLR"}, B({0, 0, 0, 0, 0, 1, 255, 9}), W({0, 0, 0, 0, 0, 129, 32768})},
      {{"FclrFCLR", "5clr5CLR"}, Bytes(15, 128), W(Samples(15, 16448))},
      {{"FCLRFclr", "5CLR5clr"}, W(Samples(15, 16448)), Bytes(15, 128)},
      {{"2clr2CLR", "4clr4CLR", "CMYK4CLR", "G15KCMYK", "PRGBPLAB", "g8k0fRGB", "XRGBCS04"}, words, {}},
      {{"3clr3CLR", "rgb lab "}, B({1, 2, 3}), {}},
  };
  for (const auto& c : cases) {
    for (const char* pair : c.pairs) {
      // Each pair is eight characters, four for each code.
      const Code from = LoadBigEndian<Code>(pair), to = LoadBigEndian<Code>(pair + 4);
      EXPECT_EQ(Repacked(c.source, from, to), c.expected) << pair;
    }
  }
}

std::vector<PixelPacking> EveryPacking() {
  const std::string named =
      "g8k0g8w0G15Kgfk0rgb prgbPRGBXRGBfRGBlab plabPLABPXYZfXYZabc pabcpABCabcdABCDcmykcmywCMYK"
      "CS01CS02CS03CS04CS05CS06CS07CS08CS09CS0ACS0BCS0C";
  std::vector<PixelPacking> packings;
  for (size_t at = 0; at < named.size(); at += 4) packings.push_back(LoadBigEndian<Code>(&named[at]));
  // The codes count in hexadecimal digits, so ten channels are Aclr and fifteen are FCLR.
  for (uint32_t channels = 2; channels <= 15; ++channels)
    packings.insert(packings.end(), {CountedCode(channels, "nclr"_code), CountedCode(channels, "nCLR"_code)});
  return packings;
}

TEST(PackingConverter, GivesTheSameInPlaceAndAtOddAddresses) {
  std::mt19937 random;
  constexpr size_t kCount = 5;
  for (PixelPacking from : EveryPacking()) {
    const size_t size = kCount * PackingBytesPerPixel(from);
    // One byte extra, so that the pixels can start at index 1, an odd address.
    const Bytes source = RandomIntegers<uint8_t>(size + 1, random);
    for (PixelPacking to : EveryPacking()) {
      const size_t resultSize = kCount * PackingBytesPerPixel(to);
      // The separate destination begins as a copy of the source too. Padding that a conversion
      // skips then holds the same old bytes in both results, and the comparison stays fair.
      Bytes apart = source, inPlace = source;
      apart.resize(resultSize + 1);
      const bool converted = Portable().repackPixels(&source[1], &apart[1], kCount, from, to, false, nullptr);
      // Packings that share a canonical form must convert into each other; other pairs may be
      // refused.
      if (CanonicalPacking(from) == CanonicalPacking(to)) {
        EXPECT_TRUE(converted) << PairText(from, to);
      }
      // In-place conversion is tried when both pixels have the same size.
      if (!converted || resultSize != size) continue;
      ASSERT_TRUE(Portable().repackPixels(&inPlace[1], &inPlace[1], kCount, from, to, false, nullptr));
      EXPECT_EQ(inPlace, apart) << PairText(from, to);
    }
  }
}

TEST(PackingConverter, GoesThroughItsWorkBufferInChunks) {
  std::mt19937 random;
  // Random bytes make a pixel lost, repeated or shifted between chunks visible. Bytes survive the
  // trip through words exactly: 1 becomes 129, and 129 * 255 / 32768 rounds back to 1.
  const Bytes rgb = RandomIntegers<uint8_t>(3 * 3000, random);
  EXPECT_TRUE(Repacked(Repacked(rgb, "rgb "_code, "PRGB"_code), "PRGB"_code, "rgb "_code) == rgb);
}

TEST(PackingConverter, RefusesToCopyNothing) {
  uint8_t source[4]{}, destination[4];
  const auto copy = [&](void* to, size_t count, PixelPacking packing) {
    return Portable().repackPixels(source, to, count, packing, packing, false, nullptr);
  };
  EXPECT_FALSE(copy(destination, 0, "prgb"_code));
  EXPECT_FALSE(copy(destination, 1, "null"_code));
  EXPECT_FALSE(copy(destination, 1, "GRAY"_code));
  // An unknown packing has no size to copy by, but here source and destination are the same, so
  // nothing has to move.
  EXPECT_TRUE(copy(source, 1, "GRAY"_code));
}

}  // namespace
}  // namespace lum::test
