/*
 * Finds out what a record describes by evaluating it at chosen inputs and comparing the results
 * with what a known space would give. CSADataSpace names the space of the inputs. IsLabCSA and
 * CSADecodesToLab compare with the CIELAB formulas at a grid of nodes, while the device spaces are
 * told apart by the signs of a and b at a few landmark colours. CSABrightestColor builds on the
 * same tests to choose its inputs. All of them evaluate through EvaluateCSA or
 * EvaluateCSANormalized, so a record those refuse is refused here with "parm" as well.
 */
#include "construction/csa/recognition.h"

#include <algorithm>
#include <cmath>

#include "construction/connection_space.h"

namespace lum {
namespace {

// An absolute difference, whatever the size of the numbers: it serves matrix entries, range ends
// and XYZ alike.
constexpr double kTolerance = 0.0001;
constexpr std::array<LUMRange, 3> kLabBox = {{{0, 100}, {-128, 127}, {-128, 127}}};

// Spans of different lengths are unequal.
bool NearlyEqual(std::span<const double> a, std::span<const double> b) {
  return std::ranges::equal(a, b, [](double x, double y) { return CSANearlyEqual(x, y); });
}

// Tests 125 inputs, a quarter of 0..1 apart.
template <class Test>
bool AllNodes(Test test) {
  const LutShape grid = {.gridPoints = 5};
  for (uint32_t index = 0; index < grid.NodeCount(); ++index) {
    if (!test(grid.Node(index))) return false;
  }
  return true;
}

// Undoes XYZToScaledLab. X is found as the Y of a lightness: an L of 50 with an a of 100 gives 50
// + 23.2 = 73.2. That sum can fall below 0 for strong colours and is held there, as EvaluateCSA
// holds its XYZ.
Triple CSALabToXYZ(const Triple& lab, const LUMXYZ& white) {
  const auto [l, a, b] = lab;
  return {white.x * LStarToY(std::max(0.0, l + 116.0 / 500 * a)), white.y * LStarToY(l),
          white.z * LStarToY(std::max(0.0, l - 116.0 / 200 * b))};
}

// Relative to the record's own white and without adaptation, so that a neutral comes out near an a
// and b of 0.
Triple EvaluateCSALab(const CSARecord& record, const CSAInput& fractions) {
  return XYZToScaledLab(EvaluateCSANormalized(record, fractions), ToTriple(record.whitePoint));
}

// Where a kind of device has its colours, as fractions of the input ranges.
struct Landmarks {
  CSAInput cyan, magenta, yellow, red, green, blue, neutral, darkest;
};

// The neutral is black here, the same point as the darkest.
constexpr Landmarks kRGBLandmarks = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0},
                                     {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
// The first input carries the lightness, and the other two rest at 0.5 for a neutral. Rough
// positions are enough, as mostly signs are tested.
constexpr Landmarks kYCbCrLandmarks = {{0.7, 0.7, 0},   {0.4, 0.8, 0.9}, {0.9, 0, 0.6}, {0.3, 0.3, 1},
                                       {0.6, 0.2, 0.1}, {0.1, 1, 0.4},   {0, 0.5, 0.5}, {0, 0.5, 0.5}};
// The neutral is black ink alone, the darkest all four inks together.
constexpr Landmarks kCMYKLandmarks = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 1, 1, 0},
                                      {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}};

// Looks at the direction of each hue and not at its amount, so that very different devices pass.
// Red needs only a + b above 0, since either may be slightly negative. The neutral may stray by
// less than 20 in a and in b.
bool CSAHueOrderingCheck(const CSARecord& record, const Landmarks& landmarks) {
  struct Lab {
    double l, a, b;
  };
  const auto at = [&](const CSAInput& input) {
    const Triple lab = EvaluateCSALab(record, input);
    return Lab{lab[0], lab[1], lab[2]};
  };
  const Lab cyan = at(landmarks.cyan);
  const Lab red = at(landmarks.red);
  const Lab blue = at(landmarks.blue);
  const Lab neutral = at(landmarks.neutral);
  return cyan.a < 0 && cyan.b < 0 && at(landmarks.magenta).a > 0 && at(landmarks.yellow).b > 0 &&
         red.a + red.b > 0 && at(landmarks.green).a < 0 && blue.b < 0 && at(landmarks.darkest).l <= blue.l &&
         std::abs(neutral.a) < 20 && std::abs(neutral.b) < 20;
}

