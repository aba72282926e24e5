// How an engine transform that is only curves and a matrix describes itself to the optimiser.
#include <cstdlib>
#include <optional>

#include "engine/engine_transform.h"
#include "engine/tile_sampling.h"

namespace lum {
namespace {

constexpr uint32_t kChannels = 3;

// A run of small curves, from `first` up to but without `end`.
struct CurveRun {
  const ICCEngineStep* first;
  const ICCEngineStep* end;

  // Ends at the first step of another type, or with a null `end` when the pipeline runs out, which
  // AsShaper reads as no matrix following.
  static CurveRun From(const ICCEngineStep* first) {
    const ICCEngineStep* end = first;
    while (end && end->Type() == StepType::kSmallCurve) end = end->Next();
    return {first, end};
  }

  bool IsEmpty() const { return first == end; }
  void operator()(FloatTile& tile) const {
    for (const ICCEngineStep* step = first; step != end; step = step->Next()) step->Evaluate(tile);
  }
};

struct Shaper {
  CurveRun before;
  const ICCStep3by4Matrix* matrix;  // may be null
  CurveRun after;
};

// Accepts curves alone, or curves, one matrix and curves, where either run may be empty. An empty
// pipeline passes too, with two empty runs and no matrix.
std::optional<Shaper> AsShaper(const ICCStepList& steps) {
  const CurveRun before = CurveRun::From(steps.Head());
  if (!before.end) return Shaper{before, nullptr, {}};
  const auto* matrix = before.end->As<ICCStep3by4Matrix>();
  const CurveRun after = CurveRun::From(before.end->Next());
  if (!matrix || after.end) return std::nullopt;
  return Shaper{before, matrix, after};
}

// Rounds the coefficients to `fractionBits`, carrying the error along each row so that white stays white.
template <class Rows>
bool ExportMatrix(const ICCStep3by4Matrix* step, uint32_t fractionBits, Rows& rows) {
  if (!step) return false;
  const auto& fixed = step->Fixed();
  // Just the three columns are exported and offsets would be lost, so a matrix that has them is
  // refused.
  if (fixed.shift != fixed.kFineShift || fixed.HasOffsets()) return false;

  const uint32_t dropped = fixed.shift - fractionBits;
  for (size_t row = 0; row < kChannels; ++row) {
    int64_t carry = 0;
    for (size_t column = 0; column < kChannels; ++column) {
      const int64_t sum = carry + fixed.coefficients[row][column];
      // Adding half before the shift rounds to the nearest, and the error goes on to the next
      // column. With 2 bits dropped, 5, 5, 5 becomes 1, 2, 1, whose sum of 4 is 15 / 4 rounded;
      // rounding each alone would give 1, 1, 1. `dropped` must be at least 1 for the half to
      // exist.
      const int64_t value = (sum + (1 << (dropped - 1))) >> dropped;
      // Tested before the narrowing to int16_t. Rows that were done by then stay written, so the
      // record is meaningful just when the export returns true.
      if (std::abs(value) > kMaxShaperCoefficient) return false;
      carry = sum - (value << dropped);
      rows[row][column] = static_cast<int16_t>(value);
    }
  }
  return true;
}

// Fills a table for each channel with what the curves make of evenly spaced inputs from 0 to 1.
template <class Tables, class Quantize>
void SampleCurves(CurveRun curves, Tables& tables, Quantize quantize) {
  const auto count = static_cast<uint32_t>(tables[0].size());
  const auto load = [count](FloatTile& tile, uint32_t pixel, uint32_t entry) {
    // The last entry lands on exactly 1. A table needs at least two entries, or this divides by
    // zero.
    const float x = static_cast<float>(entry) / static_cast<float>(count - 1);
    for (uint32_t channel = 0; channel < kChannels; ++channel) tile.Set(pixel, channel, x);
  };
  const auto store = [&](const FloatTile& tile, uint32_t pixel, uint32_t entry) {
    for (uint32_t channel = 0; channel < kChannels; ++channel) {
      tables[channel][entry] = quantize(tile.Get(pixel, channel));
    }
  };
  // An empty run leaves the tile as loaded, and the table becomes a straight ramp.
  SampleInTiles(kChannels, count, load, curves, store);
}

void ExportInputCurves(CurveRun curves, ShaperInputCurves& tables) {
  // 1.0 is 32768 in 15 bits and 16384 once halved.
  SampleCurves(curves, tables, [](float y) { return static_cast<uint16_t>(FloatTo15(y) >> 1); });
}

void ExportOutputTables(CurveRun curves, ShaperOutputTables& tables) {
  SampleCurves(curves, tables, [](float y) { return FloatTo8(y); });
}

void ExportOverRangeCurve(const ICCStep1DTable& curve, OverRangeCurve& record) {
  record.kind = static_cast<uint32_t>(curve.Kind());
  if (curve.Kind() == CurveKind::kTable) return;
  if (curve.Kind() != CurveKind::kHybrid) {
    record.parameters = curve.Parameters();
    return;
  }
  const auto count = static_cast<uint32_t>(record.samples.size());
  const uint32_t channel = curve.Channel();
  SampleInTiles(
      kChannels, count,
      [&](FloatTile& tile, uint32_t pixel, uint32_t entry) {
        // Only the curve's own channel is loaded and read back, because a single curve is
        // evaluated here and not a whole run.
        tile.Set(pixel, channel, static_cast<float>(entry) / static_cast<float>(count - 1));
      },
      [&](FloatTile& tile) { curve.Evaluate(tile); },
      [&](const FloatTile& tile, uint32_t pixel, uint32_t entry) {
        record.samples[entry] = tile.Get(pixel, channel);
      });
}

// False when a channel has more than one curve.
bool ExportOverRangeCurves(CurveRun curves, std::array<OverRangeCurve, kChannels>& records) {
  records = {};
  std::array<bool, kChannels> taken{};
  for (const ICCEngineStep* step = curves.first; step != curves.end; step = step->Next()) {
    const ICCStep1DTable& curve = *step->As<ICCStep1DTable>();
    // The range test comes first because it guards the index. A record holds one curve, so a
    // second one on the same channel cannot be expressed.
    if (curve.Channel() >= kChannels || std::exchange(taken[curve.Channel()], true)) return false;
    ExportOverRangeCurve(curve, records[curve.Channel()]);
  }
  return true;
}

}  // namespace

bool LUMEngineTransform::GetXYZToRGBMatrixShaper(XYZToRGBMatrixShaper& record) {
  const std::optional<Shaper> shaper = AsShaper(steps_);
  if (!Joins("XYZ "_code, "RGB "_code) || !shaper || !shaper->before.IsEmpty()) return false;
  // With 12 fraction bits an int16_t reaches just under 8, which leaves room for the coefficients
  // above 1 that are common in this direction.
  if (!ExportMatrix(shaper->matrix, 12, record.matrix)) return false;
  const ScopedUse use(*this);
  ExportOutputTables(shaper->after, record.outputTables);
  return true;
}

bool LUMEngineTransform::GetRGBToXYZMatrixShaper(RGBToXYZMatrixShaper& record) {
  const std::optional<Shaper> shaper = AsShaper(steps_);
  if (!Joins("RGB "_code, "XYZ "_code) || !shaper || !shaper->after.IsEmpty()) return false;
  // With 15 fraction bits an int16_t reaches just under 1, and a matrix with a larger coefficient
  // is refused.
  if (!ExportMatrix(shaper->matrix, 15, record.matrix)) return false;
  const ScopedUse use(*this);
  ExportInputCurves(shaper->before, record.inputCurves);
  return true;
}

bool LUMEngineTransform::GetRGBToRGBMatrixShaper(RGBToRGBMatrixShaper& record) {
  const std::optional<Shaper> shaper = AsShaper(steps_);
  if (!Joins("RGB "_code, "RGB "_code) || !shaper) return false;
  // 14 fraction bits reach just under 2.
  if (!ExportMatrix(shaper->matrix, 14, record.matrix)) return false;
  const ScopedUse use(*this);
  ExportInputCurves(shaper->before, record.inputCurves);
  ExportOutputTables(shaper->after, record.outputTables);
  return true;
}

bool LUMEngineTransform::GetRGBToRGBOverRange(RGBToRGBOverRange& record) {
  const std::optional<Shaper> shaper = AsShaper(steps_);
  if (!Joins("RGB "_code, "RGB "_code) || !IsOverRange() || !shaper) return false;

  // Unlike the fixed-point records, this one takes a pipeline without a matrix, as the identity,
  // and carries the offsets in the fourth column.
  const Matrix3x4 matrix = shaper->matrix ? shaper->matrix->Matrix() : Matrix3x4().SetIdentity();
  for (size_t row = 0; row < kChannels; ++row) {
    std::ranges::transform(matrix.m[row], record.matrix[row].begin(),
                           [](double value) { return static_cast<float>(value); });
  }
  const ScopedUse use(*this);
  return ExportOverRangeCurves(shaper->before, record.inputCurves) &&
         ExportOverRangeCurves(shaper->after, record.outputCurves);
}

}  // namespace lum
