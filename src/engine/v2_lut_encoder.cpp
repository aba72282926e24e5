/*
 * Turns a decomposed pipeline into a version 2 lut16 by moving its outer steps into tables and
 * sampling what is left. V2LutEncoder first settles the grid size, then takes curves and, for an
 * XYZ input, matrices out of the pipeline, and at last runs the remaining steps on every grid
 * node. Whatever is taken must leave its slot, or the grid would apply it a second time. The
 * caller's pipeline is therefore used up by the encoding.
 */
#include "engine/v2_lut_encoder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/readers/lab_encodings.h"
#include "engine/steps/pcs_steps.h"
#include "engine/tile_sampling.h"
#include "profiles/header.h"

namespace lum {
namespace {

constexpr uint32_t kTableEntries = 256;
// With so many, the white of the lut16 encoding falls on the last entry but one.
constexpr uint32_t kLabTableEntries = 258;

template <class Function>
ModelTable Tabulate(LUMGlobals& root, uint32_t entries, Function function) {
  // Dividing by one less than the count puts the first entry at exactly 0 and the last at exactly
  // 1.
  ModelTable table(entries, root);
  for (uint32_t index = 0; index < entries; ++index) {
    table[index] = ToTableEntry(function(index / (entries - 1.0)) * 65535);
  }
  return table;
}

double Through(const ICCStep1DTable* curve, double x) { return curve ? curve->Evaluate(x) : x; }

bool IsEmpty(const CurveSet& curves) { return curves == CurveSet{}; }

// A version 2 grid has the same points on every axis: those of the table's longest, unless the table is so
// uneven that this would make a huge grid out of a small one.
uint32_t EvenGridPoints(const GridShape& table, uint32_t inputs) {
  constexpr double kModestNodes = 65 * 65 * 65;
  constexpr double kMaxGrowth = 16;
  const double maxNodes =
      std::max(kModestNodes, kMaxGrowth * table.EntryCount().Or("bPro"_code) / table.outputs);
  // A long axis can make the even grid explode: 100 x 2 x 2 points are 400 nodes, but 100 on each
  // of three axes would be a million. The limit is then 65 * 65 * 65 nodes, as 16 * 400 is less,
  // and the loop stops at 65 points.
  uint32_t points = table.MaxGridSize();
  while (std::pow(points, inputs) > maxNodes) --points;
  return points;
}

class V2LutEncoder {
 public:
  V2LutEncoder(DecomposedPipeline& pipeline, Direction direction, bool scaleV4Black)
      : root_(pipeline.Root()),
        pipeline_(pipeline),
        toPCS_(direction == Direction::kDeviceToPCS),
        model_(root_) {
    model_.inputSpace = pipeline.inputSpace;
    model_.outputSpace = pipeline.outputSpace;
    model_.inputChannels = ICCSpaceChannelCount(pipeline.inputSpace);
    model_.outputChannels = ICCSpaceChannelCount(pipeline.outputSpace);
    Require(std::max(model_.inputChannels, model_.outputChannels) <= CurveSet().size(), "bPro"_code);
    if (!scaleV4Black) return;

    const Code pcs = toPCS_ ? pipeline.outputSpace : pipeline.inputSpace;
    // The join belongs at the connection space, so it goes behind the pipeline on the way to it
    // and ahead of the pipeline on the way from it, with the two versions swapped.
    const ConnectionEnd version4 = {pcs, pipeline.white, kPerceptualBlackL};
    const ConnectionEnd version2 = {pcs, pipeline.white, 0};
    if (toPCS_) {
      after_ = MakeBlackPointJoin(root_, version4, version2, /*overRange=*/false);
    } else {
      before_ = MakeBlackPointJoin(root_, version2, version4, /*overRange=*/false);
    }
  }

