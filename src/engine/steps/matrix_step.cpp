#include "engine/steps/matrix_step.h"

#include <algorithm>
#include <cmath>

namespace lum {
namespace {

constexpr int32_t kUnit = 1 << RoundedMatrix::kFineShift;
constexpr RoundedMatrix kIdentity = {
    {{{kUnit, 0, 0}, {0, kUnit, 0}, {0, 0, kUnit}}}, RoundedMatrix::kFineShift, {}};

// Matrix3x4::SetFToLab and SetLabToF, which have kernels of their own.
constexpr RoundedMatrix kFToLab = {{{{0, 26843546, 0}, {45197241, -45197241, 0}, {0, 18078897, -18078897}}},
                                   RoundedMatrix::kFineShift,
                                   {0, 524288, 524288}};
constexpr RoundedMatrix kLabToF = {{{{10485760, 6227703, 0}, {10485760, 0, 0}, {10485760, 0, -15569256}}},
                                   RoundedMatrix::kFineShift,
                                   {-194616, 0, 486539}};

uint32_t ShiftFor(const Matrix3x4& matrix) {
  for (const auto& row : matrix.m) {
    if (std::max({std::abs(row[0]), std::abs(row[1]), std::abs(row[2])}) > 127)
      return RoundedMatrix::kCoarseShift;
  }
  return RoundedMatrix::kFineShift;
}

// Rounding errors are carried along each row, so that white stays white; but a zero stays a zero.
RoundedMatrix ToFixed(const Matrix3x4& matrix) {
  RoundedMatrix fixed{.shift = ShiftFor(matrix)};
  for (int row = 0; row < 3; ++row) {
    double error = 0;
    for (int column = 0; column < 3; ++column) {
      const double exact =
          std::clamp<double>(std::ldexp(matrix.m[row][column], fixed.shift), INT32_MIN, INT32_MAX);
      error += exact;
      fixed.coefficients[row][column] = RoundHalfAway(exact) == 0 ? 0 : RoundHalfAway(error);
      error -= fixed.coefficients[row][column];
    }
    fixed.offsets[row] =
        RoundHalfAway(std::ldexp(matrix.m[row][Matrix3x4::kOffset], RoundedMatrix::kOffsetShift));
  }
  return fixed;
}

MatrixBlock ToFloats(const RoundedMatrix& fixed) {
  const auto toFloat = [](int32_t value, uint32_t shift) {
    return static_cast<float>(value) / static_cast<float>(1 << shift);
  };
  MatrixBlock block;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      block.coefficients[row][column] = toFloat(fixed.coefficients[row][column], fixed.shift);
    block.offsets[row] = toFloat(fixed.offsets[row], RoundedMatrix::kOffsetShift);
  }
  return block;
}

// The cheapest of the kernels that clamp.
StepOp ClampingOp(const RoundedMatrix& fixed) {
  if (fixed == kFToLab) return StepOp::kScaledXYZToLab;
  if (fixed == kLabToF) return StepOp::kLabToScaledXYZ;
  if (fixed.shift != RoundedMatrix::kFineShift || fixed.HasOffsets()) return StepOp::kMatrix3x4;

  bool diagonal = true;
  bool firstColumn = true;
  bool firstRow = true;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (fixed.coefficients[row][column] == 0) continue;
      diagonal = diagonal && row == column;
      firstColumn = firstColumn && column == 0;
      firstRow = firstRow && row == 0;
    }
  }
  if (diagonal) return StepOp::kScale3;
  if (firstColumn) return StepOp::kExpand1To3;
  return firstRow ? StepOp::kReduce3To1 : StepOp::kMatrix3x3;
}

}  // namespace

ICCStep3by4Matrix::ICCStep3by4Matrix(LUMGlobals& root, const Matrix3x4& matrix, bool unclamped)
    : ICCEngineStep(root, StepType::kMatrix), unclamped_(unclamped) {
  SetMatrix(matrix);
}

void ICCStep3by4Matrix::SetMatrix(const Matrix3x4& matrix) {
  matrix_ = matrix;
  fixed_ = ToFixed(matrix);
  kernelStep_.op = unclamped_ ? StepOp::kMatrix3x4Unclamped : ClampingOp(fixed_);
  kernelStep_.block = ToFloats(fixed_);
}

void ICCStep3by4Matrix::ComplementInput(uint32_t channel) {
  Matrix3x4 matrix = matrix_;
  for (auto& row : matrix.m) {
    row[Matrix3x4::kOffset] += row[channel];
    row[channel] = -row[channel];
  }
  SetMatrix(matrix);
}

void ICCStep3by4Matrix::ComplementOutput(uint32_t channel) {
  Matrix3x4 matrix = matrix_;
  auto& row = matrix.m[channel];
  row = {-row[0], -row[1], -row[2], 1 - row[Matrix3x4::kOffset]};
  SetMatrix(matrix);
}

bool ICCStep3by4Matrix::IsIdentity() const { return fixed_ == kIdentity; }

bool ICCStep3by4Matrix::MergeNext() {
  auto* next = Next() ? Next()->As<ICCStep3by4Matrix>() : nullptr;
  if (!next || next->unclamped_ != unclamped_) return false;
  SetMatrix(Matrix3x4::Multiply(next->matrix_, matrix_));
  next->ResetToIdentity();
  return true;
}

MatrixStep MakeMatrixStep(LUMGlobals& root, const Matrix3x4& matrix, bool unclamped) {
  return Make<ICCStep3by4Matrix>(root, matrix, unclamped);
}

MatrixElement::MatrixElement(uint32_t outputCount, uint32_t inputCount, std::span<const float> source)
    : outputs(outputCount), inputs(inputCount) {
  Require(outputs <= QxPBlock::kMaxSide && inputs <= QxPBlock::kMaxSide, "uPro"_code);
  Require(source.size() == outputs * (inputs + 1), "bPro"_code);
  std::ranges::copy(source, values.begin());
}

ICCStepQxPMatrix::ICCStepQxPMatrix(LUMGlobals& root, const MatrixElement& element)
    : ICCEngineStep(root, StepType::kQxPMatrix), element_(element) {
  kernelStep_.op = StepOp::kMatrixQxP;
  kernelStep_.block = QxPBlock{element_.outputs, element_.inputs, element_.values.data()};
}

std::unique_ptr<ICCStepQxPMatrix> MakeQxPMatrixStep(LUMGlobals& root, const MatrixElement& element) {
  return Make<ICCStepQxPMatrix>(root, element);
}

ICCStep1toNCopy::ICCStep1toNCopy(LUMGlobals& root, uint32_t channels)
    : ICCEngineStep(root, StepType::kCopy), channels_(channels) {
  kernelStep_.op = StepOp::kCopyChannel0;
  kernelStep_.block = CopyBlock{channels};
}

std::unique_ptr<ICCStep1toNCopy> MakeCopyStep(LUMGlobals& root, uint32_t channels) {
  return Make<ICCStep1toNCopy>(root, channels);
}

}  // namespace lum
