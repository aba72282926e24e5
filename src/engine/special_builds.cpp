/*
 * Builds pipelines by measuring other transforms instead of reading tags: links are applied to
 * arrays of pixels in place, and the results are turned into ramps, curves or grids. The two grid
 * builders sample a pixel for each node, measure what single inks do, correct the nodes and pack
 * them with MakeMDTableFromData. Both save what they need of the uncorrected grid before they
 * change it, so the order of their steps matters. CMYK pixel words count down with ink, while Inks
 * count up.
 */
#include "engine/special_builds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ink_maths.h"
#include "engine/readers/curve_builders.h"
#include "engine/steps/table_step.h"
#include "profiles/built_in.h"
#include "profiles/header.h"
#include "transforms/apply.h"
#include "transforms/link.h"

namespace lum {
namespace {

// A pixel of "CMYK", which holds 32768 minus each ink, or of "PRGB", "PLAB" or "PXYZ", behind a filler.
using Pixel = std::array<uint16_t, 4>;
constexpr size_t kWordL = 1;
constexpr size_t kWordY = 2;

constexpr size_t kYellow = 2;
constexpr size_t kBlack = 3;
constexpr Pixel kPaper = {kOne15, kOne15, kOne15, kOne15};

// The luminances of one ink alone, from full ink to none; 32768 is 1.0.
template <size_t kSteps>
using Ramp = std::array<uint16_t, kSteps>;
constexpr size_t kFineSteps = 256;

// Point `index` of `count` that run from 0 to 32768.
uint16_t WordAt(size_t index, size_t count) {
  // Rounds to the nearest: point 1 of 16 is (32768 + 7) / 15 = 2185. `count` must be at least 2.
  return static_cast<uint16_t>((index * kOne15 + (count - 1) / 2) / (count - 1));
}

// Works in place because a pixel is four words in each of these spaces; the old values are gone
// afterwards.
void ConvertInPlace(LUMTransform& transform, std::span<Pixel> pixels, Code from, Code to) {
  ApplyPixels(transform, pixels.data(), pixels.data(), static_cast<uint32_t>(pixels.size()), from, to);
}

template <size_t kSteps>
Ramp<kSteps> MeasureRamp(LUMTransform& toXYZ, size_t ink) {
  std::array<Pixel, kSteps> pixels;
  pixels.fill(kPaper);
  for (size_t step = 0; step < kSteps; ++step) pixels[step][ink] = WordAt(step, kSteps);
  ConvertInPlace(toXYZ, pixels, "CMYK"_code, "PXYZ"_code);
  Ramp<kSteps> ramp;
  std::ranges::transform(pixels, ramp.begin(), [](const Pixel& xyz) { return xyz[kWordY]; });
  return ramp;
}

Inks InkAlone(size_t ink, float amount) {
  Inks inks{};
  inks[ink] = amount;
  return inks;
}

// From the inks of each node, the first input varying slowest.
TableStep MakeMDTableFromData(LUMGlobals& root, std::span<const Inks> nodes, uint32_t points,
                              Code inputSpace) {
  TableStep table = Make<ICCStepMDTable>(
      root, GridShape::Uniform(inputSpace, "CMYK"_code, ICCSpaceChannelCount(inputSpace), 4, points));
  auto entry = table->Words().begin();
  for (const Inks& inks : nodes) entry = std::ranges::transform(inks, entry, FloatTo16).out;
  return table;
}

namespace gray_to_black {

constexpr size_t kPoints = 33;
constexpr size_t kLast = kPoints - 1;

// Blue varies fastest: (1, 2, 3) is node (1 * 33 + 2) * 33 + 3 = 1158, and IndicesOf undoes it.
constexpr size_t NodeAt(size_t red, size_t green, size_t blue) {
  return (red * kPoints + green) * kPoints + blue;
}
constexpr std::array<size_t, 3> IndicesOf(size_t node) {
  return {node / kPoints / kPoints, node / kPoints % kPoints, node % kPoints};
}

// The flat XYZ of every node, scaled so that the source's black has the luminance `blackY`.
Vector<Pixel> SampleSource(LUMTransform& toXYZ, uint16_t blackY) {
  Vector<Pixel> grid(kPoints * kPoints * kPoints, toXYZ.Root());
  for (size_t node = 0; node < grid.size(); ++node) {
    const auto [red, green, blue] = IndicesOf(node);
    grid[node] = {0, WordAt(red, kPoints), WordAt(green, kPoints), WordAt(blue, kPoints)};
  }
  ConvertInPlace(toXYZ, grid, "PRGB"_code, "PXYZ"_code);

  constexpr double kWhite = kOne15;
  const double sourceRange = kWhite - grid.front()[kWordY];
  if (sourceRange <= 0) return grid;  // its black is its white
  // Distances from white are scaled, so white stays put and black lands on `blackY`: with a source
  // black of 328 and a `blackY` of 1638 the scale is 31130 / 32440.
  const double scale = (kWhite - blackY) / sourceRange;
  for (Pixel& xyz : grid) {
    for (uint16_t& word : std::span(xyz).last<3>()) {
      word =
          static_cast<uint16_t>(std::clamp(RoundHalfAway(kWhite - (kWhite - word) * scale), 0, UINT16_MAX));
    }
  }
  return grid;
}

// The amount of black ink that has a luminance.
float BlackInkFor(const Ramp<kFineSteps>& ramp, uint16_t y) {
  // Past both tests y lies strictly inside the ramp, so an entry at or above it exists and has a
  // predecessor, and that predecessor is lower than y.
  if (y >= ramp.back()) return 0;
  if (y <= ramp.front()) return 1;
  const auto above = std::ranges::find_if(ramp, [y](uint16_t entry) { return entry >= y; });
  // Interpolates between two steps: for y = 105 between 100 at step 9 and 110 at step 10, `step`
  // is 9.5 and the ink 1 - 9.5 / 255, or 0.963.
  const double step = static_cast<double>(above - ramp.begin()) - (*above - y) / double(*above - above[-1]);
  return static_cast<float>(1 - step / (kFineSteps - 1));
}

Inks InksOf(const Pixel& cmyk) {
  Inks inks;
  std::ranges::transform(cmyk, inks.begin(), [](uint32_t word) {
    const uint32_t ink = UINT16_MAX - word * UINT16_MAX / kOne15;
    return static_cast<float>(ink) / UINT16_MAX;
  });
  return inks;
}

// How much ink a unit of distance from the neutrals stands for, measured on the way to yellow.
float InkPerSaturation(std::span<const Inks> grid) {
  constexpr float kNearlyFull = 58980.0f / UINT16_MAX;
  // Starts just past mid gray, where the distance would be 0, and moves to full yellow at distance
  // 1. If yellow first passes 90% at index 28, with 0.92, the distance is 24 / 32 and the result
  // 1.23; if it never does, 1 is used.
  for (size_t index = kLast / 2 + 1; index <= kLast; ++index) {
    const float yellow = grid[NodeAt(index, index, kLast - index)][kYellow];
    if (yellow > kNearlyFull) return yellow / (static_cast<float>(2 * index - kLast) / kLast);
  }
  return 1;
}

// Puts each neutral in black alone, and moves the other nodes after the neutral of their largest index.
void Correct(std::span<Inks> grid, const std::array<Inks, kPoints>& blackOnly) {
  std::array<Inks, kPoints> mixed;
  // The neutrals are copied, and the way to yellow measured, before the loop below overwrites
  // both.
  for (size_t index = 0; index < kPoints; ++index) mixed[index] = grid[NodeAt(index, index, index)];
  const float inkPerSaturation = InkPerSaturation(grid);

  for (size_t node = 0; node < grid.size(); ++node) {
    const auto [least, most] = std::ranges::minmax(IndicesOf(node));
    // Zero on the neutrals, which take black alone, and growing with the distance from them:
    // indices 32, 24 and 24 give 8 / 32 times the factor.
    const float slack = static_cast<float>(most - least) / kLast * inkPerSaturation;
    grid[node] =
        least == most ? blackOnly[most] : AdjustTowardTarget(grid[node], slack, mixed[most], blackOnly[most]);
  }
}

}  // namespace gray_to_black

namespace pure_inks {

constexpr size_t kPoints = 16;
constexpr size_t kLast = kPoints - 1;
// Cyan steps by 4096 nodes, magenta by 256, yellow by 16 and black by 1.
constexpr std::array<size_t, 4> kStrides = {kPoints * kPoints * kPoints, kPoints* kPoints, kPoints, 1};

constexpr size_t IndexOf(size_t node, size_t ink) { return node / kStrides[ink] % kPoints; }

// For each amount of one ink alone: what the plain transform prints, and the pure ink that is as light.
struct Axis {
  std::array<Inks, kPoints> plain;
  std::array<Inks, kPoints> pure;
};

Vector<Inks> SamplePlain(LUMTransform& plain) {
  Vector<Pixel> pixels(kStrides[0] * kPoints, plain.Root());
  // Grid indices count up with ink and words count down, hence kLast minus the index.
  for (size_t node = 0; node < pixels.size(); ++node) {
    for (size_t ink = 0; ink <= kBlack; ++ink)
      pixels[node][ink] = WordAt(kLast - IndexOf(node, ink), kPoints);
  }
  ConvertInPlace(plain, pixels, "CMYK"_code, "CMYK"_code);
  Vector<Inks> grid(pixels.size(), plain.Root());
  for (size_t node = 0; node < pixels.size(); ++node) {
    std::ranges::transform(pixels[node], grid[node].begin(),
                           [](uint16_t word) { return 1 - FloatFrom15(word); });
  }
  return grid;
}

Axis MeasureAxis(std::span<const Inks> grid, size_t ink, LUMTransform& sourceToXYZ,
                 LUMTransform& destinationToXYZ) {
  Ramp<kPoints> source = MeasureRamp<kPoints>(sourceToXYZ, ink);
  Ramp<kFineSteps> destination = MeasureRamp<kFineSteps>(destinationToXYZ, ink);
  std::array<uint16_t, kPoints> matched;
  MatchCurves16(source, destination, matched);

  Axis axis;
  for (size_t index = 0; index < kPoints; ++index) {
    // The node with this ink alone, which must still be uncorrected.
    axis.plain[index] = grid[index * kStrides[ink]];
    // `matched` runs from full ink to none like the ramps, hence the reversed index, and holds
    // words, hence the complement.
    axis.pure[index] = InkAlone(ink, 1 - FloatFrom15(matched[kLast - index]));
  }
  return axis;
}

// A node's distance from the axis of black ink.
float Colorfulness(size_t node) {
  // The fourth root of the summed fourth powers leans towards the largest ink: one full ink gives
  // 1, three give 1.32, and black alone gives 0.
  size_t sum = 0;
  for (size_t ink = 0; ink < kBlack; ++ink) {
    const size_t square = IndexOf(node, ink) * IndexOf(node, ink);
    sum += square * square;
  }
  return static_cast<float>(std::sqrt(std::sqrt(static_cast<double>(sum))) / kLast);
}

}  // namespace pure_inks

}  // namespace

DestinationSteps BuildBlackOnlySteps(LUMProfile& destination, int32_t intent) {
  LUMGlobals& root = destination.Root();
  Require(SpaceAllowed(destination.PCS(), /*pcsOnly=*/true), "bPro"_code);
  Pixel black = kPaper;
  black[kBlack] = 0;
  // Full black ink goes in and Lab comes out in the same pixel, so black[kWordL] below is a
  // lightness.
  ConvertInPlace(*BuildLink(destination, LabD50Profile(root).Get(), intent), {&black, 1}, "CMYK"_code,
                 "PLAB"_code);
  const auto ramp =
      MeasureRamp<kFineSteps>(*BuildLink(destination, PCSXYZProfile(root).Get(), intent), kBlack);

  // The ramp holds luminances, and channel 0 is the one that is copied.
  Matrix3x4 takeY;
  takeY.m[0][1] = 1;
  ICCStepList steps = MakeMatrixStep(root, takeY, /*unclamped=*/false);
  steps.Append(MakeCopyStep(root, 4));
  steps.Append(OnThreeChannels(MakeLinearCurve(root, 0, 0, /*hybrid=*/false)));
  CurveStep paperShown = MakeCurveFromTable(root, kBlack, ramp, /*analytic=*/false);
  // The ramp leads from the black word to a luminance. Inverted, it finds the word that prints a
  // luminance, and the complement after it turns that into ink.
  paperShown->Invert();
  steps.Append(std::move(paperShown));
  steps.Append(MakeComplementCurve(root, kBlack, /*hybrid=*/false));
  return {std::move(steps), {"XYZ "_code, destination.Illuminant(), black[kWordL]}};
}

ICCStepList BuildGrayToBlackRGBToCMYK(const EngineRequest& request) {
  using namespace gray_to_black;
  LUMGlobals& root = request.source.Root();
  const ProfileRef xyz = FlatXYZProfile(root);
  const auto ramp =
      MeasureRamp<kFineSteps>(*BuildLink(*request.destination, xyz.Get(), request.intent), kBlack);
  Require(ramp.back() > ramp.front(), "bPro"_code);

  // Passing the luminance of full black ink puts the source's black at the darkest that this ink
  // prints alone.
  Vector<Pixel> pixels = SampleSource(*BuildLink(request.source, xyz.Get(), request.intent), ramp.front());
  std::array<Inks, kPoints> blackOnly;
  for (size_t index = 0; index < kPoints; ++index) {
    // Has to be read now, while the pixels still hold XYZ; the next conversion overwrites them.
    blackOnly[index] = InkAlone(kBlack, BlackInkFor(ramp, pixels[NodeAt(index, index, index)][kWordY]));
  }

  ConvertInPlace(*BuildLink(*xyz, request.destination, request.intent), pixels, "PXYZ"_code, "CMYK"_code);
  Vector<Inks> grid(pixels.size(), root);
  std::ranges::transform(pixels, grid.begin(), InksOf);
  Correct(grid, blackOnly);
  return MakeMDTableFromData(root, grid, kPoints, "RGB "_code);
}

ICCStepList BuildBlackPreservingCMYKToCMYK(const EngineRequest& request, LUMTransform& plain) {
  using namespace pure_inks;
  LUMGlobals& root = plain.Root();
  const ProfileRef xyz = PCSXYZProfile(root);
  const LinkFlags flags = {.blackPointCompensation = request.sourceBlack != request.destinationBlack};
  const TransformRef sourceToXYZ = BuildLink(request.source, xyz.Get(), request.intent, flags);
  const TransformRef destinationToXYZ = BuildLink(*request.destination, xyz.Get(), request.intent, flags);

  Vector<Inks> grid = SamplePlain(plain);
  // Axes below this index stay unset, and the loops that use them start from it too.
  const size_t firstPureInk = request.flags.preservePrimaries ? 0 : kBlack;
  std::array<Axis, 4> axes;
  for (size_t ink = firstPureInk; ink <= kBlack; ++ink) {
    axes[ink] = MeasureAxis(grid, ink, *sourceToXYZ, *destinationToXYZ);
  }

  for (size_t node = 0; node < grid.size(); ++node) {
    Inks& inks = grid[node];
    for (size_t ink = firstPureInk; ink < kBlack; ++ink) {
      const size_t index = IndexOf(node, ink);
      inks = CorrectWithFalloff(inks, axes[ink].plain[index], axes[ink].pure[index]);
    }
    const size_t index = IndexOf(node, kBlack);
    // Black comes last and works on what the other corrections left. With no coloured ink
    // Colorfulness is 0; yellow alone at index 5 gives 5 / 15.
    inks = AdjustTowardTarget(inks, Colorfulness(node), axes[kBlack].plain[index], axes[kBlack].pure[index]);
  }
  return MakeMDTableFromData(root, grid, kPoints, "CMYK"_code);
}

}  // namespace lum
