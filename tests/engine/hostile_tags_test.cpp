// Tags that are malformed, cut short or made to overflow.
#include <limits>

#include "engine/engine_test.h"

namespace lum::test {
namespace {

// Most tests spoil one thing in a profile or tag that is otherwise readable and compare the code
// that comes back: "0" for a transform that was made, "bPro" or "uPro" for a refusal. UseLut,
// UseMultiProcess and UseCurve wrap a bare tag in a profile and hand it to Use.
class HostileTags : public LibraryTest {
 protected:
  // What making a transform out of the profile answers, or into it for a tag of that direction. One that is
  // made is also run.
  static std::string Use(const IccProfile& profile, bool asDestination = false) {
    const OwnedProfile opened = OpenProfile(profile.Build());
    const OwnedProfile xyz = BuiltInProfile("pXYZ"_code);
    const bool standsAlone = profile.profileClass == "link"_code;
    OwnedTransform link;
    const LUMResult result = lum.MakeColorTransform(link.Out(), asDestination ? xyz : opened,
                                                    standsAlone     ? nullptr
                                                    : asDestination ? opened.Get()
                                                                    : xyz.Get(),
                                                    kLUMRelativeColorimetric, FlagsOn({"fppf"_code}).data());
    // The colours take their size from the transform's own channel count, and 0, 0.5 and 1 reach
    // both ends and the middle of its curves and tables. Their results are not looked at; the run
    // is there to touch the data.
    uint32_t inputs = 0, outputs = 0;
    if (result == 0 && lum.TransformComponents(link, &inputs, &outputs) == 0) {
      ConvertColors(link, {Color(inputs, 0), Color(inputs, 0.5), Color(inputs, 1)});
    }
    return CodeText(result);
  }

  static std::string UseLut(const Bytes& tag) { return Use(DeviceLink("RGB "_code, "RGB "_code, tag)); }
  static std::string UseMultiProcess(const Bytes& tag) {
    return Use(ProfileWithTag("RGB "_code, "XYZ "_code, "D2B1"_code, tag));
  }
  // The three channels share one curve, so the element fits RGB and XYZ and only the curve can be
  // at fault.
  static std::string UseCurve(const std::vector<float>& breakpoints, const std::vector<Bytes>& segments) {
    return UseMultiProcess(
        MultiProcessTag(3, 3, {CurveSetElement(std::vector(3, SegmentedCurve(breakpoints, segments)))}));
  }

