/*
 * Breaks one direction of a profile into a fixed chain: curves, matrix, curves, table, curves,
 * matrix, curves, matrix, where a stage may be empty. DecomposeProfile builds and simplifies the
 * profile's steps, and the constructor sorts them into named slots that point into the step list
 * the pipeline owns. Evaluation and the turning of curves work on those slots. The static
 * functions at the end are separate tools that test sampled points for a straight line or a simple
 * gamma.
 */
#include "engine/decomposed_pipeline.h"

#include <algorithm>
#include <cmath>

#include "engine/pcs_joins.h"
#include "engine/profile_steps.h"
#include "engine/readers/table_readers.h"
#include "engine/simplify.h"
#include "engine/steps/pcs_steps.h"
#include "profiles/profile.h"
#include "profiles/tag_stream.h"

namespace lum {
namespace {

// Refuses a slot that is already taken, which means the steps do not fit the fixed chain.
template <class Step>
void Occupy(Step*& slot, Step* step) {
  Require(slot == nullptr, "gen "_code);
  slot = step;
}

// Gives null both for a missing curve and for one that does not decrease, so a single test covers
// the two.
ICCStep1DTable* IfDecreasing(ICCStep1DTable* curve) {
  return curve && curve->IsDecreasing() ? curve : nullptr;
}

// Handles the first three channels only; a channel without a curve passes unchanged.
Triple Through(const CurveSet& curves, Triple color) {
  for (int channel = 0; channel < 3; ++channel) {
    if (curves[channel]) color[channel] = curves[channel]->Evaluate(color[channel]);
  }
  return color;
}

Triple Through(const ICCStep3by4Matrix* matrix, const Triple& color) {
  return matrix ? matrix->Matrix().Apply(color) : color;
}

// For one step or a list.
template <class Steps>
Triple ThroughKernels(const Steps& steps, const Triple& color) {
  // Runs a tile of a single pixel. Inputs are clamped to 0..1 first, so values that a matrix
  // pushed out of range are cut off here.
  FloatTile tile(kMaxChannels, 1);
  for (int channel = 0; channel < 3; ++channel)
    tile.Set(0, channel, static_cast<float>(Clamp01(color[channel])));
  steps.Evaluate(tile);
  return {tile.Get(0, 0), tile.Get(0, 1), tile.Get(0, 2)};
}

std::optional<Matrix3x4> ReadAdaptationTag(const LUMProfile& profile) {
  constexpr Code kTag = "chad"_code;
  // A tag of another type, or one whose body is not exactly nine 32-bit numbers, is treated as
  // absent and raises no error.
  if (profile.TagSize(kTag) != kTagBodyOffset + 9 * sizeof(int32_t) || profile.TagType(kTag) != "sf32"_code)
    return std::nullopt;
  LUMProfileTagStream stream(profile, kTag);
  stream.Seek(kTagBodyOffset);
  return ReadCoefficients(stream);
}

double SRGBToLinear(double x) { return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); }

// Calls visit(x, y) for all but the first and last of samples that are evenly spaced over 0..1.
template <class Visit>
void ForEachInterior(std::span<const double> samples, Visit visit) {
  // The ends are left out because a logarithm at x = 0 has no finite value and at x = 1 is zero,
  // which FitGamma would divide by. The bound is written as i + 1 so that an empty span does not
  // wrap around.
  for (size_t i = 1; i + 1 < samples.size(); ++i)
    visit(static_cast<double>(i) / static_cast<double>(samples.size() - 1), samples[i]);
}

}  // namespace

// The order in which the stages act, with null for an empty slot.
std::array<const ICCEngineStep*, 20> PipelineSlots::InOrder() const {
  return {curves1[0], curves1[1], curves1[2], curves1[3], matrix1,  //
          curves2[0], curves2[1], curves2[2], curves2[3], table,    //
          curves3[0], curves3[1], curves3[2], curves3[3], matrix2,  //
          curves4[0], curves4[1], curves4[2], curves4[3], matrix3};
}

DecomposedPipeline::DecomposedPipeline(LUMGlobals& root, Code input, Code output, const FixedXYZ& pcsWhite,
                                       ICCStepList steps)
    : inputSpace(input), outputSpace(output), white(pcsWhite), root_(root), steps_(std::move(steps)) {
  for (ICCEngineStep& step : steps_) Fill(step);
}

// Infers a step's place from the slots filled so far, so steps must arrive in the order they act.
// Curves, a matrix, curves, a matrix and curves land in curves1, matrix1, curves2, matrix2 and
// curves4.
void DecomposedPipeline::Fill(ICCEngineStep& step) {
  if (auto* matrix = step.As<ICCStep3by4Matrix>()) {
    // With a table already present, even the first matrix goes to matrix2, since matrix1 acts
    // before the table.
    Occupy(matrix2 ? matrix3 : matrix1 || table ? matrix2 : matrix1, matrix);
  } else if (auto* curve = step.As<ICCStep1DTable>()) {
    CurveSet& curves = matrix2 ? curves4 : table ? curves3 : matrix1 ? curves2 : curves1;
    Require(curve->Channel() < curves.size(), "gen "_code);
    Occupy(curves[curve->Channel()], curve);
  } else {
    // The table slot comes before matrix2, so a table that arrives after it cannot be placed.
    Require((step.Type() == StepType::kTable || step.Type() == StepType::kCopy) && !matrix2, "gen "_code);
    Occupy(table, &step);
  }
}

