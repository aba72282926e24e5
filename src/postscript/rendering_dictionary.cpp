// A pipeline's slots become these entries:
//
//   curves1  EncodeLMN    curves2  EncodeABC    curves3  the procedures of RenderTable
//   matrix1  MatrixABC    table    RenderTable
#include "postscript/rendering_dictionary.h"

#include <algorithm>
#include <utility>

#include "engine/pcs_joins.h"
#include "engine/steps/pcs_steps.h"
#include "postscript/entries.h"
#include "postscript/resampling.h"

namespace lum {
namespace {

bool StartsInLab(const DecomposedPipeline& pipeline) { return pipeline.inputSpace == "Lab "_code; }

// Leaves one curve, from L* to gray.
void ReduceGrayCRDPipeline(DecomposedPipeline& pipeline) {
  constexpr float kNeutral = 0.5f;
  ICCStepList toXYZ;
  if (!StartsInLab(pipeline))
    toXYZ = MakeLabToXYZStepsForWhite(pipeline.Root(), pipeline.white, /*overRange=*/false);
  CurveStep curve = std::move(SampleGrayAxis(toXYZ, pipeline, {}, kNeutral)[0]);

  pipeline.ClearSlots();
  pipeline.inputSpace = "Lab "_code;
  pipeline.curves2[0] = pipeline.AppendSteps(std::move(curve));
}

// Lab needs EncodeLMN and MatrixABC for its own way from XYZ, so a new table takes in the matrix and all
// up to the old table.
void FoldMatrixIntoTable(DecomposedPipeline& pipeline) {
  TableStep table = MakeIdentityMDTable(pipeline.Root(), kResampledGridPoints, pipeline.inputSpace,
                                        pipeline.outputSpace, ColorSpaceChannels(pipeline.outputSpace));
  const PipelineSlots folded = {.matrix1 = std::exchange(pipeline.matrix1, nullptr),
                                .curves2 = std::exchange(pipeline.curves2, {}),
                                .table = pipeline.table};
  table->TransformEntries(folded.InOrder());
  pipeline.table = pipeline.AppendSteps(std::move(table));
}

void PrepareCRDPipeline(DecomposedPipeline& pipeline) {
  Require(!pipeline.matrix2, "bPro"_code);
  if (pipeline.outputSpace == "GRAY"_code) {
    ReduceGrayCRDPipeline(pipeline);
  } else {
    if (StartsInLab(pipeline) && pipeline.matrix1 && HasColorCurves(pipeline.curves1))
      FoldMatrixIntoTable(pipeline);
    if (!pipeline.matrix1) pipeline.curves2 = std::exchange(pipeline.curves1, {});
  }
  pipeline.NormalizeCurveDirections();
}

// PostScript's matrices have no offsets; adding these to the inputs has the same effect.
Triple InvertMatrixForCRD(Matrix3x4 matrix) {
  Require(matrix.Invert(), "bPro"_code);
  const Triple offsets = matrix.GetOffsets();
  return {-offsets[0], -offsets[1], -offsets[2]};
}

void WriteXYZToLab(PSWriter& writer, const DecomposedPipeline& pipeline) {
  Matrix3x4 matrix = Matrix3x4().SetFToLab();
  if (pipeline.matrix1) matrix = Matrix3x4::Multiply(pipeline.matrix1->Matrix(), matrix);
  const Triple offsets = InvertMatrixForCRD(matrix);
  WriteRangeEntry(writer, "LMN", offsets);
  writer.Write("dup /EncodeLMN [\n");
  for (int i = 0; i < 3; ++i) {
    Require(pipeline.white[i] != 0, "bPro"_code);
    writer.Write('{', FromFixed(pipeline.white)[i] * kTileUnitsPerXYZ,
                 " div\n"
                 "dup 216 24389 div le {24389 2700 div mul}\n"
                 "{1 3 div exp 116 mul 16 sub 100 div} ifelse\n",
                 kFFormPerLightness, " mul");
    if (offsets[i] != 0) writer.Write(' ', offsets[i], " add");
    writer.Write("} bind\n");
  }
  writer.Write("] put\n");
  WriteMatrixEntry(writer, "ABC", matrix);
}

void WriteTableEntry(PSWriter& writer, const ICCStepMDTable& table, const CurveSet& curves) {
  const uint32_t outputs = table.Shape().outputs;
  writer.Write("dup /RenderTable [");
  WriteRenderTable(writer, table);
  writer.Write(' ', outputs, '\n');
  for (uint32_t i = 0; i < outputs; ++i) {
    if (i > 0 && curves[i] && curves[i]->Equals(curves[i - 1])) {
      writer.Write("dup\n");
      continue;
    }
    writer.Write('{');
    if (curves[i]) WritePostScript(writer, *curves[i]);
    writer.Write("} bind\n");
  }
  writer.Write("] put\n");
}

void WriteStages(PSWriter& writer, const DecomposedPipeline& pipeline) {
  if (StartsInLab(pipeline)) {
    WriteXYZToLab(writer, pipeline);
  } else if (pipeline.matrix1) {
    const Matrix3x4& matrix = pipeline.matrix1->Matrix();
    WriteEncodeProcedures(writer, "LMN", pipeline.curves1, InvertMatrixForCRD(matrix));
    WriteMatrixEntry(writer, "ABC", matrix);
  }
  WriteEncodeProcedures(writer, "ABC", pipeline.curves2);
  if (const ICCStepMDTable* table = pipeline.LookupTable()) WriteTableEntry(writer, *table, pipeline.curves3);
}

// The cone responses of every colour that the engine's XYZ can hold, and at least 0..1.
void WriteConeRanges(PSWriter& writer, const Matrix3x4& toCones) {
  std::array<double, 6> ranges = {0, 1, 0, 1, 0, 1};
  for (int corner = 0; corner < 8; ++corner) {
    const auto coordinate = [corner](int bit) { return (corner >> bit & 1) * kXYZPerTileUnit; };
    const Triple cones = toCones.Apply({coordinate(0), coordinate(1), coordinate(2)});
    for (int i = 0; i < 3; ++i) {
      ranges[2 * i] = std::min(ranges[2 * i], cones[i]);
      ranges[2 * i + 1] = std::max(ranges[2 * i + 1], cones[i]);
    }
  }
  writer.Write("dup /RangePQR [", ranges, "] put\n");
}

// Maps the source's white to the device's in cone space, and its black too unless the intent is absolute.
void WriteAdaptation(PSWriter& writer, int32_t intent) {
  const Matrix3x4 toCones = Matrix3x4().SetBradford();
  WriteMatrixEntry(writer, "PQR", toCones);
  WriteConeRanges(writer, toCones);
  writer.Write("dup /TransformPQR [\n");
  // The whites and blacks arrive as arrays of X, Y, Z, P, Q and R.
  for (const uint32_t i : {3, 4, 5}) {
    if (intent == kLUMAbsoluteColorimetric) {
      writer.Write("{exch pop exch ", i, " get mul exch pop exch ", i, " get div} bind\n");
    } else {
      writer.Write("{4 -1 roll ", i, " get dup 3 1 roll sub 5 -1 roll ", i, " get 3 -1 roll sub div\n");
      writer.Write("3 -1 roll ", i, " get 3 -1 roll ", i, " get dup 4 1 roll sub mul add} bind\n");
    }
  }
  writer.Write("] put\n");
}

}  // namespace

void GenerateCRD(LUMProfile& profile, int32_t intent, PSWriter& writer) {
  const uint16_t blackL = profile.DestinationBlackPointCached(intent, {});
  DecomposedPipeline pipeline = DecomposeProfile(profile, Direction::kPCSToDevice, intent);
  PrepareCRDPipeline(pipeline);

  writer.Write("20 dict\ndup /ColorRenderingType 1 put\n");
  WritePSHeaderEntries(writer, profile, intent);
  if (intent == kLUMAbsoluteColorimetric) {
    WriteMatrixLMNDiagonal(writer, kTileUnitsPerXYZ, profile.MediaWhitePoint(), pipeline.white);
  } else {
    WriteMatrixLMNDiagonal(writer, kTileUnitsPerXYZ);
  }
  WriteStages(writer, pipeline);
  WriteEndPoints(writer, pipeline.white, blackL);
  writer.Write('\n');
  WriteAdaptation(writer, intent);
}

}  // namespace lum
