/*
 * Evaluates sampled curves and writes tone curves as "curv" or "para" tags. A CTRCTag holds either
 * a view of a caller's table, which is rescaled and offset only on writing, or 16-bit entries of
 * its own, computed when the setter runs. Each setter replaces what an earlier one set, and the
 * size and the writing add both counts because one of them is zero.
 */
#include "profiles/tags/curve_tags.h"

#include <algorithm>
#include <cmath>

#include "frame/byte_order.h"

namespace lum {
namespace {

constexpr double kGammaScale = 256;  // u8Fixed8

// By function type.
constexpr std::array<uint32_t, 5> kParameterCounts = {1, 3, 4, 5, 7};

uint32_t RawEntry(const CurveTable& table, uint32_t index) {
  const auto* bytes = static_cast<const uint8_t*>(table.entries);
  return table.bytesPerEntry == 1 ? bytes[index] : LoadUnaligned<uint16_t>(bytes + size_t{2} * index);
}

double RaiseBlack(double value, double offset) { return value * (1 - offset) + offset; }

}  // namespace

double CurveTableEntry(const CurveTable& table, uint32_t index) {
  return RawEntry(table, index) / (table.bytesPerEntry == 1 ? 255.0 : 65535.0);
}

double EvaluateCurveTable(const CurveTable& table, double x) {
  if (!table.entries || table.count < 2) return x;
  const double position = x * (table.count - 1);
  // Stops at count - 2 so that the next entry exists. In a table of 5, x = 1 gives position 4,
  // index 3 and a fraction of 1, which is the last entry.
  const auto index = static_cast<uint32_t>(LimitTo(position, 0, table.count - 2));
  const double below = CurveTableEntry(table, index);
  return below + (position - index) * (CurveTableEntry(table, index + 1) - below);
}

CTRCTag& CTRCTag::SetGamma(double gamma, double blackOffset) {
  // Rounded to a 16-bit step first, so that an offset too small to show, such as 0.000005 (a third
  // of a step), keeps the one-entry form. A larger one cannot be said by a gamma alone and is
  // sampled.
  const double offset = RoundHalfAway(blackOffset * 65535) / 65535.0;
  if (offset != 0) return SetFunction([=](double x) { return RaiseBlack(std::pow(x, gamma), offset); });
  table_ = {};
  // A gamma of 2.2 gives 563.2 and is stored as 563.
  own_[0] = ToTableEntry(gamma * kGammaScale);
  ownCount_ = 1;
  return *this;
}

CTRCTag& CTRCTag::SetTable(const CurveTable& table, double blackOffset) {
  if (table.count == 1) return SetGamma(RawEntry(table, 0) / kGammaScale, blackOffset);
  table_ = table;
  tableOffset_ = blackOffset;
  ownCount_ = 0;
  return *this;
}

uint32_t CTRCTag::DataSize() const {
  return SizeInProfile(CheckedSize(table_.count + ownCount_) * 2 + kTagBodyOffset + 4);
}

void CTRCTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, "curv"_code);
  stream.WriteU32(table_.count + ownCount_);
  for (uint32_t i = 0; i < table_.count; ++i) {
    stream.WriteU16(EncodeUnit16(RaiseBlack(CurveTableEntry(table_, i), tableOffset_)));
  }
  for (uint32_t i = 0; i < ownCount_; ++i) stream.WriteU16(own_[i]);
}

CParametricCurveTag::CParametricCurveTag(std::initializer_list<double> parameters,
                                         std::initializer_list<Code> signatures)
    : CProfileTag(signatures) {
  // The position in the list is the function type: 5 parameters are found at index 3, so type 3. A
  // count that is not listed, such as 2, is "gen ".
  const auto* count = std::ranges::find(kParameterCounts, parameters.size());
  Require(count != kParameterCounts.end(), "gen "_code);
  functionType_ = static_cast<uint16_t>(count - kParameterCounts.begin());
  std::ranges::copy(parameters, parameters_.begin());
}

uint32_t CParametricCurveTag::DataSize() const {
  return kTagBodyOffset + 4 + 4 * kParameterCounts[functionType_];
}

void CParametricCurveTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, "para"_code);
  stream.WriteU16(functionType_);
  stream.WriteU16(0);
  for (const double parameter : std::span(parameters_).first(kParameterCounts[functionType_])) {
    stream.WriteU32(EncodeFixedHalfUp(parameter));
  }
}

}  // namespace lum
