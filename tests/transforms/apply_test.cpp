/*
 * Tests the application of transforms to pixels: through packings with ApplyTransform, and through
 * described buffers with ApplyGeneral. Image lays the same samples out in different ways, so that
 * one expected result serves for each pair of layouts, and it shows whether bytes between the
 * samples were written. Further tests cover sample depths, refused packings and channels,
 * dithering, and what a transform tells of its ends.
 */
#include <random>

#include "transforms/fixtures.h"

namespace lum::test {
namespace {

// The seed is fixed, so each run of the test sees the same samples. The shift takes the byte from
// higher bits of the random number.
Bytes RandomBytes(size_t count) {
  std::minstd_rand random(7);
  Bytes bytes(count);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() >> 8);
  return bytes;
}

// An image of three channels of bytes, with gaps between its samples in whichever way its layout says.
class Image {
 public:
  // A planar layout keeps its three channels in separate planes, one after the other; the others
  // keep them in adjacent bytes of a pixel. The row gap is in bytes and follows the last pixel of
  // each row.
  struct Layout {
    const char* name;
    LUMPacking packing;
    int start;  // of the first sample, from an aligned address
    int pixelStep;
    int rowGap;
    bool planar = false;
    bool bottomUp = false;
  };

  // Works out the memory and points each channel at its first sample. The planar layout at 47 rows
  // of 50 has rows of 50 + 2 = 52 bytes and planes of 47 * 52 = 2444, so with its start of 1 it
  // takes 1 + 3 * 2444 = 7333 bytes.
  Image(const Layout& layout, int rows, int columns) : rows_(rows), columns_(columns) {
    const int rowSize = columns * layout.pixelStep + layout.rowGap;
    const int planeSize = rows * rowSize;
    memory_.assign(static_cast<size_t>(layout.start + planeSize * (layout.planar ? 3 : 1)), kUntouched);
    channels_ = {.colorSpace = "RGB "_code, .channelCount = 3, .bytesPerComponent = 1};
    // In "prgb" a filler byte comes before red, so the first sample lies one byte into the pixel.
    const int filler = layout.packing == "prgb"_code;
    for (int c = 0; c < 3; ++c) {
      const int first = layout.start + filler + c * (layout.planar ? planeSize : 1);
      // Bottom up, the first row is the last in memory, and a negative stride leads back from it.
      channels_.channels[c] = {memory_.data() + first + (layout.bottomUp ? planeSize - rowSize : 0),
                               layout.bottomUp ? -rowSize : rowSize, layout.pixelStep};
    }
    // The library gets a copy with the packing set, whose first pointer goes back to the start of
    // the pixel, filler included. The channels kept here still point at the samples, for Sample to
    // use.
    descriptor = channels_;
    descriptor.packing = layout.packing;
    descriptor.channels[0].pointer -= filler;
  }

  void SetSamples(const Bytes& samples) {
    for (size_t i = 0; i < samples.size(); ++i) Sample(static_cast<int>(i)) = samples[i];
  }

  // Leaves the image as it was made, if nothing but its samples has been written.
  Bytes TakeSamples() {
    // Each sample is put back to the untouched value as it is read, so that IsUntouched afterwards
    // speaks for the gaps and fillers alone.
    Bytes samples;
    for (int i = 0; i < rows_ * columns_ * 3; ++i) samples.push_back(std::exchange(Sample(i), kUntouched));
    return samples;
  }

  bool IsUntouched() const { return std::ranges::count(memory_, kUntouched) == std::ssize(memory_); }

  LUMBufferDescriptor descriptor;

 private:
  static constexpr uint8_t kUntouched = 0;  // which is also what a filler byte is set to

  // Samples are numbered by row, then column, then channel. With 50 columns, index 154 is channel
  // 1 of pixel 51, which is row 1, column 1.
  uint8_t& Sample(int index) {
    const LUMBufferChannel& channel = channels_.channels[index % 3];
    return channel
        .pointer[index / 3 / columns_ * channel.rowStride + index / 3 % columns_ * channel.pixelStep];
  }