  LutModel Encode() {
    // The size comes first because it depends on the first curves and matrix, which the next steps
    // remove. Sampling comes last because it must see only what the tables left behind. The model
    // is moved out, so an encoder serves for one call.
    model_.gridPoints = ChooseGridPoints();
    if (toPCS_) {
      TakeCurves(pipeline_.curves1, model_.inputCurves);
    } else if (model_.inputSpace == "Lab "_code) {
      TakeLabInput();
    } else {
      TakeXYZInput();
    }
    TakeOutputCurves();
    SampleGrid();
    return std::move(model_);
  }

 private:
  bool TakesFirstCurves() const { return toPCS_ || (before_.IsEmpty() && !pipeline_.matrix1); }

  uint32_t ChooseGridPoints() const {
    // Two points suffice when nothing but curves is present, since interpolation between them is
    // already exact for a straight line.
    uint32_t points = 2;
    if (pipeline_.matrix1 || pipeline_.table || !before_.IsEmpty() || !after_.IsEmpty()) {
      points = model_.inputSpace == "XYZ "_code ? 32 : model_.inputChannels == 4 ? 6 : 17;
    }
    if (const ICCStepMDTable* table = pipeline_.LookupTable()) {
      points = std::max(points, EvenGridPoints(table->Shape(), model_.inputChannels));
    }
    if (model_.inputSpace != "Lab "_code) return points;
    // A neutral in the middle of its axis needs a node there.
    const double neutral = TakesFirstCurves() ? Through(pipeline_.curves1[1], 0.5) : 0.5;
    // A node lies at 0.5 only if the number of points is odd, so an even number goes up by one:
    // with 33 points, node 16 of 0..32 is the middle. An odd number stays as it is.
    return neutral >= 0.49 && neutral <= 0.51 ? points | 1 : points;
  }

  void TakeCurves(CurveSet& slots, LutModel::Curves& tables) {
    for (size_t channel = 0; channel < slots.size(); ++channel) {
      if (const ICCStep1DTable* curve = std::exchange(slots[channel], nullptr)) {
        tables[channel] = Tabulate(root_, kTableEntries, [curve](double x) { return curve->Evaluate(x); });
      }
    }
  }

  void TakeLabInput() {
    // Curves that stand behind a black scaling or have a matrix after them stay in the pipeline.
    // The tables are still needed then, to convert the encoding.
    const CurveSet curves = TakesFirstCurves() ? std::exchange(pipeline_.curves1, {}) : CurveSet{};
    for (uint32_t channel = 0; channel < model_.inputChannels; ++channel) {
      model_.inputCurves[channel] = MakeLabInputTable(root_, channel, curves[channel]);
    }
  }

  // The matrices at the head become the tag's, and the curves behind them its input tables. The tag's
  // matrix has no offsets and its results are limited to 0..1, so the tables take the offsets, and each row
  // is scaled to reach 1 where the pipeline's does.
  void TakeXYZInput() {
    Matrix3x4 leading = Matrix3x4().SetIdentity();
    for (const ICCEngineStep& step : std::exchange(before_, {})) {
      // Each step is multiplied from the left, as it acts on the result of those before it. All
      // steps of the black scaling have to be matrices here.
      leading = Matrix3x4::Multiply(step.As<ICCStep3by4Matrix>()->Matrix(), leading);
    }
    CurveSet curves = std::exchange(pipeline_.curves1, {});
    if (IsEmpty(curves) && pipeline_.matrix1) {
      leading = Matrix3x4::Multiply(std::exchange(pipeline_.matrix1, nullptr)->Matrix(), leading);
      curves = std::exchange(pipeline_.curves2, {});
    }
    Require(Matrix3x4(leading).Invert(), "bPro"_code);

    for (uint32_t row = 0; row < model_.inputChannels; ++row) {
      // The table undoes the scaling and adds the offset. With an offset of -0.25 the scale is
      // 1.25: a row sum of 1.25 is stored as 1, and the table turns it into 1 * 1.25 - 0.25 = 1.
      // From an offset of 1 upwards, 1 - offset would be zero or negative, so the scale stays 1.
      const double offset = leading.m[row][Matrix3x4::kOffset];
      const double scale = offset < 1 ? 1 - offset : 1;
      for (size_t column = 0; column < 3; ++column)
        model_.matrix[row][column] = leading.m[row][column] / scale;
      model_.inputCurves[row] = Tabulate(
          root_, kTableEntries, [&](double x) { return Through(curves[row], Clamp01(x * scale + offset)); });
    }
  }

