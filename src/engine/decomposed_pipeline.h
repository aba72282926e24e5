#pragma once

#include <array>
#include <memory>
#include <span>

#include "engine/steps/curve_step.h"
#include "engine/steps/matrix_step.h"
#include "engine/steps/table_step.h"
#include "engine/transform_tag.h"
#include "profiles/matrix.h"

namespace lum {

using CurveSet = std::array<ICCStep1DTable*, 4>;  // by channel

// The stages of a pipeline, in the order in which they apply. Any may be null.
struct PipelineSlots {
  // As a StepSequence.
  std::array<const ICCEngineStep*, 20> InOrder() const;

  CurveSet curves1{};
  ICCStep3by4Matrix* matrix1 = nullptr;
  CurveSet curves2{};
  ICCEngineStep* table = nullptr;  // a lookup table or a copy step
  CurveSet curves3{};
  ICCStep3by4Matrix* matrix2 = nullptr;
  CurveSet curves4{};
  ICCStep3by4Matrix* matrix3 = nullptr;
};

// A simplified pipeline sorted into fixed slots, for code that reads its structure instead of running it.
class DecomposedPipeline : public PipelineSlots {
 public:
  // Takes over the steps and fills the slots; "gen " if they do not fit.
  DecomposedPipeline(LUMGlobals& root, Code input, Code output, const FixedXYZ& pcsWhite, ICCStepList steps);

  LUMGlobals& Root() const { return root_; }
  // The table slot, unless it is empty or holds a copy step.
  ICCStepMDTable* LookupTable() const { return table ? table->As<ICCStepMDTable>() : nullptr; }

  // Keeps a step alive for a slot to point at.
  template <class Step>
  Step* AppendSteps(std::unique_ptr<Step> step) {
    Step* kept = step.get();
    steps_.Append(std::move(step));
    return kept;
  }

  void ClearSlots() { static_cast<PipelineSlots&>(*this) = {}; }

  // Makes every curve rise, and has the matrix or table beside it make up for that.
  void NormalizeCurveDirections();

  // Runs one colour through the slots, whose output space must be "XYZ " or "Lab ". 1.0 is XYZ 1.0.
  Triple EvaluateXYZ(const Triple& color);

  // From XYZ relative to this pipeline's white to XYZ relative to the profile's media white; "bPro" when
  // the whites or the "chad" tag allow none.
  Matrix3x4 WhiteAdaptationMatrix(LUMProfile& profile) const;

  // How far a sample may lie from a fit's model for the fit to count as exact: of a tone, or of XYZ 1.0.
  static constexpr double kFitTolerance = 0.001;

  // Whether Y rises from the first point to the last, and all lie within kFitTolerance of the line between
  // them.
  static bool SamplesCollinear(std::span<const Triple> points);
  // Where on the way from `start` (0) to `end` (1) the point lies.
  static double ProjectionParameter(const Triple& start, const Triple& point, const Triple& end);
  // The same for every point, between the first and the last.
  static void ProjectionParameters(std::span<const Triple> points, std::span<double> parameters);

  struct GammaFit {
    double gamma;
    bool exact;  // within kFitTolerance everywhere
  };
  // For samples evenly spaced over 0..1. The sRGB curve counts as an inexact 2.2.
  static GammaFit FitGamma(std::span<const double> samples);

  Code inputSpace;
  Code outputSpace;
  FixedXYZ white;  // of the connection space

 private:
  void Fill(ICCEngineStep& step);
  ICCStep3by4Matrix& Ensure(ICCStep3by4Matrix*& matrix);

  LUMGlobals& root_;
  ICCStepList steps_;
  ICCStepList labToXYZ_;  // made on first use
};

// Whether the profile's tables for this intent have their black at kPerceptualBlackL and not at 0.
bool HasPerceptualBlack(const LUMProfile& profile, int32_t intent);

// The simplified pipeline of a device profile, to the connection space or from it. A gray profile that is
// stored upside down is turned, so that 0 is black. `zeroBlack` ends a pipeline to the connection space by
// taking kPerceptualBlackL to 0.
DecomposedPipeline DecomposeProfile(LUMProfile& profile, Direction direction, int32_t intent,
                                    bool zeroBlack = false);

}  // namespace lum