bool IsPlausibleYCbCrCSA(const CSARecord& record) { return CSAHueOrderingCheck(record, kYCbCrLandmarks); }

// Each input feeds one of X, Y and Z, in proportion.
bool IsXYZCSA(const CSARecord& record) {
  const auto beginsAtZero = [](const LUMRange& range) {
    return CSANearlyEqual(range.low, 0) && range.low < range.high;
  };
  if (record.kind != kLUMCIEBasedABC || !std::ranges::all_of(record.rangeABC, beginsAtZero)) return false;

  // The result at full input fixes the three proportions that the loop then checks.
  const Triple top = EvaluateCSANormalized(record, {1, 1, 1});
  for (int channel = 0; channel < 3; ++channel) {
    for (int i = 0; i <= 255; ++i) {
      CSAInput input{};
      Triple expected{};
      input[channel] = i / 255.0;
      expected[channel] = input[channel] * top[channel];
      // Only the driven output may differ from 0. If the top X is 0.9, a first input of 51/255 =
      // 0.2 must give 0.18, 0, 0.
      if (!CSANearlyEqual(EvaluateCSANormalized(record, input), expected)) return false;
    }
  }
  return true;
}

// The customary way to write CIELAB: L, M and N are the three f-values, held within 0..1.
bool HasLabPattern(const CSARecord& record) {
  // Three entries for each input: L adds to all three f-values, a to the first alone, and b is
  // taken from the third.
  constexpr double kLabToF[] = {1, 1, 1, 1, 0, 0, 0, 0, -1};
  return record.kind == kLUMCIEBasedABC && CSARangeCoversLab(record) && IsUnitRangeN(record.rangeLMN) &&
         CSAIsIdentityMatrix(record.matrixLMN) && NearlyEqual(record.matrixABC, kLabToF);
}

// Whether DecodeLMN would leave this colour unclipped. An L of 100 with an a of 127 has an fx of 1
// + 0.254, beyond a range that ends at 1.
bool FValuesWithin(const LUMRange (&ranges)[3], const Triple& lab) {
  const double fy = (lab[0] + 16) / 116;
  const Triple f = {fy + lab[1] / 500, fy, fy - lab[2] / 200};
  return std::ranges::equal(f, ranges, [](double value, const LUMRange& range) {
    return value >= range.low && value <= range.high;
  });
}

}  // namespace

// A NaN on either side compares as unequal.
bool CSANearlyEqual(double a, double b) { return std::abs(a - b) < kTolerance; }

bool CSANearlyEqual(const Triple& a, const Triple& b) { return NearlyEqual(a, b); }

bool IsUnitRangeN(std::span<const LUMRange> ranges) {
  return std::ranges::all_of(ranges, [](const LUMRange& range) {
    return CSANearlyEqual(range.low, 0) && CSANearlyEqual(range.high, 1);
  });
}

