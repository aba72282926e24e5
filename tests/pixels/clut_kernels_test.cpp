/*
 * Compares the steps that interpolate in a table with a slow reference in long double. Table
 * builds a random grid and its record, and At weighs the corners of the cell around an input; the
 * tests run the same record through RunStep and expect equal floats. One test takes inputs in and
 * just outside the grid, the other NaN, infinities and huge values.
 */
#include "pixels/kernel_test.h"

namespace lum::test {
namespace {

using Exact = long double;

// The record points into words and values, so a copy would still point into the vectors of the
// original; the tests build each Table in place.
struct Table {
  Table(Code space, const std::vector<uint32_t>& sizes, uint32_t outputs, bool floats, std::mt19937& random)
      : record{space, 0, static_cast<uint32_t>(sizes.size()), outputs} {
    std::ranges::copy(sizes, record.gridSizes.begin());
    words =
        RandomIntegers<uint16_t>(std::reduce(sizes.begin(), sizes.end(), outputs, std::multiplies()), random);
    values.assign(words.begin(), words.end());
    record.grid16 = floats ? nullptr : words.data();
    record.gridFloat = values.data();
  }

  // As a weighted sum of corners, which is not how the kernels work.
  Exact At(const float* inputs, uint32_t output, bool simplex) const {
    std::vector<uint32_t> cell(record.inputs);
    std::vector<Exact> fractions(record.inputs);
    for (uint32_t k = 0; k < record.inputs; ++k) {
      const Exact position = Exact{inputs[k]} * (record.gridSizes[k] - 1);
      // The cell stops one short of the last node, so an upper neighbour exists, but the fraction
      // is not clamped and so extrapolates. With 3 nodes, an input of 1.25 lies at 2.5, in cell 1
      // with fraction 1.5.
      cell[k] = static_cast<uint32_t>(std::clamp<Exact>(position, 0, record.gridSizes[k] - 2));
      fractions[k] = position - cell[k];
    }
    Exact sum = 0;
    for (uint32_t corner = 0; corner < 1u << record.inputs; ++corner) {
      size_t node = 0;
      Exact product = 1, lowestTaken = kInfinity, highestLeft = -kInfinity;
      for (uint32_t k = 0; k < record.inputs; ++k) {
        const bool taken = corner >> k & 1;
        node = node * record.gridSizes[k] + cell[k] + taken;
        product *= taken ? fractions[k] : 1 - fractions[k];
        if (taken) lowestTaken = std::min(lowestTaken, fractions[k]);
        if (!taken) highestLeft = std::max(highestLeft, fractions[k]);
      }
      // A simplex corner counts only if no fraction it takes is below one it leaves. Fractions 0.7
      // and 0.2 give 0.3 to the lowest corner, 0.5 to the first axis alone, 0 to the second alone
      // and 0.2 to both, together 1.
      const Exact gap = (corner ? lowestTaken : 1) - (std::isinf(highestLeft) ? 0 : highestLeft);
      const Exact simplexWeight = lowestTaken >= highestLeft ? gap : 0;
      sum += (simplex ? simplexWeight : product) * words[node * record.outputs + output];
    }
    // 65535 * 65537 is 2^32 - 1, so the largest word comes out just below 1. Float tables keep
    // their own scale.
    return record.grid16 ? sum * 65537 / 0x1p32L : sum;
  }

  ClutRecord record;
  Samples words;
  Floats values;
};

// The simplex flag is the scheme that the kernel is expected to choose by itself; it goes to At
// and not into the record.
const struct {
  Code space;
  std::vector<uint32_t> sizes;
  uint32_t outputs;
  bool floats;
  bool simplex;
} kShapes[] = {
    {"RGB "_code, {3, 4, 5}, 3, false, true},          {"XYZ "_code, {3, 3, 3}, 6, false, true},
    {"RGB "_code, {3, 2, 3}, 3, false, false},         {"Lab "_code, {5, 4, 3}, 4, false, false},
    {"Lab "_code, {3, 3, 3}, 1, false, false},         {"CMYK"_code, {2, 3, 4, 5}, 3, false, false},
    {"CMYK"_code, {3, 3, 3, 3}, 7, false, false},      {"GRAY"_code, {9}, 3, false, true},
    {"6CLR"_code, {2, 3, 2, 3, 2, 3}, 3, false, true}, {0, {3, 2, 4, 3}, 2, true, true},
};

TEST(ClutKernels, InterpolateAndExtrapolateByTheSchemeThatSuitsTheTable) {
  std::mt19937 random;
  for (const auto& shape : kShapes) {
    const Table table(shape.space, shape.sizes, shape.outputs, shape.floats, random);
    Floats tile = RandomUnitFloats(100 * 16, random);
    for (size_t i = 0; i < tile.size() / 2; ++i)
      tile[i] = std::round(tile[i] * 12 - 2) / 8;  // ties, nodes, outside
    // Starting from the tile means that lanes beyond the outputs must come through unchanged. At
    // reads the tile, as expected is overwritten along the way.
    Floats expected = tile;
    for (size_t at = 0; at < tile.size(); at += 16)
      for (uint32_t o = 0; o < shape.outputs; ++o)
        expected[at + o] = RoundedDown(table.At(&tile[at], o, shape.simplex));
    EXPECT_EQ(RunStep({StepOp::kClut, table.record}, tile, 16), expected)
        << CodeText(shape.space) << " to " << shape.outputs;
  }
}

TEST(ClutKernels, SurviveWildInputsAndCanClampThem) {
  std::mt19937 random;
  for (const auto& shape : kShapes) {
    const Table table(shape.space, shape.sizes, shape.outputs, shape.floats, random);
    for (const auto& [wild, tame] :
         {std::pair{kNaN, 0.f}, {-kInfinity, 0.f}, {1e30f, 1.f}, {kInfinity, 1.f}}) {
      // The plain step only has to survive, so its result is not looked at. The clamping step must
      // treat NaN and negative infinity as 0 and huge values as 1.
      RunStep({StepOp::kClut, table.record}, Floats(8, wild), 8);
      EXPECT_EQ(RunStep({StepOp::kClampClut, table.record}, Floats(8, wild), 8)[0],
                RoundedDown(table.At(Floats(8, tame).data(), 0, shape.simplex)));
    }
  }
}

}  // namespace
}  // namespace lum::test
