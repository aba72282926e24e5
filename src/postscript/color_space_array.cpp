// A pipeline's slots become these entries:
//
//   curves2  DecodeDEF(G)    curves3  DecodeABC or DecodeA    curves4  DecodeLMN
//   table    Table           matrix2  MatrixABC or MatrixA
#include "postscript/color_space_array.h"

#include <utility>

#include "engine/pcs_joins.h"
#include "engine/steps/pcs_steps.h"
#include "postscript/entries.h"
#include "postscript/resampling.h"

namespace lum {
namespace {

bool EndsInLab(const DecomposedPipeline& pipeline) { return pipeline.outputSpace == "Lab "_code; }

// A colour space has nothing in front of its first curves, so the first two slots must be emptied.
void ShiftLeadingStages(DecomposedPipeline& pipeline) {
  // The stages curves1, matrix1, curves2 become curves3, matrix2, curves4, which keeps their
  // order. With no matrix1, only curves1 moves: to just in front of the table if there is one, and
  // to DecodeABC or DecodeA otherwise.
  if (pipeline.matrix1) {
    // No entry takes a matrix in front of a table, and a matrix2 already there would be
    // overwritten.
    Require(!pipeline.table && !pipeline.matrix2, "bPro"_code);
    pipeline.matrix2 = std::exchange(pipeline.matrix1, nullptr);
    pipeline.curves4 = std::exchange(pipeline.curves2, {});
  }
  (pipeline.table ? pipeline.curves2 : pipeline.curves3) = std::exchange(pipeline.curves1, {});
}

// Leaves a matrix that copies gray, and a curve for each of X, Y and Z.
void ReduceGrayCSAPipeline(DecomposedPipeline& pipeline) {
  LUMGlobals& root = pipeline.Root();
  ICCStepList toXYZ;
  if (EndsInLab(pipeline)) toXYZ = MakeLabToXYZStepsForWhite(root, pipeline.white, /*overRange=*/false);
  // Sampling runs the pipeline as it stands, so it has to be finished before the slots are
  // cleared.
  std::array<CurveStep, 3> curves = SampleGrayAxis({}, pipeline, toXYZ, 0);

  pipeline.ClearSlots();
  pipeline.outputSpace = "XYZ "_code;
  const Matrix3x4 copy = {{{{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}}};
  pipeline.matrix2 = pipeline.AppendSteps(MakeMatrixStep(root, copy, /*unclamped=*/false));
  for (int channel = 0; channel < 3; ++channel)
    pipeline.curves4[channel] = pipeline.AppendSteps(std::move(curves[channel]));
}

ICCStepMDTable& EnsureTable(DecomposedPipeline& pipeline) {
  if (!pipeline.table) {
    pipeline.table = pipeline.AppendSteps(MakeIdentityMDTable(pipeline.Root(), kResampledGridPoints,
                                                              pipeline.inputSpace, pipeline.outputSpace));
    // The new table stands behind curves3, so these become its input curves. There they stay
    // curves, where FoldIntoTable would otherwise find them in curves3 and sample them into the
    // grid.
    pipeline.curves2 = std::exchange(pipeline.curves3, {});
  }
  return *pipeline.LookupTable();
}

// Moves all the stages behind the table, and then `further`, into its entries.
void FoldIntoTable(DecomposedPipeline& pipeline, const ICCStepList& further = {}) {
  // Comes before the slots are emptied, because a new table first claims curves3 for its input
  // side.
  ICCStepMDTable& table = EnsureTable(pipeline);
  const auto stages = PipelineSlots{.curves3 = std::exchange(pipeline.curves3, {}),
                                    .matrix2 = std::exchange(pipeline.matrix2, nullptr),
                                    .curves4 = std::exchange(pipeline.curves4, {}),
                                    .matrix3 = std::exchange(pipeline.matrix3, nullptr)}
                          .InOrder();
  Vector<const ICCEngineStep*> steps(stages.begin(), stages.end(), pipeline.Root());
  for (const ICCEngineStep& step : further) steps.push_back(&step);
  table.TransformEntries(steps);
}

// A grid of two points only mixes its inputs, and is too coarse to take in a curve.
bool IsCoarse(const ICCStepMDTable& table) { return table.Shape().sizes[0] == 2; }

// Pipelines whose stages already have entries pass through unchanged: XYZ without matrix3 and with
// no table or a coarse one, and Lab with neither matrix3 nor colour curves in curves4.
void FitColorStages(DecomposedPipeline& pipeline) {
  LUMGlobals& root = pipeline.Root();
  if (!EndsInLab(pipeline) && pipeline.table && !IsCoarse(*pipeline.LookupTable())) {
    // The table's bytes would be far too coarse for XYZ.
    FoldIntoTable(pipeline, MakeXYZToLabStepsForWhite(root, pipeline.white, /*overRange=*/false));
    // WriteStages chooses the Lab entries by this code, so it must change together with the
    // table's contents.
    pipeline.outputSpace = "Lab "_code;
  } else if (pipeline.matrix3) {
    FoldIntoTable(pipeline);
  } else if (EndsInLab(pipeline) && HasColorCurves(pipeline.curves4)) {
    // Lab needs MatrixABC and DecodeLMN for its own way to XYZ.
    if (const ICCStepMDTable& table = EnsureTable(pipeline); IsCoarse(table))
      pipeline.table = pipeline.AppendSteps(SampleStepToMDTable(root, table, kResampledGridPoints));
    // Taken out first, or the fold would put them into the table; after it, curves3 is empty and
    // can carry them as DecodeABC.
    const CurveSet lastCurves = std::exchange(pipeline.curves4, {});
    FoldIntoTable(pipeline);
    pipeline.curves3 = lastCurves;
  }
}

void PrepareCSAPipeline(DecomposedPipeline& pipeline) {
  // The later steps look for stages in the shifted slots, so the shift comes first. Normalizing
  // comes last, to include the curves that the reductions made.
  ShiftLeadingStages(pipeline);
  if (pipeline.inputSpace != "GRAY"_code) {
    FitColorStages(pipeline);
  } else if (pipeline.table || EndsInLab(pipeline)) {
    ReduceGrayCSAPipeline(pipeline);
  }
  pipeline.NormalizeCurveDirections();
}

// From the values that a PostScript program gives to 0..1.
ComponentScaling InputScaling(Code space) {
  // An a* of -128 gives (-128 + 128) / 256 = 0 and an a* of 0 gives 0.5, as does an L* of 50.
  if (space == "Lab "_code) return {.offsets = {0, 128, 128}, .scales = {0.01, 1.0 / 256, 1.0 / 256, 1}};
  if (space == "XYZ "_code) return {.scales = {kTileUnitsPerXYZ, kTileUnitsPerXYZ, kTileUnitsPerXYZ, 1}};
  return {};
}

void WriteLabToXYZ(PSWriter& writer, const DecomposedPipeline& pipeline) {
  Matrix3x4 matrix = Matrix3x4().SetLabToF();
  if (pipeline.matrix2) matrix = Matrix3x4::Multiply(matrix, pipeline.matrix2->Matrix());
  const Triple offsets = matrix.GetOffsets();
  WriteMatrixEntry(writer, "ABC", matrix);
  WriteRangeValues(writer, "LMN", ComponentScaling::Offsets(offsets));
  writer.Write("dup /DecodeLMN [\n");
  for (int i = 0; i < 3; ++i) {
    writer.Write('{');
    if (offsets[i] != 0) writer.Write(offsets[i], " add ");
    // The input times 100 / 0.625 is L*: 0.625 gives 100, then (116 / 116) cubed = 1, the white
    // itself. The two branches meet at an L* of 8, where both give about 0.00886.
    writer.Write("100 mul ", kFFormPerLightness, " div\n",
                 "dup 8 le {27 24389 div mul}\n"
                 "{16 add 116 div dup dup mul mul} ifelse\n",
                 FromFixed(pipeline.white)[i] * kTileUnitsPerXYZ, " mul} bind\n");
  }
  writer.Write("] put\n");
}

void WriteStages(PSWriter& writer, const DecomposedPipeline& pipeline) {
  ComponentScaling scaling = InputScaling(pipeline.inputSpace);
  if (const ICCStepMDTable* table = pipeline.LookupTable()) {
    const std::string_view suffix = table->Shape().inputs == 3 ? "DEF" : "DEFG";
    // Only the first procedures see the values that a program gives, so the exchange leaves no
    // scaling for DecodeABC behind the table.
    WriteDecodeProcedures(writer, suffix, std::exchange(scaling, {}), pipeline.curves2);
    writer.Write("dup /Table [");
    WriteRenderTable(writer, *table);
    writer.Write("] put\n");
  }

  const std::string_view suffix = pipeline.inputSpace == "GRAY"_code ? "A" : "ABC";
  WriteDecodeProcedures(writer, suffix, scaling, pipeline.curves3);
  if (EndsInLab(pipeline)) {
    WriteLabToXYZ(writer, pipeline);
  } else if (pipeline.matrix2) {
    const Matrix3x4& matrix = pipeline.matrix2->Matrix();
    WriteMatrixEntry(writer, suffix, matrix);
    // MatrixABC has no place for offsets, so DecodeLMN adds them before its curves.
    WriteDecodeProcedures(writer, "LMN", ComponentScaling::Offsets(matrix.GetOffsets()), pipeline.curves4);
  }
}

void WriteOpening(PSWriter& writer, const DecomposedPipeline& pipeline) {
  if (!pipeline.table) {
    writer.Write(pipeline.inputSpace == "GRAY"_code ? "[/CIEBasedA" : "[/CIEBasedABC", " 20 dict\n");
    return;
  }
  // Older interpreters lack the families with a table.
  const bool threeInputs = pipeline.LookupTable()->Shape().inputs == 3;
  const std::string_view family = threeInputs ? "/CIEBasedDEF" : "/CIEBasedDEFG";
  // A known family leaves status, size and true, which turn into false and choose the second
  // procedure; an unknown one leaves only false, which turns into true and chooses the device
  // space.
  writer.Write(family, " /ColorSpaceFamily resourcestatus\n{pop pop false} {true} ifelse\n");
  // The second procedure stays open here, and GenerateCSA closes it before its "ifelse".
  writer.Write(threeInputs ? "{[/DeviceRGB]}\n" : "{[/DeviceCMYK]}\n", "{[", family, " 20 dict\n");
}

}  // namespace

void GenerateCSA(LUMProfile& profile, int32_t intent, PSWriter& writer) {
  const uint16_t blackL = profile.SourceBlackPointCached(intent, {});
  DecomposedPipeline pipeline = DecomposeProfile(profile, Direction::kDeviceToPCS, intent,
                                                 /*zeroBlack=*/HasPerceptualBlack(profile, intent));
  PrepareCSAPipeline(pipeline);

  WriteOpening(writer, pipeline);
  WritePSHeaderEntries(writer, profile, intent);
  WriteStages(writer, pipeline);
  // The decoded XYZ is in tile units, which the factor undoes. For the absolute intent each
  // component is also multiplied by media white over pipeline white, so the pipeline's white comes
  // out as the media white.
  if (intent == kLUMAbsoluteColorimetric) {
    WriteMatrixLMNDiagonal(writer, kXYZPerTileUnit, pipeline.white, profile.MediaWhitePoint());
  } else {
    WriteMatrixLMNDiagonal(writer, kXYZPerTileUnit);
  }
  WriteEndPoints(writer, pipeline.white, blackL);
  writer.Write(pipeline.table ? "]\n} ifelse\n" : "]\n");
}

}  // namespace lum
