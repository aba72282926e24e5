// Lookup-table tags assembled by hand, and small profiles made of them.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "support/icc_bytes.h"

namespace lum::test {

// A function from 0..1 to 0..1 on every channel, to be sampled on a grid.
struct Grid {
  uint32_t inputs = 3;
  uint32_t outputs = 3;
  uint32_t points = 0;  // along each input; 0 for no grid
  std::function<std::vector<double>(const std::vector<double>&)> function;

  Bytes Entries(uint32_t entrySize = 2) const {
    ByteWriter entries;
    std::vector<double> input(inputs);
    for (size_t node = 0; node < std::pow(points, inputs); ++node) {
      for (size_t axis = inputs, rest = node; axis-- > 0; rest /= points)
        input[axis] = static_cast<double>(rest % points) / (points - 1);
      for (const double value : function(input)) {
        const auto word = static_cast<uint32_t>(std::clamp(value, 0.0, 1.0) * 65535 + 0.5);
        entrySize == 1 ? entries.U8((word + 128) / 257) : entries.U16(word);
      }
    }
    return entries;
  }
};

// With the identity for its matrix, and the same table on every input and on every output.
inline Bytes Lut16Tag(const Grid& grid, const std::vector<uint16_t>& inputTable = {0, 65535},
                      const std::vector<uint16_t>& outputTable = {0, 65535}) {
  ByteWriter tag = TagOfType("mft2"_code).U8(grid.inputs).U8(grid.outputs).U8(grid.points).U8(0);
  tag.Fixed(1).Zeros(12).Fixed(1).Zeros(12).Fixed(1).U16(inputTable.size()).U16(outputTable.size());
  for (size_t i = 0; i < grid.inputs * inputTable.size(); ++i) tag.U16(inputTable[i % inputTable.size()]);
  tag.Append(grid.Entries());
  for (size_t i = 0; i < grid.outputs * outputTable.size(); ++i) tag.U16(outputTable[i % outputTable.size()]);
  return tag;
}

// With the identity for its matrix and its tables.
inline Bytes Lut8Tag(const Grid& grid) {
  ByteWriter tag = TagOfType("mft1"_code).U8(grid.inputs).U8(grid.outputs).U8(grid.points).U8(0);
  tag.Fixed(1).Zeros(12).Fixed(1).Zeros(12).Fixed(1);
  for (uint32_t i = 0; i < grid.inputs * 256; ++i) tag.U8(i);
  tag.Append(grid.Entries(1));
  for (uint32_t i = 0; i < grid.outputs * 256; ++i) tag.U8(i);
  return tag;
}

// An "mAB " or "mBA " tag. A curve serves all channels of its stage, and an empty stage is left out.
struct StagedLut {
  Bytes aCurve;
  Grid grid;
  Bytes mCurve;
  std::vector<double> matrix;  // nine coefficients, then three offsets
  Bytes bCurve = CurveTag({});

  Bytes Build(Code type) const {
    const uint32_t aChannels = type == "mAB "_code ? grid.inputs : grid.outputs;
    const uint32_t bChannels = grid.inputs + grid.outputs - aChannels;
    const auto repeated = [](const Bytes& curve, uint32_t count) -> Bytes {
      ByteWriter curves;
      while (count-- > 0) curves.Append(curve).Align();
      return curves;
    };
    ByteWriter numbers;
    for (const double number : matrix) numbers.Fixed(number);
    ByteWriter table;
    if (grid.points != 0) {
      table.Append(Bytes(grid.inputs, static_cast<uint8_t>(grid.points))).Zeros(16 - grid.inputs);
      table.U8(2).Zeros(3).Append(grid.Entries()).Align();
    }

    ByteWriter tag = TagOfType(type).U8(grid.inputs).U8(grid.outputs).U16(0);
    ByteWriter data;
    for (const Bytes& stage : {repeated(bCurve, bChannels), Bytes(numbers), repeated(mCurve, bChannels),
                               Bytes(table), repeated(aCurve, aChannels)}) {
      tag.U32(stage.empty() ? 0 : 32 + data.Size());
      data.Append(stage);
    }
    return tag.Append(data);
  }
};

inline IccProfile DeviceLink(Code input, Code output, const Bytes& tag) {
  return {.profileClass = "link"_code, .space = input, .pcs = output, .tags = {{"A2B0"_code, tag}}};
}

inline IccProfile ProfileWithTag(Code space, Code pcs, Code signature, const Bytes& tag) {
  return {.version = 0x04300000,
          .profileClass = "spac"_code,
          .space = space,
          .pcs = pcs,
          .tags = {{"desc"_code, DescriptionTag("One Tag")}, {signature, tag}}};
}

inline Grid IdentityGrid(uint32_t points = 2) {
  return {3, 3, points, [](const std::vector<double>& color) { return color; }};
}

// A made-up press whose inks change encoded Lab in straight lines, and a separation that uses some black.
inline Grid PressToLab(uint32_t points = 3) {
  return {4, 3, points, [](const std::vector<double>& ink) -> std::vector<double> {
            const double c = ink[0], m = ink[1], y = ink[2], paper = 1 - ink[3];
            return {0.1 + paper * (0.89 - 0.3 * c - 0.35 * m - 0.05 * y),
                    0.5 + paper * (0.16 * m - 0.13 * c - 0.03 * y),
                    0.5 + paper * (0.18 * y - 0.15 * c - 0.03 * m)};
          }};
}

inline Grid LabToPress(uint32_t points = 9) {
  return {3, 4, points, [](const std::vector<double>& lab) -> std::vector<double> {
            const double dark = 1 - lab[0], a = lab[1] - 0.5, b = lab[2] - 0.5;
            return {0.8 * dark - 2 * a - 2 * b, 0.8 * dark + 3 * a, 0.8 * dark + 3 * b, dark * dark};
          }};
}

inline IccProfile PressProfile() {
  return {.profileClass = "prtr"_code,
          .space = "CMYK"_code,
          .pcs = "Lab "_code,
          .tags = {{"desc"_code, DescriptionTag("Test Press")},
                   {"wtpt"_code, XYZTag(0.85, 0.88, 0.74)},
                   {"A2B0"_code, Lut16Tag(PressToLab())},
                   {"B2A0"_code, Lut16Tag(LabToPress())}}};
}

}  // namespace lum::test
