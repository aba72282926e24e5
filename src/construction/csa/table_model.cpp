/*
 * Copies the table of a DEF or DEFG record into a lookup-table tag without resampling its nodes.
 * CopyCSATable refuses records whose form a tag cannot hold, samples the procedures ahead of the
 * table into the input curves, and leaves the grid and output curves to the Lab or the XYZ step.
 * Channel counts and grid size are set first, since FillGrid works out its shape from the model.
 */
#include "construction/csa/table_model.h"

#include <algorithm>

#include "construction/connection_space.h"
#include "construction/csa/recognition.h"
#include "profiles/tags/transform_tag.h"

namespace lum {
namespace {

// A tag has one grid size for all its inputs, and its curves and nodes run from 0 to 1. Sizes of
// 17, 17 and 9, or a range other than 0 to 1, would need new nodes.
bool HasPlainTable(const CSARecord& record) {
  const uint32_t inputs = CSAInputCount(record);
  return HasTable(record) && IsUnitRangeN({record.rangeDEFG, inputs}) &&
         IsUnitRangeN({record.rangeHIJK, inputs}) && IsUnitRangeN(record.rangeABC) &&
         std::all_of(record.tableSize, record.tableSize + inputs,
                     [&](uint32_t size) { return size == record.tableSize[0]; });
}

// Whether the results of DecodeABC are X, Y and Z, each but for a factor.
bool DecodesToXYZ(const CSARecord& record) {
  // Elements 0, 4 and 8 are the diagonal, which FillXYZOutput takes into its scale. An output
  // curve sees one channel only, so it could not mix in the others.
  for (const int offDiagonal : {1, 2, 3, 5, 6, 7}) {
    if (!CSANearlyEqual(record.matrixLMN[offDiagonal], 0)) return false;
  }
  return CSAIsIdentityMatrix(record.matrixABC) && CSADecodesAreIdentity(record.decodeLMN, record.rangeLMN);
}

// `toEntry` takes the procedure's values to the scale 0..65535.
template <class ToEntry>
void FillCurve(ModelTable& curve, const CSADecodeProc& proc, ToEntry toEntry) {
  curve.resize(kLUMDecodeSampleCount);
  for (int i = 0; i < kLUMDecodeSampleCount; ++i) {
    curve[i] = ToTableEntry(toEntry(EvaluateCSADecode(proc, kUnitRange, i / 255.0)));
  }
}

// A byte of 255 becomes 255, 65280 or 65535 for an `entryPerByte` of 1, 256 or 257.
void FillGrid(LutModel& model, const CSARecord& record, uint16_t entryPerByte) {
  const LutShape shape = {model.inputChannels, model.outputChannels, model.gridPoints, model.precision};
  const uint32_t nodeCount = shape.NodeCount();
  model.grid.reserve((CheckedSize(nodeCount) * shape.outputs).Within(INT32_MAX / 2, "memF"_code));
  for (uint32_t index = 0; index < nodeCount; ++index) {
    for (const uint8_t byte : CSATableNode(record, shape.NodeIndices(index))) {
      model.grid.push_back(static_cast<uint16_t>(byte * entryPerByte));
    }
  }
}

void FillLabOutput(LutModel& model, const CSARecord& record) {
  model.outputSpace = "Lab "_code;
  model.precision = record.precision == 2 ? 2 : 1;
  FillGrid(model, record, model.precision == 2 ? 256 : 1);
  for (int i = 0; i < 3; ++i) {
    // The record divides a and b into 256 steps where a table has 255.
    const double scale = i == 0 ? 65535 : 256 * 257;
    FillCurve(model.outputCurves[i], record.decodeABC[i], [&](double value) { return value * scale; });
  }
}

// The output curves take over all that follows the table, and bring the record's white to D50.
void FillXYZOutput(LutModel& model, const CSARecord& record) {
  model.outputSpace = "XYZ "_code;
  FillGrid(model, record, 257);
  const Triple white = ToTriple(record.whitePoint);
  for (int i = 0; i < 3; ++i) {
    // The white is divided by below, so a component of 0 fails the whole copy instead of giving an
    // empty answer.
    Require(white[i] > 0, "parm"_code);
    // An entry of 32768 stands for an XYZ of 1. Where the matrix element equals the record's
    // white, a decoded value of 1 lands on the D50 component.
    const double scale = record.matrixLMN[4 * i] * kRoundedD50[i] / white[i] * 32768;
    FillCurve(model.outputCurves[i], record.decodeABC[i], [&](double value) {
      return EvaluateCSADecode(record.decodeLMN[i], record.rangeLMN[i], value) * scale;
    });
  }
}

}  // namespace

std::optional<LutModel> CopyCSATable(LUMGlobals& root, const CSARecord& record, Code space) {
  if (!HasPlainTable(record)) return std::nullopt;
  const bool toLab = CSADecodesToLab(record);
  if (!toLab && !DecodesToXYZ(record)) return std::nullopt;

  LutModel model(root);
  model.inputSpace = space;
  model.inputChannels = CSAInputCount(record);
  model.outputChannels = 3;
  model.gridPoints = record.tableSize[0];
  for (uint32_t i = 0; i < model.inputChannels; ++i) {
    FillCurve(model.inputCurves[i], record.decodeDEFG[i], [](double value) { return value * 65535; });
  }
  if (toLab) {
    FillLabOutput(model, record);
  } else {
    FillXYZOutput(model, record);
  }
  return model;
}

}  // namespace lum
