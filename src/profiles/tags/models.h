// What a gray TRC, a matrix/TRC set or a version 2 lookup-table tag holds, ready for the tag classes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "frame/memory.h"
#include "lum/construction.h"
#include "profiles/matrix.h"

namespace lum {

// A view of a curve's samples at evenly spaced inputs. A single 2-byte entry is a gamma times 256.
struct CurveTable {
  static CurveTable Of(std::span<const uint16_t> samples) {
    return {2, static_cast<uint32_t>(samples.size()), samples.data()};
  }
  static CurveTable Of(const LUMCurveTable& table) {
    return {table.bytesPerEntry, table.count, table.entries};
  }

  uint32_t bytesPerEntry = 2;  // 1 or 2: 255 or 65535 stands for 1.0
  uint32_t count = 0;
  const void* entries = nullptr;
};

// The entries of a model's curve or grid. A tag refers to them, so the model must outlive the writing.
using ModelTable = Vector<uint16_t>;

// Rounded half away from zero and held within 0..65535; NaN gives 0.
inline uint16_t ToTableEntry(double value) {
  return value > 0 ? static_cast<uint16_t>(std::min(value, 65535.0) + 0.5) : 0;
}

struct GrayCurveModel {
  explicit GrayCurveModel(LUMGlobals& root) : curve(root) {}

  ModelTable curve;
};

struct RGBCurvesModel {
  explicit RGBCurvesModel(LUMGlobals& root) : curves{ModelTable(root), ModelTable(root), ModelTable(root)} {}

  Matrix3x4 colorants;  // the columns are the XYZ of red, green and blue
  std::array<ModelTable, 3> curves;
};

struct LutModel {
  using Curves = std::array<ModelTable, 4>;  // by channel; an empty one is the identity

  explicit LutModel(LUMGlobals& root)
      : inputCurves{ModelTable(root), ModelTable(root), ModelTable(root), ModelTable(root)},
        grid(root),
        outputCurves(inputCurves) {}

  bool operator==(const LutModel&) const = default;

  Code inputSpace = 0;
  Code outputSpace = 0;
  uint32_t inputChannels = 0;
  uint32_t outputChannels = 0;
  std::array<std::array<double, 3>, 3> matrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  Curves inputCurves;
  uint32_t gridPoints = 0;  // on every input
  uint32_t precision = 2;   // bytes for each entry in the tag; with 1, the grid's values run over 0..255
  ModelTable grid;          // the first input varies slowest, and the outputs of a node are consecutive
  Curves outputCurves;
};

}  // namespace lum
