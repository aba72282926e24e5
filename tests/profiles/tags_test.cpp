/*
 * Tag objects are serialized one at a time and compared byte for byte with tags assembled by hand
 * from the ICC layouts. Most tests go through Written, which asks a tag for its size, lets it
 * write into a buffer of that size and returns the bytes. They cover rounding, curve forms, text
 * edits, copies from an open profile and both generations of lookup tables.
 */
#include <cmath>

#include "profiles/profile.h"
#include "profiles/tags/clone_tag.h"
#include "profiles/tags/curve_tags.h"
#include "profiles/tags/lut_tag.h"
#include "profiles/tags/text_tags.h"
#include "profiles/tags/transform_tag.h"
#include "profiles/tags/value_tags.h"
#include "support/icc_bytes.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

class TagWriting : public LibraryTest {
 protected:
  static Bytes Written(const CProfileTag& tag) {
    // The filler makes a byte that the tag skips show up in the comparison, and the position check
    // catches a size that disagrees with what was written.
    Bytes bytes(tag.DataSize(), 0xEE);
    LUMPtrStream stream{std::span(bytes)};
    tag.Write(stream);
    EXPECT_EQ(stream.Position(), bytes.size());
    return bytes;
  }
};

TEST_F(TagWriting, RoundsAndSaturatesFixedPointNumbers) {
  // Half a unit of the 16.16 format, where rounding choices show: the XYZ tag takes it away from
  // zero to -1 unit, 0xFFFFFFFF, while the parametric curve takes it to 0.
  constexpr double kHalfStep = -0.5 / 65536;
  EXPECT_EQ(Written(CXYZTag("wtpt"_code, {0.9642, kHalfStep, -0.25})),
            Bytes(TagOfType("XYZ "_code).U32(0xF6D6).U32(0xFFFFFFFF).U32(0xFFFFC000)));
  EXPECT_EQ(Written(CParametricCurveTag({2.5, kHalfStep, -1})), ParametricTag(1, {2.5, 0, -1}));
  // Values out of range go to the nearest end of the signed 32-bit range, and NaN becomes 0.
  EXPECT_EQ(Written(CXYZTag("wtpt"_code, {1e30, -INFINITY, NAN})),
            Bytes(TagOfType("XYZ "_code).U32(0x7FFFFFFF).U32(0x80000000).U32(0)));
}

TEST_F(TagWriting, WritesEachFormOfCurve) {
  const uint16_t gamma[] = {0x01CD};
  const uint8_t table[] = {0, 51, 255};
  // A curve with no entries is the identity.
  EXPECT_EQ(Written(CTRCTag()), CurveTag({}));
  // A single entry is a gamma in 8.8 fixed point: 2.2 * 256 = 563.2, stored as 563 or 0x0233.
  EXPECT_EQ(Written(CTRCTag().SetGamma(2.2, 1e-6)), CurveTag({0x0233})) << "the offset rounds to nothing";
  EXPECT_EQ(Written(CTRCTag().SetTable(CurveTable::Of(gamma))), CurveTag({0x01CD}));
  // The offset lifts the curve's start and compresses the rest: 51 is 0.2 of 255, and 0.25 + 0.75
  // * 0.2 = 0.4, or 26214 of 65535.
  EXPECT_EQ(Written(CTRCTag().SetTable({1, 3, table}, 0.25)), CurveTag({16384, 26214, 65535}));

  // A gamma with a real offset does not fit the single-number form, so it is sampled at 256
  // points; 0.1 of 65535 rounds to 6554.
  std::vector<uint16_t> raised;
  for (int i = 0; i < 256; ++i)
    raised.push_back(std::lround(6554 + (65535 - 6554) * std::pow(i / 255.0, 2.2)));
  EXPECT_EQ(Written(CTRCTag().SetGamma(2.2, 0.1)), CurveTag(raised));
}

TEST_F(TagWriting, AddsAPrefixOrASuffixOnlyOnce) {
  EXPECT_EQ(Written(CTextTag("cprt"_code, "Mine").SetSuffix(" too")), TextTag("Mine too"));
  EXPECT_EQ(Written(CTextTag("cprt"_code, "Mine too").SetSuffix(" too")), TextTag("Mine too"));
  EXPECT_EQ(Written(CDescriptionTag(nullptr, "Gray").SetPrefix("New ")), DescriptionTag("New Gray"));
  EXPECT_EQ(Written(CDescriptionTag(nullptr, "New Gray").SetPrefix("New ")), DescriptionTag("New Gray"));
}

TEST_F(TagWriting, KeepsAUnicodeDescriptionOnlyWhereItDiffers) {
  const LUMStringRef same = LUMString::Create(Root(), "Gris", u"Gris");
  const LUMStringRef accented = LUMString::Create(Root(), "Grun", u"Gr\u00FCn");
  EXPECT_EQ(Written(CDescriptionTag(same.Get())), DescriptionTag("Gris"));
  // Both counts are 7, six letters and the NUL, so the prefix has to reach both texts. The 70
  // zeros are the empty script part: a 2-byte code, a 1-byte count and 67 bytes of text.
  ByteWriter both = TagOfType("desc"_code).U32(7).ASCII("A Grun").U8(0);
  both.U32(0).U32(7).UTF16(u"A Gr\u00FCn").U16(0).Zeros(70);
  EXPECT_EQ(Written(CDescriptionTag(accented.Get()).SetPrefix("A ")), Bytes(both));
}

