/*
 * Checks the colour-space arrays and rendering dictionaries that the library writes from ICC
 * profiles. Some tests collect programs and expected colours in the fixture, with the engine's own
 * links as the reference, and RunPrograms then sends them through Ghostscript together and
 * compares by position. Others compare the generated text character for character, or check how
 * buffers, odd header values and unsuitable profiles are handled. The builders at the top supply
 * profiles of different shapes, and Text fetches the PostScript for either kind of output.
 */
#include <cmath>
#include <sstream>

#include "postscript/interpreter.h"
#include "support/lut_tags.h"

namespace lum::test {
namespace {

const Color kD50 = {0.9642, 1, 0.8249};

// Inverts the CIE formulas relative to kD50. The two branches of `cube` meet at f = 6/29, where
// both give 216/24389. For L* = 50 with a* and b* at 0, f is 66/116 = 0.569 and Y is 0.184.
Color LabToXYZ(const Color& lab) {
  const auto cube = [](double f) { return f > 6.0 / 29 ? f * f * f : (116 * f - 16) * 27 / 24389; };
  const double f = (lab[0] + 16) / 116;
  return {kD50[0] * cube(f + lab[1] / 500), cube(f), kD50[2] * cube(f - lab[2] / 200)};
}

std::vector<Color> LabToXYZ(std::vector<Color> colors) {
  for (Color& color : colors) color = LabToXYZ(color);
  return colors;
}

// Components run from 0 to 1, except that Lab has L*, a* and b* in their usual units. A space not
// named here gets the RGB colours. PerceptualBlackOfVersion4BecomesZero takes the last entry as
// its dark colour, so the CMYK and RGB lists must end with a dark one.
std::vector<Color> DeviceColors(Code space) {
  if (space == "GRAY"_code) return {{0}, {0.2}, {0.55}, {1}};
  if (space == "Lab "_code) return {{100, 0, 0}, {50, -30, 40}, {20, 25, -35}};
  if (space == "CMYK"_code)
    return {{0, 0, 0, 0}, {0.5, 0.1, 0, 0}, {0.1, 0.6, 0.3, 0.1}, {0.2, 0.1, 0.7, 0.4}, {0, 0, 0, 1}};
  return {{1, 1, 1}, {0.5, 0.5, 0.5}, {0.8, 0.3, 0.2}, {0.25, 0.7, 0.4}, {0.2, 0.3, 0.9}, {0.1, 0.1, 0.15}};
}

using ExtractProc = LUM_ExtractCSAProc2;

// Asks for the size without a buffer, then writes into a string of just that size. There is no
// room for a terminating zero, so this also depends on the library not adding one.
std::string Text(ExtractProc extract, LUMProfile* profile, int32_t intent = kLUMRelativeColorimetric) {
  uint32_t size = 0;
  EXPECT_OK(extract(profile, intent, nullptr, &size, 0));
  std::string text(size, '\0');
  EXPECT_OK(extract(profile, intent, text.data(), nullptr, size));
  return text;
}

// From the first `start` up to the next `end`, or to the end of the text.
std::string Excerpt(const std::string& text, const std::string& start, const std::string& end = "%%EOF") {
  // A missing `start` gives an empty string, since substr may begin at the very end. A missing
  // `end` gives a count near npos, which substr cuts to what is left.
  const size_t first = std::min(text.find(start), text.size());
  return text.substr(first, text.find(end, first) - first);
}

std::string Repeated(const std::string& text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

// The major version is the top byte of the header's field, so 4 becomes 0x04000000.
IccProfile With(IccProfile profile, Code pcs, uint32_t majorVersion = 2) {
  profile.pcs = pcs;
  profile.version = majorVersion << 24;
  return profile;
}

// The rows of toXYZ sum to 0.48, 0.50 and 0.41, about half of kD50, because ICC's 16-bit XYZ puts
// 1.0 at half of full scale.
IccProfile TableRGBProfile(uint32_t points) {
  const Grid toXYZ = {3, 3, points, [](const Color& c) -> Color {
                        return {0.22 * c[0] + 0.19 * c[1] + 0.07 * c[2],
                                0.11 * c[0] + 0.36 * c[1] + 0.03 * c[2],
                                0.01 * c[0] + 0.05 * c[1] + 0.35 * c[2]};
                      }};
  // This is not the inverse of toXYZ and need not be: each direction is compared with what the
  // engine gives for that same direction.
  const Grid toRGB = {3, 3, points, [](const Color& c) -> Color { return {c[0], (c[0] + c[1]) / 2, c[2]}; }};
  return MatrixProfile()
      .Set("A2B0"_code, Lut16Tag(toXYZ, {0, 16384, 65535}))
      .Set("B2A0"_code, Lut16Tag(toRGB, {0, 50000, 65535}, {65535, 40000, 0}));
}

// Every stage that version 4 allows.
IccProfile StagedPressProfile() {
  // A row of three factors for each output, then the three offsets.
  const std::vector<double> mixing = {0.9, 0.05, 0.05, 0, 0.9, 0.1, 0, 0.05, 0.9, 0, 0, 0.025};
  StagedLut lut = {GammaTag(1.2), PressToLab(), GammaTag(0.9), mixing, GammaTag(1.1)};
  IccProfile profile = With(PressProfile(), "Lab "_code, 4).Set("A2B0"_code, lut.Build("mAB "_code));
  // The way back swaps the grid alone and keeps the curves and the matrix.
  lut.grid = LabToPress();
  return profile.Set("B2A0"_code, lut.Build("mBA "_code));
}

IccProfile StagedRGBProfile(Code pcs) {
  const std::vector<double> toXYZ = {0.2, 0.15, 0.1, 0.1, 0.3, 0.05, 0, 0.05, 0.35, 0.01, 0.01, 0.01};
  // Any gray has 0.53 in the second and third component. The last curve takes that to about 0.497,
  // close to the 0.502 that stands for a* = b* = 0, so grays stay nearly neutral.
  const std::vector<double> toLab = {0.3, 0.5, 0.1, 0.2, -0.2, 0, 0.1, 0.1, -0.2, 0.1, 0.53, 0.53};
  const StagedLut lut = {
      .mCurve = GammaTag(1.2), .matrix = pcs == "XYZ "_code ? toXYZ : toLab, .bCurve = GammaTag(1.1)};
  return With(MatrixProfile(), pcs, 4)
      .Set("A2B0"_code, lut.Build("mAB "_code))
      .Set("B2A0"_code, lut.Build("mBA "_code));
}

// Programs and expectations grow side by side: the n-th line that Ghostscript prints answers the
// n-th entry of expected_. A program must therefore print one line for each colour noted with it,
// and a test that notes anything must end with RunPrograms, or nothing is compared.
class PostScript : public LibraryTest {
 protected:
  // A table holds bytes: half a step of L* is 0.005 in XYZ, and one of a* or b* up to 0.007.
  static constexpr double kTableTolerance = 0.012;
  // A curve has 256 chords. At the darkest colour here, one of them misses a gamma of 1/2.2 by up to 0.0012.
  static constexpr double kCurveTolerance = 0.002;

  // Both only note what to expect, so that one run of the interpreter serves a whole test.
  void Expect(const std::string& name, const std::string& program, const std::vector<Color>& colors,
              double tolerance) {
    programs_ += program;
    for (const Color& color : colors) expected_.push_back({name, color, tolerance});
  }

  // The engine takes the device colours to Lab, and their XYZ is what the array must yield. The
  // same XYZ, not the array's result, then enters the dictionary, which must match the engine's
  // way from Lab to the device. An error in the array thus does not spread to the dictionary's
  // check.
  void ExpectEnginesColors(const std::string& name, LUMProfile* profile, double tolerance,
                           int32_t intent = kLUMRelativeColorimetric) {
    Code space = 0;
    ASSERT_OK(lum.ProfileColorSpace(profile, &space));
    const std::vector<Color> device = DeviceColors(space);
    const std::vector<Color> lab = ConvertColors(Link(profile, lab_, intent), device);
    Expect("array of " + name, ColorSpaceProgram(Text(lum.ExtractCSA, profile, intent), device),
           LabToXYZ(lab), tolerance);
    // For a Lab profile the dictionary is compared as text instead, in LabReadsExactlySo.
    if (space == "Lab "_code) return;
    Expect("dictionary of " + name, RenderingProgram(Text(lum.ExtractCRD, profile, intent), LabToXYZ(lab)),
           ConvertColors(Link(lab_, profile, intent), lab), tolerance);
  }

  void RunPrograms() const {
    std::vector<Color> printed = PrintedColors(programs_);
    // The loop below indexes expected_ by printed line, so the counts must agree first. A stray
    // message from Ghostscript fails here too, instead of shifting every later result.
    ASSERT_EQ(printed.size(), expected_.size());
    for (size_t i = 0; i < printed.size(); ++i) {
      // A dictionary gives three components even for gray, where the first counts.
      printed[i].resize(expected_[i].color.size());
      EXPECT_TRUE(IsNear(printed[i], expected_[i].color, expected_[i].tolerance)) << expected_[i].name;
    }
  }

  OwnedProfile lab_ = BuiltInProfile("LD50"_code);

 private:
  struct Expectation {
    std::string name;
    Color color;
    double tolerance;
  };

  std::string programs_;
  std::vector<Expectation> expected_;
};

TEST_F(PostScript, EveryShapeOfProfileGivesTheEnginesColours) {
  // Decreasing and bent: an input of one half gives 20000/65535, about 0.31.
  const Bytes falling = CurveTag({65535, 20000, 0});
  std::vector<uint16_t> longTable;
  // Far more entries than the 256 chords of a written curve. The last value still fits 16 bits:
  // 4095 * 8 + 4095 * 4095 / 512 = 32760 + 32751 = 65511.
  for (uint32_t i = 0; i < 4096; ++i) longTable.push_back(static_cast<uint16_t>(i * 8 + i * i / 512));
  const struct {
    const char* name;
    IccProfile profile;
    double tolerance;
  } cases[] = {
      {"gray", GrayProfile(), kCurveTolerance},
      {"gray in Lab", With(GrayProfile(), "Lab "_code), kCurveTolerance},
      {"inverted gray", GrayProfile(falling), kCurveTolerance},
      {"matrix", MatrixProfile().Set("gTRC"_code, CurveTag(longTable)).Set("bTRC"_code, falling),
       kCurveTolerance},
      {"curves around a matrix", StagedRGBProfile("XYZ "_code), kCurveTolerance},
      {"the same in Lab", StagedRGBProfile("Lab "_code), kTableTolerance},
      {"table in XYZ", TableRGBProfile(17), kTableTolerance},
      {"coarse table in XYZ", TableRGBProfile(2), kTableTolerance},
      {"press", PressProfile(), kTableTolerance},
      {"staged press", StagedPressProfile(), kTableTolerance},
  };
  // Each profile may close at the end of its statement, since the fixture keeps only text and
  // colours.
  for (const auto& c : cases) ExpectEnginesColors(c.name, OpenProfile(c.profile.Build()), c.tolerance);
  ExpectEnginesColors("Lab", lab_, kCurveTolerance);
  ExpectEnginesColors("absolute press", OpenProfile(PressProfile().Build()), kTableTolerance,
                      kLUMAbsoluteColorimetric);
  RunPrograms();
}

TEST_F(PostScript, RealProfilesGiveTheEnginesColours) {
  REQUIRE_SAMPLE_PROFILES();
  for (const char* name : {"rec709-v4.icc", "table-rgb-v2.icc", "press-cmyk-v2.icc", "news-cmyk-v4.icc"})
    ExpectEnginesColors(name, SampleProfile(name), kTableTolerance);
  RunPrograms();
}

// Ghostscript interprets the array itself here, without the procedures that PrintedColors
// supplies. Text defaults to relative colorimetric, the intent that Painted asks for, and both
// sides end in the same page profile.
TEST_F(PostScript, PaintedPatchesHaveTheEnginesColours) {
  // A byte for each of three roundings: in the array's table, in the interpreter's own, and on the page.
  constexpr double kTolerance = 3.0 / 255;
  const Bytes pageProfile = MatrixProfile().Build();
  for (const IccProfile& source : {MatrixProfile(GammaTag(1.8)), TableRGBProfile(17), PressProfile()}) {
    const OwnedProfile profile = OpenProfile(source.Build());
    const std::vector<Color> colors = DeviceColors(source.space);
    const std::vector<Color> painted = Painted(Text(lum.ExtractCSA, profile), colors, pageProfile);
    const OwnedTransform link = Link(profile, OpenProfile(pageProfile));
    for (size_t i = 0; i < colors.size(); ++i)
      EXPECT_TRUE(IsNear(painted[i], ConvertColor(link, colors[i]), kTolerance)) << CodeText(source.space);
  }
}

TEST_F(PostScript, PerceptualBlackOfVersion4BecomesZero) {
  constexpr double kBlack = 0.00347;
  constexpr double kTolerance = kBlack / 3;  // so that a black left where it was shows
  for (const IccProfile& source : {StagedRGBProfile("XYZ "_code), With(PressProfile(), "Lab "_code, 4)}) {
    const OwnedProfile profile = OpenProfile(source.Build());
    const std::vector<Color> dark = {DeviceColors(source.space).back()};
    // The engine's link leaves the black where the profile has it, so the expected colour gets its
    // shift here, while the array must bring its own.
    Color xyz = LabToXYZ(ConvertColor(Link(profile, lab_), dark[0]));
    // Linear in XYZ, with the white fixed: for Y, 0.00347 becomes 0, and 1 becomes 0.99653 /
    // 0.99653 = 1.
    for (int i = 0; i < 3; ++i) xyz[i] = (xyz[i] - kBlack * kD50[i]) / (1 - kBlack);
    Expect(CodeText(source.space), ColorSpaceProgram(Text(lum.ExtractCSA, profile, kLUMPerceptual), dark),
           {xyz}, kTolerance);
  }
  RunPrograms();
}

// Calls the three procedures by hand with the operands that PostScript gives them: source white,
// source black, device white, device black and the value. Each point holds X Y Z and then the
// three cone responses, so the zeros in front must not influence the result.
TEST_F(PostScript, RenderingAdaptsWhiteAndBlack) {
  // From a white of 2 and a black of 1 to a white of 8 and a black of 6, on each cone.
  const std::string adapt =
      "/TransformPQR get { /adapt exch def [0 0 0 2 2 2] [0 0 0 1 1 1] [0 0 0 8 8 8] [0 0 0 6 6 6] 1.5 adapt "
      "=only ( ) print } forall count =";
  const OwnedProfile profile = OpenProfile(MatrixProfile().Build());
  // 1.5 lies halfway from black 1 to white 2, and 7 halfway from 6 to 8. The final 0 says that
  // nothing stayed on the stack.
  EXPECT_EQ(Interpret(Text(lum.ExtractCRD, profile) + adapt), "7.0 7.0 7.0 0\n");
  // With the absolute intent the blacks drop out and only the whites scale: 1.5 * 8 / 2 = 6.
  EXPECT_EQ(Interpret(Text(lum.ExtractCRD, profile, kLUMAbsoluteColorimetric) + adapt), "6.0 6.0 6.0 0\n");
}

// An empty curve is the identity, so no DecodeABC appears. MatrixABC holds the colorants times
// 32768/65535, and MatrixLMN multiplies by the reciprocal: the red X of 0.5 is written as
// 0.2500038148, and times 1.9999694824 it is 0.5 again.
TEST_F(PostScript, LinearMatrixProfileReadsExactlySo) {
  IccProfile source = MatrixProfile(CurveTag({})).Set("cprt"_code, TextTag("Free"));
  source.Set("rXYZ"_code, XYZTag(0.5, 0, 0))
      .Set("gXYZ"_code, XYZTag(0.25, 1, 0))
      .Set("bXYZ"_code, XYZTag(0, 0, 0.5));
  source.intent = kLUMSaturation;
  std::string text = Text(lum.ExtractCSA, OpenProfile(source.Build()), kLUMProfileIntent);
  // Cuts the 32 hexadecimal digits of the profile's ID, which would change with any byte of the
  // test profile.
  text.erase(text.find('<') + 1, 32);
  EXPECT_EQ(text, R"([/CIEBasedABC 20 dict
dup /CreationDate (20010203040506) put
dup /RenderingIntent (Saturation) put
dup /Description (Test RGB) put
dup /ColorSpace (RGB ) put
dup /Copyright (Free) put
dup /ProfileID <> put
dup /MatrixABC [
0.2500038148 0 0
0.1250019074 0.5000076295 0
0 0 0.2500038148
] put
dup /MatrixLMN [1.9999694824 0 0 0 1.9999694824 0 0 0 1.9999694824] put
dup /BlackPoint [0 0 0] put
dup /WhitePoint [0.9642028809 1 0.8249053955] put]
)");
}

TEST_F(PostScript, LabReadsExactlySo) {
  // MatrixABC delivers 0.625 * (116 f - 16) / 100, plus a shift that keeps negative a* and b* in
  // range. This undoes both and applies the cube or, up to 8, the straight line. For L* = 50 the
  // middle component is 0.3125, which becomes 50 again, then (66/116) cubed = 0.184, times the
  // scaled white.
  const auto decode = [](const std::string& shift, const std::string& white) {
    return "{" + shift + "100 mul 0.625 div\ndup 8 le {27 24389 div mul}\n" +
           "{16 add 116 div dup dup mul mul} ifelse\n" + white + " mul} bind\n";
  };
  const std::string array = Text(lum.ExtractCSA, lab_);
  EXPECT_EQ(Excerpt(array, "dup /RangeABC", "{0 0.00391"),
            R"(dup /RangeABC [0 100 -128 128 -128 128] put
dup /DecodeABC [
{0.01 mul} bind
{128 add 0.00390625 mul
)");
  EXPECT_EQ(Excerpt(array, "dup /MatrixABC", "dup /MatrixLMN"), R"(dup /MatrixABC [
0.625 0.625 0.625
0.3712 0 0
0 0 -0.928
] put
dup /RangeLMN [0 1.1856 0 1 -0.464 1] put
dup /DecodeLMN [
)" + decode("-0.1856 add ", "0.4821087968") + decode("", "0.5000076295") +
                                                                    decode("0.464 add ", "0.4124513619") +
                                                                    "] put\n");

  // The reverse of `decode`: divide by the white, take the cube root or the straight line, then
  // scale and shift. At the white itself the quotient is 1, so the root gives (116 - 16) / 100 = 1
  // and the middle component is 0.625, which the 1.6 in MatrixABC turns back into 1, the full L*.
  const auto encode = [](const std::string& white, const std::string& shift) {
    return "{" + white + " div\ndup 216 24389 div le {24389 2700 div mul}\n" +
           "{1 3 div exp 116 mul 16 sub 100 div} ifelse\n0.625 mul" + shift + "} bind\n";
  };
  const std::string dictionary = Text(lum.ExtractCRD, lab_);
  EXPECT_TRUE(dictionary.starts_with("20 dict\ndup /ColorRenderingType 1 put\ndup /CreationDate ("));
  EXPECT_EQ(Excerpt(dictionary, "dup /MatrixLMN", "{{0 0.00391"),
            R"(dup /MatrixLMN [0.5000076295 0 0 0 0.5000076295 0 0 0 0.5000076295] put
dup /RangeLMN [0 1.1856 0 1 -0.464 1] put
dup /EncodeLMN [
)" + encode("0.4821087968", " 0.1856 add") +
                encode("0.5000076295", "") + encode("0.4124513619", " -0.464 add") + R"(] put
dup /MatrixABC [
0 2.6939655172 0
1.6 -2.6939655172 1.0775862069
0 0 -1.0775862069
] put
dup /EncodeABC [
{0 pop} bind
)");
  // MatrixPQR is the Bradford cone matrix, written column by column. The excerpt stops at the
  // second procedure, which differs from the first in reading index 4 of the points instead of 3.
  EXPECT_EQ(Excerpt(dictionary, "dup /BlackPoint", "{4 -1 roll 4"), R"(dup /BlackPoint [0 0 0] put
dup /WhitePoint [0.9642028809 1 0.8248901367] put
dup /MatrixPQR [
0.8951 -0.7502 0.0389
0.2664 1.7135 -0.0685
-0.1614 0.0367 1.0296
] put
dup /RangePQR [-0.3227950745 2.3229645538 -1.5003771057 3.5003465881 -0.1369979095 2.136967392] put
dup /TransformPQR [
{4 -1 roll 3 get dup 3 1 roll sub 5 -1 roll 3 get 3 -1 roll sub div
3 -1 roll 3 get 3 -1 roll 3 get dup 4 1 roll sub mul add} bind
)");
}

TEST_F(PostScript, TablesReadExactlySo) {
  // Each output depends on at most one ink, so the order of the bytes shows which input runs
  // fastest. The third ink has no effect at all, and its two halves of each string must be equal.
  const Grid toXYZ = {4, 3, 2, [](const Color& ink) -> Color { return {ink[0], ink[1] / 2, ink[3]}; }};
  const Grid toInks = {3, 4, 4, [](const Color&) -> Color { return {1, 0.5, 0, 0.2}; }};
  const OwnedProfile press = OpenProfile(With(PressProfile(), "XYZ "_code)
                                             .Set("A2B0"_code, Lut16Tag(toXYZ))
                                             .Set("B2A0"_code, Lut16Tag(toInks))
                                             .Build());

  const std::string array = Text(lum.ExtractCSA, press);
  // Where the interpreter does not know the family, resourcestatus leaves just false and the text
  // falls back to DeviceCMYK. Otherwise the two status values are popped and the full array
  // follows.
  EXPECT_TRUE(array.starts_with(R"(/CIEBasedDEFG /ColorSpaceFamily resourcestatus
{pop pop false} {true} ifelse
{[/DeviceCMYK]}
{[/CIEBasedDEFG 20 dict
dup /CreationDate )"));
  // The last ink runs fastest: its output alternates between 00 and FF from node to node. The
  // second ink picks the string, where half of it gives 80 at full ink, and the first picks the
  // bracketed group.
  EXPECT_EQ(Excerpt(array, "dup /Table", "dup /MatrixLMN"), R"(dup /Table [2 2 2 2 [
[<0000000000FF0000000000FF>
<0080000080FF0080000080FF>
][<FF0000FF00FFFF0000FF00FF>
<FF8000FF80FFFF8000FF80FF>
]]] put
)");
  EXPECT_TRUE(array.ends_with("] put]\n} ifelse\n"));

  // A slice has 4 * 4 = 16 nodes of four bytes, broken after nine nodes. The bytes are 1, 0.5, 0
  // and 0.2 of 255: FF, 80, 00 and 33.
  const std::string slice = "<" + Repeated("FF800033", 9) + "\n" + Repeated("FF800033", 7) + ">\n";
  EXPECT_EQ(
      Excerpt(Text(lum.ExtractCRD, press), "dup /RenderTable", "dup /BlackPoint"),
      "dup /RenderTable [4 4 4 [\n" + Repeated(slice, 4) + "] 4\n" + Repeated("{} bind\n", 4) + "] put\n");
}

TEST_F(PostScript, CurvesReadExactlySo) {
  const std::string curves = Excerpt(Text(lum.ExtractCSA, OpenProfile(MatrixProfile(GammaTag(2)).Build())),
                                     "dup /DecodeABC", "dup /MatrixABC");
  // The squares of 0/256 to 256/256, in lines of ten.
  EXPECT_TRUE(curves.starts_with("dup /DecodeABC [\n{{0 ")) << curves;
  // One line opens the array, 26 hold the 257 numbers, seven hold the lookup, and four close it:
  // the bind, two dups and the put.
  EXPECT_EQ(std::ranges::count(curves, '\n'), 1 + 26 + 7 + 4);
  // The last line of numbers starts at entry 250, (250/256) squared = 0.95367. The code after it
  // clamps to entry 256 from 1 up and to entry 0 from 0 down, and interpolates between: 0.251 *
  // 256 = 64.256 lies 0.256 of the way from entry 64 to 65. Each dup reuses the one procedure for
  // the next channel, as all three curves are equal.
  EXPECT_EQ(Excerpt(curves, "\n0.95367"), R"(
0.95367 0.96132 0.96899 0.9767 0.98444 0.9922 1}
dup 3 -1 roll 0 1 3 copy 3 -1 roll exch ge
{pop pop pop pop pop 256 get}
{pop 3 copy pop le {pop pop pop pop 0 get}
{exch dup 4 -1 roll exch sub 3 1 roll sub div 256 mul dup
floor dup 3 1 roll sub exch cvi dup 1 add 4 -1 roll exch
get 4 -1 roll 3 -1 roll get dup 4 1 roll sub mul add}
ifelse} ifelse
} bind
dup
dup
] put
)");
}

TEST_F(PostScript, BlackPointIsTheProfilesUnlessTheIntentIsAbsolute) {
  // The curve starts at 6553 of 65535, so device black has a tenth of the white's light: about
  // 0.096, 0.1 and 0.082 in XYZ.
  const OwnedProfile gray = OpenProfile(GrayProfile(CurveTag({65535 / 10, 65535})).Build());
  for (const ExtractProc extract : {lum.ExtractCSA, lum.ExtractCRD}) {
    const std::string key = "/BlackPoint [";
    std::istringstream numbers(Excerpt(Text(extract, gray), key).substr(key.size()));
    for (const double white : kD50) {
      double black = 0;
      // A failed read leaves 0, which lies well outside the tolerance.
      numbers >> black;
      EXPECT_NEAR(black, white / 10, 2.0 / 32768);  // a step of 16-bit XYZ, and one of L*
    }
    EXPECT_EQ(Excerpt(Text(extract, gray, kLUMAbsoluteColorimetric), key, "]"), key + "0 0 0");
  }
}

TEST_F(PostScript, HostileHeadersStayInsideTheirStrings) {
  const std::string description = R"x(a) put quit (\) ((%\)x";
  Bytes bytes = MatrixProfile()
                    .Set("desc"_code, DescriptionTag(description))
                    .Set("cprt"_code, TextTag("\1)\n\310"))
                    .Build();
  // These twelve bytes are the six 16-bit fields of the creation date. Each becomes 65535, five
  // digits where a normal date has four or two, so the date string grows to 30 characters.
  for (const size_t at : {24, 28, 32}) bytes = Patched(bytes, at, 0xFFFFFFFF);
  const std::string text = Text(lum.ExtractCRD, OpenProfile(bytes));
  EXPECT_TRUE(std::ranges::all_of(text, [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); }));
  // The interpreter must read back the very description that went in, and the 0 shows that the
  // text left only its dictionary.
  EXPECT_EQ(Interpret(text + "dup /Description get = /CreationDate get = count ="),
            description + "\n655356553565535655356553565535\n0\n");
}

TEST_F(PostScript, MeasuringAndWritingAgree) {
  const OwnedProfile profile = OpenProfile(PressProfile().Build());
  for (const ExtractProc extract : {lum.ExtractCSA, lum.ExtractCRD}) {
    const std::string text = Text(extract, profile, kLUMPerceptual);
    // One place more than the text needs, filled with a mark that shows which bytes were written.
    std::string buffer(text.size() + 1, '#');
    uint32_t size = 7;
    // One byte too few is refused, and the size keeps its 7 rather than reporting what was needed.
    EXPECT_CODE(extract(profile, kLUMPerceptual, buffer.data(), &size, text.size() - 1), "strO");
    EXPECT_EQ(size, 7u);
    // The last two marks are the text's final place, beyond the stated capacity, and the spare one
    // after it. Neither may be touched.
    EXPECT_TRUE(buffer.ends_with("##"));
    // The size now reports what was written, not the capacity, and the surviving mark proves that
    // no terminator follows the text.
    EXPECT_OK(extract(profile, kLUMPerceptual, buffer.data(), &size, buffer.size()));
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(buffer, text + '#');
  }
}

TEST_F(PostScript, RefusesWhatItCannotExpress) {
  // Byte offsets of fields in the ICC header.
  constexpr size_t kClass = 12, kSpace = 16, kIntent = 64, kIlluminantX = 68;
  const Bytes press = PressProfile().Build();
  // The zero whites go with the absolute intent, where the whites enter the result. With neither a
  // buffer nor a size to fill, the refusal must come from the profile and the intent.
  const struct {
    const char* fault;
    ExtractProc extract;
    Bytes profile;
    int32_t intent;
  } cases[] = {
      {"link", lum.ExtractCSA, Patched(press, kClass, "link"_code), 0},
      {"five channels", lum.ExtractCRD, Patched(press, kSpace, "5CLR"_code), 0},
      {"intent", lum.ExtractCSA, press, 4},
      {"header's intent", lum.ExtractCRD, Patched(press, kIntent, 9), kLUMProfileIntent},
      {"zero illuminant", lum.ExtractCSA, Patched(press, kIlluminantX, 0), kLUMAbsoluteColorimetric},
      {"zero illuminant", lum.ExtractCRD, Patched(press, kIlluminantX, 0), kLUMAbsoluteColorimetric},
      {"zero media white", lum.ExtractCRD, PressProfile().Set("wtpt"_code, XYZTag(1, 0, 1)).Build(),
       kLUMAbsoluteColorimetric},
  };
  for (const auto& c : cases)
    EXPECT_CODE(c.extract(OpenProfile(c.profile), c.intent, nullptr, nullptr, 0), "bPro") << c.fault;
  // A null profile is a bad parameter, with a code of its own, and not a bad profile.
  EXPECT_CODE(lum.ExtractCSA(nullptr, 0, nullptr, nullptr, 0), "parm");
}

}  // namespace
}  // namespace lum::test
