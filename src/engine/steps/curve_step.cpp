// What every curve step does: keeping, filling and mirroring its entries.
#include "engine/steps/curve_step.h"

#include <bit>
#include <cmath>

#include "pixels/rounding_mode.h"

namespace lum {
namespace {

StepOp CurveOp(CurveKind kind, bool large) {
  switch (kind) {
    case CurveKind::kTable: return large ? StepOp::kCurveTableN : StepOp::kCurveTable2048;
    case CurveKind::kGamma: return StepOp::kCurveGamma;
    case CurveKind::kSquareRoot: return StepOp::kCurveSqrt;
    case CurveKind::kParametric4: return StepOp::kCurveParam4;
    case CurveKind::kParametric7: return StepOp::kCurveParam7;
    case CurveKind::kHybrid: break;
  }
  return large ? StepOp::kCurveHybridN : StepOp::kCurveHybrid2048;
}

double ValueAtZero(CurveKind kind, const CurveParameters& p) {
  const double power = std::pow(std::max(p.b, 0.0), p.g);
  if (kind == CurveKind::kParametric4) return -p.b / p.a > 0 ? p.c : power + p.c;
  if (kind == CurveKind::kParametric7) return p.d > 0 ? p.f : power + p.e;
  return 0;
}

// Segment k of a table joins its values k and k + 1.
struct SegmentRange {
  int32_t first;
  int32_t last;
};

SegmentRange WithoutFlatEnds(std::span<const uint16_t> table, SegmentRange range) {
  const auto isFlatAtLimit = [&](int32_t segment) {
    return table[segment] == table[segment + 1] && (table[segment] == 0 || table[segment] == UINT16_MAX);
  };
  while (range.first < range.last && isFlatAtLimit(range.first)) ++range.first;
  while (range.last > range.first && isFlatAtLimit(range.last)) --range.last;
  return range;
}

}  // namespace

ICCStep1DTable::ICCStep1DTable(LUMGlobals& root, StepType type, uint32_t channel, int32_t lastIndex,
                               CurveKind kind)
    : ICCEngineStep(root, type),
      block_(BlockLength(lastIndex), root),
      channel_(channel),
      lastIndex_(lastIndex),
      kind_(kind) {
  UpdateKernel();
}

void ICCStep1DTable::UpdateKernel() {
  kernelStep_.op = CurveOp(kind_, Type() == StepType::kLargeCurve);
  kernelStep_.block = KernelStep::Block(CurveBlock{.channel = channel_,
                                                   .intervals = static_cast<uint32_t>(lastIndex_),
                                                   .samples = block_.data(),
                                                   .parameters = parameters_,
                                                   .flatTop = flatTopIndex_,
                                                   .risesExact = risesExact_});
}

// By the kernels' own test: rounding downward, a rise and its negation cancel exactly when the rise is exact.
// Only the kernels of small tables read the answer.
void ICCStep1DTable::CheckRises() {
  if (kernelStep_.op != StepOp::kCurveTable2048) return ForgetRises();
  const DownwardRounding rounding;
  // A sum is 0 or -0 just where its rise is exact. Gathering the bits, without the sign, lets the loop run on
  // vectors.
  uint32_t sums = 0;
  for (int32_t index = 0; index <= lastIndex_; ++index) {
    const float below = block_[index], above = block_[index + 1];
    sums |= std::bit_cast<uint32_t>((above - below) + (below - above));
  }
  risesExact_ = (sums & 0x7FFFFFFF) == 0;
  UpdateKernel();
}

// Also has the kernel read this curve's own entries again, where it was sharing another's.
void ICCStep1DTable::ForgetRises() {
  const auto* curve = std::get_if<CurveBlock>(&kernelStep_.block);
  if (!risesExact_ && curve && curve->samples == block_.data()) return;
  risesExact_ = false;
  UpdateKernel();
}

void ICCStep1DTable::SetParameters(const CurveParameters& p) {
  const std::array values = {p.g, p.a, p.b, p.c, p.d, p.e, p.f, 2 * ValueAtZero(kind_, p)};
  std::ranges::transform(values, parameters_.begin(), [](double value) { return static_cast<float>(value); });
  UpdateKernel();
}

void ICCStep1DTable::SetEntry(int32_t index, double value) {
  block_[index] = Limited(value);
  if (index == lastIndex_) RefreshGuard();
  ForgetRises();
}

void ICCStep1DTable::SetEntryFixed(int32_t index, int32_t value) {
  constexpr int32_t kMargin = kFixedUnit / 64;
  SetEntry(index, std::clamp(value, -kMargin, kFixedUnit + kMargin) / double{kFixedUnit});
}

void ICCStep1DTable::SampleTable(std::span<const uint16_t> table) {
  const auto segments = static_cast<int32_t>(table.size() - 1);
  SegmentRange range = {0, segments - 1};
  if (kind_ != CurveKind::kHybrid) range = WithoutFlatEnds(table, range);

  Fill([&](int32_t index) {
    const double position = static_cast<double>(index) * segments / lastIndex_;
    const int32_t k = std::clamp(Truncate(position), range.first, range.last);
    return table[k] / 65535.0 + (position - k) * (table[k + 1] - table[k]) / 65535;
  });
  if (kind_ == CurveKind::kHybrid) AnalyzeTail();
}

// Of the segments that end at `endIndex` and just before it. Below entry 0 the curve counts as flat.
double ICCStep1DTable::MedianSlope(int32_t endIndex) const {
  const auto entry = [this](int32_t index) { return GetEntry(std::max(index, 0)); };
  std::array<double, 21> slopes;
  for (double& slope : slopes) {
    slope = (entry(endIndex) - entry(endIndex - 1)) * lastIndex_;
    --endIndex;
  }
  const auto median = slopes.begin() + slopes.size() / 2;
  std::ranges::nth_element(slopes, median);
  return *median;
}

// The tail continues the last rising part with its slope, and with the curvature between two windows.
void ICCStep1DTable::AnalyzeTail() {
  constexpr int32_t kLowestFlatTop = 30;
  int32_t top = lastIndex_;
  while (top > kLowestFlatTop && GetEntry(top) == GetEntry(top - 1)) --top;
  flatTopIndex_ = top;

  const double slope = MedianSlope(top);
  if (slope <= 0) return SetParameters({.g = 1, .c = GetEntry(top)});

  const int32_t distance = Type() == StepType::kLargeCurve ? lastIndex_ / 100 : 10;
  const double curvature = (slope - MedianSlope(top - distance)) * lastIndex_ / distance;
  const double x = static_cast<double>(top) / lastIndex_;
  const double g = static_cast<float>(x * curvature / slope + 1);
  if (g < 0.1 || g > 10) return SetParameters({.g = 1, .a = 1});

  const double a = static_cast<float>(std::pow(slope / g / std::pow(x, g - 1), 1 / g));
  SetParameters({.g = g, .a = a, .c = GetEntry(top) - std::pow(a * x, g)});
}

bool ICCStep1DTable::Equals(const ICCStep1DTable* other) const { return other && block_ == other->block_; }

void ICCStep1DTable::InvertOutput() {
  Fill([this](int32_t index) { return 1 - GetEntry(index); });
}

void ICCStep1DTable::ReverseInput() {
  std::reverse(block_.begin(), block_.begin() + lastIndex_ + 1);
  RefreshGuard();
  CheckRises();
}

CurveStep ICCStep1DTable::CopyForChannel(uint32_t channel) const {
  CurveStep copy;
  if (Type() == StepType::kLargeCurve) {
    copy = Make<ICCStepLarge1DTable>(Root(), channel, lastIndex_, kind_);
  } else {
    copy = MakeSmallCurveStep(Root(), channel, kind_);
  }
  std::ranges::copy(block_, copy->block_.begin());
  copy->parameters_ = parameters_;
  copy->flatTopIndex_ = flatTopIndex_;
  copy->risesExact_ = risesExact_;
  copy->UpdateKernel();
  return copy;
}

void ICCStepSmall1DTable::SetIdentityEntries() {
  Sample([](double x) { return x; });
}

std::span<uint8_t> ICCStepSmall1DTable::Data() { return BytesOf(block_); }

void ICCStepSmall1DTable::AllocateData() {
  block_.resize(BlockLength(kLastIndex));
  ForgetRises();
  UpdateKernel();
}

void ICCStepSmall1DTable::FreeData() noexcept {
  block_ = Vector<float>(Root());
  ForgetRises();
  UpdateKernel();
}

SmallCurveStep MakeSmallCurveStep(LUMGlobals& root, uint32_t channel, CurveKind kind) {
  return Make<ICCStepSmall1DTable>(root, channel, kind);
}

CurveStep MakeLargeCurveStep(LUMGlobals& root, uint32_t channel, std::span<const uint16_t> table,
                             bool hybrid) {
  auto curve =
      Make<ICCStepLarge1DTable>(root, channel, static_cast<int32_t>(table.size()), SampledKind(hybrid));
  curve->SampleTable(table);
  return curve;
}

ICCStepList OnThreeChannels(CurveStep curve) {
  const ICCStep1DTable& original = *curve;
  ICCStepList curves = std::move(curve);
  curves.Append(original.CopyForChannel(1));
  curves.Append(original.CopyForChannel(2));
  return curves;
}

}  // namespace lum
