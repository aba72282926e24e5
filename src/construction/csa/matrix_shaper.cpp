#include "construction/csa/matrix_shaper.h"

#include <algorithm>

#include "construction/connection_space.h"
#include "construction/csa/recognition.h"

namespace lum {
namespace {

constexpr double kLeastScale = 0.1;

// An XYZ sample holds 1.0 as 32768 of 65535, so the curves' 1 is an XYZ of 65535/32768.
CSAMatrixShaper XYZShaper(const CSARecord& record) {
  Triple gains = EvaluateCSANormalized(record, {1, 1, 1});
  for (int i = 0; i < 3; ++i) gains[i] *= kXYZDecoding / record.rangeABC[i].high;
  return {.matrix = Matrix3x4::Diagonal(gains)};
}

// If DecodeLMN only moves each range down to begin at 0: what does the same in front of MatrixABC.
std::optional<Triple> ShiftsBeforeMatrixABC(const CSARecord& record) {
  Triple shifts{};
  for (int i = 0; i < 3; ++i) {
    if (record.decodeLMN[i].type == kLUMDecodeIdentity) continue;
    shifts[i] = -record.rangeLMN[i].low;
    if (!CSADecodeIsShift(record.decodeLMN[i], record.rangeLMN[i], shifts[i], kLUMDecodeSampleCount)) {
      return std::nullopt;
    }
  }
  Matrix3x4 inverse = Matrix3x4::From3x3(record.matrixABC);
  if (!inverse.Invert()) return std::nullopt;
  return inverse.Apply(shifts);
}

// The curves come from one of the two decoding stages, so the other must be linear.
std::optional<CSAMatrixShaper> UnscaledShaper(const CSARecord& record) {
  const Matrix3x4 matrixLMN = Matrix3x4::From3x3(record.matrixLMN);
  if (CSADecodesAreIdentity(record.decodeABC, record.rangeABC) && CSAIsIdentityMatrix(record.matrixABC) &&
      IsUnitRangeN(record.rangeLMN)) {
    return CSAMatrixShaper{.procs = std::to_array(record.decodeLMN), .matrix = matrixLMN};
  }

  const std::optional<Triple> shifts =
      CSADecodesAreIdentity(record.decodeLMN, record.rangeLMN) ? Triple{} : ShiftsBeforeMatrixABC(record);
  if (!shifts) return std::nullopt;
  return CSAMatrixShaper{.procs = std::to_array(record.decodeABC),
                         .shifts = *shifts,
                         .matrix = Matrix3x4::Multiply(matrixLMN, Matrix3x4::From3x3(record.matrixABC))};
}

}  // namespace

std::optional<CSAMatrixShaper> ReduceCSAToMatrixShaper(const CSARecord& record, Code space) {
  if (space == "XYZ "_code) return XYZShaper(record);
  if (space != "RGB "_code && space != "3CLR"_code) return std::nullopt;
  if (record.kind != kLUMCIEBasedABC || !IsUnitRangeN(record.rangeABC)) return std::nullopt;

  std::optional<CSAMatrixShaper> shaper = UnscaledShaper(record);
  if (!shaper) return std::nullopt;
  for (int channel = 0; channel < 3; ++channel) {
    const double scale = std::max(shaper->Curve(channel, 0), shaper->Curve(channel, 1));
    if (scale < kLeastScale) return std::nullopt;
    shaper->scales[channel] = scale;
  }
  // What each curve gives up, its column of the matrix takes over.
  shaper->matrix = Matrix3x4::Multiply(shaper->matrix, Matrix3x4::Diagonal(shaper->scales));
  return shaper;
}

}  // namespace lum
