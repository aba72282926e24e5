/*
 * Tests the numeric helpers behind the profiles against known values: lightness, rounding to
 * integers, and 3x4 matrices whose last column is an offset. The matrix tests also look at a
 * coefficient after a refused Invert or ScaleToWhite, since a refusal must not change the matrix.
 */
#include "profiles/colour_maths.h"

#include <gtest/gtest.h>

#include <cmath>

#include "profiles/matrix.h"

namespace lum::test {
namespace {

void ExpectNear(const Triple& actual, const Triple& expected, double tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

TEST(Lightness, FollowsCIEOnBothBranchesAndBelowZero) {
  // The branches meet at 216 / 24389, where L* is 8. Below that L* is 24389 / 27 times y, so 0.001
  // gives 0.903296. The value for -0.5 mirrors the one for 0.5.
  const struct {
    double y, lStar;
  } cases[] = {{0, 0},   {0.001, 0.903296}, {216.0 / 24389, 8}, {0.18, 49.496108},
               {1, 100}, {-0.5, -76.069261}};
  for (const auto& c : cases) {
    EXPECT_NEAR(YToLStar(c.y), c.lStar, 1e-6);
    EXPECT_NEAR(LStarToY(c.lStar), c.y, 1e-7);
  }
}

TEST(RoundHalfAway, IsDefinedForEveryValue) {
  const struct {
    double value;
    int32_t rounded;
  } cases[] = {
      {2.5, 3}, {-2.5, -3}, {-0.4, 0}, {2147483646.7, INT32_MAX}, {1e300, INT32_MAX}, {-INFINITY, INT32_MIN},
      {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.value), c.rounded) << c.value;
}

TEST(Matrix, InverseUndoesCoefficientsAndOffsets) {
  const Matrix3x4 matrix = {{{{2, 1, -1, 0.5}, {0.3, 4, 2, -1}, {1, -2, 3, 2}}}};
  Matrix3x4 inverse = matrix;
  ASSERT_TRUE(inverse.Invert());
  ExpectNear(matrix.Apply({1, 2, 3}), {1.5, 13.3, 8}, 1e-12);
  ExpectNear(inverse.Apply({1.5, 13.3, 8}), {1, 2, 3}, 1e-12);
  // The right-hand matrix acts first: its result {1.5, 13.3, 8} is then doubled in X and raised by
  // 1 in Z.
  ExpectNear(Matrix3x4::Multiply(Matrix3x4::Diagonal({2, 1, 1}, {0, 0, 1}), matrix).Apply({1, 2, 3}),
             {3, 13.3, 9}, 1e-12);

  for (const double scale : {0.0, 1e-6, double{NAN}}) {
    Matrix3x4 singular = Matrix3x4::Diagonal({2, 0.5, scale});
    EXPECT_FALSE(singular.Invert());
    // A finished inverse would hold 0.5 here.
    EXPECT_EQ(singular.m[0][0], 2);
  }
}

TEST(Matrix, AdaptsD65ToD50AsPublished) {
  Matrix3x4 matrix;
  ASSERT_TRUE(matrix.SetAdaptation({0.95047, 1, 1.08883}, {0.96422, 1, 0.82521}));
  ExpectNear(matrix.Apply({1, 0, 0}), {1.0478112, 0.0295424, -0.0092345}, 1e-6);
  ExpectNear(matrix.Apply({0, 0, 1}), {-0.0501270, -0.0170491, 0.7521316}, 1e-6);
  EXPECT_FALSE(matrix.SetAdaptation({1, 0, 0}, {1, 1, 1}));
}

TEST(Matrix, ScalesToAWhiteOnlyIfEveryRowIsClose) {
  Matrix3x4 matrix = {{{{0.5, 0.25, 0.25, 0}, {0, 1, 0, 0}, {0, 0, 0.5, 0.25}}}};
  // The last row gives 0.5 + 0.25 = 0.75 for white. Reaching 1 takes a factor of 1.33, which is
  // too much, while the 0.8 below takes 1.07.
  EXPECT_FALSE(matrix.ScaleToWhite({1.25, 1, 1}, 0.25));
  EXPECT_EQ(matrix.m[0][0], 0.5);
  EXPECT_TRUE(matrix.ScaleToWhite({1.25, 0.75, 0.8}, 0.25));
  ExpectNear(matrix.Apply({1, 1, 1}), {1.25, 0.75, 0.8}, 1e-12);
  // A row this small is refused even though it already meets its target.
  EXPECT_FALSE(Matrix3x4::Diagonal({1, 1, 0.1}).ScaleToWhite({1, 1, 0.1}, 0.25));
}

TEST(Matrix, RoundingKeepsTheSumOfARow) {
  Matrix3x4 matrix = {{{{0.3, 0.3, 0.4, 0}, {0.3, 0.3, 0.3, 0.1}}}};
  matrix.RoundToGrid(4);
  // In quarters the first row is 1.2, 1.2 and 1.6, which rounds to 1, 1 and 2 with the sum intact.
  // The second is 1.2 three times; its sum of 3.6 rounds to 4, so one coefficient takes an extra
  // quarter.
  EXPECT_EQ(matrix.m[0], (std::array{0.25, 0.25, 0.5, 0.0}));
  EXPECT_EQ(matrix.m[1], (std::array{0.5, 0.25, 0.25, 0.0}));
}

}  // namespace
}  // namespace lum::test
