/*
 * Feeds the grid builders transforms with known results and checks what lands in the curves,
 * output tables and nodes. A tone that a builder moves into a curve or table must vanish from the
 * nodes, which then rise evenly. The nodes are read through `pages`, after LockPages.
 */
#include "optimized/grid_samplers.h"

#include "optimized/formula_transform.h"
#include "support/library_test.h"
#include "transforms/simple.h"

namespace lum::test {
namespace {

using GridSamplers = LibraryTest;

// Its slope stays within every limit.
double Bent(double x) { return x * (3 + x) / 4; }
double Straight(double x) { return x; }

template <class Curve, class Function>
void ExpectFollows(const Curve& curve, double scale, Function function, double tolerance) {
  for (int i = 0; i < 256; ++i) ASSERT_NEAR(curve[i], function(i / 255.0) * scale, tolerance) << i;
}

TEST_F(GridSamplers, RGBCurvesAreTheLumaOfTheGrays) {
  GridRecord<RGBtoRGBGrid> record(Root());
  BuildRGBtoRGBGrid(record, *Make<FormulaTransform>(Root(), kRGBEnd, kRGBEnd, [](const Samples& rgb) {
                      return Samples{0, rgb[1], Bent(rgb[2]), rgb[3]};
                    }));
  // A gray x leaves red and blue at x and bends green, so luma weights of 0.30, 0.59 and 0.11 give
  // 0.41 x + 0.59 Bent(x).
  for (const Curve256& curve : record.grid.curves)
    ExpectFollows(
        curve, 32768, [](double x) { return 0.41 * x + 0.59 * Bent(x); }, 2);
}

TEST_F(GridSamplers, InkCurvesAreTheDistanceFromThePaperUnlessThatMisleads) {
  GridRecord<CMYKtoLabGrid> record(Root());
  // Magenta is furthest from the paper at a third, yellow turns back on the way, and black does nothing.
  BuildCMYKtoLabGrid(record, *Make<FormulaTransform>(Root(), kCMYKEnd, kLabEnd, [](const Samples& cmyk) {
                       return Samples{0, Bent(cmyk[0]), std::abs(cmyk[1] - 1 / 3.0),
                                      cmyk[2] > 0.4 && cmyk[2] < 0.5 ? 0.1 : cmyk[2]};
                     }));
  ExpectFollows(record.grid.curves[0], 32768, Bent, 2);
  // For these inks the measured distance makes no usable curve, so they fall back to the straight
  // one.
  for (int ink = 1; ink < 4; ++ink) ExpectFollows(record.grid.curves[ink], 32768, Straight, 1);

  // The nodes lie behind the curve, so that L* rises evenly over them.
  record.LockPages();
  // The page index is the cyan node, and the first byte is L* with the other inks at zero.
  for (int page = 0; page < 9; ++page) EXPECT_NEAR(record.grid.pages[page][0], page * 255 / 8.0, 0.6);
}

TEST_F(GridSamplers, OutputTablesTakeTheToneOutOfTheNodes) {
  GridRecord<LabToRGBGrid> record(Root());
  BuildLabToRGBGrid(record, *Make<FormulaTransform>(Root(), kLabEnd, kRGBEnd, [](const Samples& lab) {
                      return Samples{0, Bent(lab[1]), Bent(lab[1]), Bent(lab[1])};
                    }));
  // The tolerance allows for rounding to a whole byte.
  for (const auto& table : record.grid.outputTables) ExpectFollows(table, 255, Bent, 0.51);
  record.LockPages();
  for (int page = 0; page < 25; ++page) EXPECT_NEAR(record.grid.pages[page][0], page * 255 / 24.0, 0.6);
}

TEST_F(GridSamplers, OverRangeNodesCrowdIntoTheUsualRange) {
  GridRecord<OverRangeRGBGrid> record(Root());
  BuildOverRangeRGBGrid(record, *MakeNOP(Root(), TransformKind::kColor, kRGBEnd));
  record.LockPages();
  // Sixteen steps cover 0 to 1, while three cover -1 to 0 and twelve cover 1 to 6.
  for (const auto& [node, value] :
       {std::pair{0, -1.0}, {3, 0}, {11, 0.5}, {19, 1}, {23, 2}, {26, 3.5}, {31, 6}})
    EXPECT_NEAR(LoadUnaligned<float>(record.grid.pages[node]), value, 1e-5);
}

}  // namespace
}  // namespace lum::test