  void TakeOutputCurves() {
    // A matrix or black scaling at the end still has to work on the curves' results, so the curves
    // must then stay in the grid.
    if (pipeline_.matrix3 || !after_.IsEmpty()) return;
    CurveSet& last = pipeline_.matrix2 ? pipeline_.curves4
                     : pipeline_.table ? pipeline_.curves3
                                       : pipeline_.curves2;
    TakeCurves(last, model_.outputCurves);
  }

  // What the grid stores for an output of 1.
  double GridScale(uint32_t channel) const {
    // The counterpart of the division in MakeLabInputTable. Device values, even Lab ones, are
    // stored at full range.
    return 65535 * (toPCS_ && model_.outputSpace == "Lab "_code ? Lut16LabFactor(channel) : 1);
  }

  // All that the tables have not taken.
  void RunRemainingSteps(FloatTile& tile) const {
    before_.Evaluate(tile);
    EvaluateSequence(pipeline_.InOrder(), tile);
    after_.Evaluate(tile);
  }

  void SampleGrid() {
    const uint32_t points = model_.gridPoints;
    const uint32_t outputs = model_.outputChannels;
    const GridShape shape =
        GridShape::Uniform(model_.inputSpace, model_.outputSpace, model_.inputChannels, outputs, points);
    const uint32_t entries = shape.EntryCount().Within(INT32_MAX / sizeof(uint16_t), "bPro"_code);
    model_.grid.resize(entries);

    // The node number is read as digits in base `points`, the last channel being the lowest digit,
    // which gives the order GridShape describes. With 17 points and three inputs, node 291 is 1 *
    // 289 + 0 * 17 + 2, so the inputs are 1/16, 0 and 2/16.
    const auto load = [&](FloatTile& tile, uint32_t pixel, uint32_t node) {
      for (uint32_t channel = shape.inputs; channel-- > 0; node /= points) {
        tile.Set(pixel, channel, static_cast<float>(node % points) / static_cast<float>(points - 1));
      }
    };
    const auto store = [&](const FloatTile& tile, uint32_t pixel, uint32_t node) {
      for (uint32_t channel = 0; channel < outputs; ++channel) {
        model_.grid[node * outputs + channel] = ToTableEntry(tile.Get(pixel, channel) * GridScale(channel));
      }
    };
    // Four channels hold the larger of the input and output counts, since the steps overwrite the
    // inputs in place.
    SampleInTiles(
        4, entries / outputs, load, [this](FloatTile& tile) { RunRemainingSteps(tile); }, store);
  }

  LUMGlobals& root_;
  DecomposedPipeline& pipeline_;
  bool toPCS_;
  ICCStepList before_;  // the black scaling, at the end where the connection space is
  ICCStepList after_;
  LutModel model_;
};

}  // namespace

LutModel EncodeV2LutTag(DecomposedPipeline& pipeline, Direction direction, bool scaleV4Black) {
  return V2LutEncoder(pipeline, direction, scaleV4Black).Encode();
}

// Of entries 0..257, number 256 stands for 256/257, which equals 0xFF00/0xFFFF, the lut16 code for
// L* = 100. White thus meets an entry exactly and is not interpolated.
ModelTable MakeLabInputTable(LUMGlobals& root, uint32_t channel, const ICCStep1DTable* curve) {
  return Tabulate(root, kLabTableEntries,
                  [&](double x) { return Through(curve, x / Lut16LabFactor(channel)); });
}

}  // namespace lum
