// How curve steps vanish from a pipeline: as identities, into each other, and into matrices.
#include <cmath>

#include "engine/steps/curve_step.h"

namespace lum {
namespace {

template <class Curve>
Curve* AsSampled(ICCEngineStep* step) {
  Curve* curve = step ? step->As<Curve>() : nullptr;
  return curve && curve->Kind() == CurveKind::kTable ? curve : nullptr;
}

}  // namespace

ICCEngineStep* ICCStep1DTable::NextOnChannel() const {
  for (ICCEngineStep* step = Next(); step; step = step->Next()) {
    const ICCStep1DTable* curve = step->As<ICCStep1DTable>();
    if (!curve || curve->kind_ != CurveKind::kTable || curve->channel_ == channel_) return step;
  }
  return nullptr;
}

void ICCStep1DTable::Absorb(ICCStepSmall1DTable& later) {
  Fill([&](int32_t index) { return later.Evaluate(GetEntry(index)); });
  later.SetIdentityEntries();
}

bool ICCStepSmall1DTable::IsIdentity() const {
  const auto [g, a, b, c, d, e, f, mirror] = Parameters();
  switch (Kind()) {
    case CurveKind::kTable:
    case CurveKind::kHybrid:
      for (int32_t index = 0; index <= kLastIndex; ++index) {
        if (std::abs(GetEntry(index) - index / double{kLastIndex}) > 1e-8) return false;
      }
      return true;
    case CurveKind::kGamma: return g == 1;
    case CurveKind::kParametric7: return g == 1 && a == 1 && b == 0 && c == 1 && e == 0 && f == 0;
    default: return false;
  }
}

bool ICCStepSmall1DTable::MergeNext() {
  if (Kind() != CurveKind::kTable) return false;
  ICCEngineStep* next = NextOnChannel();
  if (auto* small = AsSampled<ICCStepSmall1DTable>(next)) {
    Absorb(*small);
    return true;
  }
  if (auto* large = AsSampled<ICCStepLarge1DTable>(next)) {
    // The finer table takes the result.
    const CurveStep second = large->CopyForChannel(Channel());
    large->Sample([&](double x) { return second->Evaluate(Evaluate(x)); });
    SetIdentityEntries();
    return true;
  }
  auto* matrix = next ? next->As<ICCStep3by4Matrix>() : nullptr;
  return matrix && !matrix->IsUnclamped() && MergeWithMatrix(*matrix);
}

bool ICCStepSmall1DTable::MergeWithMatrix(ICCStep3by4Matrix& step) {
  const uint32_t c = Channel();
  const auto& fixed = step.Fixed().coefficients;
  if (c >= 3 || (fixed[0][c] == 0 && fixed[1][c] == 0 && fixed[2][c] == 0)) {
    // The matrix ignores this channel.
    SetIdentityEntries();
    return true;
  }
  // Two matrices are better merged with each other first.
  if (step.Next() && step.Next()->Type() == StepType::kMatrix) return false;
  for (const uint32_t other : {(c + 1) % 3, (c + 2) % 3}) {
    if (fixed[other][c] != 0 || fixed[c][other] != 0) return false;
  }

  // The matrix only scales and shifts this channel, which the curve can do for it.
  Matrix3x4 matrix = step.Matrix();
  const double scale = std::exchange(matrix.m[c][c], 1);
  const double offset = std::exchange(matrix.m[c][Matrix3x4::kOffset], 0);
  if (scale == 1 && offset == 0) return false;
  Fill([&](int32_t index) { return scale * GetEntry(index) + offset; });
  step.SetMatrix(matrix);
  return true;
}

bool ICCStepLarge1DTable::MergeNext() {
  auto* small = Kind() == CurveKind::kTable ? AsSampled<ICCStepSmall1DTable>(NextOnChannel()) : nullptr;
  if (small) Absorb(*small);
  return small != nullptr;
}

}  // namespace lum
