/*
 * Joins transforms end to end with ConcatTransforms or merges a link with a mixer through
 * MergeTransforms, then checks refusals, folding, optimization and converted pixels. The fixture
 * supplies linear profiles, the links between them and a mixer that covers with kBlue. In a merged
 * transform the link makes XYZ of the colour and the mixer blends kBlue into it, so each expected
 * result is a blend weighted by the mask.
 */
#include "transforms/fixtures.h"
#include "transforms/transform.h"

namespace lum::test {
namespace {

// The first word is no channel; X, Y and Z follow with 32768 for 1, so this is XYZ 0, 0, 1.
constexpr Words kBlue = {0, 0, 0, 32768};

OwnedTransform Chain(LUMTransform* first, LUMTransform* second) {
  return Made(lum.ConcatTransforms, first, second);
}

class Composites : public LibraryTest {
 protected:
  // Linear, so that a gray's flat XYZ is its value three times.
  OwnedProfile rgb = OpenProfile(MatrixProfile(GammaTag(1)).Build());
  OwnedProfile gray = OpenProfile(GrayProfile(GammaTag(1)).Build());
  OwnedProfile xyz = BuiltInProfile("fXYZ"_code);
  OwnedTransform rgbToXYZ = Link(rgb, xyz);
  OwnedTransform xyzToRGB = Link(xyz, rgb);
  OwnedTransform mixer = Made(lum.MakeAlphaMixerXYZ, kBlue.data(), 1);
};

TEST_F(Composites, NeedEndsThatMeet) {
  EXPECT_CODE(Refusal(lum.ConcatTransforms, rgbToXYZ, rgbToXYZ), "bCat");
  EXPECT_CODE(Refusal(lum.ConcatTransforms, mixer, xyzToRGB), "bCat");
  // Ends in the profile pXYZ while xyzToRGB begins in fXYZ: sharing a colour space is not enough
  // to meet.
  const OwnedTransform toPCS = BuiltInLink("sRGB"_code, "pXYZ"_code);
  EXPECT_CODE(Refusal(lum.ConcatTransforms, toPCS, xyzToRGB), "bCat");

  EXPECT_CODE(Refusal(lum.MergeTransforms, toPCS, mixer, 0), "bMrg");
  EXPECT_CODE(Refusal(lum.MergeTransforms, rgbToXYZ, Link(gray, xyz), 0), "bMrg");
  // With 1 both halves read the same source, but a bare mixer reads a mask and not RGB.
  EXPECT_CODE(Refusal(lum.MergeTransforms, rgbToXYZ, mixer, 1), "bMrg");
  // With 0 the mask comes separately, so a second half that begins in RGB does not fit either.
  EXPECT_CODE(Refusal(lum.MergeTransforms, rgbToXYZ, Chain(Link(rgb, gray), mixer), 0), "bMrg");
}

TEST_F(Composites, FoldNoOpsAway) {
  EXPECT_EQ(Chain(Made(lum.MakeNOPTransform, "RGB "_code), rgbToXYZ).Get(), rgbToXYZ.Get());
  EXPECT_EQ(Chain(rgbToXYZ, Made(lum.MakeCompressXYZ, 1)).Get(), rgbToXYZ.Get());

  // A test that passes every colour still has its answer to give, wherever it stands.
  const OwnedTransform passAll = Made(lum.MakeGamutTest, rgb, rgb, kLUMPerceptual, nullptr);
  EXPECT_EQ(ConvertColor(Chain(xyzToRGB, passAll), {0.1, 0.9, 0.1}), Color{1});
  // The answer 1 is read as gray 1, which becomes XYZ 1, 1, 1 although the input is black.
  EXPECT_TRUE(IsNear(ConvertColor(Chain(passAll, Link(gray, xyz)), {0, 0, 0}), {1, 1, 1}, 0.001));
}

TEST_F(Composites, KeepTheirMatricesThroughOptimization) {
  const OwnedTransform halved = Made(lum.MakeCompressXYZ, 0.5);
  const OwnedTransform toXYZ = Chain(rgbToXYZ, halved);
  const OwnedTransform fromXYZ = Chain(halved, xyzToRGB);
  const OwnedTransform whole = Chain(toXYZ, fromXYZ);
  RGBToRGBMatrixShaper shaper;
  // Two halvings leave a quarter of the chroma, and all four steps still reduce to one matrix.
  EXPECT_TRUE(whole.Get()->GetRGBToRGBMatrixShaper(shaper));
  // Eight times the chroma is beyond the range of the coefficients.
  const OwnedTransform vivid = Chain(Chain(rgbToXYZ, Made(lum.MakeCompressXYZ, 8)), xyzToRGB);
  EXPECT_FALSE(vivid.Get()->GetRGBToRGBMatrixShaper(shaper));

  for (LUMTransform* chain : {toXYZ.Get(), fromXYZ.Get(), whole.Get()}) {
    const OwnedTransform fast = Made(lum.OptimizeTransform, chain, nullptr);
    // If this were the same object, the comparison below would prove nothing.
    EXPECT_NE(fast.Get(), chain);
    for (const Color& color : {Color{0.4, 0.6, 0.2}, Color{0.6, 0.4, 0.8}}) {
      EXPECT_TRUE(IsNear(ConvertColor(fast, color), ConvertColor(chain, color), 1.0 / 255));
    }
  }
}

TEST_F(Composites, AMergedMixerTakesItsMaskFromTheLastChannel) {
  const OwnedTransform merged = Made(lum.MergeTransforms, rgbToXYZ, mixer, 0);
  const OwnedTransform optimized = Made(lum.OptimizeTransform, merged, nullptr);
  EXPECT_NE(optimized.Get(), merged.Get());
  for (LUMTransform* transform : {merged.Get(), optimized.Get()}) {
    // Gray 0.4 is XYZ 0.4, and mask 0.2 gives kBlue a share of 0.8: X is 0.2 * 0.4 = 0.08, Z is
    // 0.08 + 0.8 = 0.88.
    EXPECT_TRUE(IsNear(ConvertColor(transform, {0.4, 0.4, 0.4, 0.2}), {0.08, 0.08, 0.88}, 0.001));
    EXPECT_TRUE(IsNear(ConvertColor(transform, {0.4, 0.4, 0.4, 1}), {0.4, 0.4, 0.4}, 0.001));
  }

  alignas(8) Words pixel = {65535, 65535, 65535, 13107};
  alignas(8) Words result{};
  LUMBufferDescriptor source = Interleaved(&pixel, "RGB "_code, 4, 2, 1);
  const LUMBufferDescriptor destination = Interleaved(&result, "XYZ "_code, 3, 2, 1);
  // Lets 65535 stand for 1 in the source alone: the mask is 13107 / 65535 = 0.2, while the result
  // still counts 32768 as 1.
  source.flags = kLUMBufferFullRange;
  ASSERT_OK(lum.ApplyGeneral(merged, &source, &destination, 1, 1, nullptr));
  EXPECT_NEAR(result[0], 0.2 * 32768, 8);

  // Three channels hold the colour but leave none for the mask.
  for (const uint32_t channels : {0, 3, 65}) {
    source.channelCount = channels;
    EXPECT_CODE(lum.ApplyGeneral(merged, &source, &destination, 1, 1, nullptr), "uPac");
  }
  EXPECT_CODE(lum.ApplyTransform(merged, &pixel, &result, 1, "PRGB"_code, "PXYZ"_code, nullptr), "uPac");
}

TEST_F(Composites, AMergedMixerCanShareTheSourceEvenInPlace) {
  // The second half derives the mask from the same RGB: gray 0.2 leaves 0.2 * 0.2 = 0.04, and
  // kBlue adds 0.8 to Z.
  const OwnedTransform merged = Made(lum.MergeTransforms, rgbToXYZ, Chain(Link(rgb, gray), mixer), 1);
  EXPECT_TRUE(IsNear(ConvertColor(merged, {0.2, 0.2, 0.2}), {0.04, 0.04, 0.84}, 0.001));

  constexpr uint32_t kCount = 1500;
  const std::vector<Words> colors(kCount, {0, 30000, 2000, 9000});
  const auto expected = Applied<Words>(merged, colors, "PRGB"_code, "PXYZ"_code);
  for (const LUMPacking from : {"PRGB"_code, LUMPacking{0}}) {
    for (const LUMPacking to : {"PXYZ"_code, LUMPacking{0}}) {
      // The conversion overwrites its own source, so each pair of layouts needs a fresh copy.
      std::vector<Words> pixels = colors;
      const auto describe = [&](LUMPacking packing, Code space) {
        // Without a packing the channels are addressed one by one, starting behind the unused
        // first word.
        LUMBufferDescriptor buffer = Interleaved(&pixels[0][packing ? 0 : 1], space, 4, 2, kCount);
        buffer.packing = packing;
        buffer.channelCount = 3;
        return buffer;
      };
      const LUMBufferDescriptor source = describe(from, "RGB "_code), destination = describe(to, "XYZ "_code);
      ASSERT_OK(lum.ApplyGeneral(merged, &source, &destination, 1, kCount, nullptr));
      EXPECT_TRUE(pixels == expected) << CodeText(from) << " to " << CodeText(to);
    }
  }
}

}  // namespace
}  // namespace lum::test
