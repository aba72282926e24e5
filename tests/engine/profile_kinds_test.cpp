// Every kind of profile and tag, against the formulas of the ICC format.
#include <cmath>
#include <functional>

#include "engine/engine_test.h"
#include "pixels/packing.h"

namespace lum::test {
namespace {

using ProfileKinds = LibraryTest;

// Each sample type with the error that it allows on 0..1.
constexpr std::pair<SampleType, double> kSampleTypes[] = {
    {SampleType::k8Bit, 0.004}, {SampleType::k16Bit, 0.0003}, {SampleType::kFloat, 0.0003}};

Code SpaceOf(uint32_t channels) { return channels == 1 ? "GRAY"_code : CountedCode(channels, "nCLR"_code); }

// Spreads count points evenly over 0..1, both ends included: entry 51 of Sampled(256, square) is
// 0.2 squared, 2621 of 65535. The count must be at least 2, since 1 divides 0 by 0, and the curve
// must stay within 0..1, because a larger result would wrap in uint16_t.
std::vector<uint16_t> Sampled(size_t count, const std::function<double(double)>& curve) {
  std::vector<uint16_t> table(count);
  for (size_t i = 0; i < count; ++i) table[i] = std::lround(65535 * curve(i / (count - 1.0)));
  return table;
}

TEST_F(ProfileKinds, MatrixProfilesFollowEveryFormOfCurveInBothDirections) {
  const auto square = [](double x) { return x * x; };
  const struct {
    const char* form;
    Bytes tag;
    // The reference that the tag must match at 0.2, 0.6 and 0.8. Function 3 is x squared from 0.5
    // up and 0.5x below, hence x * max(x, 0.5): 0.2 gives 0.1 and 0.8 gives 0.64. The lambda of
    // function 1 omits the zero part below 1/9, so it does not hold for smaller channels.
    std::function<double(double)> curve;
  } cases[] = {
      {"no entries", CurveTag({}), [](double x) { return x; }},
      {"one entry", GammaTag(1.75), [](double x) { return std::pow(x, 1.75); }},
      {"small table", CurveTag(Sampled(256, square)), square},
      {"large table", CurveTag(Sampled(4096, square)), square},
      {"falling table", CurveTag({65535, 0}), [](double x) { return 1 - x; }},
      {"function 0", ParametricTag(0, {0.5}), [](double x) { return std::sqrt(x); }},
      {"function 1", ParametricTag(1, {2, 1.125, -0.125}),
       [&](double x) { return square(1.125 * x - 0.125); }},
      {"function 2", ParametricTag(2, {2, 0.75, 0, 0.25}), [&](double x) { return square(0.75 * x) + 0.25; }},
      {"function 3", ParametricTag(3, {2, 1, 0, 0.5, 0.5}), [](double x) { return x * std::max(x, 0.5); }},
      {"function 4", ParametricTag(4, {2, 0.5, 0, 0.125, 0.5, 0.25, 0.25}),
       [](double x) { return 0.25 * x * std::max(x, 0.5) + 0.25; }},
  };
  // Each channel is a whole 8-bit step (204, 51 and 153 of 255), so k8Bit adds no rounding on the
  // way in. Functions 3 and 4 break at 0.5, so 0.2 tries their lower branch and the others the
  // upper one.
  const Color rgb = {0.8, 0.2, 0.6};
  for (const auto& [form, tag, curve] : cases) {
    const double r = curve(rgb[0]), g = curve(rgb[1]), b = curve(rgb[2]);
    const Color xyz = {0.43607 * r + 0.38515 * g + 0.14307 * b, 0.22249 * r + 0.71687 * g + 0.06061 * b,
                       0.01392 * r + 0.09708 * g + 0.71410 * b};
    for (const std::vector<Code>& flags : {std::vector<Code>{}, {"ovrn"_code}}) {
      const OwnedTransform toXYZ = LinkTo(MatrixProfile(tag), "pXYZ"_code, flags);
      // The way back needs the inverse of the curve, even of the falling table, so it starts at
      // the computed xyz.
      const OwnedTransform toRGB = LinkFrom("pXYZ"_code, MatrixProfile(tag), flags);
      for (const auto& [type, tolerance] : kSampleTypes) {
        EXPECT_TRUE(IsNear(ConvertColor(toXYZ, rgb, type), xyz, 0.0003)) << form;
        EXPECT_TRUE(IsNear(ConvertColor(toRGB, xyz, type), rgb, tolerance + 0.001)) << form;
      }
    }
  }
}

TEST_F(ProfileKinds, EachChannelOfAMatrixProfileHasItsOwnCurve) {
  const IccProfile mixed =
      MatrixProfile(GammaTag(1)).Set("gTRC"_code, GammaTag(2)).Set("bTRC"_code, GammaTag(3));
  // Both profiles share one matrix, so the matrices cancel and the linear destination leaves just
  // the source curves: 0.5, 0.5 squared and 0.5 cubed.
  const OwnedTransform link =
      Link(OpenProfile(mixed.Build()), OpenProfile(MatrixProfile(GammaTag(1)).Build()));
  EXPECT_TRUE(IsNear(ConvertColor(link, {0.5, 0.5, 0.5}), {0.5, 0.25, 0.125}, 0.0002));
}

TEST_F(ProfileKinds, GrayCurvesGiveLuminanceOrLightnessByConnectionSpace) {
  // The curve makes 0.36 of 0.6, and a luminance of 0.36 has an L* of 66.52.
  for (const auto& [pcs, lightness] : {std::pair("XYZ "_code, 66.52), std::pair("Lab "_code, 36.0)}) {
    IccProfile gray = GrayProfile(GammaTag(2));
    // With XYZ the curve yields a luminance that still goes through 116 * cbrt(0.36) - 16; with
    // Lab it yields L* as a fraction of 100, so 0.36 is simply 36.
    gray.pcs = pcs;
    for (const auto& [type, tolerance] : kSampleTypes) {
      EXPECT_TRUE(
          IsNear(ConvertColor(LinkTo(gray, "LD50"_code), {0.6}, type), {lightness, 0, 0}, 100 * tolerance));
      EXPECT_TRUE(
          IsNear(ConvertColor(LinkFrom("LD50"_code, gray), {lightness, 0, 0}, type), {0.6}, tolerance));
    }
  }
}

TEST_F(ProfileKinds, LinksJoinAnyNumbersOfChannelsWithEveryTagType) {
  // The rounds use each output count from 1 to 15 once: 15 down to 4, then 1 to 3.
  for (uint32_t inputs = 1; inputs <= 15; ++inputs) {
    // Each output mixes two inputs; the widest grids get one output, to stay small.
    const uint32_t outputs = inputs <= 12 ? 16 - inputs : inputs - 12;
    // Two nodes per axis are enough because the function is linear in each input, so interpolating
    // between the corners is exact. The weights 0.6, 0.2 and 0.2 add up to 1, which keeps each
    // output within 0..1. With 3 inputs, output 0 is 0.6 * in[0] + 0.2 * in[2].
    const Grid grid = {inputs, outputs, 2, [&](const Color& in) {
                         Color out(outputs);
                         for (size_t c = 0; c < outputs; ++c)
                           out[c] = 0.6 * in[c % inputs] + 0.2 * in[inputs - 1 - c % inputs] + 0.2 * (c % 2);
                         return out;
                       }};
    Color color(inputs);
    // Different whole 8-bit steps, 200, 187 and so on down to 18, so a swapped channel shows and
    // k8Bit takes the input exactly.
    for (size_t c = 0; c < inputs; ++c) color[c] = (200 - 13.0 * c) / 255;

    // Functions rather than finished tags, so that a wide grid is built only for the kinds that
    // the loop does not skip.
    const std::function<Bytes()> tags[] = {[&] { return Lut8Tag(grid); }, [&] { return Lut16Tag(grid); },
                                           [&] { return StagedLut{.grid = grid}.Build("mAB "_code); },
                                           [&] { return StagedLut{.grid = grid}.Build("mBA "_code); }};
    for (size_t kind = 0; kind < std::size(tags); ++kind) {
      // Up to 4 inputs try every kind. Above that each count tries one, in turn: 5 takes lut16, 6
      // mAB, 7 mBA and 8 lut8.
      if (inputs > 4 && kind != inputs % std::size(tags)) continue;
      const OwnedTransform link = LinkOf(DeviceLink(SpaceOf(inputs), SpaceOf(outputs), tags[kind]()));
      for (const auto& [type, tolerance] : kSampleTypes) {
        EXPECT_TRUE(IsNear(ConvertColor(link, color, type), grid.function(color), tolerance))
            << inputs << " inputs, tag " << kind;
      }
    }
  }
}

TEST_F(ProfileKinds, FourChannelsComeInEitherPackingOfBytes) {
  const Grid lastChannel = {4, 1, 2, [](const Color& c) { return Color{c[3]}; }};
  const OwnedTransform link = LinkOf(DeviceLink("4CLR"_code, "GRAY"_code, Lut16Tag(lastChannel)));
  for (const Code packing : {"4clr"_code, "abcd"_code}) {
    // The grid passes on its fourth channel alone, so 40 shows that the last byte in memory is the
    // fourth channel in both packings; a reversed order would give 10.
    const uint8_t pixel[] = {10, 20, 30, 40};
    uint8_t gray = 0;
    EXPECT_OK(lum.ApplyTransform(link, pixel, &gray, 1, packing, "g8k0"_code, nullptr));
    EXPECT_EQ(gray, 40) << CodeText(packing);
  }
}

TEST_F(ProfileKinds, StagesOfVersion4TablesRunInTheOrderOfTheirType) {
  const Grid rotation = {3, 3, 2, [](const Color& c) { return Color{c[1], c[2], c[0]}; }};
  // A squares, M turns x into 1 - x and B halves. The matrix is nine coefficients row by row, then
  // three offsets: in mAB order the first output is 0.5 * 0.84 + 0.25 * 0.36 + 0.125 = 0.635.
  // Three curve entries take 12 + 6 = 18 bytes, two short of the next multiple of four.
  const StagedLut stages = {.aCurve = ParametricTag(0, {2}),
                            .grid = rotation,
                            .mCurve = CurveTag({65535, 32768, 0}),  // of a length that needs padding
                            .matrix = {0.5, 0.25, 0, 0, 1, 0, 0, 0, 0.5, 0.125, 0, 0.25},
                            .bCurve = CurveTag({0, 32768})};
  const auto convert = [&](Code type) {
    return ConvertColor(LinkOf(DeviceLink("RGB "_code, "RGB "_code, stages.Build(type))), {0.2, 0.4, 0.8});
  };
  // (0.04, 0.16, 0.64), (0.16, 0.64, 0.04), (0.84, 0.36, 0.96), (0.635, 0.36, 0.73), and halved.
  EXPECT_TRUE(IsNear(convert("mAB "_code), {0.3175, 0.18, 0.365}, 0.0002));
  // (0.1, 0.2, 0.4), (0.225, 0.2, 0.45), (0.775, 0.8, 0.55), (0.8, 0.55, 0.775), and squared.
  EXPECT_TRUE(IsNear(convert("mBA "_code), {0.64, 0.3025, 0.600625}, 0.0002));
}

TEST_F(ProfileKinds, TheMatrixOfALut16AppliesOnlyToXYZ) {
  // Byte 12 of a lut16 begins its matrix of s15Fixed16 numbers, where 0x8000 is 0.5, so the first
  // output becomes half the first input. With XYZ input 1.5 gives 0.75; with RGB the matrix must
  // be ignored and 1 stays 1.
  const Bytes halvesFirst = Patched(Lut16Tag(IdentityGrid()), 12, 0x8000);
  EXPECT_TRUE(IsNear(ConvertColor(LinkOf(DeviceLink("XYZ "_code, "XYZ "_code, halvesFirst)), {1.5, 1, 0.5}),
                     {0.75, 1, 0.5}, 0.0002));
  EXPECT_TRUE(IsNear(ConvertColor(LinkOf(DeviceLink("RGB "_code, "RGB "_code, halvesFirst)), {1, 1, 0.5}),
                     {1, 1, 0.5}, 0.0002));
}

TEST_F(ProfileKinds, EachTagTypeHasItsOwnEncodingOfLab) {
  const Color lab = {60, 40, -70};
  // Lut8 and mAB map L* 0..100 and a* and b* -128..127 onto the full range, so 40 becomes (40 +
  // 128) / 255.
  const Color fullRange = {0.6, 168 / 255.0, 58 / 255.0};
  // Lut16 keeps the older encoding, in which L* 100 is 65280 and one unit of a* is 256: 40 is
  // 43008 of 65535, 0.6563 instead of 0.6588.
  const Color lut16 = {0.6 * 65280 / 65535, 168 * 256 / 65535.0, 58 * 256 / 65535.0};
  const std::pair<Bytes, Color> cases[] = {{Lut8Tag(IdentityGrid()), fullRange},
                                           {Lut16Tag(IdentityGrid()), lut16},
                                           {StagedLut{}.Build("mAB "_code), fullRange}};
  for (const auto& [tag, encoded] : cases) {
    // The table is an identity, so the device colours are the encoded Lab values themselves and
    // one tag serves both directions.
    const IccProfile raw = ProfileWithTag("RGB "_code, "Lab "_code, "A2B0"_code, tag).Set("B2A0"_code, tag);
    EXPECT_TRUE(IsNear(ConvertColor(LinkTo(raw, "LD50"_code), encoded), lab, 0.02));
    EXPECT_TRUE(IsNear(ConvertColor(LinkFrom("LD50"_code, raw), lab), encoded, 0.0001));
  }
}

// Plain scaling would miss the free node: lut16 puts L* 100 at 65280 / 65535 * 8 = 7.97 instead of
// 8, and lut8 puts a neutral at 128 / 255 * 8 = 4.016 instead of 4. Each neighbouring node is full
// ink, so even such a small miss exceeds the tolerance.
TEST_F(ProfileKinds, WhiteAndTheNeutralFallOnNodesHoweverTheInputTablesPlaceThem) {
  // Only the node of the last lightness and the middle a* and b* is free of ink.
  const Grid grid = {3, 4, 9, [](const Color& node) { return Color(4, node == Color{1, 0.5, 0.5} ? 0 : 1); }};
  // With 258 entries the step is 255, so 65280 falls exactly on entry 256, which the factor 65535
  // / 65280 raises to 1. The factor 1.009 takes the neutral 32768 to 0.5045, which is 4.036 nodes
  // along its axis.
  const auto stretched = [](double factor) {
    return Sampled(258, [factor](double x) { return std::min(x * factor, 1.0); });
  };
  const std::pair<const char*, Bytes> cases[] = {
      {"lut8", Lut8Tag(grid)},
      {"identity", Lut16Tag(grid)},
      {"white at the last node", Lut16Tag(grid, stretched(65535.0 / 65280))},
      {"neutral beside its node", Lut16Tag(grid, stretched(1.009))},
      {"version 4", StagedLut{.grid = grid}.Build("mBA "_code)},
  };
  for (const auto& [layout, tag] : cases) {
    const OwnedTransform link =
        LinkFrom("LD50"_code, ProfileWithTag("CMYK"_code, "Lab "_code, "B2A0"_code, tag));
    EXPECT_TRUE(IsNear(ConvertColor(link, {100, 0, 0}), {0, 0, 0, 0}, 0.0002)) << layout;
  }
}

TEST_F(ProfileKinds, AbstractProfilesHaveTheConnectionSpaceAtBothEnds) {
  // The function works on encoded values. Halving works for L* because its code starts at 0, and
  // a* and b* can be swapped because they share one encoding.
  IccProfile swap = DeviceLink("Lab "_code, "Lab "_code, Lut16Tag({3, 3, 2, [](const Color& c) -> Color {
                                                                     return {c[0] / 2, c[2], c[1]};
                                                                   }}));
  swap.profileClass = "abst"_code;
  EXPECT_TRUE(IsNear(ConvertColor(LinkOf(swap), {80, 100, -50}), {40, -50, 100}, 0.02));
}

TEST_F(ProfileKinds, MultiProcessElementsRunInOrderOnRealValues) {
  const Bytes identity = FormulaSegment(0, {1, 1, 0, 0});
  // At 0.5 the first curve reads its first sample, 0.125, midway between the breakpoints. The
  // second gives 0.5 * log10(198 * 0.5 + 1) - 0.75 = 0.25, and the third 0.5 * 4^(2 * 0.5 - 1) +
  // 0.25 = 0.75.
  const Bytes curves = CurveSetElement({
      SegmentedCurve({0.25, 0.75}, {identity, SampledSegment({0.125, 0.75}), identity}),
      SegmentedCurve({0}, {identity, FormulaSegment(1, {1, 0.5, 198, 1, -0.75})}),
      SegmentedCurve({}, {FormulaSegment(2, {0.5, 4, 2, -1, 0.25})}),
  });
  // The 2 and the -0.75 between the matrices lie outside 0..1, so clipping between elements would
  // change the result. The first input of the table varies slowest; its nodes hold (2x, y, x + y),
  // so (0.25, 0.75) gives (0.5, 0.75, 1).
  const Bytes tag =
      MultiProcessTag(3, 3,
                      {curves,  // (0.5, 0.5, 0.5) becomes (0.125, 0.25, 0.75)
                       MatfElement(3, 3, {0, 1, 0, 8, 0, 0, 0, 0, -1, 0, 1, 0}),  // (0.25, 2, -0.75)
                       MatfElement(3, 2, {1, 0, 0, 0, 1, 2, 0, 0.25}),            // (0.25, 0.75)
                       ClutElement(2, 3, 2, {0, 0, 0, 0, 1, 1, 2, 0, 1, 2, 1, 2})});
  const OwnedTransform link =
      LinkTo(ProfileWithTag("RGB "_code, "XYZ "_code, "D2B1"_code, tag), "pXYZ"_code, {"fppf"_code});
  // 0.5 lies between the 8-bit steps 127 and 128, so k8Bit could not meet this tolerance.
  for (const SampleType type : {SampleType::k16Bit, SampleType::kFloat}) {
    EXPECT_TRUE(IsNear(ConvertColor(link, {0.5, 0.5, 0.5}, type), {0.5, 0.75, 1}, 0.0002));
  }
}

TEST_F(ProfileKinds, SampledSegmentsBeginWhereTheSegmentBelowEnds) {
  // Each sampled segment holds the values one step, two steps and so on above its lower breakpoint; the
  // value on that breakpoint is the one of the segment below. Between these points the curve is linear.
  const Bytes fifth = FormulaSegment(0, {1, 0, 0, 0.2});
  const Bytes identity = FormulaSegment(0, {1, 1, 0, 0});
  // The samples stand at 0.25, 0.5, 0.75 and 1. At 0 the segment below rules with 0.2, so 0.125
  // gives the mean of 0.2 and 0.0625, not of 0 and 0.0625.
  const Bytes square = SegmentedCurve({0, 1}, {fifth, SampledSegment({0.0625, 0.25, 0.5625, 1}), identity});
  const Bytes twoRuns = SegmentedCurve(
      {0, 0.5, 1}, {fifth, SampledSegment({0.5}), SampledSegment({0.6, 1}), identity});  // 0.2, 0.5, 0.6, 1
  const OwnedTransform link =
      LinkTo(ProfileWithTag("RGB "_code, "XYZ "_code, "D2B1"_code,
                            MultiProcessTag(3, 3, {CurveSetElement({square, square, twoRuns})})),
             "pXYZ"_code, {"fppf"_code});
  const struct {
    Color input, output;
  } cases[] = {{{0.5, 0.125, 0.25}, {0.25, (0.2 + 0.0625) / 2, (0.2 + 0.5) / 2}},
               {{0.875, 0.25, 0.625}, {(0.5625 + 1) / 2, 0.0625, (0.5 + 0.6) / 2}},
               {{0, 1, 0.5}, {0.2, 1, 0.5}}};
  for (const SampleType type : {SampleType::k16Bit, SampleType::kFloat}) {
    for (const auto& c : cases) EXPECT_TRUE(IsNear(ConvertColor(link, c.input, type), c.output, 0.0002));
  }
}

TEST_F(ProfileKinds, MultiProcessLabKeepsTheSignsOfAAndBAndItsNeutrals) {
  // R = L* / 100, G = a* / 200 + 0.5 and B = b* / 200 + 0.5, and back.
  const Bytes fromLab = MatfElement(3, 3, {0.01, 0, 0, 0, 0.005, 0, 0, 0, 0.005, 0, 0.5, 0.5});
  const Bytes toLab = MatfElement(3, 3, {100, 0, 0, 0, 200, 0, 0, 0, 200, 0, -100, -100});
  const IccProfile profile =
      ProfileWithTag("RGB "_code, "Lab "_code, "B2D1"_code, MultiProcessTag(3, 3, {fromLab}))
          .Set("D2B1"_code, MultiProcessTag(3, 3, {toLab}));
  // The profile has only D2B and B2D tags, which are read because of fppf. For a* = -60 the matrix
  // gives -0.3 + 0.5 = 0.2, and toLab returns 200 * 0.2 - 100 = -60.
  const OwnedTransform toDevice = LinkFrom("LD50"_code, profile, {"fppf"_code});
  const OwnedTransform toPCS = LinkTo(profile, "LD50"_code, {"fppf"_code});
  const struct {
    Color lab, rgb;
  } cases[] = {
      {{70, -60, 30}, {0.7, 0.2, 0.65}}, {{50, 0, 0}, {0.5, 0.5, 0.5}}, {{100, 0, 0}, {1, 0.5, 0.5}}};
  for (const auto& c : cases) {
    EXPECT_TRUE(IsNear(ConvertColor(toDevice, c.lab), c.rgb, 0.0002));
    EXPECT_TRUE(IsNear(ConvertColor(toPCS, c.rgb), c.lab, 0.01));
  }
}

TEST_F(ProfileKinds, MissingTagsFallBackInAFixedOrder) {
  // Each tag answers its own number in sixteenths, for any colour.
  const auto tagFor = [](Code signature, float number) {
    // A lut16 encodes an XYZ of 1 as about half its range, so number / 32 there and the real value
    // number / 16 in a D2B tag give the same XYZ.
    const Color xyz(3, number / 32);
    if (signature >> 24 == 'A') return Lut16Tag({1, 3, 2, [&](const Color&) { return xyz; }});
    return MultiProcessTag(1, 3, {MatfElement(1, 3, {0, 0, 0, number / 16, number / 16, number / 16})});
  };
  // Together the rows fix the order: the table of the intent itself (A2B1 for intent 3), then
  // A2B0, then the gray curve, then the table of another intent, A2B1 before A2B2. With floatTags
  // a D2B tag of the same intent goes first, but D2B0 does not displace A2B1 for intent 1.
  const struct {
    std::vector<Code> tags;
    int32_t intent;
    bool floatTags;
    int chosen;  // counted from 1; 16 is the gray curve
  } cases[] = {
      {{"A2B0"_code, "A2B1"_code, "A2B2"_code}, 2, false, 3},
      {{"A2B0"_code, "A2B1"_code}, 2, false, 1},
      {{"A2B0"_code, "A2B1"_code}, 3, false, 2},
      {{"A2B0"_code, "kTRC"_code}, 1, false, 1},
      {{"A2B2"_code, "kTRC"_code}, 1, false, 16},
      {{"A2B2"_code, "A2B1"_code}, 0, false, 2},
      {{"A2B2"_code}, 1, false, 1},
      {{"A2B1"_code, "D2B1"_code}, 1, false, 1},
      {{"A2B1"_code, "D2B1"_code}, 1, true, 2},
      {{"A2B1"_code, "D2B0"_code}, 1, true, 1},
      {{"D2B1"_code, "D2B3"_code}, 3, true, 2},
  };
  for (const auto& c : cases) {
    IccProfile profile = {.space = "GRAY"_code};
    for (const Code tag : c.tags) {
      // The number is taken before Set adds the tag, so the first one answers 1. The empty curve
      // is an identity and turns the input 1 into a luminance of 1, which counts as 16.
      profile.Set(tag, tag == "kTRC"_code ? CurveTag({}) : tagFor(tag, profile.tags.size() + 1));
    }
    const OwnedTransform link = Link(OpenProfile(profile.Build()), BuiltInProfile("pXYZ"_code), c.intent,
                                     c.floatTags ? std::vector{"fppf"_code} : std::vector<Code>{});
    EXPECT_NEAR(ConvertColor(link, {1})[1] * 16, c.chosen, 0.01) << "case " << &c - cases;
  }
}

}  // namespace
}  // namespace lum::test
