/*
 * Converts float RGB pixels by interpolating in a grid of RGB nodes. Locate sends the samples
 * through the grid's curve by way of Coordinate and finds the cell that holds the pixel; Trilinear
 * or Tetrahedral then blends the corners of that cell, which NodeValues reads. The grid is only
 * read, and nothing carries over from one pixel to the next.
 */
#include "optimized/kernels/over_range_kernels.h"

#include <algorithm>
#include <array>
#include <utility>

#include "frame/byte_order.h"

namespace lum {
namespace {

using Grid = OverRangeRGBGrid;
using RGB = std::array<float, 3>;
using Node = std::array<int, 3>;

// The cell that holds a pixel: its lowest corner, and how far the pixel lies towards the highest.
struct Cell {
  Node node;
  RGB fractions;
};

float Coordinate(float sample, const Grid& grid) {
  constexpr float kLowest = Grid::kLowest;
  constexpr float kHighest = Grid::kHighest;
  const float limited = sample > kLowest ? std::min(sample, kHighest) : kLowest;  // NaN is the lowest
  const float unit = (limited - kLowest) / (kHighest - kLowest);
  const float place = unit * (kHighest - kLowest);
  const int segment = static_cast<int>(place);
  const float fraction = place - static_cast<float>(segment);
  // The entry after the segment's is read even when its weight is 0, so the curve needs one beyond
  // the segment that kHighest falls in.
  return (1 - fraction) * grid.curve[segment] + fraction * grid.curve[segment + 1];
}

Cell Locate(const float* samples, const Grid& grid) {
  constexpr int kCells = Grid::kNodes - 1;
  Cell cell;
  for (int axis = 0; axis < 3; ++axis) {
    const float place = Coordinate(samples[axis], grid) * kCells;
    // A coordinate of 1 falls on the last node, which has no neighbour above it. It is taken as
    // the far end of the last cell instead, with a fraction of 1.
    cell.node[axis] = std::min(static_cast<int>(place), kCells - 1);
    cell.fractions[axis] = place - static_cast<float>(cell.node[axis]);
  }
  return cell;
}

RGB NodeValues(const Grid& grid, const Node& node) {
  return LoadUnaligned<RGB>(grid.pages[node[0]] + node[1] * Grid::Stride(1) + node[2] * Grid::Stride(2));
}

template <int kAxis = 0>
RGB Trilinear(const Grid& grid, Cell cell) {
  if constexpr (kAxis == 3) {
    return NodeValues(grid, cell.node);
  } else {
    const float fraction = cell.fractions[kAxis];
    RGB values = Trilinear<kAxis + 1>(grid, cell);
    // A neighbour of no weight must not count, even if it is infinite.
    if (fraction == 0) return values;
    // The cell is this call's own copy, so the step leaves the caller's node where it was.
    ++cell.node[kAxis];
    const RGB next = Trilinear<kAxis + 1>(grid, cell);
    for (int c = 0; c < 3; ++c) values[c] += (next[c] - values[c]) * fraction;
    return values;
  }
}

// Walks from the lowest corner to the highest, along the axis of the largest fraction first, and
// so reads four corners instead of eight. Fractions of 0.2, 0.7 and 0.5 give the weights 0.3, 0.2,
// 0.3 and 0.2, which add up to 1.
RGB Tetrahedral(const Grid& grid, Cell cell) {
  RGB sums{};
  const auto addCorner = [&](float weight) {
    const RGB corner = NodeValues(grid, cell.node);
    for (int c = 0; c < 3; ++c) sums[c] += corner[c] * weight;
  };
  float remaining = 1;
  for (int step = 0; step < 3; ++step) {
    const auto largest = std::ranges::max_element(cell.fractions);
    addCorner(remaining - *largest);
    // No fraction is below 0, so -1 keeps this axis from being picked again.
    remaining = std::exchange(*largest, -1.0f);
    ++cell.node[largest - cell.fractions.begin()];
  }
  addCorner(remaining);
  return sums;
}

template <RGB (*kInterpolate)(const Grid&, Cell)>
void ConvertFloats(const void* source, void* destination, uint32_t count, const Grid& grid) {
  const auto* in = static_cast<const float*>(source);
  auto* out = static_cast<float*>(destination);
  // A pixel is read in full before its result is written, so source and destination may be the
  // same.
  for (; count > 0; --count, in += 4, out += 4)
    std::ranges::copy(kInterpolate(grid, Locate(in + 1, grid)), out + 1);
}

}  // namespace

void OptKernelRGBtoRGBOverRangeTrilinear(const void* source, void* destination, uint32_t count,
                                         const OverRangeRGBGrid& grid) {
  ConvertFloats<Trilinear<>>(source, destination, count, grid);
}

void OptKernelRGBtoRGBOverRangeTetrahedral(const void* source, void* destination, uint32_t count,
                                           const OverRangeRGBGrid& grid) {
  ConvertFloats<Tetrahedral>(source, destination, count, grid);
}

}  // namespace lum
