/*
 * Reads a tag made of a chain of processing elements: sets of segmented curves, matrices and
 * grids. Each element must take as many channels as the one before it gives, and the steps are
 * collected in that order. Positions come from the tag and may be shared, so counts and the total
 * of bytes visited are bounded while reading. Formulas are tested on the interval they serve
 * before a curve accepts them. Around the elements, colours are changed from the engine's units to
 * those of the connection space and back.
 */
#include "engine/readers/mpe_tag_reader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/readers/curve_builders.h"
#include "engine/steps/pcs_steps.h"
#include "engine/steps/segmented_curve_step.h"
#include "engine/steps/table_step.h"
#include "profiles/header.h"
#include "profiles/tag_stream.h"

namespace lum {
namespace {

// Far more than any real tag has. Each costs time for every pixel, but the tag as little as eight bytes.
constexpr uint32_t kMaxElements = 256;
// An offset and a size, four bytes each.
constexpr uint32_t kPositionSize = 8;

// The inputs of a curve segment: those above `low`, up to `high`. The outer segments lack an end.
struct Interval {
  std::optional<double> low, high;
};

bool IsWhole(double value) { return value == std::trunc(value); }

// (ax + b)^g + c
bool PowerIsDefined(double g, double a, double b, Interval x) {
  // The base is then `b` throughout: a negative one needs a whole exponent, and 0 must not meet a
  // negative exponent.
  if (a == 0) return (IsWhole(g) || b >= 0) && (g >= 0 || b != 0);
  if (!IsWhole(g)) {
    // A fractional exponent needs a base of at least 0 everywhere, so the end with the smallest
    // base is tested: the lower for a rising line, the upper for a falling one. If that end is
    // open, the base falls without limit.
    const std::optional<double> lowestBaseAt = a > 0 ? x.low : x.high;
    if (!lowestBaseAt || a * *lowestBaseAt + b < 0) return false;
  }
  const double pole = -b / a;
  // A negative exponent must not meet a base of 0. For x - 0.5 the pole is at 0.5: the segment
  // above 0.5 and up to 1 passes because its lower end is not part of it, while the one from 0 up
  // to 0.5 fails.
  return g >= 0 || (x.low && pole <= *x.low) || (x.high && pole > *x.high);
}

// a log10(b x^g + c) + d
bool LogarithmIsDefined(double g, double b, double c, Interval x) {
  constexpr double kFarAway = 10000;
  if (!IsWhole(g) && !(x.low && *x.low >= 0)) return false;
  const auto isDefinedAt = [&](double end) { return b * std::pow(end, g) + c >= 0; };
  // The argument of the logarithm is tested at the two ends, with -10000 or 10000 in place of a
  // missing one.
  return isDefinedAt(x.low.value_or(-kFarAway)) && isDefinedAt(x.high.value_or(kFarAway));
}

// a b^(cx + d) + e
bool ExponentialIsDefined(double b, double c, double d) { return b >= 0 || (c == 0 && IsWhole(d)); }

bool FormulaIsDefined(CurveSegment::Kind kind, std::span<const float> p, Interval x) {
  // Outer factors and added constants are not passed on, as they cannot make a formula undefined.
  // An unknown kind answers false, which ReadSegment turns into "bPro".
  switch (kind) {
    case CurveSegment::Kind::kPower: return PowerIsDefined(p[0], p[1], p[2], x);
    case CurveSegment::Kind::kLogarithm: return LogarithmIsDefined(p[0], p[2], p[3], x);
    case CurveSegment::Kind::kExponential: return ExponentialIsDefined(p[1], p[2], p[3]);
    default: return false;
  }
}

class MPETagReader {
 public:
  MPETagReader(const LUMProfile& profile, Code signature)
      : root_(profile.Root()), stream_(profile, signature) {}

