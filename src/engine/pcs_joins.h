// The steps between two pipelines whose connection spaces or whites differ. XYZ and Lab are the engine's.
#pragma once

#include "engine/steps/matrix_step.h"
#include "engine/steps/pcs_steps.h"

namespace lum {

// Scales XYZ so that the one white becomes the other; "bPro" unless all their components are positive.
MatrixStep MakeWhiteRatioStep(LUMGlobals& root, const FixedXYZ& from, const FixedXYZ& to, bool overRange);

// "bPro" unless every component of the white lies above 0 and below 2.
ICCStepList MakeXYZToLabStepsForWhite(LUMGlobals& root, const FixedXYZ& white, bool overRange);
ICCStepList MakeLabToXYZStepsForWhite(LUMGlobals& root, const FixedXYZ& white, bool overRange);

// Takes white to white and black to black.
ICCStepList MakeRelativeJoin(LUMGlobals& root, const ConnectionEnd& from, const ConnectionEnd& to,
                             bool overRange);

struct MediaWhites {
  FixedXYZ source;
  FixedXYZ destination;

  bool operator==(const MediaWhites&) const = default;
};

// Keeps the colours as they are measured on each medium.
ICCStepList MakeAbsoluteJoin(LUMGlobals& root, const ConnectionEnd& from, const ConnectionEnd& to,
                             const MediaWhites& media, bool overRange);

}  // namespace lum
