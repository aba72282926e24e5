/*
 * Computes the XYZ that a record gives for an input. EvaluateCSANormalized stretches fractions of
 * 0..1 over the input ranges and hands them to EvaluateCSA. There the kinds with a table first go
 * through EvaluateTable to get A, B and C, and all kinds then pass the ABC stage and the LMN stage
 * in turn. Nothing is kept between calls, and unusable procedures, tables or kinds end in "parm".
 */
#include "construction/csa/record.h"

#include <algorithm>

#include "frame/code.h"
#include "profiles/tags/number_encoding.h"

namespace lum {
namespace {

// The cell of a regular grid that holds a position, and how far into it that lies.
struct Cell {
  uint32_t index;
  double fraction;
};

Cell Locate(const LUMRange& range, double x, uint32_t points) {
  // The caller must see to at least two points and a range that is not empty, or this divides by
  // zero.
  const double position = LimitTo((x - range.low) / (range.high - range.low), 0, 1) * (points - 1);
  // The last point belongs to the cell before it, so index + 1 always exists. With 5 points over
  // 0..1, an x of 0.3 gives cell 1 and fraction 0.2, and an x of 1 gives cell 3 and fraction 1.
  const uint32_t index = std::min(static_cast<uint32_t>(position), points - 2);
  return {index, position - index};
}

// From D, E, F and perhaps G to A, B and C, by multilinear interpolation.
Triple EvaluateTable(const CSARecord& record, const CSAInput& values) {
  const uint32_t inputs = CSAInputCount(record);
  std::array<Cell, 4> cells;
  for (uint32_t i = 0; i < inputs; ++i) {
    const LUMRange& range = record.rangeHIJK[i];
    Require(record.tableSize[i] >= 2 && range.low < range.high, "parm"_code);
    const double decoded = EvaluateCSADecode(record.decodeDEFG[i], record.rangeDEFG[i], values[i]);
    cells[i] = Locate(range, decoded, record.tableSize[i]);
  }

  Triple abc{};
  // Visits the 8 or 16 corners of the cell. Bit i of the number picks the lower or upper point of
  // input i, and the weights add up to 1.
  for (uint32_t corner = 0; corner < 1u << inputs; ++corner) {
    std::array<uint32_t, 4> node{};
    double weight = 1;
    for (uint32_t i = 0; i < inputs; ++i) {
      const uint32_t step = corner >> i & 1;
      node[i] = cells[i].index + step;
      weight *= step ? cells[i].fraction : 1 - cells[i].fraction;
    }
    const std::span<const uint8_t, 3> bytes = CSATableNode(record, node);
    for (int i = 0; i < 3; ++i) abc[i] += weight * bytes[i];
  }
  // The weighted sum is still on the scale of bytes: 0 becomes the low end of the range and 255
  // the high end.
  for (int i = 0; i < 3; ++i) abc[i] = Across(record.rangeABC[i], abc[i] / 255);
  return abc;
}

// One of the two stages that end every space: a procedure for each input, then a matrix.
Triple EvaluateStage(std::span<const CSADecodeProc> procs, const LUMRange (&ranges)[3],
                     const double (&matrix)[9], const Triple& values) {
  Triple result{};
  for (size_t input = 0; input < procs.size(); ++input) {
    const double decoded = EvaluateCSADecode(procs[input], ranges[input], values[input]);
    // The matrix lies input by input, three outputs each. A space with one input has one procedure
    // and so uses only the first three entries.
    for (size_t output = 0; output < 3; ++output) result[output] += decoded * matrix[3 * input + output];
  }
  return result;
}

}  // namespace

uint32_t CSAInputCount(const CSARecord& record) {
  // Later code indexes arrays by this count, so an unknown kind must stop here.
  Require(record.kind >= kLUMCIEBasedA && record.kind <= kLUMCIEBasedDEFG, "parm"_code);
  return record.kind == kLUMCIEBasedA ? 1 : record.kind == kLUMCIEBasedDEFG ? 4 : 3;
}

std::span<const LUMRange> CSAInputRanges(const CSARecord& record) {
  return {HasTable(record) ? record.rangeDEFG : record.rangeABC, CSAInputCount(record)};
}

double EvaluateCSADecode(const CSADecodeProc& proc, const LUMRange& range, double x) {
  // Even an identity clips to its range.
  if (proc.type == kLUMDecodeIdentity) return LimitTo(x, range.low, range.high);
  Require(proc.type == kLUMDecodeSampled && proc.samples, "parm"_code);
  // An empty range has no position to look up and would make Locate divide by zero.
  if (range.low >= range.high) return proc.samples[0];
  const auto [index, fraction] = Locate(range, x, kLUMDecodeSampleCount);
  return proc.samples[index] + (proc.samples[index + 1] - proc.samples[index]) * fraction;
}

std::span<const uint8_t, 3> CSATableNode(const CSARecord& record, const std::array<uint32_t, 4>& node) {
  const auto element = [](const auto* array, uint32_t index) {
    Require(array && array[index], "parm"_code);
    return array[index];
  };
  // A string spans the last two dimensions.
  const bool fourInputs = record.kind == kLUMCIEBasedDEFG;
  const uint8_t* string =
      fourInputs ? element(element(record.tableDEFG, node[0]), node[1]) : element(record.tableDEF, node[0]);
  const size_t last = fourInputs ? 3 : 2;
  // Three bytes for each node, the last input running fastest. With a last size of 7, the final
  // indices 2 and 3 give (2 * 7 + 3) * 3 = byte 51.
  return std::span<const uint8_t, 3>(
      string + (size_t{node[last - 1]} * record.tableSize[last] + node[last]) * 3, 3);
}

Triple EvaluateCSA(const CSARecord& record, const CSAInput& values) {
  const Triple abc =
      HasTable(record) ? EvaluateTable(record, values) : Triple{values[0], values[1], values[2]};
  // One procedure for kind A and three for the rest, since a table turns four inputs into three.
  const std::span decodeABC(record.decodeABC, std::min(CSAInputCount(record), 3u));
  const Triple lmn = EvaluateStage(decodeABC, record.rangeABC, record.matrixABC, abc);
  Triple xyz = EvaluateStage(record.decodeLMN, record.rangeLMN, record.matrixLMN, lmn);
  // The matrices can produce negative values, which are raised to 0 only at the very end.
  for (double& component : xyz) component = std::max(component, 0.0);
  return xyz;
}

Triple EvaluateCSANormalized(const CSARecord& record, CSAInput fractions) {
  const std::span<const LUMRange> ranges = CSAInputRanges(record);
  for (size_t i = 0; i < ranges.size(); ++i) fractions[i] = Across(ranges[i], fractions[i]);
  return EvaluateCSA(record, fractions);
}

}  // namespace lum
