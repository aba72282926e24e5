/*
 * Exercises the converters that take samples of up to 16 bits to bytes. FromSpace and FromProfile
 * create one and expect success, ConvertPixel runs a single pixel through it, and Outcome turns
 * the error of either step into text. ExpectDecodes encodes known sRGB colours with Encode and
 * checks that the converter gives them back. Samples sit in the high bits of their words, and
 * Container releases its converter on leaving scope. The last tests cover failing memory and
 * converters that outlive their root or wait for its lock.
 */
#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <random>

#include "optimized/named_profile.h"
#include "profiles/built_in.h"
#include "support/conversion.h"
#include "support/icc_bytes.h"

namespace lum::test {
namespace {

using Converter = LibraryTest;
using Container =
    std::unique_ptr<KORContainer, decltype([](KORContainer* c) { LUMHostReleaseContainer(c); })>;
using Words = std::vector<uint16_t>;

// "component operation code" of an error, which it releases; empty for success.
std::string Outcome(KORError* error) {
  if (!error) return "";
  // Everything is copied into the string before the release, after which the error must not be
  // touched.
  const std::string text = std::string(LUMHostErrorComponent(error)) + " " + LUMHostErrorMessage(error) +
                           " " + CodeText(LUMHostErrorID(error));
  LUMHostReleaseError(error);
  return text;
}

std::string CreationFailure(const std::string& code) {
  return "LUM LUMBitDepthConv::LUMBitDepthConv " + code;
}
std::string ConversionFailure(const std::string& code) { return "LUM LUMBitDepthConv::Convert " + code; }

Container FromSpace(Code space, LUMProfile* destination, uint8_t bits) {
  KORContainer* container = nullptr;
  // One depth byte for each source channel, so gray needs one and the other spaces three.
  const Bytes depths(space == kLUMConverterSGray ? 1 : 3, bits);
  EXPECT_EQ(Outcome(lum.NewColorSpaceConverter(space, destination, depths.data(), kLUMPerceptual, nullptr,
                                               &container)),
            "");
  return Container(container);
}

Container FromProfile(LUMProfile* source, LUMProfile* destination, const Bytes& depths,
                      int32_t intent = kLUMRelativeColorimetric, const std::vector<Code>& flags = {}) {
  KORContainer* container = nullptr;
  EXPECT_EQ(Outcome(lum.NewProfileConverter(source, destination, depths.data(), intent, FlagsOn(flags).data(),
                                            &container)),
            "");
  return Container(container);
}

// `pixel` needs a word for each source channel and `outputs` must equal the destination's channel
// count, because the call is told the number of pixels and not the size of either buffer.
Color ConvertPixel(const Container& converter, const Words& pixel, size_t outputs = 3) {
  Bytes bytes(outputs);
  EXPECT_EQ(Outcome(lum.Convert(converter.get(), pixel.data(), bytes.data(), 1)), "");
  return {bytes.begin(), bytes.end()};
}

// The codes that a space's standard gives to an sRGB colour on 0..1.
Color Encode(Code space, const Color& rgb, int bits) {
  const double largest = (1 << bits) - 1;
  // For 12 bits `largest` is 4095 and `middle` 2048, the code of zero chroma.
  const double middle = 1 << (bits - 1);
  const double y = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
  // The divisors are 2 (1 - 0.114) and 2 (1 - 0.299), which hold both differences within -0.5 to
  // 0.5.
  const double cb = (rgb[2] - y) / 1.772;
  const double cr = (rgb[0] - y) / 1.402;
  Color codes = rgb;
  switch (space) {
    case kLUMConverterSGray: return {rgb[0] * largest};
    case kLUMConverterSYCC: return {y * largest, cb * largest + middle, cr * largest + middle};
    case kLUMConverterExtendedSYCC:
      return {y * largest, cb / 2 * largest + middle, cr / 2 * largest + middle};
    case kLUMConverterExtendedSRGB:
      // In 10 bits black lies at 384 and white at 384 + 510 = 894, which leaves room on both sides
      // for values outside 0..1. The shift needs at least 9 bits.
      for (double& code : codes) code = code * 255 * (1 << (bits - 9)) + middle * 3 / 4;
      return codes;
    case kLUMConverterROMMRGB: {
      // Takes linear sRGB to the wider primaries. Each row sums to 1, so white stays white.
      constexpr double kFromSRGB[3][3] = {
          {0.5293, 0.3301, 0.1406}, {0.0984, 0.8735, 0.0281}, {0.0169, 0.1177, 0.8654}};
      for (int r = 0; r < 3; ++r) {
        double linear = 0;
        // This is only the power part of the sRGB curve, which holds above 0.04045; ExpectDecodes
        // keeps to 0.25 and more.
        for (int c = 0; c < 3; ++c) linear += kFromSRGB[r][c] * std::pow((rgb[c] + 0.055) / 1.055, 2.4);
        codes[r] = std::pow(linear, 1 / 1.8) * largest;
      }
      return codes;
    }
    default:
      for (double& code : codes) code *= largest;
      return codes;
  }
}

void ExpectDecodes(const Container& converter, Code space, int bits, double tolerance) {
  std::mt19937 random;
  for (int i = 0; i < 40; ++i) {
    const bool white = i == 0;
    Color rgb(3, 1);
    // Yields 0.25 to 0.999, clear of the linear feet of the tone curves. The generator keeps its
    // default seed, so each run sees the same colours.
    if (!white) std::ranges::generate(rgb, [&] { return 0.25 + random() % 750 / 1000.0; });
    if (space == kLUMConverterSGray) rgb = {rgb[0], rgb[0], rgb[0]};
    Words pixel;
    // The rounded code moves to the top of the word: white in 10 bits is 1023 << 6, or 0xFFC0.
    for (double code : Encode(space, rgb, bits)) pixel.push_back(std::lround(code) << (16 - bits));
    ASSERT_TRUE(IsNear(ConvertPixel(converter, pixel), {rgb[0] * 255, rgb[1] * 255, rgb[2] * 255},
                       white ? 0 : tolerance))
        << CodeText(space) << " in " << bits << " bits";
  }
}

TEST_F(Converter, DecodesEachNamedSpaceAsItsStandardSays) {
  const OwnedProfile sRGB = NamedProfile("sRGB");
  for (Code space : {kLUMConverterSRGB, kLUMConverterSGray, kLUMConverterROMMRGB, kLUMConverterExtendedSRGB,
                     kLUMConverterSYCC, kLUMConverterExtendedSYCC}) {
    for (uint8_t bits : {10, 12, 16}) ExpectDecodes(FromSpace(space, sRGB, bits), space, bits, 1.2);
  }
}

TEST_F(Converter, RecognisesTheProfilesOfTheStandardSpaces) {
  const OwnedProfile sRGB = NamedProfile("sRGB");
  // The intent would darken or tint a conversion through the profiles.
  const auto converter = [&](const char* source) {
    return FromProfile(NamedProfile(source), sRGB, {12, 12, 12}, kLUMAbsoluteColorimetric);
  };
  ExpectDecodes(converter("sYC8"), kLUMConverterSYCC, 12, 1);
  ExpectDecodes(converter("esY8"), kLUMConverterExtendedSYCC, 12, 1);
  ExpectDecodes(converter("esRG"), kLUMConverterExtendedSRGB, 12, 1);
}

TEST_F(Converter, LeavesNeutralChromaNeutralForOtherDestinations) {
  // In 4 bits neutral chroma is code 8 of 15, a little over half. Scaled plainly it would tint the
  // white, so the converter must treat the middle code as zero.
  for (Code space : {kLUMConverterSYCC, kLUMConverterExtendedSYCC})
    EXPECT_TRUE(IsNear(ConvertPixel(FromSpace(space, NamedProfile("cmat"), 4), {0xF000, 0x8000, 0x8000}),
                       {255, 255, 255}, 1));
}

TEST_F(Converter, ScalesEachChannelByItsOwnDepth) {
  const OwnedProfile sRGB = NamedProfile("sRGB");
  // One bit gives 1/1 or 255, four bits give 5/15 or 85, and a depth of 200 reads the whole word,
  // 0x8080 / 0xFFFF or 128.
  EXPECT_EQ(ConvertPixel(FromProfile(sRGB, sRGB, {1, 4, 200}), {0x8000, 0x5000, 0x8080}),
            (Color{255, 85, 128}));
}

TEST_F(Converter, TakesAndGivesCMYKAsInk) {
  REQUIRE_SAMPLE_PROFILES();
  const OwnedProfile sRGB = NamedProfile("sRGB");
  const OwnedProfile news = NamedProfile("news-cmyk-v4");
  EXPECT_TRUE(IsNear(ConvertPixel(FromSpace(kLUMConverterSGray, news, 10), {0xFFC0}, 4), {0, 0, 0, 0}, 2));

  // Codes 2, 4, 6 and 15 of 15, the same inks as the fractions given to ConvertColor below.
  const Words ink = {0x2000, 0x4000, 0x6000, 0xF000};
  for (const std::vector<Code>& flags : {std::vector<Code>{}, {kLUMOptionBlackPointCompensation}}) {
    Color expected =
        ConvertColor(Link(news, sRGB, kLUMRelativeColorimetric, flags), {2 / 15.0, 4 / 15.0, 6 / 15.0, 1});
    for (double& value : expected) value *= 255;
    EXPECT_TRUE(
        IsNear(ConvertPixel(FromProfile(news, sRGB, {4, 4, 4, 4}, kLUMRelativeColorimetric, flags), ink),
               expected, 1));
  }
}

TEST_F(Converter, ChecksTheLowBitsOfTheFirstFivePixels) {
  const Container converter = FromSpace(kLUMConverterSRGB, NamedProfile("sRGB"), 10);
  // Five pixels of three samples end at index 14. Index 15 opens the sixth pixel, whose stray bit
  // is ignored.
  for (size_t sample : {0, 14, 15}) {
    Words source(18, 0xFFC0);
    Bytes destination(18);
    source[sample] |= 0x20;
    EXPECT_EQ(Outcome(lum.Convert(converter.get(), source.data(), destination.data(), 6)),
              sample < 15 ? ConversionFailure("parm") : "");
    EXPECT_EQ(destination, Bytes(18, sample < 15 ? 0 : 255));
  }
  EXPECT_EQ(Outcome(lum.Convert(converter.get(), nullptr, nullptr, 0)), "");
  EXPECT_EQ(Outcome(lum.Convert(converter.get(), nullptr, nullptr, 1)), ConversionFailure("parm"));
  EXPECT_NE(Outcome(lum.Convert(nullptr, nullptr, nullptr, 0)), "");
}

TEST_F(Converter, RefusesWhatItCannotConvert) {
  const OwnedProfile sRGB = NamedProfile("sRGB");
  const OwnedProfile sixInks =
      OpenProfile(IccProfile{.space = "6CLR"_code, .tags = {{"wtpt"_code, D50Tag()}}}.Build());
  const OwnedProfile noTables = OpenProfile(MatrixProfile().Remove("rTRC"_code).Build());
  // Declared before `foreign` so that it is destroyed after it. A profile that belongs to another
  // root is refused.
  LUMGlobals otherRoot(Root().callbacks);
  const ProfileRef foreign = SRGBProfile(otherRoot);
  const uint8_t depths[] = {8, 8, 8, 8, 8, 8};
  const uint8_t withZero[] = {8, 8, 0};
  const struct {
    LUMProfile* source;
    LUMProfile* destination;
    const uint8_t* depths;
    const char* code;
  } cases[] = {{nullptr, sRGB, depths, "parm"}, {sRGB, nullptr, depths, "parm"},
               {sRGB, sRGB, nullptr, "parm"},   {sRGB, sRGB, withZero, "parm"},
               {sixInks, sRGB, depths, "parm"}, {foreign.Get(), sRGB, depths, "gen "},
               {noTables, sRGB, depths, "bPro"}};
  KORContainer* container = nullptr;
  for (const auto& c : cases) {
    // A non-null leftover, so the check below proves that a failure sets the pointer to null.
    container = reinterpret_cast<KORContainer*>(&container);
    EXPECT_EQ(Outcome(lum.NewProfileConverter(c.source, c.destination, c.depths, 0, nullptr, &container)),
              CreationFailure(c.code));
    EXPECT_EQ(container, nullptr);
  }
  EXPECT_EQ(Outcome(lum.NewColorSpaceConverter("cmat"_code, sRGB, depths, 0, nullptr, &container)),
            CreationFailure("parm"));
}

TEST_F(Converter, ReportsEveryFailureOfMemory) {
  const OwnedProfile destination = NamedProfile("GG22");
  const uint8_t depth = 10;
  KORContainer* container = nullptr;
  // Fails the first allocation, then the second, and so on until creation gets through. A trap
  // still armed after the call was not reached, so that round must have succeeded.
  for (uint32_t nth = 1; !container; ++nth) {
    host.allocations.FailAt(nth);
    const std::string outcome =
        Outcome(lum.NewColorSpaceConverter(kLUMConverterSGray, destination, &depth, 0, nullptr, &container));
    ASSERT_EQ(outcome, host.allocations.IsArmed() ? "" : CreationFailure("memF"));
  }
  host.allocations.FailAt(0);
  LUMHostReleaseContainer(container);
}

TEST_F(Converter, MayOutliveItsRoot) {
  Container converter = FromSpace(kLUMConverterSGray, NamedProfile("GG22"), 10);
  ASSERT_OK(lum.Terminate());
  const uint16_t gray = 0;
  uint8_t result = 0;
  // The converter still exists without its root, but it can no longer convert and says so with an
  // error.
  EXPECT_EQ(Outcome(lum.Convert(converter.get(), &gray, &result, 1)), ConversionFailure("gen "));
  KORContainer* another = nullptr;
  EXPECT_EQ(Outcome(lum.NewColorSpaceConverter(kLUMConverterSGray, nullptr, &result, 0, nullptr, &another)),
            CreationFailure("parm"));
  converter.reset();
  host.Stop();
}

TEST_F(Converter, DiesOnlyUnderTheRootsLock) {
  Container converter = FromSpace(kLUMConverterSGray, NamedProfile("GG22"), 10);
  std::unique_lock lock(Root().lock);
  const uint32_t blocks = host.liveBlocks;
  const auto released = std::async(std::launch::async, [&] { converter.reset(); });
  EXPECT_EQ(released.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  EXPECT_EQ(host.liveBlocks, blocks);
  // The future's destructor waits for the release, which waits for this lock. Since `released` is
  // destroyed before `lock`, leaving the scope without unlocking would hang.
  lock.unlock();
}

}  // namespace
}  // namespace lum::test
