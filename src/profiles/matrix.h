#pragma once

#include <array>
#include <span>

#include "profiles/colour_maths.h"

namespace lum {

// An affine map of three components: each row holds three coefficients and an offset. All zero by default.
struct Matrix3x4 {
  static constexpr int kOffset = 3;  // the column of the offsets

  static Matrix3x4 Diagonal(const Triple& scales, const Triple& offsets = {});
  // The nine coefficients input by input, as PostScript gives them.
  static Matrix3x4 From3x3(std::span<const double, 9> columns);
  // The map that applies `inner` and then `outer`.
  static Matrix3x4 Multiply(const Matrix3x4& outer, const Matrix3x4& inner);

  Matrix3x4& SetIdentity();
  // From XYZ to cone responses.
  Matrix3x4& SetBradford();
  // From L*/160 of relative X, Y and Z to the engine's Lab encoding, and back.
  Matrix3x4& SetFToLab();
  Matrix3x4& SetLabToF();

  // These three answer false, and change nothing, when they cannot be done.

  // The linear Bradford adaptation; fails for a white with a cone response that is not positive.
  [[nodiscard]] bool SetAdaptation(const Triple& fromWhite, const Triple& toWhite);
  // Fails when the determinant is within 1e-6 of zero.
  [[nodiscard]] bool Invert();
  // Scales the rows so that (1, 1, 1) maps to `white`; fails if one would change by more than `tolerance`.
  bool ScaleToWhite(const Triple& white, double tolerance);

  // Rounds to multiples of 1/stepsPerUnit, carrying the error along each row so that its sum is kept.
  void RoundToGrid(double stepsPerUnit);

  Triple Column(size_t column) const { return {m[0][column], m[1][column], m[2][column]}; }
  void SetColumn(size_t column, const Triple& values) {
    for (size_t row = 0; row < m.size(); ++row) m[row][column] = values[row];
  }

  [[nodiscard]] Triple Apply(const Triple& input) const;
  // Those below 1e-6 in magnitude are given as 0.
  Triple GetOffsets() const;

  std::array<std::array<double, 4>, 3> m{};
};

}  // namespace lum
