#pragma once

#include <array>
#include <optional>

#include "construction/csa/record.h"
#include "frame/code.h"
#include "profiles/matrix.h"

namespace lum {

// A colour space as three curves and a matrix to XYZ.
struct CSAMatrixShaper {
  // Over 0..1, scaled so that its larger end is 1.
  double Curve(int channel, double x) const {
    return (EvaluateCSADecode(procs[channel], kUnitRange, x) + shifts[channel]) / scales[channel];
  }

  std::array<CSADecodeProc, 3> procs{};
  Triple shifts{};
  Triple scales = {1, 1, 1};
  Matrix3x4 matrix;
};

// Empty unless the record, whose data space is `space`, amounts to that.
std::optional<CSAMatrixShaper> ReduceCSAToMatrixShaper(const CSARecord& record, Code space);

}  // namespace lum
