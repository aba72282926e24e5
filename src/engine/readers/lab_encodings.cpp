/*
 * Reconciles the engine's Lab, with its neutral at 0.5, with the encodings that lookup tables use.
 * On the input side the steps already in front of the grid are run on a white or gray, and the
 * outcome decides which scalings go before them; a last correction may follow them to bring the
 * neutral onto a node. The output side needs no probing and only scales.
 */
#include "engine/readers/lab_encodings.h"

#include <array>
#include <cmath>

#include "engine/steps/pcs_steps.h"

namespace lum {
namespace {

// Takes the engine's neutral of 0.5 to 128/255.
constexpr double kFullRangeChromaFactor = 256.0 / 255;

ICCStepList ScaleChroma(LUMGlobals& root, double factor, bool overRange) {
  SmallCurveStep a = MakeLinearCurve(root, 1, factor, overRange);
  // The copy for b* has to be made before `a` is moved into the list.
  ICCStepList steps = a->CopyForChannel(2);
  steps.Prepend(std::move(a));
  return steps;
}

// What the steps make of a gray.
Triple Probe(const ICCStepList& steps, double lightness, double neutral) {
  FloatTile tile(3, 1);
  tile.Set(0, 0, static_cast<float>(lightness));
  for (const uint32_t channel : {1, 2}) tile.Set(0, channel, static_cast<float>(neutral));
  steps.Evaluate(tile);
  return {tile.Get(0, 0), tile.Get(0, 1), tile.Get(0, 2)};
}

// Whether the input tables take the lut16 white to the last node, as the encoding demands.
bool StretchesWhite(const ICCStepList& steps) {
  constexpr int32_t kHalfwayToLastNode = 65408;
  const double white = Probe(steps, Lut16LabFactor(0), 0.5 * Lut16LabFactor(1))[0];
  // Tables that pass values straight through leave the lut16 white at 65280, below the limit.
  // AdaptLabInput then adds no lightness scaling, and the engine's white of 1 reaches the last
  // node by itself.
  return RoundHalfAway(white * 65535) >= kHalfwayToLastNode;
}

// The factor for a* and b* that brings the neutral nearest to a node, if any brings it near one.
double ChooseChromaFactor(const ICCStepList& steps, uint32_t gridSize, double otherwise) {
  double chosen = otherwise;
  // A candidate counts only if it lands within a quarter of a node. With 17 nodes and straight
  // tables the factor 1 gives 16 * 0.5 = 8 and wins; with 16 nodes all three stay near 7.5, and
  // `otherwise` is kept. In a tie the earlier factor wins.
  double nearest = 0.25;
  for (const double factor : {1.0, Lut16LabFactor(1), kFullRangeChromaFactor}) {
    const double node = (gridSize - 1) * Probe(steps, 1, 0.5 * factor)[1];
    const double distance = std::abs(node - RoundHalfAway(node));
    if (distance < nearest) {
      nearest = distance;
      chosen = factor;
    }
  }
  return chosen;
}

// Moves a neutral that lies within 1% of an inner node onto it.
void SnapNeutral(LUMGlobals& root, ICCStepList& steps, const GridShape& grid, bool overRange) {
  constexpr int32_t kOne = ICCStep1DTable::kFixedUnit;
  const Triple white = Probe(steps, 1, 0.5);
  for (const uint32_t channel : {1, 2}) {
    const double node = (grid.sizes[channel] - 1) * white[channel];
    // Leaves out neutrals that would round to the first or last node.
    if (!(node > 0.5 && node < grid.sizes[channel] - 1.5)) continue;
    // At 8.032 the factor is 8 / 8.032 = 0.996, and a curve is added; at 8.2 it is 0.976, too far
    // off to be mere rounding.
    const double factor = RoundHalfAway(node) / node;
    if (factor >= 0.99 && factor <= 1.01 && RoundHalfAway(factor * kOne) != kOne) {
      steps.Append(MakeLinearCurve(root, channel, factor, overRange));
    }
  }
}

}  // namespace

void AdaptLabInput(LUMGlobals& root, ICCStepList& steps, LabEncoding encoding, const GridShape& grid,
                   bool overRange) {
  const bool hasInnerNodes = grid.sizes[1] > 2 && grid.sizes[2] > 2;
  const bool isLut16 = encoding == LabEncoding::kLut16PCS;
  // Has to be settled before the chroma factor is chosen, because that probe sends in the engine's
  // white and needs the lightness scaling in place.
  if (isLut16 && (!hasInnerNodes || StretchesWhite(steps))) {
    steps.Prepend(MakeLinearCurve(root, 0, Lut16LabFactor(0), overRange));
  }

  double chromaFactor = isLut16 ? Lut16LabFactor(1) : kFullRangeChromaFactor;
  if (encoding != LabEncoding::kFullRange && hasInnerNodes) {
    chromaFactor = ChooseChromaFactor(steps, grid.sizes[1], chromaFactor);
  }
  if (chromaFactor != 1) steps.Prepend(ScaleChroma(root, chromaFactor, overRange));

  // Comes last, since it measures where the neutral ends up after all the scalings.
  if (hasInnerNodes) SnapNeutral(root, steps, grid, overRange);
}

ICCStepList MakeLabOutputSteps(LUMGlobals& root, LabEncoding encoding, bool overRange) {
  if (encoding != LabEncoding::kLut16PCS) return ScaleChroma(root, 255.0 / 256, overRange);
  // Takes 65280/65535 to 1; the chroma factor below likewise takes 32768/65535 to 0.5.
  ICCStepList steps = MakeLinearCurve(root, 0, 65535.0 / 65280, overRange);
  steps.Append(ScaleChroma(root, 65535.0 / 65536, overRange));
  return steps;
}

}  // namespace lum
