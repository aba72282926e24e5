// Interpolation in lookup tables, in double precision and rounded once.
#include <algorithm>
#include <array>

#include "pixels/kernels/families.h"
#include "pixels/rounding_mode.h"
#include "pixels/sample_scale.h"

namespace lum {
namespace {

// The cell of the grid that a pixel falls in. Outside the grid it is the nearest cell, with fractions
// beyond 0..1 that extrapolate.
struct Cell {
  explicit Cell(const ClutRecord& clut) {
    size_t step = clut.outputs;
    for (uint32_t k = clut.inputs; k--; step *= clut.gridSizes[k]) steps[k] = step;
  }

  void Locate(const ClutRecord& clut, const float* inputs) {
    corner = 0;
    for (uint32_t k = 0; k < clut.inputs; ++k) {
      const double intervals = clut.gridSizes[k] - 1;
      const double position = intervals * inputs[k];
      const int32_t index = position > 0 ? Truncate(std::min(position, intervals - 1)) : 0;
      fractions[k] = position - index;
      corner += static_cast<size_t>(index) * steps[k];
    }
  }

  std::array<size_t, kMaxChannels> steps{};  // grid entries from a node to the next along each input
  std::array<double, kMaxChannels> fractions{};
  size_t corner = 0;  // the entry of the lowest corner's first output
};

// `prepare` takes a pixel's cell and answers the function that interpolates one output from that output's
// entry at the lowest corner.
template <class Entry, class Prepare>
void MapCells(float* tile, uint32_t count, uint32_t stride, const ClutRecord& clut, const Entry* grid,
              Prepare prepare) {
  constexpr double kScale = std::is_integral_v<Entry> ? kFrom16 : 1;
  const DownwardRounding rounding;
  Cell cell(clut);
  for (; count; --count, tile += stride) {
    cell.Locate(clut, tile);
    const auto interpolate = prepare(cell);
    for (uint32_t o = 0; o < clut.outputs; ++o)
      tile[o] = static_cast<float>(interpolate(grid + cell.corner + o) * kScale);
  }
}

// Along the last input first.
template <uint32_t kInputs, uint32_t kInput = 0>
double Multilinear(const uint16_t* node, const Cell& cell) {
  if constexpr (kInput == kInputs) {
    return *node;
  } else {
    const double low = Multilinear<kInputs, kInput + 1>(node, cell);
    const double high = Multilinear<kInputs, kInput + 1>(node + cell.steps[kInput], cell);
    return low + (high - low) * cell.fractions[kInput];
  }
}

template <uint32_t kInputs>
void ClutMultilinear(float* tile, uint32_t count, uint32_t stride, const ClutRecord& clut) {
  MapCells(tile, count, stride, clut, clut.grid16, [](const Cell& cell) {
    return [&cell](const uint16_t* node) { return Multilinear<kInputs>(node, cell); };
  });
}

// The three inputs by falling fraction.
std::array<int, 3> TetrahedronAxes(double x, double y, double z) {
  using Axes = std::array<int, 3>;
  if (y < x) return z < x ? (y <= z ? Axes{0, 2, 1} : Axes{0, 1, 2}) : Axes{2, 0, 1};
  return z < y ? (x <= z ? Axes{1, 2, 0} : Axes{1, 0, 2}) : Axes{2, 1, 0};
}

void ClutTetrahedral(float* tile, uint32_t count, uint32_t stride, const ClutRecord& clut) {
  MapCells(tile, count, stride, clut, clut.grid16, [](const Cell& cell) {
    const auto axes = TetrahedronAxes(cell.fractions[0], cell.fractions[1], cell.fractions[2]);
    const double a = cell.fractions[axes[0]], b = cell.fractions[axes[1]], c = cell.fractions[axes[2]];
    const size_t first = cell.steps[axes[0]];
    const size_t second = first + cell.steps[axes[1]];
    const size_t last = second + cell.steps[axes[2]];
    return [=](const uint16_t* node) {
      return node[0] * (1 - a) + node[first] * (a - b) + node[second] * (b - c) + node[last] * c;
    };
  });
}

// Crosses the cell one input at a time, by falling fraction; of equal ones the lower input goes first.
template <class Entry>
void ClutSimplex(float* tile, uint32_t count, uint32_t stride, const ClutRecord& clut, const Entry* grid) {
  MapCells(tile, count, stride, clut, grid, [inputs = clut.inputs](const Cell& cell) {
    std::array<size_t, kMaxChannels> before{};  // where the path stands before each input's step
    for (uint32_t k = 1; k < inputs; ++k) {
      for (uint32_t j = 0; j < k; ++j) {
        before[k] += cell.fractions[j] >= cell.fractions[k] ? cell.steps[j] : 0;
        before[j] += cell.fractions[k] > cell.fractions[j] ? cell.steps[k] : 0;
      }
    }
    return [&cell, inputs, before](const Entry* node) {
      double sum = node[0];
      for (uint32_t k = 0; k < inputs; ++k)
        sum += (static_cast<double>(node[before[k] + cell.steps[k]]) - node[before[k]]) * cell.fractions[k];
      return sum;
    };
  });
}

void ClutGeneric16(float* tile, uint32_t count, uint32_t stride, const ClutRecord& clut) {
  ClutSimplex(tile, count, stride, clut, clut.grid16);
}

void ClutGenericFloat(float* tile, uint32_t count, uint32_t stride, const ClutRecord& clut) {
  ClutSimplex(tile, count, stride, clut, clut.gridFloat);
}

// Tetrahedra share the cell's main diagonal, so they suit the spaces whose neutrals run along it.
bool SuitsTetrahedra(const ClutRecord& clut) {
  return (clut.inputSpace == "RGB "_code || clut.inputSpace == "XYZ "_code) &&
         std::min({clut.gridSizes[0], clut.gridSizes[1], clut.gridSizes[2]}) >= 3;
}

StepKernel<ClutRecord> ChooseKernel(const KernelTable& kernels, const ClutRecord& clut) {
  const bool threeOutputs = clut.outputs == 3;
  if (!clut.grid16) return ClutGenericFloat;
  if (clut.inputs == 4) return threeOutputs ? kernels.clut4D3 : kernels.clut4D;
  if (clut.inputs != 3) return kernels.clutGeneric16;
  if (SuitsTetrahedra(clut)) return threeOutputs ? kernels.clutTetrahedral3 : kernels.clutTetrahedral;
  if (clut.outputs == 4) return kernels.clutTrilinear4;
  return threeOutputs ? kernels.clutTrilinear3 : kernels.clutTrilinear;
}

}  // namespace

void StepClut(const KernelTable& kernels, float* tile, uint32_t count, uint32_t stride,
              const ClutRecord& clut) {
  ChooseKernel(kernels, clut)(tile, count, stride, clut);
}

void StepClampClut(const KernelTable& kernels, float* tile, uint32_t count, uint32_t stride,
                   const ClutRecord& clut) {
  for (size_t pixel = 0; pixel < count; ++pixel)
    for (float& input : std::span(tile + pixel * stride, clut.inputs)) input = Clamp01(input);
  StepClut(kernels, tile, count, stride, clut);
}

void AddClutKernels(KernelTable& table) {
  table.clutTrilinear = table.clutTrilinear3 = table.clutTrilinear4 = ClutMultilinear<3>;
  table.clutTetrahedral = table.clutTetrahedral3 = ClutTetrahedral;
  table.clut4D = table.clut4D3 = ClutMultilinear<4>;
  table.clutGeneric16 = ClutGeneric16;
}

}  // namespace lum