// Supplies an identity matrix where the slot is empty, which leaves the result unchanged. The
// slot, and not the place in the step list, decides where the matrix acts.
ICCStep3by4Matrix& DecomposedPipeline::Ensure(ICCStep3by4Matrix*& matrix) {
  if (!matrix) matrix = AppendSteps(MakeMatrixStep(root_, Matrix3x4().SetIdentity(), /*unclamped=*/false));
  return *matrix;
}

// Makes decreasing curves increase while the whole chain keeps its result: the curve is flipped
// and its neighbor takes the opposite flip. A curve that gives 0.75 gives 0.25 after InvertOutput,
// and the next matrix, with that input complemented, reads it as 0.75 again.
void DecomposedPipeline::NormalizeCurveDirections() {
  ICCStepMDTable* grid = LookupTable();
  for (uint32_t channel = 0; channel < 4; ++channel) {
    // A matrix has no fourth channel, so there a curve with no table beside it stays as it is.
    const auto turnBefore = [&](ICCStep1DTable& curve, ICCStep3by4Matrix*& matrix) {
      if (channel == 3) return;
      Ensure(matrix).ComplementInput(channel);
      curve.InvertOutput();
    };
    const auto turnAfter = [&](ICCStep1DTable& curve, ICCStep3by4Matrix*& matrix) {
      if (channel == 3) return;
      Ensure(matrix).ComplementOutput(channel);
      curve.ReverseInput();
    };

    if (auto* curve = IfDecreasing(curves1[channel])) turnBefore(*curve, matrix1);
    // These curves feed the table directly, so its axis can be reversed, for the fourth channel
    // too. Without a table, the matrix before them takes the flip.
    if (auto* curve = IfDecreasing(curves2[channel]); curve && grid) {
      curve->InvertOutput();
      grid->ReverseInputAxis(channel);
    } else if (curve) {
      turnAfter(*curve, matrix1);
    }
    // The mirror case: the table's output is complemented and the curve reads its input reversed.
    // Without a table, the matrix after the curve takes the flip.
    if (auto* curve = IfDecreasing(curves3[channel]); curve && grid) {
      grid->ComplementOutputChannel(channel);
      curve->ReverseInput();
    } else if (curve) {
      turnBefore(*curve, matrix2);
    }
    if (auto* curve = IfDecreasing(curves4[channel]); curve && !matrix2 && matrix3) {
      turnBefore(*curve, matrix3);
    } else if (curve) {
      turnAfter(*curve, matrix2);
    }
  }
}

// Runs one color through the filled slots in chain order. The output space must be the connection
// space, because a result that is not Lab is taken as XYZ.
Triple DecomposedPipeline::EvaluateXYZ(const Triple& color) {
  Triple value = Through(curves2, Through(matrix1, Through(curves1, color)));
  if (table) value = ThroughKernels(*table, value);
  value = Through(matrix3, Through(curves4, Through(matrix2, Through(curves3, value))));
  if (outputSpace == "Lab "_code) {
    // Built on the first Lab evaluation and kept, which works because the steps depend only on the
    // pipeline's white.
    if (labToXYZ_.IsEmpty()) labToXYZ_ = MakeLabToXYZStepsForWhite(root_, white, /*overRange=*/false);
    value = ThroughKernels(labToXYZ_, value);
  }
  for (double& component : value) component *= kXYZPerTileUnit;
  return value;
}

// Leads from the pipeline's white to the profile's media white. The plain form scales each axis by
// the ratio of the whites, so both must be positive.
Matrix3x4 DecomposedPipeline::WhiteAdaptationMatrix(LUMProfile& profile) const {
  const Triple from = FromFixed(white);
  const Triple to = FromFixed(profile.MediaWhitePoint());
  Require(std::ranges::min(from) > 0 && std::ranges::min(to) > 0, "bPro"_code);
  Matrix3x4 matrix = Matrix3x4::Diagonal({to[0] / from[0], to[1] / from[1], to[2] / from[2]});

  if (std::optional<Matrix3x4> adaptation = ReadAdaptationTag(profile)) {
    Require(adaptation->Invert(), "bPro"_code);
    // The right-hand matrix acts first: colors are scaled to the media white, and then the
    // inverted tag undoes the profile's adaptation.
    return Matrix3x4::Multiply(*adaptation, matrix);
  }
  // Only version 2 stores a media white that has not been adapted.
  if (profile.MajorVersion() == 2) Require(matrix.SetAdaptation(from, to), "bPro"_code);
  return matrix;
}

