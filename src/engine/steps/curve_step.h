// Steps that pass one channel through a curve and leave the others alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/steps/matrix_step.h"
#include "engine/steps/step.h"
#include "profiles/colour_maths.h"

namespace lum {

enum class CurveKind : uint32_t {
  kTable,        // the entries, interpolated
  kGamma,        // x^g; the entries hold it too
  kSquareRoot,   // the same for g = 0.5
  kParametric4,  // (ax + b)^g + c from -b/a on, else c; the entries are unused
  kParametric7,  // (ax + b)^g + e from d on, else cx + f; the entries are unused
  kHybrid,       // the entries up to their flat top, and a fitted power curve beyond
};

constexpr CurveKind SampledKind(bool hybrid) { return hybrid ? CurveKind::kHybrid : CurveKind::kTable; }

struct CurveParameters {
  double g = 0, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

class ICCStepSmall1DTable;

// A curve's entries lie at x = i / LastIndex(), for i from 0 to LastIndex().
class ICCStep1DTable : public ICCEngineStep {
 public:
  static constexpr int32_t kFixedUnit = 1 << 20;  // 1.0 in the fixed form of an entry

  static constexpr bool Includes(StepType type) {
    return type == StepType::kSmallCurve || type == StepType::kLargeCurve;
  }

  uint32_t Channel() const { return channel_; }
  CurveKind Kind() const { return kind_; }
  int32_t LastIndex() const { return lastIndex_; }
  // g, a, b, c, d, e and f, then twice the value at 0, about which negative inputs are mirrored.
  // A hybrid curve has g, a, b and c of its tail, (ax + b)^g + c.
  const std::array<float, 8>& Parameters() const { return parameters_; }
  // For the gamma and parametric kinds.
  void SetParameters(const CurveParameters& parameters);

  double GetEntry(int32_t index) const { return block_[index]; }
  int32_t GetEntryFixed(int32_t index) const { return RoundHalfAway(GetEntry(index) * kFixedUnit); }
  // Limited to -1..2.
  void SetEntry(int32_t index, double value);
  // Limited to 1/64 outside 0..1.
  void SetEntryFixed(int32_t index, int32_t value);

  // SetEntry(i, entryAt(i)) for every index, in rising order.
  template <class EntryAt>
  void Fill(EntryAt entryAt) {
    for (int32_t index = 0; index <= lastIndex_; ++index) block_[index] = Limited(entryAt(index));
    RefreshGuard();
    CheckRises();
  }
  // Sets every entry to function(x).
  template <class Function>
  void Sample(Function function) {
    Fill([&, last = static_cast<double>(lastIndex_)](int32_t index) { return function(index / last); });
  }
  // Resamples a table of at least two values on 0..65535, and fits the tail of a hybrid curve. Any other
  // continues its slope through ends that lie flat at 0 or 65535, so that the corner stays sharp.
  void SampleTable(std::span<const uint16_t> table);
  // Fits the power curve that continues a hybrid curve; call it once the entries are set.
  void AnalyzeTail();
  // Finds whether every rise between neighbouring entries is exact as a float, which SetEntry forgets; call
  // it once the entries are set one at a time.
  void CheckRises();

  using ICCEngineStep::Evaluate;
  // Interpolates the entries; outside 0..1 it continues the first or last segment.
  double Evaluate(double x) const {
    const double position = x * lastIndex_;
    const int32_t index = std::clamp(Truncate(position), 0, lastIndex_ - 1);
    return GetEntry(index) + (position - index) * (GetEntry(index + 1) - GetEntry(index));
  }

  bool IsDecreasing() const { return GetEntry(0) > GetEntry(lastIndex_); }
  // Compares the entries alone; false for null.
  bool Equals(const ICCStep1DTable* other) const;

  // y becomes 1 - y.
  void InvertOutput();
  // x becomes 1 - x.
  void ReverseInput();
  // Becomes the inverse function. "bPro" for an exponent that is not positive.
  void Invert();

