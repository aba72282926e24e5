// A PostScript CIE-based colour space, evaluated as an interpreter would. A record may be malformed: whatever
// an evaluation needs and does not find is "parm".
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "lum/construction.h"
#include "profiles/colour_maths.h"

namespace lum {

using CSARecord = LUMCSARecord;
using CSADecodeProc = LUMCSADecodeProc;
using CSAInput = std::array<double, 4>;  // unused components are ignored

inline constexpr LUMRange kUnitRange = {0, 1};

// The host's record, which on the 32-bit target may be in the earlier, shorter layout.
CSARecord ReadCSARecord(const void* hostRecord);

// 1, 3 or 4.
uint32_t CSAInputCount(const CSARecord& record);
inline bool HasTable(const CSARecord& record) {
  return record.kind == kLUMCIEBasedDEF || record.kind == kLUMCIEBasedDEFG;
}
// RangeA, RangeABC, RangeDEF or RangeDEFG.
std::span<const LUMRange> CSAInputRanges(const CSARecord& record);

// The point that lies `fraction` of the way through a range.
inline double Across(const LUMRange& range, double fraction) {
  return range.low + (range.high - range.low) * fraction;
}

// `x` is first limited to the range.
double EvaluateCSADecode(const CSADecodeProc& proc, const LUMRange& range, double x);

// The three bytes of a node of the table, which must lie within its sizes.
std::span<const uint8_t, 3> CSATableNode(const CSARecord& record, const std::array<uint32_t, 4>& node);

// XYZ, from values in the input ranges or from fractions of them.
Triple EvaluateCSA(const CSARecord& record, const CSAInput& values);
Triple EvaluateCSANormalized(const CSARecord& record, CSAInput fractions);

}  // namespace lum
