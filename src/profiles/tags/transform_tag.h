#pragma once

#include <array>
#include <cstdint>

#include "profiles/tags/models.h"
#include "profiles/tags/profile_tag.h"

namespace lum {

// What a CTransformTag samples as it is written. All values are on the tag's scale of 0..1.
class GridSource {
 public:
  using Point = std::array<double, 4>;  // unused channels are 0

  // Asked once for each node, with the first input varying slowest.
  virtual Point Sample(const Point& node) const = 0;
  // Applied to the output tables, after the tag's own curves.
  virtual double ShapeOutput(uint32_t /*channel*/, double value) const { return value; }

 protected:
  ~GridSource() = default;
};

struct LutShape {
  uint32_t inputs = 3;  // both at most 4
  uint32_t outputs = 3;
  uint32_t gridPoints = 2;  // on every input
  uint32_t precision = 2;   // bytes for each entry
  // The least lengths of the tables, which grow to those of their curves. With precision 1 they are 256.
  uint32_t inputEntries = 2;
  uint32_t outputEntries = 2;

  // "parm" unless there are 2 to 255 grid points and a profile can hold the grid.
  uint32_t NodeCount() const;
  // The first input varies slowest.
  std::array<uint32_t, 4> NodeIndices(uint32_t index) const;
  GridSource::Point Node(uint32_t index) const;
};

// A lookup table of version 2, "mft1" or "mft2". Whatever is not set is the identity.
class CTransformTag final : public CProfileTag {
 public:
  explicit CTransformTag(std::initializer_list<Code> signatures, const LutShape& shape = {})
      : CProfileTag(signatures), shape_(shape) {}

  // An input goes through its curve, is scaled, and is then limited to its range.
  void SetInputCurve(uint32_t channel, const CurveTable& curve);
  void SetInputScale(uint32_t channel, double scale) { inputs_[channel].scale = scale; }
  void SetChannelRange(uint32_t channel, double low, double high);
  void SetSource(const GridSource& source) { source_ = &source; }
  void SetOutputCurve(uint32_t channel, const CurveTable& curve);

  // Takes the shape, the matrix, the curves and the grid.
  CTransformTag& SetFromModelRecord(const LutModel& model);

  uint32_t DataSize() const override;
  void Write(LUMStream& stream) const override;

 private:
  struct Input {
    CurveTable curve;
    double scale = 1;
    double low = 0;
    double high = 1;
  };

  uint32_t TableLength(uint32_t entries) const;
  void WriteValue(LUMStream& stream, double value) const;
  template <class Curve>
  void WriteTable(LUMStream& stream, uint32_t entries, Curve curve) const;
  void WriteGrid(LUMStream& stream) const;
  void SampleGrid(LUMStream& stream) const;

  LutShape shape_;
  std::array<std::array<double, 3>, 3> matrix_ = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::array<Input, 4> inputs_;
  std::span<const uint16_t> grid_;  // when it is not empty, it takes the place of a source
  const GridSource* source_ = nullptr;
  std::array<CurveTable, 4> outputCurves_;
};

}  // namespace lum
