#pragma once

#include "engine/decomposed_pipeline.h"
#include "engine/transform_tag.h"
#include "profiles/tags/models.h"

namespace lum {

// A pipeline as a version 2 lut16, to the connection space or from it. The curves at its ends become the
// tag's tables, and leave their slots; the rest is sampled into the grid. `scaleV4Black` converts between
// the perceptual black of version 4, which the pipeline has, and the black of version 2, which is 0.
// "bPro" for more than four channels, or a singular matrix behind an XYZ connection space.
LutModel EncodeV2LutTag(DecomposedPipeline& pipeline, Direction direction, bool scaleV4Black);

// The input table that takes a channel from the lut16 encoding of Lab to the engine's, and on through
// `curve` if there is one.
ModelTable MakeLabInputTable(LUMGlobals& root, uint32_t channel, const ICCStep1DTable* curve = nullptr);

}  // namespace lum