  ICCStepList Read(uint32_t inputs, uint32_t outputs) {
    Require(ReadType() == "mpet"_code, "bPro"_code);
    Require(stream_.ReadU16() == inputs && stream_.ReadU16() == outputs, "bPro"_code);
    uint32_t channels = inputs;
    const uint32_t elements = stream_.ReadU32();
    // Comes before the limit on elements, so that a count the tag has no room for is "bPro", and
    // only one that fits but is too large is "uPro".
    Require(elements <= stream_.Remaining() / kPositionSize, "bPro"_code);
    Require(elements <= kMaxElements, "uPro"_code);
    // `channels` runs along the chain. With no elements at all it keeps the number of inputs, so
    // the tag then passes only if inputs and outputs are equal, and gives no steps.
    VisitPositions(0, elements, [&](uint32_t /*index*/) { channels = ReadElement(channels); });
    Require(channels == outputs, "bPro"_code);
    return std::move(steps_);
  }

 private:
  // With the reserved word that follows it.
  Code ReadType() {
    const Code type = stream_.ReadU32();
    stream_.ReadU32();
    return type;
  }

  // Reads a table of offsets from `base` and sizes, and calls `visit` with the stream at each offset.
  template <class Visit>
  void VisitPositions(uint32_t base, uint32_t count, Visit visit) {
    for (uint32_t index = 0; index < count; ++index) {
      const uint32_t offset = stream_.ReadU32();
      stream_.ReadU32();  // the size, which the contents imply
      // Remembered because `visit` moves the stream; without the return to it, the next entry
      // would be read from the wrong place.
      const uint32_t next = stream_.Position();
      const uint32_t start = (CheckedSize(base) + offset).Within(stream_.Size(), "bPro"_code);
      stream_.Seek(start);
      visit(index);
      // Several entries may point to the same contents, so a small tag could ask for a great deal
      // of work. Nested calls add their own bytes, and they leave the stream behind their table,
      // so the outer call counts only what lies before that.
      visitedBytes_ += stream_.Position() - start;
      Require(visitedBytes_ <= MaxExpandedSize(stream_.Size()), "uPro"_code);
      stream_.Seek(next);
    }
  }

  Vector<float> ReadFloats(CheckedSize count) {
    // The count is held against what is left of the tag before memory is taken for it, and an
    // overflow in CheckedSize is refused here too. A count of 0 gives an empty vector.
    Vector<float> values(count.Within(stream_.Remaining() / sizeof(float), "bPro"_code), root_);
    for (float& value : values) value = stream_.ReadFloat32();
    return values;
  }

  // Answers its number of outputs.
  uint32_t ReadElement(uint32_t inputs) {
    // The curves of a "cvst" give their offsets from this point, not from the start of the tag.
    const uint32_t start = stream_.Position();
    const Code type = ReadType();
    Require(stream_.ReadU16() == inputs, "bPro"_code);
    const uint32_t outputs = stream_.ReadU16();
    switch (type) {
      case "cvst"_code:
        Require(outputs == inputs, "bPro"_code);
        VisitPositions(start, inputs, [this](uint32_t channel) { ReadSegmentedCurve(channel); });
        break;
      case "matf"_code: ReadMatrix(inputs, outputs); break;
      case "clut"_code:
        steps_.Append(MakeMDTableFromCLUTElement(root_, stream_, stream_.Size(), inputs, outputs));
        break;
      default: Fail("bPro"_code);
    }
    return outputs;
  }

  void ReadMatrix(uint32_t inputs, uint32_t outputs) {
    // One row of coefficients for each output, then one offset for each output. For three by three
    // that makes 12 values, and row 1 takes values 3, 4 and 5 with offset 10.
    const Vector<float> values = ReadFloats(CheckedSize(outputs) * (inputs + 1));
    if (inputs != 3 || outputs != 3) {
      return steps_.Append(MakeQxPMatrixStep(root_, MatrixElement(outputs, inputs, values)));
    }
    Matrix3x4 matrix;
    for (size_t row = 0; row < 3; ++row) {
      matrix.m[row] = {values[3 * row], values[3 * row + 1], values[3 * row + 2], values[9 + row]};
    }
    steps_.Append(MakeMatrixStep(root_, matrix, /*unclamped=*/true));
  }

