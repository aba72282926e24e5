// A grid in paged scratch storage, and the walk over its nodes that fills it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "frame/byte_order.h"
#include "frame/memory.h"
#include "frame/scratch.h"
#include "optimized/grids.h"
#include "pixels/sample_scale.h"

namespace lum {

// The input values at which the nodes of one axis lie, and those of all axes.
template <class Grid, class Value = uint16_t>
using AxisNodes = std::array<Value, Grid::kNodes>;
template <class Grid, class Value = uint16_t>
using GridNodes = std::array<AxisNodes<Grid, Value>, Grid::kInputs>;

template <class Grid>
AxisNodes<Grid> UniformNodes() {
  constexpr uint32_t kCells = Grid::kNodes - 1;
  AxisNodes<Grid> nodes;
  for (uint32_t k = 0; k <= kCells; ++k) nodes[k] = static_cast<uint16_t>((k * kOne15 + kCells / 2) / kCells);
  return nodes;
}

template <class Grid, class Value>
GridNodes<Grid, Value> OnEveryAxis(const AxisNodes<Grid, Value>& axis) {
  GridNodes<Grid, Value> nodes;
  nodes.fill(axis);
  return nodes;
}

template <class Grid>
GridNodes<Grid> UniformGrid() {
  return OnEveryAxis<Grid>(UniformNodes<Grid>());
}

template <class Grid>
class GridRecord {
 public:
  static constexpr uint32_t kPageNodes = Grid::kPageSize / Grid::kNodeSize;

  explicit GridRecord(LUMGlobals& root)
      : scratch_(NewScratch(root, Grid::kNodes * Grid::kPageSize, Grid::kPageSize)) {}

  // Calls visit(page, pixels) with the nodes of each page in turn, as pixels of four samples that it may
  // overwrite.
  template <class Value, class Visit>
  void ForEachPage(const GridNodes<Grid, Value>& nodes, Visit visit) const {
    constexpr int kFirst = 4 - Grid::kInputs;
    CheckStack(scratch_->Root().applyContext);
    Vector<std::array<Value, 4>> pixels(kPageNodes, scratch_->Root());
    for (int page = 0; page < Grid::kNodes; ++page) {
      for (uint32_t node = 0; node < kPageNodes; ++node) {
        pixels[node][0] = 0;
        pixels[node][kFirst] = nodes[0][page];
        for (uint32_t axis = Grid::kInputs - 1, rest = node; axis > 0; --axis, rest /= Grid::kNodes)
          pixels[node][kFirst + axis] = nodes[axis][rest % Grid::kNodes];
      }
      visit(page, std::span(pixels));
    }
  }

  // Stores encode(node), an array of the outputs, in every node of the page.
  template <class Encode>
  void WritePage(int page, Encode encode) {
    const ScratchLock lock = LockPage(page, Access::kWrite);
    uint8_t* const bytes = lock.Pointer();
    for (uint32_t node = 0; node < kPageNodes; ++node) {
      const std::array<typename Grid::Sample, Grid::kOutputs> outputs = encode(node);
      StoreUnaligned(bytes + node * Grid::kNodeSize, outputs);
    }
  }

  // All of them or none.
  void LockPages() {
    Locks locks;
    for (int page = 0; page < Grid::kNodes; ++page) {
      locks[page] = LockPage(page, Access::kRead);
      grid.pages[page] = locks[page].Pointer();
    }
    locks_ = std::move(locks);
  }

  void UnlockPages() { locks_ = {}; }

  Grid grid{};  // its pages are valid only while they are locked

 private:
  using Locks = std::array<ScratchLock, Grid::kNodes>;

  ScratchLock LockPage(int page, Access access) {
    return ScratchLock(*scratch_, page * Grid::kPageSize, Grid::kPageSize, access);
  }

  std::unique_ptr<LUMScratch> scratch_;
  Locks locks_;
};

}  // namespace lum
