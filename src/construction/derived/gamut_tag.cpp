/*
 * Builds a table that tells colours inside a profile's gamut from those outside. TestNodes runs a
 * gamut-test transform over a 17-point grid of the connection space, and SampleGamut turns its
 * bytes into entries of 0 or 65535 and adds a threshold as the output curve. The results are
 * copied in the order of the nodes, with the last coordinate running fastest.
 */
#include "construction/derived/gamut_tag.h"

#include <algorithm>
#include <array>

#include "engine/v2_lut_encoder.h"
#include "profiles/built_in.h"
#include "transforms/apply.h"
#include "transforms/link.h"

namespace lum {
namespace {

constexpr uint32_t kPoints = 17;
constexpr uint32_t kNodes = kPoints * kPoints * kPoints;

// The gamut test's byte for every node; in gamut from 128 up.
Vector<uint8_t> TestNodes(LUMProfile& profile) {
  LUMGlobals& root = profile.Root();
  const bool isLab = profile.PCS() == "Lab "_code;
  const double one = isLab ? 32768 : 65535;
  // Takes the remainder itself, so callers pass plain quotients: node 290 gives the indices 1, 0
  // and 1.
  const auto wordAt = [one](uint32_t index) { return ToTableEntry(index % kPoints * one / (kPoints - 1)); };
  Vector<std::array<uint16_t, 4>> pixels(kNodes, root);
  for (uint32_t node = 0; node < kNodes; ++node) {
    // The first of the four words is filler; the coordinates follow it.
    pixels[node] = {0, wordAt(node / kPoints / kPoints), wordAt(node / kPoints), wordAt(node)};
  }

  const ProfileRef reference = isLab ? LabD50Profile(root) : PCSXYZProfile(root);
  const TransformRef test =
      BuildLink(*reference, &profile, kLUMRelativeColorimetric, {}, {}, TransformKind::kGamutTest);
  Vector<uint8_t> results(kNodes, root);
  ApplyPixels(*test, pixels.data(), results.data(), kNodes, isLab ? "PLAB"_code : "PXYZ"_code, "g8k0"_code);
  return results;
}

}  // namespace

LutModel SampleGamut(LUMProfile& profile) {
  LutModel model(profile.Root());
  model.inputSpace = profile.PCS();
  model.outputSpace = "GRAY"_code;
  model.inputChannels = 3;
  model.outputChannels = 1;
  if (model.inputSpace == "Lab "_code) {
    for (uint32_t channel = 0; channel < model.inputChannels; ++channel) {
      model.inputCurves[channel] = MakeLabInputTable(profile.Root(), channel);
    }
  }

  model.gridPoints = kPoints;
  model.grid.resize(kNodes);
  std::ranges::transform(TestNodes(profile), model.grid.begin(),
                         [](uint8_t result) -> uint16_t { return result >= 128 ? 0 : UINT16_MAX; });

  // A threshold, so that the boundary runs halfway between the nodes.
  model.outputCurves[0].resize(32, 0);
  // The second resize keeps the 32 zeros and appends 32 full entries, so the step falls between
  // 31/63 and 32/63.
  model.outputCurves[0].resize(64, UINT16_MAX);
  return model;
}

}  // namespace lum
