/*
 * Builds, composes, inverts, scales and rounds affine maps of three components. Chromatic
 * adaptation and the Lab conversions are put together from the same few pieces: a fixed matrix,
 * Multiply and Invert. The operations that can fail finish their checks before they write to the
 * matrix, which is how a refusal leaves it unchanged.
 */
#include "profiles/matrix.h"

#include <cmath>

namespace lum {
namespace {

constexpr double kNegligible = 1e-6;
constexpr double kSmallestRowSum = 0.1;

// Halves go away from zero, alike for both signs: with 4 steps per unit, 0.375 is 1.5 steps and
// gives 0.5, and -0.375 gives -0.5.
double NearestMultiple(double value, double stepsPerUnit) {
  const double steps = value * stepsPerUnit;
  return std::trunc(steps >= 0 ? steps + 0.5 : steps - 0.5) / stepsPerUnit;
}

}  // namespace

Matrix3x4 Matrix3x4::Diagonal(const Triple& scales, const Triple& offsets) {
  Matrix3x4 result;
  for (int row = 0; row < 3; ++row) {
    result.m[row][row] = scales[row];
    result.m[row][kOffset] = offsets[row];
  }
  return result;
}

Matrix3x4 Matrix3x4::From3x3(std::span<const double, 9> columns) {
  Matrix3x4 result;
  for (int row = 0; row < 3; ++row) {
    // Three consecutive values fill one column, not one row: element 5 lands in column 1, row 2.
    for (int column = 0; column < 3; ++column) result.m[row][column] = columns[3 * column + row];
  }
  return result;
}

Matrix3x4 Matrix3x4::Multiply(const Matrix3x4& outer, const Matrix3x4& inner) {
  Matrix3x4 result;
  for (int row = 0; row < 3; ++row) {
    const auto& a = outer.m[row];
    for (int column = 0; column < 4; ++column) {
      result.m[row][column] =
          a[0] * inner.m[0][column] + a[1] * inner.m[1][column] + a[2] * inner.m[2][column];
    }
    // The loop has already sent the inner offsets through the outer coefficients; the outer offset
    // is added once, after them.
    result.m[row][kOffset] += a[kOffset];
  }
  return result;
}

Matrix3x4& Matrix3x4::SetIdentity() { return *this = Diagonal({1, 1, 1}); }

Matrix3x4& Matrix3x4::SetBradford() {
  m = {{{0.8951, 0.2664, -0.1614, 0}, {-0.7502, 1.7135, 0.0367, 0}, {0.0389, -0.0685, 1.0296, 0}}};
  return *this;
}

// L* 100 comes in as 100/160 = 0.625 and leaves as 0.625 * 1.6 = 1. Equal inputs cancel in the
// other two rows, so a neutral gets 0.5 for a and b.
Matrix3x4& Matrix3x4::SetFToLab() {
  constexpr double kA = 2.6939655172413794;  // 500 * 160/116 / 256
  constexpr double kB = 1.0775862068965518;  // 200 * 160/116 / 256
  m = {{{0, 1.6, 0, 0}, {kA, -kA, 0, 0.5}, {0, kB, -kB, 0.5}}};
  return *this;
}

// The result of Invert can be dropped: the determinant is 1.6 * kA * kB, about 4.6, far from the
// limit.
Matrix3x4& Matrix3x4::SetLabToF() {
  (void)SetFToLab().Invert();
  return *this;
}

bool Matrix3x4::SetAdaptation(const Triple& fromWhite, const Triple& toWhite) {
  const Matrix3x4 toCones = Matrix3x4().SetBradford();
  const Triple from = toCones.Apply(fromWhite);
  const Triple to = toCones.Apply(toWhite);
  Triple gains;
  for (int cone = 0; cone < 3; ++cone) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(from[cone] > 0 && to[cone] > 0)) return false;
    gains[cone] = to[cone] / from[cone];
  }
  Matrix3x4 fromCones = toCones;
  (void)fromCones.Invert();
  *this = Multiply(fromCones, Multiply(Diagonal(gains), toCones));
  return true;
}

bool Matrix3x4::Invert() {
  Matrix3x4 inverse;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const auto& a = m[(column + 1) % 3];
      const auto& b = m[(column + 2) % 3];
      // Taking the indices cyclically gives each cofactor its sign, and swapping row and column
      // transposes in the same step.
      inverse.m[row][column] = a[(row + 1) % 3] * b[(row + 2) % 3] - a[(row + 2) % 3] * b[(row + 1) % 3];
    }
  }
  const double determinant =
      m[0][0] * inverse.m[0][0] + m[0][1] * inverse.m[1][0] + m[0][2] * inverse.m[2][0];
  if (!(std::abs(determinant) > kNegligible)) return false;

  for (auto& row : inverse.m) {
    for (int column = 0; column < 3; ++column) row[column] /= determinant;
    // Undoing y = Mx + t gives x = M'y - M't, so this needs the row already divided and the old
    // offsets still in place.
    row[kOffset] = -(row[0] * m[0][kOffset] + row[1] * m[1][kOffset] + row[2] * m[2][kOffset]);
  }
  *this = inverse;
  return true;
}

bool Matrix3x4::ScaleToWhite(const Triple& white, double tolerance) {
  Triple ratios;
  for (int row = 0; row < 3; ++row) {
    const double sum = m[row][0] + m[row][1] + m[row][2];
    if (!(sum > kSmallestRowSum)) return false;
    // The offset is taken off first because it is not scaled. A row sum of 0.96 with no offset and
    // a white of 0.9642 gives a ratio of about 1.0044.
    ratios[row] = (white[row] - m[row][kOffset]) / sum;
    if (!(ratios[row] >= 1 - tolerance && ratios[row] <= 1 + tolerance)) return false;
  }
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) m[row][column] *= ratios[row];
  }
  return true;
}

void Matrix3x4::RoundToGrid(double stepsPerUnit) {
  for (auto& row : m) {
    double error = 0;
    // The offset is rounded first and its error passes to the coefficients. At 10 steps per unit,
    // 0, 0.33, 0.33, 0.34 becomes 0, 0.3, 0.4, 0.3, which still sums to 1; rounded singly it would
    // sum to 0.9.
    for (const int column : {kOffset, 0, 1, 2}) {
      error += row[column];
      row[column] = NearestMultiple(error, stepsPerUnit);
      error -= row[column];
    }
  }
}

Triple Matrix3x4::Apply(const Triple& input) const {
  Triple output;
  for (int row = 0; row < 3; ++row)
    output[row] = m[row][0] * input[0] + m[row][1] * input[1] + m[row][2] * input[2] + m[row][kOffset];
  return output;
}

Triple Matrix3x4::GetOffsets() const {
  Triple offsets;
  for (int row = 0; row < 3; ++row)
    offsets[row] = std::abs(m[row][kOffset]) < kNegligible ? 0 : m[row][kOffset];
  return offsets;
}

}  // namespace lum
