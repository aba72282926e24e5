// The RGB spaces of ITU-R BT.601 and BT.709, in full range and in the two studio ranges.
#include "construction/video_profile.h"

#include <algorithm>
#include <cmath>

#include "construction/common_tags.h"
#include "construction/connection_space.h"
#include "profiles/tags/curve_tags.h"
#include "profiles/tags/lut_tag.h"
#include "profiles/tags/value_tags.h"

namespace lum {
namespace {

// Rows X, Y and Z of the matrix from linear RGB, adapted to D50, in 65536ths.
using Primaries = std::array<FixedXYZ, 3>;
// The columns are red, green and blue, so a row's sum is a component of white. Here they are
// 63190, 65536 and 54060, or 0.9642, 1 and 0.8249 after division by 65536, and the two matrices
// below have the same sums.
constexpr Primaries kPAL = {{{29835, 24091, 9264}, {15223, 46388, 3925}, {952, 6873, 46235}}};
constexpr Primaries kNTSC = {{{27282, 25769, 10139}, {14528, 46090, 4918}, {894, 5985, 47181}}};
constexpr Primaries kHDTV = {{{28577, 25238, 9375}, {14581, 46983, 3972}, {912, 6362, 46786}}};

// The code values of black and of white.
constexpr LUMRange kFullRange = {0, 1};
// About 0.0627 and 0.9216, as fractions of the largest 8-bit code.
constexpr LUMRange kStudio8Bit = {16.0 / 255, 235.0 / 255};
// The 10-bit codes 64 and 940 are shifted up by six bits into 16-bit values, 4096 and 60160, so
// the fractions, 0.0625 and 0.9180, differ slightly from the 8-bit ones.
constexpr LUMRange kStudio10Bit = {64 * 64.0 / 65535, 940 * 64.0 / 65535};

struct VideoSpace {
  Code code;
  const char* description;
  Primaries primaries;
  LUMRange range;
};

// The last letter of a code gives the range: f for full, s for 8-bit studio and S for 10-bit
// studio. Some codes therefore differ only in case.
constexpr VideoSpace kVideoSpaces[] = {
    {"r6pf"_code, "SDTV PAL", kPAL, kFullRange},
    {"r6ps"_code, "SDTV PAL 16-235", kPAL, kStudio8Bit},
    {"r6pS"_code, "SDTV PAL 64-940", kPAL, kStudio10Bit},
    {"r6nf"_code, "SDTV NTSC", kNTSC, kFullRange},
    {"r6ns"_code, "SDTV NTSC 16-235", kNTSC, kStudio8Bit},
    {"r6nS"_code, "SDTV NTSC 64-940", kNTSC, kStudio10Bit},
    {"r7hf"_code, "HDTV (Rec. 709)", kHDTV, kFullRange},
    {"r7hs"_code, "HDTV (Rec. 709) 16-235", kHDTV, kStudio8Bit},
    {"r7hS"_code, "HDTV (Rec. 709) 64-940", kHDTV, kStudio10Bit},
};

// Goes only into the chromatic adaptation tag. The primaries above are already adapted, so the
// tables must not apply it again.
constexpr Matrix3x4 kD65ToD50 = {{{{1.047886, 0.02291877, -0.0502161},
                                   {0.02958178, 0.99048352, -0.01707871},
                                   {-0.00925188, 0.01507261, 0.75167813}}}};

// The transfer function: V = 1.099 L^0.45 - 0.099, and V = 4.5 L below L = 0.018.
constexpr double kGain = 1.099;
constexpr double kExponent = 0.45;
constexpr double kOffset = 0.099;
constexpr double kToeSlope = 4.5;
constexpr double kToeLight = 0.018;
// The signal where the straight part ends, 4.5 * 0.018.
constexpr double kToeSignal = 0.081;

// The inverse of the transfer function, with the range's black and white folded into its
// parameters. For 16-235 the width is 219/255, or 0.8588, and the straight part ends at 0.081 *
// 0.8588 + 0.0627, about 0.132. A signal of 16/255 gives light 0, and 235/255 gives 1.
CParametricCurveTag SignalToLight(const LUMRange& range) {
  const double width = range.high - range.low;
  return CParametricCurveTag({1 / kExponent, 1 / (kGain * width), (kOffset - range.low / width) / kGain,
                              1 / (kToeSlope * width), kToeSignal * width + range.low, 0,
                              -range.low / (kToeSlope * width)});
}

// The scale sits inside the power, so it is raised to 1/0.45 to come out as kGain * width. Light 1
// then gives 1.099 * width - 0.099 * width + low, which is the range's high end, and light 0 gives
// its low end.
CParametricCurveTag LightToSignal(const LUMRange& range) {
  const double width = range.high - range.low;
  return CParametricCurveTag({kExponent, std::pow(kGain * width, 1 / kExponent), 0, kToeSlope * width,
                              kToeLight, range.low - kOffset * width, range.low});
}

// The M curves sit on the device side of the matrix in both tag types: "mAB " applies them before
// the matrix and "mBA " after it. One layout thus serves both directions, and the B curves are
// left at their default.
void AddTable(ProfileWriter& writer, Code type, std::initializer_list<Code> signatures,
              const CProfileTag& curve, const Matrix3x4& matrix) {
  CLutTag table(writer.Root(), type, signatures, 3);
  for (int channel = 0; channel < 3; ++channel) {
    table.AddMCurve(curve);
    table.AddBCurve(CTRCTag());
  }
  table.SetMatrix(matrix);
  writer.AddTag(table);
}

void AddTables(ProfileWriter& writer, const VideoSpace& space) {
  Matrix3x4 toXYZ;
  for (int row = 0; row < 3; ++row) std::ranges::copy(FromFixed(space.primaries[row]), toXYZ.m[row].begin());
  const CParametricCurveTag toLight = SignalToLight(space.range);
  AddTable(writer, "mAB "_code, {"A2B0"_code, "A2B2"_code}, toLight,
           Matrix3x4::Multiply(PerceptualEncoding(), toXYZ));
  AddTable(writer, "mAB "_code, {"A2B1"_code}, toLight, Matrix3x4::Multiply(ColorimetricEncoding(), toXYZ));

  // Invert works in place, so it gets a copy. The right-hand matrix of a product acts first: the
  // connection-space encoding is undone, and then XYZ is taken to linear RGB.
  Matrix3x4 fromXYZ = toXYZ;
  Require(fromXYZ.Invert(), "gen "_code);
  const CParametricCurveTag toSignal = LightToSignal(space.range);
  AddTable(writer, "mBA "_code, {"B2A0"_code, "B2A2"_code}, toSignal,
           Matrix3x4::Multiply(fromXYZ, PerceptualDecoding()));
  AddTable(writer, "mBA "_code, {"B2A1"_code}, toSignal,
           Matrix3x4::Multiply(fromXYZ, ColorimetricDecoding()));
}

}  // namespace

ProfileRef MakeVideoProfile(LUMGlobals& root, Code code) {
  const VideoSpace* space = std::ranges::find(kVideoSpaces, code, &VideoSpace::code);
  if (space == std::end(kVideoSpaces)) return nullptr;

  // The date is fixed, so repeated calls for a code write the same header.
  ProfileWriter writer(root, NewHeader({0x04200000,
                                        "scnr"_code,
                                        "RGB "_code,
                                        "XYZ "_code,
                                        kLUMRelativeColorimetric,
                                        {2007, 10, 24},
                                        /*platform=*/0}));
  AddVersion4Tags(writer, space->description, kTruncatedD50);
  AddTables(writer, *space);
  writer.AddTag(CChromaticAdaptationTag(kD65ToD50));
  writer.AddTag(CSignatureTag("tech"_code, "vidc"_code));  // a video camera
  writer.AddTag(CSignatureTag("ciis"_code, "fpce"_code));  // focal-plane colorimetry
  return writer.MakeProfile();
}

}  // namespace lum
