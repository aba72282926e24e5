// The kernels that interpolate in grids of bytes: one template, and the list of its uses.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "optimized/grids.h"
#include "optimized/kernels/lab_xyz.h"
#include "optimized/kernels/pixel_loop.h"
#include "pixels/fast_path_slots.h"
#include "pixels/sample_scale.h"

namespace lum {

enum class GridInput {
  kDevice,  // "prgb" or "cmyk"
  kLab,
  kXYZ,  // turned into Lab first
};

enum class GridScheme {
  kSuccessive,   // linear along each axis in turn, the last one first
  kSimplex,      // between the corners of the simplex that holds the pixel
  kByteSimplex,  // the same, placed by the 8-bit samples themselves
};

enum class GridOutput {
  kToBytes,
  kToXYZ,  // from the Lab bytes
};

// A place on an axis counts in cells, with this many bits for the fraction of one.
inline constexpr int kCellBits = 15;
inline constexpr int32_t kCellFraction = (1 << kCellBits) - 1;

template <class Grid, GridInput kInput, GridScheme kScheme, GridOutput kOutput>
class GridKernel {
 public:
  using Source = std::conditional_t<kInput == GridInput::kXYZ, Pixel16, Pixel8>;
  using Bytes = std::conditional_t<Grid::kOutputs == 1, uint8_t, Pixel8>;
  using Result = std::conditional_t<kOutput == GridOutput::kToXYZ, Pixel16, Bytes>;

  static constexpr int kInputs = Grid::kInputs;
  static constexpr int kOutputs = Grid::kOutputs;
  static constexpr int kCells = Grid::kNodes - 1;
  static constexpr int kFirstInput = 4 - kInputs;  // behind the filler, if there is one
  static constexpr int kFirstOutput = 4 - kOutputs;

  // A coordinate's place is (coordinate * kPlaceFactor) >> kPlaceShift. For a simplex the factor falls just
  // short, so that even the largest coordinate lies inside the last cell and all corners exist.
  static constexpr int kPlaceShift = kScheme != GridScheme::kSimplex ? 0 : kInputs == 3 ? 10 : 12;
  static constexpr int32_t kPlaceFactor = kScheme == GridScheme::kSuccessive ? kCells
                                          : kScheme == GridScheme::kSimplex  ? (kCells << kPlaceShift) - 1
                                                                             : (kCells << kCellBits) / 255;

  static void Convert(const void* source, void* destination, uint32_t count, const Grid& grid) {
    ConvertPixels<Source, kInputs>(source, destination, count, [&](Source pixel) {
      const Cell cell = Locate(pixel, grid);
      if constexpr (kScheme == GridScheme::kSuccessive) {
        return Finish(Successive<0>(grid, cell, cell.page, cell.offset), grid);
      } else {
        return Finish(Simplex(grid, cell), grid);
      }
    });
  }

 private:
  using Values = std::array<int32_t, kOutputs>;

  // The node at or below a pixel on every axis, and how far the pixel lies towards the next.
  struct Cell {
    int page = 0;
    int offset = 0;
    std::array<int32_t, kInputs> fractions;
  };

  static Pixel16 Coordinates(Source pixel, const Grid& grid) {
    if constexpr (kInput == GridInput::kXYZ) {
      return XYZToLabPixel(pixel);
    } else if constexpr (kInput == GridInput::kLab) {
      return {0, Scale8To15(pixel[1]), ScaleAB8To15(pixel[2]), ScaleAB8To15(pixel[3])};
    } else {
      Pixel16 coordinates{};
      for (int i = kFirstInput; i < 4; ++i) {
        if constexpr (HasCurves<Grid>) {
          coordinates[i] = grid.curves[i - kFirstInput][pixel[i]];
        } else {
          coordinates[i] = kScheme == GridScheme::kByteSimplex ? pixel[i] : Scale8To15(pixel[i]);
        }
      }
      return coordinates;
    }
  }

  static Cell Locate(Source pixel, const Grid& grid) {
    const Pixel16 coordinates = Coordinates(pixel, grid);
    Cell cell;
    for (int axis = 0; axis < kInputs; ++axis) {
      const int32_t place = (coordinates[kFirstInput + axis] * kPlaceFactor) >> kPlaceShift;
      Advance(axis, place >> kCellBits, cell.page, cell.offset);
      cell.fractions[axis] = place & kCellFraction;
    }
    return cell;
  }

  static void Advance(int axis, int nodes, int& page, int& offset) {
    page += axis == 0 ? nodes : 0;
    offset += axis == 0 ? 0 : nodes * Grid::Stride(axis);
  }

  template <int kAxis>
  static Values Successive(const Grid& grid, const Cell& cell, int page, int offset) {
    Values values;
    if constexpr (kAxis == kInputs) {
      std::copy_n(grid.pages[page] + offset, kOutputs, values.begin());
    } else {
      const int32_t fraction = cell.fractions[kAxis];
      values = Successive<kAxis + 1>(grid, cell, page, offset);
      // A zero fraction must not step to the next node: on the last node there is none.
      if (fraction == 0) return values;
      Advance(kAxis, 1, page, offset);
      const Values next = Successive<kAxis + 1>(grid, cell, page, offset);
      for (int c = 0; c < kOutputs; ++c) values[c] += ((next[c] - values[c]) * fraction + 16384) >> kCellBits;
    }
    return values;
  }