  // The same curve for another channel, which is much quicker than sampling it again.
  std::unique_ptr<ICCStep1DTable> CopyForChannel(uint32_t channel) const;

 protected:
  // The entries, a guard that repeats the last, and spare floats for wide loads.
  static constexpr uint32_t BlockLength(int32_t lastIndex) { return lastIndex + 8; }

  ICCStep1DTable(LUMGlobals& root, StepType type, uint32_t channel, int32_t lastIndex, CurveKind kind);

  void UpdateKernel();
  // For the kernel, which may skip checking each rise where all are exact. Every change of an entry makes it
  // forget; Fill and ReverseInput check again.
  void ForgetRises();

  // The next curve of this channel, if only sampled curves of other channels lie between; else the step
  // that ends that run of curves, or null.
  ICCEngineStep* NextOnChannel() const;
  // Passes the entries through a later curve, which becomes an identity.
  void Absorb(ICCStepSmall1DTable& later);

  Vector<float> block_;

 private:
  static float Limited(double value) { return static_cast<float>(value > -1 ? std::min(value, 2.0) : -1); }

  void RefreshGuard() { block_[lastIndex_ + 1] = block_[lastIndex_]; }

  double MedianSlope(int32_t endIndex) const;
  void InvertEntries();
  void InvertGamma();
  void InvertParametric();
  void InvertHybrid();

  uint32_t channel_;
  int32_t lastIndex_;
  CurveKind kind_;
  std::array<float, 8> parameters_{};
  int32_t flatTopIndex_ = 0;  // where the tail takes over
  bool risesExact_ = false;
};

class ICCStepSmall1DTable final : public ICCStep1DTable {
 public:
  static constexpr int32_t kLastIndex = kSmallCurveIntervals;

  static constexpr bool Includes(StepType type) { return type == StepType::kSmallCurve; }

  ICCStepSmall1DTable(LUMGlobals& root, uint32_t channel, CurveKind kind)
      : ICCStep1DTable(root, StepType::kSmallCurve, channel, kLastIndex, kind) {}

  void SetIdentityEntries();

  // Makes a sampled curve strictly monotonic within 0..1, with a bounded slope. Flat ends stay as they are
  // unless `full`.
  void MakeMonotonic(bool full);
  // Averages over `radius` entries on each side, `passes` times, between the flat ends.
  void Smooth(int32_t radius, int32_t passes);

  uint32_t DataSize() const override { return BlockLength(kLastIndex) * sizeof(float); }
  std::span<uint8_t> Data() override;
  void AllocateData() override;
  void FreeData() noexcept override;
  void DataSettled() override { CheckRises(); }
  bool IsIdentity() const override;
  bool MergeNext() override;

 private:
  bool MergeWithMatrix(ICCStep3by4Matrix& step);
};

// A sampled curve of more entries than a small one. It always stays in memory.
class ICCStepLarge1DTable final : public ICCStep1DTable {
 public:
  static constexpr bool Includes(StepType type) { return type == StepType::kLargeCurve; }

  ICCStepLarge1DTable(LUMGlobals& root, uint32_t channel, int32_t lastIndex, CurveKind kind)
      : ICCStep1DTable(root, StepType::kLargeCurve, channel, lastIndex, kind) {}

  bool MergeNext() override;
};

using CurveStep = std::unique_ptr<ICCStep1DTable>;
using SmallCurveStep = std::unique_ptr<ICCStepSmall1DTable>;

// All its entries are 0.
SmallCurveStep MakeSmallCurveStep(LUMGlobals& root, uint32_t channel, CurveKind kind);
// From a table of more than 2048 values on 0..65535.
CurveStep MakeLargeCurveStep(LUMGlobals& root, uint32_t channel, std::span<const uint16_t> table,
                             bool hybrid);

// A curve of channel 0, followed by its copies for channels 1 and 2.
ICCStepList OnThreeChannels(CurveStep curve);

}  // namespace lum
