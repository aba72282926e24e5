// The portable kernels against their formulas in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "optimized/kernels/lab_xyz.h"
#include "optimized/random_record.h"
#include "pixels/kernel_table.h"
#include "transforms/matrix_shaper.h"

namespace lum::test {
namespace {

const FastPathSlots& Portable() { return Kernels(InstructionSet::kPortable).fastPath; }

template <class Result, class Kernel, class Source, class... Record>
Result ConvertOne(Kernel kernel, Source pixel, const Record&... record) {
  Result result{};
  kernel(&pixel, &result, 1, record...);
  return result;
}

// Takes Y on 0..1 to L*. The straight part meets the cube root at 216/24389, where both give 8.
double Lightness(double y) { return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389 / 27; }
double Luminance(double l) { return l > 8 ? std::pow((l + 16) / 116, 3) : l * 27 / 24389; }

// The weight of a cell's corner, whose bit `axis` says on which side it lies.
using Weight = double (*)(const std::vector<double>& fractions, int corner);

// Along an axis with fraction 0.25 the near side counts 0.75 and the far side 0.25. A corner's
// weight is the product over the axes, and the weights of a cell sum to 1.
double Multilinear(const std::vector<double>& fractions, int corner) {
  double weight = 1;
  for (size_t axis = 0; axis < fractions.size(); ++axis)
    weight *= corner >> axis & 1 ? fractions[axis] : 1 - fractions[axis];
  return weight;
}

// The weight is the least fraction among the axes on the far side less the greatest among those on
// the near side, or 0 if that is negative. For fractions 0.7, 0.4 and 0.1, corners 0, 1, 3 and 7
// get 0.3, 0.3, 0.3 and 0.1, and the other four get nothing.
double Barycentric(const std::vector<double>& fractions, int corner) {
  double leastFar = 1;
  double mostNear = 0;
  for (size_t axis = 0; axis < fractions.size(); ++axis) {
    if (corner >> axis & 1) {
      leastFar = std::min(leastFar, fractions[axis]);
    } else {
      mostNear = std::max(mostNear, fractions[axis]);
    }
  }
  return std::max(leastFar - mostNear, 0.0);
}

// Places count in cells.
template <class Grid>
double WeightedAt(const Grid& grid, const std::vector<double>& places, int output, Weight weight) {
  std::vector<int> nodes;
  std::vector<double> fractions;
  for (double place : places) {
    // A place on the last node belongs to the cell before it with fraction 1: of 16 nodes, place
    // 15 becomes node 14. Otherwise the far corner would lie outside the grid.
    nodes.push_back(std::min(static_cast<int>(place), Grid::kNodes - 2));
    fractions.push_back(place - nodes.back());
  }
  double sum = 0;
  for (int corner = 0; corner < 1 << Grid::kInputs; ++corner) {
    int index = 0;
    // The first input selects the page; the others index within it, the last one running fastest,
    // and the outputs of a node lie side by side.
    for (int axis = 1; axis < Grid::kInputs; ++axis)
      index = index * Grid::kNodes + nodes[axis] + (corner >> axis & 1);
    const auto* page = reinterpret_cast<const typename Grid::Sample*>(grid.pages[nodes[0] + (corner & 1)]);
    sum += page[index * Grid::kOutputs + output] * weight(fractions, corner);
  }
  return sum;
}

// Coordinates run over 0..1.
template <class Grid>
double Interpolated(const Grid& grid, std::vector<double> coordinates, int output, Weight weight) {
  for (double& coordinate : coordinates) coordinate *= Grid::kNodes - 1;
  return WeightedAt(grid, coordinates, output, weight);
}

template <class Grid, class... Flags>
void ExpectInterpolates(const char* name, FastPathKernel<Grid, Flags...> kernel, Weight weight,
                        bool lab = false) {
  std::mt19937 random;
  RandomRecord<Grid> grid(random);
  if constexpr (HasOutputTables<Grid>) {
    // Shifts each channel's table by its own 50 c, so that mixed-up channels show. Bytes wrap at
    // 256 and the subtraction below wraps back: in the third channel 220 becomes 64, then 220
    // again.
    for (int c = 0; c < 3; ++c) std::iota(grid.outputTables[c].begin(), grid.outputTables[c].end(), 50 * c);
  }
  double bias = 0;
  constexpr int kPixels = 1000;
  for (int i = 0; i < kPixels; ++i) {
    Pixel8 pixel;
    for (uint8_t& sample : pixel) sample = random() % 8 ? random() : 255;
    std::vector<double> coordinates;
    for (int axis = 0; axis < Grid::kInputs; ++axis) {
      // Inputs fill the end of the pixel, so with three of them byte 0 is a filler.
      const uint8_t sample = pixel[4 - Grid::kInputs + axis];
      // With a* and b* taken over 256, the neutral byte 128 lies exactly halfway.
      coordinates.push_back(sample / (lab && axis > 0 ? 256.0 : 255.0));
      if constexpr (HasCurves<Grid>) coordinates.back() = grid.curves[axis][sample] / 32768.0;
    }
    // Flags{} passes the zero value of each extra argument, so the gamut kernels return the
    // interpolated value instead of the 0 or 255 of a threshold.
    const auto result = ConvertOne<Pixel8>(kernel, pixel, grid, Flags{}...);
    ASSERT_TRUE(Grid::kOutputs != 3 || result[0] == 0) << name << " has a filler";
    for (int c = 0; c < Grid::kOutputs; ++c) {
      const uint8_t byte = result[c + (Grid::kOutputs == 3)] - (HasOutputTables<Grid> ? 50 * c : 0);
      const double error = byte - Interpolated(grid, coordinates, c, weight);
      // Each successive step rounds; a simplex rounds once but is placed up to 1/1024 of a cell short.
      ASSERT_NEAR(error, 0, weight == Multilinear ? 0.5 * Grid::kInputs : 1.25) << name;
      // Averaging the signed errors exposes truncation, which could pass the wide tolerance above
      // yet would pull the mean toward -0.5.
      bias += error / (kPixels * Grid::kOutputs);
    }
  }
  // Halves round up.
  EXPECT_NEAR(bias, 0, 0.25) << name;
}

TEST(FastPathKernels, InterpolateInTheirGrids) {
  const FastPathSlots& k = Portable();
  ExpectInterpolates("RGB to RGB", k.optKernelRGBtoRGBTrilinear, Multilinear);
  ExpectInterpolates("RGB to RGB simplex", k.optKernelRGBtoRGBTetrahedral, Barycentric);
  ExpectInterpolates("RGB to Lab", k.optKernelRGBtoLab, Multilinear);
  ExpectInterpolates("RGB to CMYK", k.optKernelRGBtoCMYK, Multilinear);
  ExpectInterpolates("RGB gamut", k.optKernelRGBGamut, Multilinear);
  ExpectInterpolates("CMYK to Lab", k.optKernelCMYKtoLab, Multilinear);
  ExpectInterpolates("CMYK to RGB", k.optKernelCMYKtoRGBMultilinear, Multilinear);
  ExpectInterpolates("CMYK to RGB simplex", k.optKernelCMYKtoRGBSimplex, Barycentric);
  ExpectInterpolates("CMYK to CMYK", k.optKernelCMYKtoCMYK, Multilinear);
  ExpectInterpolates("Lab to RGB", k.optKernelLabToRGBTrilinear, Multilinear, /*lab=*/true);
  ExpectInterpolates("Lab to RGB simplex", k.optKernelLabToRGBTetrahedral, Barycentric, /*lab=*/true);
  ExpectInterpolates("Lab to Lab", k.optKernelLabToLab, Multilinear, /*lab=*/true);
  ExpectInterpolates("Lab gamut", k.optKernelLabGamut, Multilinear, /*lab=*/true);
}

// With the first axis outermost, and a whole number after each.
template <class Grid>
double RoundedOnEachAxis(const Grid& grid, std::vector<double> places, int output, int axis = 0) {
  if (axis == Grid::kInputs) return WeightedAt(grid, places, output, Multilinear);
  // Copied first, because `at` overwrites places[axis] with a whole node. Once all axes are whole,
  // WeightedAt just reads a node.
  const double place = places[axis];
  const auto at = [&](double node) {
    places[axis] = node;
    return RoundedOnEachAxis(grid, places, output, axis + 1);
  };
  return std::round(std::lerp(at(std::floor(place)), at(std::ceil(place)), place - std::floor(place)));
}

// `scale` takes a curve's value, or else the byte itself, to 32768ths of a cell.
template <class Result = Pixel8, class Grid>
void ExpectExactBytes(const char* name, FastPathKernel<Grid> kernel, double scale, bool simplex) {
  std::mt19937 random;
  const RandomRecord<Grid> grid(random);
  for (int i = 0; i < 1000; ++i) {
    const auto pixel = std::bit_cast<Pixel8>(static_cast<uint32_t>(random()));
    std::vector<double> places;
    for (int axis = 0; axis < Grid::kInputs; ++axis) {
      int sample = pixel[4 - Grid::kInputs + axis];
      if constexpr (HasCurves<Grid>) sample = grid.curves[axis][sample];
      // Cuts the place down to 32768ths of a cell: at scale 15 a curve value of 16384 lands at 7.5
      // cells.
      places.push_back(std::floor(sample * scale) / 32768);
    }
    Pixel8 bytes{};
    for (int c = 0; c < 3; ++c)
      bytes[c + 1] = std::lround(simplex ? WeightedAt(grid, places, c, Barycentric)
                                         : RoundedOnEachAxis(grid, places, c));
    // These kernels blend Lab bytes and convert the rounded result, so the expected bytes go
    // through LabToXYZPixel before the comparison.
    if constexpr (std::is_same_v<Result, Pixel16>) {
      ASSERT_EQ(ConvertOne<Result>(kernel, pixel, grid), LabToXYZPixel(bytes)) << name;
    } else {
      ASSERT_EQ(ConvertOne<Result>(kernel, pixel, grid), bytes) << name;
    }
  }
}

TEST(FastPathKernels, PlaceAndRoundToTheLastBit) {
  const FastPathSlots& k = Portable();
  ExpectExactBytes("RGB", k.optKernelRGBtoRGBTrilinear, 15, false);
  // The small deduction keeps a full curve value inside the last cell: 32768 * 15 - 32 is just
  // under 15 cells. For the CMYK simplex below, 255 * 1028 = 262140 likewise stays short of 8 *
  // 32768.
  ExpectExactBytes("RGB simplex", k.optKernelRGBtoRGBTetrahedral, 15 - 0x1p-10, true);
  ExpectExactBytes("CMYK simplex", k.optKernelCMYKtoRGBSimplex, 1028, true);
  ExpectExactBytes<Pixel16>("RGB to XYZ", k.optKernelRGBtoXYZTrilinear, 24, false);
  ExpectExactBytes<Pixel16>("RGB to XYZ simplex", k.optKernelRGBtoXYZTetrahedral, 24 - 0x1p-10, true);
  ExpectExactBytes<Pixel16>("CMYK to XYZ", k.optKernelCMYKtoXYZMultilinear, 8, false);
  ExpectExactBytes<Pixel16>("CMYK to XYZ simplex", k.optKernelCMYKtoXYZSimplex, 8 - 0x1p-12, true);
}

TEST(FastPathKernels, GamutThresholdLiesAt128) {
  std::mt19937 random;
  RandomRecord<RGBGamutGrid> grid(random);
  // The first and last nodes hold 127 and 128, and pixels at the two extreme corners read them
  // unblended. The final `true` below asks for the threshold.
  grid.storage.front().front() = 127;
  grid.storage.back().back() = 128;
  EXPECT_EQ(ConvertOne<uint8_t>(Portable().optKernelRGBGamut, Pixel8{0, 0, 0, 0}, grid, true), 0);
  EXPECT_EQ(ConvertOne<uint8_t>(Portable().optKernelRGBGamut, Pixel8{0, 255, 255, 255}, grid, true), 255);
}

TEST(FastPathKernels, LabTablesAreTheRoundedFormulas) {
  for (int i = 0; i <= 2048; ++i)
    ASSERT_EQ(kLabForwardTable[i], std::lround(327.68 * Lightness(i / 1024.0))) << i;
  // Entry 1024 is L* 100. At entry 1333, or L* 130.2, the luminance just passes 2 and needs the
  // cap to fit a word.
  for (int i = 0; i <= 1333; ++i)
    ASSERT_EQ(kLabInverseTable[i], std::min(std::lround(32768 * Luminance(i / 10.24)), 65535L)) << i;
}

TEST(FastPathKernels, XYZEndsFollowCIELABAndSaturate) {
  std::mt19937 random;
  for (int i = 0; i < 5000; ++i) {
    const auto lab = std::bit_cast<Pixel8>(static_cast<uint32_t>(random()));
    const double l = lab[1] / 2.55;
    // X uses L* + a* 116 / 500 and Z uses L* - b* 116 / 200, so that one Luminance formula serves
    // all three. The bytes of a* and b* count from 128.
    const double lightness[] = {l + (lab[2] - 128) * 116.0 / 500, l, l - (lab[3] - 128) * 116.0 / 200};
    const auto xyz = ConvertOne<Pixel16>(Portable().optKernelStandardLabToXYZ, lab);
    for (int c = 0; c < 3; ++c)
      ASSERT_NEAR(xyz[c + 1], std::clamp(32768 * Luminance(lightness[c]), 0.0, 65535.0), 25);

    const auto word = [&](int c) { return 327.68 * Lightness(xyz[c] / 32768.0); };
    // A unit of a* or b* takes 128 steps around 16384, while one of L* takes 327.68; dividing by
    // 2.56 changes between the two.
    const double back[] = {word(2), 16384 + (word(1) - word(2)) * 500 / 116 / 2.56,
                           16384 + (word(2) - word(3)) * 200 / 116 / 2.56};
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(XYZToLabPixel(xyz)[c + 1], std::clamp(back[c], 0.0, 32768.0), 8);
  }
  EXPECT_EQ(XYZToLabPixel({0, 32768, 32768, 32768}), (Pixel16{0, 32768, 16384, 16384}));
  // The shares of a* and b* are rounded to the nearest, here both upward.
  EXPECT_EQ(LabToXYZPixel({0, 200, 150, 101}), (Pixel16{0, 20702, 17677, 28010}));
  EXPECT_EQ(XYZToLabPixel({0, 20702, 17677, 28010}), (Pixel16{0, 25700, 19201, 12928}));
  EXPECT_EQ(XYZToLabPixel({0, 0, 65535, 0}), (Pixel16{0, 32768, 0, 32768}));
  EXPECT_EQ(LabToXYZPixel({0, 255, 128, 0}), (Pixel16{0, 32768, 32768, 65535}));
}

TEST(FastPathKernels, XYZResultsKeepTheFillerOfTheirRun) {
  // The first two pixels differ only in their filler, so they form a run and the second result
  // repeats the first, filler 7 included. The third is a new colour and keeps its 9.
  const Pixel8 lab[] = {{1, 255, 128, 128}, {2, 255, 128, 128}, {3, 0, 128, 128}};
  std::array<Pixel16, 3> xyz = {{{7}, {8}, {9}}};
  Portable().optKernelStandardLabToXYZ(lab, xyz.data(), 3);
  EXPECT_EQ(xyz,
            (std::array<Pixel16, 3>{{{7, 32768, 32768, 32768}, {7, 32768, 32768, 32768}, {9, 0, 0, 0}}}));
}

TEST(FastPathKernels, MatrixSumsRoundAndStayInsideTheOutputTables) {
  std::mt19937 random;
  RandomRecord<XYZToRGBMatrixShaper> shaper(random);
  // Products are divided by 65536: 1608 * 4096 gives 100.5, rounded up to 101. The second sum
  // exceeds the last index 4096 and the third is negative, so both are clamped.
  shaper.matrix = {{{4096, 0, 0}, {0, 32767, 0}, {0, 0, -4096}}};
  const auto& tables = shaper.outputTables;
  EXPECT_EQ(ConvertOne<Pixel8>(Portable().optKernelXYZtoMatrixRGB, Pixel16{9, 1608, 60000, 500}, shaper),
            (Pixel8{0, tables[0][101], tables[1][4096], tables[2][0]}));
}

TEST(FastPathKernels, FloatGridSpansMinusOneToSix) {
  using Floats = std::array<float, 4>;
  std::mt19937 random;
  std::vector<std::vector<float>> pages(32, std::vector<float>(32 * 32 * 3));
  // Entry n is the place of the input n - 1, so -1 to 6 take eight entries and the ninth repeats
  // the final 1. An input of 0.5 lies halfway between 0.1 and 0.6, at 0.35.
  OverRangeRGBGrid grid{.curve = {0, 0.1f, 0.6f, 0.7f, 0.8f, 0.9f, 0.95f, 1, 1}};
  for (int page = 0; page < 32; ++page) {
    for (float& value : pages[page]) value = static_cast<float>(random() % 1000) / 100 - 2;
    grid.pages[page] = reinterpret_cast<const uint8_t*>(pages[page].data());
  }
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Inputs past either end count as that end, infinities included, and a NaN counts as the lowest.
  const struct {
    Floats pixel;
    std::vector<double> coordinates;
  } cases[] = {{{0, 0.5f, -0.25f, 3.1f}, {0.35, 0.075, 0.81}},
               {{0, 5.5f, 0.123f, 1.5f}, {0.975, 0.1615, 0.65}},
               {{0, 6, 7, kInfinity}, {1, 1, 1}},
               {{0, -1, -kInfinity, std::nanf("")}, {0, 0, 0}}};
  for (const auto& [kernel, weight] :
       {std::pair(Portable().optKernelRGBtoRGBOverRangeTrilinear, &Multilinear),
        std::pair(Portable().optKernelRGBtoRGBOverRangeTetrahedral, &Barycentric)}) {
    for (const auto& c : cases) {
      Floats result = {42};
      kernel(&c.pixel, &result, 1, grid);
      EXPECT_EQ(result[0], 42);
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(result[i + 1], Interpolated(grid, c.coordinates, i, weight), 1e-3);
    }
  }
}

}  // namespace
}  // namespace lum::test