bool CSAIsIdentityMatrix(const double (&matrix)[9]) {
  constexpr double kIdentity[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  return NearlyEqual(matrix, kIdentity);
}

// Compares at steps of 1/255 of the range and gives up at the first miss. The procedure clips its
// input to the range, so nothing outside it is tested.
bool CSADecodeIsShift(const CSADecodeProc& proc, const LUMRange& range, double shift, int sampleCount) {
  for (int i = 0; i < sampleCount; ++i) {
    const double x = Across(range, i / 255.0);
    if (!CSANearlyEqual(x + shift, EvaluateCSADecode(proc, range, x))) return false;
  }
  return true;
}

bool CSADecodesAreIdentity(const CSADecodeProc (&procs)[3], const LUMRange (&ranges)[3]) {
  return std::ranges::equal(procs, ranges, [](const CSADecodeProc& proc, const LUMRange& range) {
    // The identity type passes unseen. For a sampled one the count is one short, so its last
    // sample has no say.
    return proc.type == kLUMDecodeIdentity || CSADecodeIsShift(proc, range, 0, kLUMDecodeSampleCount - 1);
  });
}

Code CSADataSpace(const CSARecord& record) {
  const uint32_t inputs = CSAInputCount(record);
  if (inputs == 1) return "GRAY"_code;
  if (inputs == 4) return CSAHueOrderingCheck(record, kCMYKLandmarks) ? "CMYK"_code : "4CLR"_code;
  // The strict proportional test runs before the looser hue tests, and RGB before YCbCr, so the
  // first match wins. Whatever matches none keeps a generic name.
  if (IsXYZCSA(record)) return "XYZ "_code;
  if (CSAHueOrderingCheck(record, kRGBLandmarks)) return "RGB "_code;
  return IsPlausibleYCbCrCSA(record) ? "YCbr"_code : "3CLR"_code;
}

// The overlap of each range with the box: -200..200 for a becomes -128..127, while -100..100 stays
// as it is.
std::array<LUMRange, 3> CSALabRanges(const CSARecord& record) {
  std::array<LUMRange, 3> ranges;
  std::ranges::transform(CSAInputRanges(record), kLabBox, ranges.begin(), [](LUMRange own, LUMRange box) {
    return LUMRange{std::max(own.low, box.low), std::min(own.high, box.high)};
  });
  return ranges;
}

// Ranges wider than the box pass too. A record without exactly three inputs fails, as the lengths
// differ.
bool CSARangeCoversLab(const CSARecord& record) {
  return std::ranges::equal(CSAInputRanges(record), kLabBox, [](LUMRange own, LUMRange box) {
    return own.low <= box.low + kTolerance && own.high >= box.high - kTolerance;
  });
}

bool IsLabCSA(const CSARecord& record) {
  if (CSAInputCount(record) != 3) return false;
  const std::array<LUMRange, 3> ranges = CSALabRanges(record);
  const bool clipsFValues = HasLabPattern(record);
  // The nodes are spread over the narrowed ranges and evaluated as real L, a and b values, not as
  // fractions.
  return AllNodes([&](const CSAInput& node) {
    const Triple lab = {Across(ranges[0], node[0]), Across(ranges[1], node[1]), Across(ranges[2], node[2])};
    // In the customary form the record clips f-values that the formula does not, so these nodes
    // would differ even in a true Lab space. They are passed over.
    if (clipsFValues && !FValuesWithin(record.rangeLMN, lab)) return true;
    return CSANearlyEqual(EvaluateCSA(record, {lab[0], lab[1], lab[2]}), CSALabToXYZ(lab, record.whitePoint));
  });
}

bool CSADecodesToLab(const CSARecord& record) {
  // With kind ABC the copy skips any table, and with identity procedures the node stands for the
  // results of DecodeABC. The middle node, 0.5 each, must then give the XYZ of L 50, a 0, b 0.
  CSARecord tail = record;
  tail.kind = kLUMCIEBasedABC;
  std::ranges::fill(tail.decodeABC, CSADecodeProc{kLUMDecodeIdentity});
  return AllNodes([&](const CSAInput& node) {
    const Triple lab = {100 * node[0], 256 * node[1] - 128, 256 * node[2] - 128};
    return CSANearlyEqual(EvaluateCSANormalized(tail, node), CSALabToXYZ(lab, record.whitePoint));
  });
}

// Lab and YCbCr have a known place for white, so one evaluation is enough. For other spaces a
// coarse grid is searched.
Triple CSABrightestColor(const CSARecord& record) {
  const uint32_t inputs = CSAInputCount(record);
  if (IsLabCSA(record)) return EvaluateCSA(record, {100, 0, 0});
  if (inputs == 3 && IsPlausibleYCbCrCSA(record)) {
    return EvaluateCSANormalized(record, {1, 128.0 / 255, 128.0 / 255});
  }

  // Only the two ends for one input, but 27 nodes for three inputs and 81 for four.
  const LutShape grid = {.inputs = inputs, .gridPoints = inputs == 1 ? 2u : 3u};
  Triple brightest{};
  for (uint32_t index = 0; index < grid.NodeCount(); ++index) {
    const Triple xyz = EvaluateCSANormalized(record, grid.Node(index));
    // On a tie the earlier node stays. If no Y is above 0 the result is zero, which callers must
    // not divide by.
    if (xyz[1] > brightest[1]) brightest = xyz;
  }
  return brightest;
}

}  // namespace lum