// Uses Y as the position along the line, so only X and Z need a check. Y must rise from the first
// point to the last, or the answer is false. The span must not be empty.
bool DecomposedPipeline::SamplesCollinear(std::span<const Triple> points) {
  const Triple& first = points.front();
  const Triple& last = points.back();
  const double rise = last[1] - first[1];
  return rise > 0 && std::ranges::all_of(points, [&](const Triple& point) {
           const double along = (point[1] - first[1]) / rise;
           const auto isOnLine = [&](int axis) {
             return std::abs(first[axis] + along * (last[axis] - first[axis]) - point[axis]) <= kFitTolerance;
           };
           return isOnLine(0) && isOnLine(2);
         });
}

// Projects a point onto the line from start to end and gives its position as 0..1. From (0,0,0) to
// (1,1,1), the point (0.2,0.3,0.4) gives 0.9 / 3 = 0.3. Points beyond an end are clamped to it,
// and coinciding ends give 0.
double DecomposedPipeline::ProjectionParameter(const Triple& start, const Triple& point, const Triple& end) {
  double product = 0;
  double squaredLength = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const double extent = end[axis] - start[axis];
    product += extent * (point[axis] - start[axis]);
    squaredLength += extent * extent;
  }
  return squaredLength > 0 ? Clamp01(product / squaredLength) : 0;
}

// `parameters` needs room for as many values as there are points.
void DecomposedPipeline::ProjectionParameters(std::span<const Triple> points, std::span<double> parameters) {
  for (size_t i = 0; i < points.size(); ++i)
    parameters[i] = ProjectionParameter(points.front(), points[i], points.back());
}

// A curve that matches sRGB is reported at once as gamma 2.2 and not exact. With fewer than three
// samples there is no interior to contradict that match, so the same answer comes back.
DecomposedPipeline::GammaFit DecomposedPipeline::FitGamma(std::span<const double> samples) {
  bool isSRGB = true;
  ForEachInterior(samples, [&](double x, double y) {
    isSRGB = isSRGB && std::abs(y - SRGBToLinear(x)) <= kFitTolerance;
  });
  if (isSRGB) return {2.2, false};

  // Curves often limit their slope near black, so what lies below this line says nothing of the exponent.
  const auto toe = [](double x) { return x / 8; };
  double sum = 0;
  int count = 0;
  ForEachInterior(samples, [&](double x, double y) {
    if (y <= toe(x)) return;
    // On a pure power curve each sample yields the exponent itself: x = 0.5 and y = 0.25 give 2.
    // The test above also keeps zero out of the logarithm.
    sum += std::log(y) / std::log(x);
    ++count;
  });

  // With no sample above the line the exponent falls back to 1. The check then raises both the
  // sample and the model to the line, so a limited slope near black does not count against the
  // fit.
  GammaFit fit = {count != 0 ? sum / count : 1, true};
  ForEachInterior(samples, [&](double x, double y) {
    const double model = std::max(std::pow(x, fit.gamma), toe(x));
    if (std::abs(std::max(y, toe(x)) - model) > kFitTolerance) fit.exact = false;
  });
  return fit;
}

// From version 3 on, these two intents place black at kPerceptualBlackL and not at zero, which is
// what `zeroBlack` in DecomposeProfile corrects.
bool HasPerceptualBlack(const LUMProfile& profile, int32_t intent) {
  return profile.MajorVersion() > 2 && (intent == kLUMPerceptual || intent == kLUMSaturation);
}

DecomposedPipeline DecomposeProfile(LUMProfile& profile, Direction direction, int32_t intent,
                                    bool zeroBlack) {
  LUMGlobals& root = profile.Root();
  const bool toPCS = direction == Direction::kDeviceToPCS;
  auto [steps, pcs, white] = BuildProfileSteps(profile, direction, intent);
  // The complement belongs on the device side, which is the front of the chain toward the
  // connection space and its end in the other direction.
  if (profile.ColorSpace() == "GRAY"_code && profile.IsInvertedGrayCached({})) {
    CurveStep complement = MakeComplementCurve(root, 0, /*hybrid=*/false);
    if (toPCS) {
      steps.Prepend(std::move(complement));
    } else {
      steps.Append(std::move(complement));
    }
  }
  // Moves black from kPerceptualBlackL to zero. The join goes after the last step, so it fits only
  // a chain that ends in the connection space.
  if (zeroBlack) {
    steps.Append(
        MakeBlackPointJoin(root, {pcs, white, kPerceptualBlackL}, {pcs, white, 0}, /*overRange=*/false));
  }

  const Code input = toPCS ? profile.ColorSpace() : pcs;
  const Code output = toPCS ? pcs : profile.ColorSpace();
  // Must come before the pipeline is constructed, since Fill accepts only a short chain of
  // matrices, curves and one table or copy step.
  SimplifySteps(root, steps, input, output, /*keepGray=*/false);
  return {root, input, output, white, std::move(steps)};
}

}  // namespace lum
