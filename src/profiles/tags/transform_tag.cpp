/*
 * Writes a lookup-table tag with entries of one or two bytes: header, matrix, input curves, grid
 * and output curves. The grid is either a stored one, copied entry by entry, or is computed node
 * by node during writing from an optional source. All input curves are resampled to one common
 * length and all output curves to another, each taken from the longest curve set. The size is
 * worked out from the same shape, so both must follow any change of layout.
 */
#include "profiles/tags/transform_tag.h"

#include <algorithm>

#include "profiles/tags/curve_tags.h"
#include "profiles/tags/number_encoding.h"

namespace lum {
namespace {

constexpr uint32_t kLut8HeaderSize = 48;
constexpr uint32_t kLut16HeaderSize = 52;
constexpr uint32_t kLut8TableLength = 256;

}  // namespace

uint32_t LutShape::NodeCount() const {
  // At least 2, because Node divides by gridPoints - 1, and at most 255, because the header stores
  // the number in one byte.
  Require(gridPoints >= 2 && gridPoints <= UINT8_MAX, "parm"_code);
  const uint32_t nodeSize = outputs * precision;
  // Starting from the bytes of one node puts the size limit on the whole grid. With 33 points, 3
  // inputs and 3 outputs of 2 bytes, 215622 bytes are checked and 35937 nodes returned.
  CheckedSize size = nodeSize;
  for (uint32_t i = 0; i < inputs; ++i) size *= gridPoints;
  return SizeInProfile(size) / nodeSize;
}

std::array<uint32_t, 4> LutShape::NodeIndices(uint32_t index) const {
  std::array<uint32_t, 4> indices{};
  // The last input varies fastest, so digits are taken from the end: with 3 points and 3 inputs,
  // index 5 gives 0, 1, 2. Node turns these into 0, 0.5 and 1.
  for (uint32_t input = inputs; input-- > 0; index /= gridPoints) indices[input] = index % gridPoints;
  return indices;
}

GridSource::Point LutShape::Node(uint32_t index) const {
  GridSource::Point node;
  std::ranges::transform(NodeIndices(index), node.begin(),
                         [&](uint32_t i) { return i / (gridPoints - 1.0); });
  return node;
}

void CTransformTag::SetInputCurve(uint32_t channel, const CurveTable& curve) {
  inputs_[channel].curve = curve;
  // The length only grows; replacing a long curve by a shorter one does not reduce it.
  shape_.inputEntries = std::max(shape_.inputEntries, curve.count);
}

void CTransformTag::SetChannelRange(uint32_t channel, double low, double high) {
  inputs_[channel].low = low;
  inputs_[channel].high = high;
}

void CTransformTag::SetOutputCurve(uint32_t channel, const CurveTable& curve) {
  outputCurves_[channel] = curve;
  shape_.outputEntries = std::max(shape_.outputEntries, curve.count);
}

CTransformTag& CTransformTag::SetFromModelRecord(const LutModel& model) {
  // Must come before the loop, as it replaces the whole shape, including the entry counts that the
  // curve setters raise.
  shape_ = {model.inputChannels, model.outputChannels, model.gridPoints, model.precision};
  matrix_ = model.matrix;
  for (uint32_t channel = 0; channel < inputs_.size(); ++channel) {
    SetInputCurve(channel, CurveTable::Of(model.inputCurves[channel]));
    SetOutputCurve(channel, CurveTable::Of(model.outputCurves[channel]));
  }
  grid_ = model.grid;
  return *this;
}

uint32_t CTransformTag::TableLength(uint32_t entries) const {
  // One-byte tables have a fixed length whatever the curves hold. For two-byte ones the length
  // must fit the header's 16-bit field.
  return shape_.precision == 1 ? kLut8TableLength : CheckedSize(entries).Within(UINT16_MAX, "parm"_code);
}

uint32_t CTransformTag::DataSize() const {
  const CheckedSize entries = CheckedSize(shape_.NodeCount()) * shape_.outputs +
                              shape_.inputs * TableLength(shape_.inputEntries) +
                              shape_.outputs * TableLength(shape_.outputEntries);
  return SizeInProfile(entries * shape_.precision +
                       (shape_.precision == 1 ? kLut8HeaderSize : kLut16HeaderSize));
}

void CTransformTag::WriteValue(LUMStream& stream, double value) const {
  if (shape_.precision == 1) {
    stream.WriteU8(EncodeUnit8(value));
  } else {
    stream.WriteU16(EncodeUnit16(value));
  }
}

template <class Curve>
void CTransformTag::WriteTable(LUMStream& stream, uint32_t entries, Curve curve) const {
  const uint32_t length = TableLength(entries);
  // Dividing by length - 1 makes the last entry fall on exactly 1.0; of 256 entries, number 51 is
  // at 0.2.
  for (uint32_t i = 0; i < length; ++i) WriteValue(stream, curve(i / (length - 1.0)));
}

void CTransformTag::WriteGrid(LUMStream& stream) const {
  for (const uint16_t entry : grid_) {
    if (shape_.precision == 1) {
      // With one-byte precision a stored grid already runs over 0..255, so it is not scaled as
      // WriteValue would do.
      stream.WriteU8(static_cast<uint8_t>(entry));
    } else {
      stream.WriteU16(entry);
    }
  }
}

void CTransformTag::SampleGrid(LUMStream& stream) const {
  const uint32_t nodeCount = shape_.NodeCount();
  for (uint32_t index = 0; index < nodeCount; ++index) {
    const GridSource::Point node = shape_.Node(index);
    // Without a source the node's own coordinates are the outputs, which makes the grid an
    // identity.
    const GridSource::Point sample = source_ ? source_->Sample(node) : node;
    for (uint32_t output = 0; output < shape_.outputs; ++output) WriteValue(stream, sample[output]);
  }
}

void CTransformTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, shape_.precision == 1 ? "mft1"_code : "mft2"_code);
  // The final 0 fills the fourth byte after the three counts.
  for (const uint32_t count : {shape_.inputs, shape_.outputs, shape_.gridPoints, 0u}) {
    stream.WriteU8(static_cast<uint8_t>(count));
  }
  for (const auto& row : matrix_) {
    for (const double coefficient : row) stream.WriteU32(EncodeFixedHalfAway(coefficient));
  }
  // These two counts are the 4 bytes by which the two-byte header is longer.
  if (shape_.precision != 1) {
    stream.WriteU16(static_cast<uint16_t>(shape_.inputEntries));
    stream.WriteU16(static_cast<uint16_t>(shape_.outputEntries));
  }

  for (const Input& input : std::span(inputs_).first(shape_.inputs)) {
    WriteTable(stream, shape_.inputEntries, [&](double x) {
      // The limits apply after scaling, so low and high are on the scaled range.
      return LimitTo(EvaluateCurveTable(input.curve, x) * input.scale, input.low, input.high);
    });
  }
  if (grid_.empty()) {
    SampleGrid(stream);
  } else {
    WriteGrid(stream);
  }
  for (uint32_t channel = 0; channel < shape_.outputs; ++channel) {
    WriteTable(stream, shape_.outputEntries, [&](double x) {
      const double value = EvaluateCurveTable(outputCurves_[channel], x);
      // The source has the last word on an output value, after the curve has been applied.
      return source_ ? source_->ShapeOutput(channel, value) : value;
    });
  }
}

}  // namespace lum