  // Exponent 1, factor 1 and no offsets make y = x, which is defined everywhere and so gives no
  // cause for refusal.
  const Bytes line = FormulaSegment(0, {1, 1, 0, 0});
  // The A curve is x / 2 below 0.5 and x * x from there on, and both give 0.25 where they meet.
  // Curves of two types, a grid and a matrix share the tag, so that a cut or a patched word can
  // land in each kind of data.
  const Bytes staged = StagedLut{
      .aCurve = ParametricTag(4, {2, 1, 0, 0.5, 0.5, 0, 0}),
      .grid = IdentityGrid(),
      .mCurve = CurveTag({0, 65535}),
      .matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
                 0}}.Build("mAB "_code);
  // The channels go from 3 to 1, through one curve, and back to 3: the matrix picks the first
  // input and the table spreads it evenly over the outputs.
  const Bytes multiProcess =
      MultiProcessTag(3, 3,
                      {MatfElement(3, 1, {1, 0, 0, 0}),
                       CurveSetElement({SegmentedCurve({0, 1}, {line, SampledSegment({0, 1}), line})}),
                       ClutElement(1, 3, 2, {0, 0, 0, 1, 1, 1})});
};

TEST_F(HostileTags, ProfilesOfTheWrongKindAreRefused) {
  const auto changed = [](auto IccProfile::*field, uint32_t value) {
    IccProfile profile = MatrixProfile();
    profile.*field = value;
    return Use(profile);
  };
  EXPECT_EQ(changed(&IccProfile::version, 0x01000000), "uPro");
  EXPECT_EQ(changed(&IccProfile::version, 0x03000000), "0");
  EXPECT_EQ(changed(&IccProfile::version, 0x05000000), "uPro");
  EXPECT_EQ(changed(&IccProfile::profileClass, "nmcl"_code), "bPro");
  EXPECT_EQ(changed(&IccProfile::profileClass, "abst"_code), "bPro");
  EXPECT_EQ(changed(&IccProfile::space, "HSV "_code), "bPro");
  EXPECT_EQ(changed(&IccProfile::pcs, "Lab "_code), "bPro");
  EXPECT_EQ(Use(ProfileWithTag("RGB "_code, "RGB "_code, "A2B0"_code, staged)), "bPro");
  EXPECT_EQ(Use(MatrixProfile().Remove("bTRC"_code)), "bPro");

  // A column of zeros leaves the matrix without an inverse: it can still take RGB to XYZ, but not
  // XYZ to RGB.
  const IccProfile flat = MatrixProfile().Set("gXYZ"_code, XYZTag(0, 0, 0));
  EXPECT_EQ(Use(flat), "0");
  EXPECT_EQ(Use(flat, /*asDestination=*/true), "bPro");
}

TEST_F(HostileTags, VersionsAreRefusedWhenTheSameTagsWereReadBefore) {
  const OwnedProfile xyz = BuiltInProfile("pXYZ"_code);
  const auto make = [](OwnedTransform& link, LUMProfile* source, LUMProfile* destination) {
    return CodeText(
        lum.MakeColorTransform(link.Out(), source, destination, kLUMRelativeColorimetric, nullptr));
  };
  // Both transforms are held to the end of the test, so anything kept for these tags is still
  // there when the same tags come back under another version. Were it used before the version is
  // checked, "0" would come back.
  const OwnedProfile readable = OpenProfile(MatrixProfile().Build());
  OwnedTransform into, outOf;
  ASSERT_EQ(make(into, readable, xyz), "0");
  ASSERT_EQ(make(outOf, xyz, readable), "0");
  for (const uint32_t version : {0x01000000u, 0x05000000u}) {
    IccProfile changed = MatrixProfile();
    changed.version = version;
    const OwnedProfile unreadable = OpenProfile(changed.Build());
    OwnedTransform link;
    EXPECT_EQ(make(link, unreadable, xyz), "uPro") << std::hex << version;
    EXPECT_EQ(make(link, xyz, unreadable), "uPro") << std::hex << version;
  }
}

TEST_F(HostileTags, BadCurvesAreRefused) {
  // The count that wraps is at byte 8: 0x80000001 entries of two bytes come to 2 bytes in 32 bits,
  // which would fit the tag. Function 4 takes seven parameters and gets six. Function 2 starts at
  // -b / a, which a factor of 0 leaves undefined.
  const std::pair<const char*, Bytes> cases[] = {
      {"another type", D50Tag()},
      {"gamma 0", CurveTag({0})},
      {"too many entries", CurveTag(std::vector<uint16_t>(65537))},
      {"a count that wraps", Patched(CurveTag({0, 65535}), 8, 0x80000001)},
      {"function 5", ParametricTag(5, {1, 1, 1, 1, 1, 1, 1})},
      {"negative exponent", ParametricTag(3, {-1, 1, 0, 0, 0})},
      {"no slope", ParametricTag(2, {2, 0, 0, 0})},
      {"too few parameters", ParametricTag(4, {2, 1, 0, 0, 0, 0})},
  };
  for (const auto& [fault, tag] : cases) EXPECT_EQ(Use(GrayProfile(tag)), "bPro") << fault;
}

TEST_F(HostileTags, BadTablesAreRefused) {
  const Bytes lut16 = Lut16Tag(IdentityGrid());
  // Word 24 holds the position of the grid. Its sizes, a byte for each axis, fill 16 bytes, and
  // the next byte is the width of an entry.
  const uint32_t clut = WordAt(staged, 24);
  const std::pair<const char*, Bytes> cases[] = {
      {"another type", Patched(lut16, 0, "mft3"_code)},
      {"inputs that are not the space's", Patched(lut16, 8, 0x02030200)},
      {"outputs that are not the space's", Patched(lut16, 8, 0x03020200)},
      {"one grid point", Patched(lut16, 8, 0x03030100)},
      {"no grid points on one axis", Patched(staged, clut, 0x02000200)},
      {"entries of no bytes", Patched(staged, clut + 16, 0)},
      {"entries of three bytes", Patched(staged, clut + 16, 0x03000000)},
  };
  for (const auto& [fault, tag] : cases) EXPECT_EQ(UseLut(tag), "bPro") << fault;
  // Spoils the five position fields in turn. ~3u is 0xFFFFFFFC, a multiple of four, so the range
  // is wrong and not the alignment, and adding a small size to it wraps to a low number.
  for (size_t field = 12; field < 32; field += 4)
    EXPECT_EQ(UseLut(Patched(staged, field, ~3u)), "bPro") << field;

  // Curves and a 3 by 3 matrix cannot make four channels out of three; that takes a grid, of which
  // only the output count is set here.
  const Bytes noGrid = StagedLut{.grid = {.outputs = 4}}.Build("mAB "_code);
  EXPECT_EQ(Use(DeviceLink("RGB "_code, "CMYK"_code, noGrid)), "bPro");
}

TEST_F(HostileTags, GridSizesThatWrapAreRefused) {
  // 16 to the power of 8 is 0 in 32 bits, and 128 to the power of 4, times 16 bytes, is too.
  const Bytes eightInputs =
      Patched(Lut16Tag({8, 1, 2, [](const Color&) { return Color{0}; }}), 8, 0x08011000);
  EXPECT_EQ(Use(DeviceLink("8CLR"_code, "GRAY"_code, eightInputs)), "bPro");
  // The matrices lead from 3 channels to 4 and back, with 4 * (3 + 1) = 16 and 3 * (4 + 1) = 15
  // numbers. The elements therefore meet, and only the size of the grid is wrong.
  const Bytes widen = MatfElement(3, 4, std::vector<float>(16));
  const Bytes narrow = MatfElement(4, 3, std::vector<float>(15));
  EXPECT_EQ(UseMultiProcess(MultiProcessTag(3, 3, {widen, ClutElement(4, 4, 128, {0}), narrow})), "bPro");
}

TEST_F(HostileTags, NoTagIsReadPastItsEnd) {
  const std::pair<Bytes, decltype(&UseLut)> cases[] = {{Lut8Tag(IdentityGrid()), UseLut},
                                                       {Lut16Tag(IdentityGrid()), UseLut},
                                                       {staged, UseLut},
                                                       {multiProcess, UseMultiProcess}};
  for (const auto& [tag, use] : cases) {
    // The whole tag has to work, or the refusals below would prove nothing about the cut.
    EXPECT_EQ(use(tag), "0");
    // The steps shrink with the size: 160 is followed by 149, and below 16 the size drops by one
    // byte at a time, down to 9.
    for (size_t size = tag.size() - 1; size > 8; size -= 1 + size / 16) {
      EXPECT_EQ(use(Bytes(tag.begin(), tag.begin() + size)), "bPro") << size << " of " << tag.size();
    }
  }
}

TEST_F(HostileTags, BadElementsAreRefused) {
  const Bytes toOne = MatfElement(3, 1, {1, 0, 0, 0});
  // Byte 12 holds the count of elements and byte 16 the position of the first. The last matrix
  // claims 65535 * 4 = 262140 numbers and brings one.
  const std::pair<const char*, Bytes> cases[] = {
      {"another type", MultiProcessTag(3, 3, {Element("bACS"_code, 3, 3).U32(0)})},
      {"channels that are not the space's", MultiProcessTag(4, 4, {})},
      {"elements that do not meet", MultiProcessTag(3, 3, {toOne, MatfElement(2, 3, std::vector<float>(9))})},
      {"a last element with too few outputs", MultiProcessTag(3, 3, {toOne})},
      {"a count beyond the tag", Patched(multiProcess, 12, ~0u)},
      {"an element beyond the tag", Patched(multiProcess, 16, ~3u)},
      {"a matrix beyond the tag", MultiProcessTag(3, 3, {MatfElement(3, 65535, {0})})},
  };
  for (const auto& [fault, tag] : cases) EXPECT_EQ(UseMultiProcess(tag), "bPro") << fault;
  EXPECT_EQ(UseMultiProcess(MultiProcessTag(3, 3, {})), "0");
  // 5 * (3 + 1) = 20 numbers make this matrix complete, and it is answered with "uPro" where the
  // broken ones above get "bPro".
  EXPECT_EQ(UseMultiProcess(MultiProcessTag(3, 3, {MatfElement(3, 5, std::vector<float>(20))})), "uPro");
}

TEST_F(HostileTags, ElementsMayBeSharedButNotWithoutLimit) {
  const auto repeated = [](const Bytes& element, uint32_t count) {
    ByteWriter tag = Element("mpet"_code, 3, 3).U32(count);
    // Every entry points at the one element behind the list. The header takes 16 bytes and each
    // entry 8, so with 256 entries the element starts at byte 2064.
    for (uint32_t i = 0; i < count; ++i) tag.U32(16 + 8 * count).U32(element.size());
    return UseMultiProcess(tag.Append(element));
  };
  const Bytes curves = CurveSetElement(std::vector(3, SegmentedCurve({}, {line})));
  const Bytes table = ClutElement(3, 3, 20, std::vector(3 * 20 * 20 * 20, 0.5F));
  EXPECT_EQ(repeated(curves, 256), "0");
  EXPECT_EQ(repeated(curves, 257), "uPro");
  // The table has 3 * 20 * 20 * 20 = 24000 values. 256 curve sets pass above but 256 uses of this
  // table do not, so the limit weighs the size of the elements and not just their number.
  EXPECT_EQ(repeated(table, 4), "0");
  EXPECT_EQ(repeated(table, 256), "uPro");
}

TEST_F(HostileTags, SegmentsMustBeDefinedOverTheirIntervals) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const Bytes gamma = FormulaSegment(0, {2.2, 1, 0, 0});
  // This is 1 / (x - 2), with its pole at 2. The logarithm below it is that of x alone.
  const Bytes reciprocal = FormulaSegment(0, {-1, 1, -2, 0});
  const Bytes logarithm = FormulaSegment(1, {1, 1, 1, 0, 0});
  const Bytes samples = SampledSegment({0, 1});
  // A first segment reaches down without end and a last one up without end, which samples cannot
  // cover. The same formula passes or fails by its side of the breakpoint: the pole at 2 lies
  // above 0, so the reciprocal may only come first. 0x40000002 samples of four bytes wrap to 8
  // bytes, the size of the two that are there. In function 2 the base is -2: to the power of 2.5
  // it has no real value, cubed it is -8.
  const struct {
    const char* curve;
    std::vector<float> breakpoints;
    std::vector<Bytes> segments;
    const char* result;
  } cases[] = {
      {"no segments", {}, {}, "bPro"},
      {"equal breakpoints", {1, 1}, {line, line, line}, "bPro"},
      {"a breakpoint that is no number", {0, kNaN}, {line, line, line}, "bPro"},
      {"samples first", {0}, {samples, line}, "bPro"},
      {"samples last", {0}, {line, samples}, "bPro"},
      {"no samples", {0, 1}, {line, SampledSegment({}), line}, "bPro"},
      {"a count of samples that wraps", {0, 1}, {line, Patched(samples, 8, 0x40000002), line}, "bPro"},
      {"function 3", {}, {FormulaSegment(3, {1, 1, 1, 1, 1})}, "bPro"},
      {"a root of negatives", {0}, {gamma, line}, "bPro"},
      {"a root of positives", {0}, {line, gamma}, "0"},
      {"a pole inside", {0}, {line, reciprocal}, "bPro"},
      {"a pole outside", {0}, {reciprocal, line}, "0"},
      {"a logarithm of negatives", {1}, {logarithm, line}, "bPro"},
      {"a logarithm of positives", {1}, {line, logarithm}, "0"},
      {"a negative base to a fraction", {}, {FormulaSegment(2, {1, -2, 0, 2.5, 0})}, "bPro"},
      {"a negative base cubed", {}, {FormulaSegment(2, {1, -2, 0, 3, 0})}, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(UseCurve(c.breakpoints, c.segments), c.result) << c.curve;
}

// The sanitizers are the judge here: any answer will do.
TEST_F(HostileTags, WildWordsDoNoHarm) {
  // As integers these are the largest, the smallest and a negative one; as floats a NaN, minus
  // zero and minus infinity.
  for (const uint32_t word : {0x7FFFFFFFu, 0x80000000u, 0xFF800000u}) {
    for (size_t at = 8; at < multiProcess.size(); at += 4) UseMultiProcess(Patched(multiProcess, at, word));
    // Starts at the matrix, whose position is in word 16, so the position fields in the header
    // stay whole and the data behind them gets read.
    for (size_t at = WordAt(staged, 16); at < staged.size() - 80; at += 4) UseLut(Patched(staged, at, word));
  }
}

}  // namespace
}  // namespace lum::test