  void ReadSegmentedCurve(uint32_t channel) {
    Require(ReadType() == "curf"_code, "bPro"_code);
    const uint32_t segments = stream_.ReadU16();
    stream_.ReadU16();  // reserved
    Require(segments != 0, "bPro"_code);
    const Vector<float> breakpoints = ReadFloats(segments - 1);
    // Looks for a neighbour that is not greater than the one before it, so equal breakpoints are
    // refused as well, and each inner interval has some width.
    Require(std::ranges::adjacent_find(breakpoints, std::not_fn(std::less{})) == breakpoints.end(),
            "bPro"_code);

    auto curve = MakeMPECurveStep(root_, channel, breakpoints);
    Interval interval;
    for (const float breakpoint : breakpoints) {
      // The last upper end becomes the new lower one. Breakpoints 0 and 1 give three segments: up
      // to 0, above 0 up to 1, and above 1; the last is added after the loop.
      interval = {interval.high, breakpoint};
      curve->AddSegment(ReadSegment(interval));
    }
    curve->AddSegment(ReadSegment({interval.high, std::nullopt}));
    steps_.Append(std::move(curve));
  }

  ICCMPECurveSegment ReadSegment(Interval interval) {
    const Code type = ReadType();
    if (type == "samf"_code) {
      // Samples are spread between two ends, so the first and last segments of a curve cannot be
      // sampled.
      Require(interval.low && interval.high, "bPro"_code);
      return MakeSampledSegment(root_, ReadFloats(stream_.ReadU32()));
    }
    Require(type == "parf"_code, "bPro"_code);
    const uint32_t function = stream_.ReadU16();
    stream_.ReadU16();  // reserved
    const CurveSegment::Kind kind{function};
    // A power has g, a, b and c, the other formulas one more. An unknown kind also reads five, and
    // is refused by the check that follows.
    const Vector<float> parameters = ReadFloats(kind == CurveSegment::Kind::kPower ? 4 : 5);
    Require(FormulaIsDefined(kind, parameters, interval), "bPro"_code);
    return MakeParametricSegment(root_, function, parameters);
  }

  LUMGlobals& root_;
  LUMProfileTagStream stream_;
  ICCStepList steps_;
  uint64_t visitedBytes_ = 0;  // shared ones count each time
};

// The elements work on the connection space's own units, not on the engine's.
ICCStepList ChangeUnits(LUMGlobals& root, TagEnd end, double xyzFactor,
                        CurveStep (*makeLabCurve)(LUMGlobals&, uint32_t)) {
  if (!end.isPCS) return {};
  if (end.space == "XYZ "_code) return OnThreeChannels(MakeLinearCurve(root, 0, xyzFactor, /*hybrid=*/true));
  ICCStepList steps;
  // Lightness is scaled differently from a* and b*, so each channel gets its own curve, while XYZ
  // shares one factor.
  for (const uint32_t channel : {0, 1, 2}) steps.Append(makeLabCurve(root, channel));
  return steps;
}

}  // namespace

ICCStepList ReadMPETag(const LUMProfile& profile, Code signature, TagEnd input, TagEnd output) {
  LUMGlobals& root = profile.Root();
  // The order matters: the engine's values are taken to real units first, the elements work on
  // those, and their results are brought back last. An end that is not a connection space gets no
  // steps.
  ICCStepList steps = ChangeUnits(root, input, kXYZPerTileUnit, MakeLabDenormalizeCurve);
  steps.Append(MPETagReader(profile, signature)
                   .Read(ICCSpaceChannelCount(input.space), ICCSpaceChannelCount(output.space)));
  steps.Append(ChangeUnits(root, output, kTileUnitsPerXYZ, MakeLabNormalizeCurve));
  return steps;
}

}  // namespace lum
