// Readers of the curves and grids inside tags. Each reads at the stream's position and leaves the stream
// behind what it has read; whatever is malformed or cut short is "bPro".
#pragma once

#include <cstdint>

#include "engine/readers/curve_builders.h"
#include "engine/step_options.h"
#include "engine/steps/table_step.h"
#include "profiles/tag_stream.h"

namespace lum {

inline double ReadS15Fixed16(LUMStream& stream) {
  return static_cast<int32_t>(stream.ReadU32()) / double{kFixedOne};
}

// Nine such numbers, row by row; the offsets are 0.
Matrix3x4 ReadCoefficients(LUMStream& stream);

// A "curv" or a "para".
CurveStep ReadCurveTag(LUMGlobals& root, LUMProfileTagStream& stream, uint32_t channel, CurveForm form);

// A table of `count` words.
CurveStep ReadCurveTable(LUMGlobals& root, LUMProfileTagStream& stream, uint32_t channel, uint32_t count,
                         bool analytic);

// A table of 256 bytes, with its stairs smoothed out.
CurveStep ReadLut8Curve(LUMGlobals& root, LUMProfileTagStream& stream, uint32_t channel, bool analytic);

// A grid of entries of one or two bytes. That of a single input becomes a curve for each output.
ICCStepList ReadClutSteps(LUMGlobals& root, LUMProfileTagStream& stream, const GridShape& shape,
                          uint32_t bytesPerEntry, const StepOptions& options);

}  // namespace lum
