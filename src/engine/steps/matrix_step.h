// Steps that mix channels linearly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/steps/step.h"
#include "profiles/matrix.h"

namespace lum {

// A matrix rounded to fixed point. The kernels' floats are made from it, so that they agree with the
// integer paths.
struct RoundedMatrix {
  static constexpr uint32_t kFineShift = 24;
  static constexpr uint32_t kCoarseShift = 16;  // when a coefficient exceeds 127
  static constexpr uint32_t kOffsetShift = 20;

  bool HasOffsets() const { return offsets != std::array<int32_t, 3>{}; }
  bool operator==(const RoundedMatrix&) const = default;

  std::array<std::array<int32_t, 3>, 3> coefficients;
  uint32_t shift;
  std::array<int32_t, 3> offsets;
};

// An affine map of channels 0 to 2, whose results are limited to 0..1 unless it is unclamped.
class ICCStep3by4Matrix final : public ICCEngineStep {
 public:
  static constexpr bool Includes(StepType type) { return type == StepType::kMatrix; }

  ICCStep3by4Matrix(LUMGlobals& root, const Matrix3x4& matrix, bool unclamped);

  const Matrix3x4& Matrix() const { return matrix_; }
  const RoundedMatrix& Fixed() const { return fixed_; }
  bool IsUnclamped() const { return unclamped_; }

  void SetMatrix(const Matrix3x4& matrix);
  void ResetToIdentity() { SetMatrix(Matrix3x4().SetIdentity()); }
  // From now on the channel (0 to 2) arrives, or leaves, as 1 minus its value.
  void ComplementInput(uint32_t channel);
  void ComplementOutput(uint32_t channel);

  bool IsIdentity() const override;
  bool MergeNext() override;

 private:
  Matrix3x4 matrix_;
  RoundedMatrix fixed_{};
  bool unclamped_;
};

using MatrixStep = std::unique_ptr<ICCStep3by4Matrix>;

MatrixStep MakeMatrixStep(LUMGlobals& root, const Matrix3x4& matrix, bool unclamped);

// The matrix of a "matf" element, of at most four inputs and four outputs.
class MatrixElement {
 public:
  // The coefficients row by row, then an offset for each output. "uPro" for too many channels, "bPro" for
  // another number of values.
  MatrixElement(uint32_t outputCount, uint32_t inputCount, std::span<const float> source);

  uint32_t outputs;
  uint32_t inputs;
  std::array<float, QxPBlock::kMaxSide*(QxPBlock::kMaxSide + 1)> values{};
};

class ICCStepQxPMatrix final : public ICCEngineStep {
 public:
  ICCStepQxPMatrix(LUMGlobals& root, const MatrixElement& element);

 private:
  MatrixElement element_;
};

std::unique_ptr<ICCStepQxPMatrix> MakeQxPMatrixStep(LUMGlobals& root, const MatrixElement& element);

// Copies channel 0 into the others.
class ICCStep1toNCopy final : public ICCEngineStep {
 public:
  ICCStep1toNCopy(LUMGlobals& root, uint32_t channels);

  bool IsIdentity() const override { return channels_ == 1; }

 private:
  uint32_t channels_;
};

std::unique_ptr<ICCStep1toNCopy> MakeCopyStep(LUMGlobals& root, uint32_t channels);

}  // namespace lum