  // Walks from the cell's node to its far corner, along the axes in the order of falling fraction.
  static Values Simplex(const Grid& grid, Cell cell) {
    Values sums;
    sums.fill(16384);
    const auto addCorner = [&](int32_t weight) {
      for (int c = 0; c < kOutputs; ++c) sums[c] += grid.pages[cell.page][cell.offset + c] * weight;
    };
    int32_t remaining = 1 << kCellBits;
    for (int step = 0; step < kInputs; ++step) {
      const auto largest = std::ranges::max_element(cell.fractions);
      addCorner(remaining - *largest);
      remaining = std::exchange(*largest, -1);
      Advance(static_cast<int>(largest - cell.fractions.begin()), 1, cell.page, cell.offset);
    }
    addCorner(remaining);
    for (int32_t& sum : sums) sum >>= kCellBits;
    return sums;
  }

  static Result Finish(const Values& values, const Grid& grid) {
    Pixel8 bytes{};
    for (int c = 0; c < kOutputs; ++c) {
      if constexpr (HasOutputTables<Grid>) {
        bytes[kFirstOutput + c] = grid.outputTables[c][values[c]];
      } else {
        bytes[kFirstOutput + c] = static_cast<uint8_t>(values[c]);
      }
    }
    if constexpr (kOutput == GridOutput::kToXYZ) {
      return LabToXYZPixel(bytes);
    } else if constexpr (kOutputs == 1) {
      return bytes[kFirstOutput];
    } else {
      return bytes;
    }
  }
};

template <class Grid, FastPathKernel<Grid> kGrade>
void GamutKernel(const void* source, void* destination, uint32_t count, const Grid& grid, bool threshold) {
  kGrade(source, destination, count, grid);
  if (!threshold) return;
  auto* grades = static_cast<uint8_t*>(destination);
  std::transform(grades, grades + count, grades,
                 [](uint8_t grade) -> uint8_t { return grade >= kLowestGradeInGamut ? 255 : 0; });
}

// Fills the slots of the byte grids with GridKernel or with another form of it.
template <template <class, GridInput, GridScheme, GridOutput> class Form>
void AddGridKernels(FastPathSlots& slots) {
  using enum GridScheme;
  using enum GridInput;
  using enum GridOutput;

  slots.optKernelLabToRGBTrilinear = Form<LabToRGBGrid, kLab, kSuccessive, kToBytes>::Convert;
  slots.optKernelLabToRGBTetrahedral = Form<LabToRGBGrid, kLab, kSimplex, kToBytes>::Convert;
  slots.optKernelXYZtoRGBTrilinear = Form<LabToRGBGrid, kXYZ, kSuccessive, kToBytes>::Convert;
  slots.optKernelXYZtoRGBTetrahedral = Form<LabToRGBGrid, kXYZ, kSimplex, kToBytes>::Convert;
  slots.optKernelRGBtoLab = Form<RGBtoLabGrid, kDevice, kSuccessive, kToBytes>::Convert;
  slots.optKernelRGBtoXYZTrilinear = Form<RGBtoLabGrid, kDevice, kSuccessive, kToXYZ>::Convert;
  slots.optKernelRGBtoXYZTetrahedral = Form<RGBtoLabGrid, kDevice, kSimplex, kToXYZ>::Convert;
  slots.optKernelRGBtoRGBTrilinear = Form<RGBtoRGBGrid, kDevice, kSuccessive, kToBytes>::Convert;
  slots.optKernelRGBtoRGBTetrahedral = Form<RGBtoRGBGrid, kDevice, kSimplex, kToBytes>::Convert;
  slots.optKernelLabToLab = Form<LabToLabGrid, kLab, kSuccessive, kToBytes>::Convert;
  slots.optKernelLabToXYZ = Form<LabToLabGrid, kLab, kSuccessive, kToXYZ>::Convert;
  slots.optKernelCMYKtoLab = Form<CMYKtoLabGrid, kDevice, kSuccessive, kToBytes>::Convert;
  slots.optKernelCMYKtoXYZMultilinear = Form<CMYKtoLabGrid, kDevice, kSuccessive, kToXYZ>::Convert;
  slots.optKernelCMYKtoXYZSimplex = Form<CMYKtoLabGrid, kDevice, kSimplex, kToXYZ>::Convert;
  slots.optKernelCMYKtoRGBMultilinear = Form<CMYKtoRGBGrid, kDevice, kSuccessive, kToBytes>::Convert;
  slots.optKernelCMYKtoRGBSimplex = Form<CMYKtoRGBGrid, kDevice, kByteSimplex, kToBytes>::Convert;
  slots.optKernelRGBtoCMYK = Form<RGBtoCMYKGrid, kDevice, kSuccessive, kToBytes>::Convert;
  slots.optKernelCMYKtoCMYK = Form<CMYKtoCMYKGrid, kDevice, kSuccessive, kToBytes>::Convert;
  slots.optKernelXYZtoCMYK = Form<LabToCMYKGrid, kXYZ, kSuccessive, kToBytes>::Convert;
  slots.optKernelLabGamut =
      GamutKernel<LabGamutGrid, Form<LabGamutGrid, kLab, kSuccessive, kToBytes>::Convert>;
  slots.optKernelRGBGamut =
      GamutKernel<RGBGamutGrid, Form<RGBGamutGrid, kDevice, kSuccessive, kToBytes>::Convert>;
}

}  // namespace lum