TEST_F(TagWriting, ClonesATagOfTheWantedTypeAndConvertsTexts) {
  const OwnedProfile source = OpenProfile(GrayProfile()
                                              .Set("dmnd"_code, MLUCTag({{"enUS"_code, u"Maker"}}))
                                              .Set("dmdd"_code, SignatureTag("none"_code))
                                              .Build());
  LUMProfile& profile = *source.Get();
  EXPECT_EQ(Written(CCloneTag(profile, "wtpt"_code, "XYZ "_code)), D50Tag());
  // A multi-language text is converted when a description is wanted, but not when a "text" tag is,
  // as the refusal below shows.
  EXPECT_EQ(Written(CCloneTag(profile, "dmnd"_code, "desc"_code)), DescriptionTag("Maker"));
  EXPECT_FALSE(CCloneTag(profile, "bkpt"_code, "XYZ "_code).IsUsable()) << "absent";
  EXPECT_FALSE(CCloneTag(profile, "dmnd"_code, "text"_code).IsUsable()) << "of another type";
  EXPECT_FALSE(CCloneTag(profile, "dmdd"_code, "desc"_code).IsUsable()) << "not a text";
}

TEST_F(TagWriting, WritesAnIdentityTableUnlessToldOtherwise) {
  ByteWriter expected = TagOfType("mft2"_code).U8(3).U8(3).U8(2).U8(0);
  for (int i = 0; i < 9; ++i) expected.Fixed(i % 4 == 0);
  expected.U16(2).U16(2);
  // Each 32-bit 0xFFFF is the pair of 16-bit entries 0 and 0xFFFF, an identity curve for one
  // channel. The same bytes serve before and after the grid.
  const Bytes curves = ByteWriter().U32(0xFFFF).U32(0xFFFF).U32(0xFFFF);
  expected.Append(curves);
  for (int node = 0; node < 8; ++node) {
    // The first channel is the highest bit of the node number, so node 5 maps to 0xFFFF, 0,
    // 0xFFFF.
    for (int bit : {4, 2, 1}) expected.U16(node & bit ? 0xFFFF : 0);
  }
  EXPECT_EQ(Written(CTransformTag({"A2B0"_code})), Bytes(expected.Append(curves)));
}

TEST_F(TagWriting, ResamplesAModelsCurvesToTheLongest) {
  LutModel model(Root());
  model.inputChannels = 2;
  model.outputChannels = 1;
  model.gridPoints = 2;
  model.matrix[0][1] = -0.5;
  // The format stores one entry count for all input curves, so this one is stretched to the three
  // entries of its neighbour: 1000, 2000, 3000. The output curve is left unset and is written as
  // 0, 65535.
  model.inputCurves[0].assign({1000, 3000});
  model.inputCurves[1].assign({7, 8, 9});
  model.grid.assign({1, 2, 3, 400});

  ByteWriter expected = TagOfType("mft2"_code).U8(2).U8(1).U8(2).U8(0);
  for (double coefficient : {1.0, -0.5, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}) expected.Fixed(coefficient);
  for (int word : {3, 2, 1000, 2000, 3000, 7, 8, 9, 1, 2, 3, 400, 0, 65535}) expected.U16(word);
  EXPECT_EQ(Written(CTransformTag({"A2B0"_code}).SetFromModelRecord(model)), Bytes(expected));
}

TEST_F(TagWriting, AlignsTheElementsOfAVersion4Table) {
  // Elements are added in one order but written in another, with the B curve first and the A curve
  // last.
  CLutTag table(Root(), "mAB "_code, {"A2B0"_code}, 1);
  table.AddACurve(CTRCTag());
  table.SetCLUT(std::array<uint8_t, 1>{3}, std::array<uint16_t, 3>{10, 20, 30});
  table.SetMatrix(Matrix3x4::Diagonal({1, 2, 3}, {4, 5, 6}));
  table.AddBCurve(CTRCTag().SetGamma(2));

  ByteWriter expected = TagOfType("mAB "_code).U8(1).U8(1).U16(0);
  // Offsets for B curves, matrix, M curves, grid and A curves. The header ends at 32; the 14-byte
  // B curve is padded to 48, and the matrix takes 48 bytes to 96. The grid's 20-byte header and 6
  // bytes of data end at 122, padded to 124. The absent M curves have offset 0.
  for (int offset : {32, 48, 0, 96, 124}) expected.U32(offset);
  expected.Append(GammaTag(2)).Align();
  for (int number : {1, 0, 0, 0, 2, 0, 0, 0, 3, 4, 5, 6}) expected.Fixed(number);
  expected.U8(3).Zeros(15).U8(2).Zeros(3).U16(10).U16(20).U16(30).Align().Append(CurveTag({}));
  EXPECT_EQ(Written(table), Bytes(expected));
}

}  // namespace
}  // namespace lum::test
