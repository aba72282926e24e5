// The sampled grids of the fast paths, as their kernels see them.
#pragma once

#include <array>
#include <cstdint>

#include "optimized/curves.h"

namespace lum {

// A page holds the nodes that share their index on the first axis, with the last axis running fastest. Pages
// need not be adjacent, and no kernel may read outside one.
template <int kInputCount, int kNodeCount, int kOutputCount, class SampleType = uint8_t>
struct PagedGrid {
  using Sample = SampleType;

  static constexpr int kInputs = kInputCount;
  static constexpr int kNodes = kNodeCount;  // on each axis
  static constexpr int kOutputs = kOutputCount;
  static constexpr int kNodeSize = kOutputs * sizeof(Sample);

  // In bytes, between neighbours on an axis.
  static constexpr int Stride(int axis) {
    return axis == kInputs - 1 ? kNodeSize : kNodes * Stride(axis + 1);
  }
  static constexpr int kPageSize = Stride(0);

  std::array<const uint8_t*, kNodes> pages{};
};

// Curves take each 8-bit input sample to its grid coordinate, and so bring more nodes to where colours change
// fastest. Lab and CMYK nodes hold the bytes of "plab" and "cmyk".

struct RGBtoRGBGrid : PagedGrid<3, 16, 3> {
  std::array<Curve256, 3> curves;
};

struct RGBtoLabGrid : PagedGrid<3, 25, 3> {
  std::array<Curve256, 3> curves;
};

struct RGBtoCMYKGrid : PagedGrid<3, 25, 4> {};

struct CMYKtoCMYKGrid : PagedGrid<4, 16, 4> {};

struct CMYKtoRGBGrid : PagedGrid<4, 9, 3> {};

struct CMYKtoLabGrid : PagedGrid<4, 9, 3> {
  std::array<Curve256, 4> curves;
};

struct LabToRGBGrid : PagedGrid<3, 25, 3> {
  std::array<std::array<uint8_t, 256>, 3> outputTables;  // applied to the interpolated bytes
};

struct LabToLabGrid : PagedGrid<3, 25, 3> {};

struct LabToCMYKGrid : PagedGrid<3, 25, 4> {};

struct OverRangeRGBGrid : PagedGrid<3, 32, 3, float> {
  static constexpr int kLowest = -1;
  static constexpr int kHighest = 6;

  // The coordinates, on 0..1, of the whole numbers from kLowest to kHighest; then the last one again.
  std::array<float, kHighest - kLowest + 2> curve;
};

// Each node is a grade.
struct LabGamutGrid : PagedGrid<3, 33, 1> {};
struct RGBGamutGrid : PagedGrid<3, 32, 1> {};

inline constexpr int kLowestGradeInGamut = 128;

template <class Grid>
concept HasCurves = requires(Grid grid) {
  grid.curves;
};

template <class Grid>
concept HasOutputTables = requires(Grid grid) {
  grid.outputTables;
};

}  // namespace lum
