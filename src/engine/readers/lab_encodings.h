// Between the engine's Lab, whose neutral is 0.5, and the several encodings of it in lookup-table tags.
#pragma once

#include <cstdint>

#include "engine/steps/step.h"
#include "engine/steps/table_step.h"

namespace lum {

enum class LabEncoding : uint8_t {
  kFullRange,  // L* 100 at 1, and the neutral at 128/255
  kLut8PCS,    // meant to be the same
  kLut16PCS,   // L* 100 at 65280/65535, and the neutral at 32768/65535
};

// Fits the steps that precede a tag's grid to the engine's Lab; the grid's sizes are 0 if there is none.
// Makers of profiles disagree about where white and the neutral lie in a grid, so the steps are probed, and
// the reading that puts those colours on nodes is taken.
void AdaptLabInput(LUMGlobals& root, ICCStepList& steps, LabEncoding encoding, const GridShape& grid,
                   bool overRange);

// From a tag's output to the engine's Lab.
ICCStepList MakeLabOutputSteps(LUMGlobals& root, LabEncoding encoding, bool overRange);

// What the engine's value of a channel is multiplied by to give the lut16 one.
constexpr double Lut16LabFactor(uint32_t channel) { return (channel == 0 ? 65280 : 65536) / 65535.0; }

}  // namespace lum