  int rows_;
  int columns_;
  Bytes memory_;
  LUMBufferDescriptor channels_;
};

using Applying = LibraryTest;

TEST_F(Applying, GivesTheSameColorsInEveryKindOfBuffer) {
  const Image::Layout layouts[] = {{"padded", "prgb"_code, 0, 4, 0},
                                   {"misaligned", "prgb"_code, 1, 4, 0},
                                   {"three bytes", "rgb "_code, 0, 3, 0},
                                   {"interleaved", 0, 0, 5, 3},
                                   {"planar, bottom up", 0, 1, 1, 2, true, true}};
  // A single link and a chain of two are each held to their own expected colours, since they need
  // not agree with each other to the last bit.
  const OwnedTransform link = BuiltInLink("sRGB"_code, "OV98"_code);
  const OwnedTransform chain = Made(lum.ConcatTransforms, BuiltInLink("sRGB"_code, "fXYZ"_code),
                                    BuiltInLink("fXYZ"_code, "OV98"_code));

  // Tiles of several rows, and rows of several tiles, neither coming out even.
  for (const auto& [rows, columns] : {std::pair(47, 50), std::pair(2, 2051)}) {
    const Bytes samples = RandomBytes(static_cast<size_t>(rows * columns * 3));
    for (LUMTransform* transform : {link.Get(), chain.Get()}) {
      Bytes expected(samples.size());
      for (size_t i = 0; i < samples.size(); i += 3) {
        // The expected colours are made one pixel at a time, so that neither tiles nor rows play a
        // part in them.
        ASSERT_OK(
            lum.ApplyTransform(transform, &samples[i], &expected[i], 1, "rgb "_code, "rgb "_code, nullptr));
      }
      for (const Image::Layout& from : layouts) {
        Image source(from, rows, columns);
        source.SetSamples(samples);
        for (const Image::Layout& to : layouts) {
          SCOPED_TRACE(std::string(from.name) + " to " + to.name + ", " + std::to_string(columns) + " wide");
          Image destination(to, rows, columns);
          ASSERT_OK(lum.ApplyGeneral(transform, &source.descriptor, &destination.descriptor, rows, columns,
                                     nullptr));
          // The samples must be taken first; the check for untouched memory would otherwise trip
          // over them.
          EXPECT_TRUE(destination.TakeSamples() == expected);
          EXPECT_TRUE(destination.IsUntouched());
        }
        // This comes last because it overwrites the source, which the conversions above only read.
        ASSERT_OK(
            lum.ApplyGeneral(transform, &source.descriptor, &source.descriptor, rows, columns, nullptr));
        EXPECT_TRUE(source.TakeSamples() == expected) << from.name << " in place";
      }
    }
  }
}

// Gamma 2 into gamma 1 squares each component: 0.2 becomes 0.04 and 0.6 becomes 0.36. In bytes,
// 0.04 is 10.2 of 255 and can only be stored as 10, hence a tolerance of half a step.
TEST_F(Applying, GivesTheSameColorsAtEveryDepth) {
  const OwnedTransform link =
      Link(OpenProfile(MatrixProfile(GammaTag(2)).Build()), OpenProfile(MatrixProfile(GammaTag(1)).Build()));
  const std::pair<SampleType, double> cases[] = {
      {SampleType::k8Bit, 0.5 / 255}, {SampleType::k16Bit, 0.0002}, {SampleType::kFloat, 0.0002}};
  for (const auto& [type, tolerance] : cases) {
    EXPECT_TRUE(IsNear(ConvertColor(link, {0.2, 0.6, 1}, type), {0.04, 0.36, 1}, tolerance));
  }
}

TEST_F(Applying, LeavesTheFillersOfAMisalignedDestinationAlone) {
  const Bytes gray = {0, 255};
  alignas(8) std::array<uint16_t, 9> words;
  words.fill(77);
  // The pixels start one word past an aligned address. Words 1 and 5 are their fillers and word 0
  // lies before them, so these three must keep their 77, while gray 255 becomes 32768 in each
  // colour.
  ASSERT_OK(lum.ApplyTransform(Made(lum.MakeNOPTransform, "GRAY"_code), gray.data(), &words[1], 2,
                               "g8k0"_code, "PRGB"_code, nullptr));
  EXPECT_EQ(words, (std::array<uint16_t, 9>{77, 77, 0, 0, 0, 77, 32768, 32768, 32768}));
}

TEST_F(Applying, RefusesPackingsThatDoNotSuit) {
  const OwnedTransform link = BuiltInLink("sRGB"_code, "LD50"_code);
  const OwnedTransform nop = Made(lum.MakeNOPTransform, "RGB "_code);
  const OwnedTransform white = Made(lum.MakeNullWhiteXYZ);
  // Unknown codes, packings of another colour space, "null" and 0 are tried at either end of the
  // link. The last two rows do the same for transforms that were not made from profiles.
  const struct {
    LUMTransform* transform;
    Code from;
    Code to;
  } cases[] = {{link, "what"_code, "plab"_code}, {link, "prgb"_code, "what"_code},
               {link, "cmyk"_code, "plab"_code}, {link, "prgb"_code, "cmyk"_code},
               {link, "null"_code, "plab"_code}, {link, "prgb"_code, "null"_code},
               {link, 0, "plab"_code},           {link, "prgb"_code, 0},
               {nop, "prgb"_code, "cmyk"_code},  {white, "prgb"_code, "PXYZ"_code}};
  alignas(8) Words source{}, destination{};
  for (const auto& c : cases) {
    EXPECT_CODE(lum.ApplyTransform(c.transform, &source, &destination, 1, c.from, c.to, nullptr), "uPac")
        << CodeText(c.from) << " to " << CodeText(c.to);
    // With no pixels to convert, the same packings are accepted.
    EXPECT_OK(lum.ApplyTransform(c.transform, &source, &destination, 0, c.from, c.to, nullptr));
  }
  EXPECT_CODE(lum.ApplyTransform(link, nullptr, &destination, 1, "prgb"_code, "plab"_code, nullptr), "parm");
  EXPECT_CODE(lum.ApplyTransform(link, &source, nullptr, 1, "prgb"_code, "plab"_code, nullptr), "parm");
}

TEST_F(Applying, RefusesChannelsThatDoNotSuit) {
  const OwnedTransform link = BuiltInLink("sRGB"_code, "OV98"_code);
  alignas(8) std::array<uint8_t, 32> memory{};
  const LUMBufferDescriptor good = Interleaved(memory.data(), "RGB "_code, 3, 2, 1);
  // Each entry spoils a copy of the good descriptor in one way and names the code expected for it.
  const struct {
    const char* fault;
    void (*spoil)(LUMBufferDescriptor&);
    const char* code;
  } cases[] = {
      {"odd address", [](auto& b) { ++b.channels[2].pointer; }, "alig"},
      {"floats at an even address", [](auto& b) { b.bytesPerComponent = 4; }, "alig"},
      {"too few channels", [](auto& b) { b.channelCount = 2; }, "uPac"},
      {"more channels than records", [](auto& b) { b.channelCount = UINT32_MAX; }, "uPac"},
      {"unknown space", [](auto& b) { b.colorSpace = "HSV "_code; }, "uPac"},
      {"no pixels", [](auto& b) { b.colorSpace = b.channelCount = 0; }, "uPac"},
      {"a flag for Lab", [](auto& b) { b.flags = kLUMBufferSignedLab; }, "uPac"},
  };
  for (const auto& c : cases) {
    LUMBufferDescriptor bad = good;
    c.spoil(bad);
    // The other end stays good, so a refusal can only come from the spoiled one. Both ends must
    // give the same code.
    EXPECT_CODE(lum.ApplyGeneral(link, &bad, &good, 1, 1, nullptr), c.code) << c.fault;
    EXPECT_CODE(lum.ApplyGeneral(link, &good, &bad, 1, 1, nullptr), c.code) << c.fault;
  }
  EXPECT_CODE(lum.ApplyGeneral(link, nullptr, &good, 1, 1, nullptr), "parm");
}

TEST_F(Applying, DithersOnRequestAndCanRestartTheNoise) {
  const OwnedTransform nop = Made(lum.MakeNOPTransform, "GRAY"_code);
  // 12882 / 32768 * 255 is about 100.25, so plain rounding gives 100 throughout, while dithering
  // should lift about a quarter of the 4000 pixels to 101.
  const std::vector<uint16_t> grays(4000, 12882);  // 100.25 of 255
  const auto dithered = [&](const std::vector<Code>& flags) {
    Bytes bytes(grays.size());
    EXPECT_OK(lum.ApplyTransform(nop, grays.data(), bytes.data(), 4000, "G15K"_code, "g8k0"_code,
                                 FlagsOn(flags).data()));
    return bytes;
  };
  EXPECT_EQ(std::ranges::count(dithered({}), 100), 4000);
  const Bytes first = dithered({"dth8"_code});
  EXPECT_NEAR(static_cast<double>(std::ranges::count(first, 101)), 1000, 150);
  // The noise runs on from one call to the next, so the same request gives other bytes. The order
  // of these calls matters: the restart must bring back the bytes of the first dithered call.
  EXPECT_FALSE(dithered({"dth8"_code}) == first);
  EXPECT_TRUE(dithered({"dth8"_code, "RstD"_code}) == first);
}

TEST_F(Applying, TransformsDescribeTheirEnds) {
  const OwnedTransform link = Link(OpenProfile(BlackInkPress().Build()), BuiltInProfile("GG22"_code));
  uint32_t input = 0, output = 0;
  // Either answer may be left out by passing null, but not both, as the refusal further down
  // shows.
  EXPECT_OK(lum.TransformColorSpaces(link, &input, nullptr));
  EXPECT_OK(lum.TransformComponents(link, nullptr, &output));
  EXPECT_EQ(CodeText(input), "CMYK");
  EXPECT_EQ(output, 1u);
  EXPECT_CODE(lum.QueryTransform(link, "what"_code, &output), "uQry");
  // Still the 1 from before: a refused query leaves the answer alone.
  EXPECT_EQ(output, 1u);
  EXPECT_CODE(lum.TransformComponents(link, nullptr, nullptr), "parm");
  EXPECT_CODE(lum.TransformColorSpaces(nullptr, &input, &output), "parm");
  // Without a transform the answers are cleared, although both held values until then.
  EXPECT_EQ(input | output, 0u);

  // The two calls balance, which leaves the link its own reference to give back at the end.
  EXPECT_OK(lum.ReferenceTransform(link));
  EXPECT_OK(lum.UnReferenceTransform(link));
}

}  // namespace
}  // namespace lum::test
