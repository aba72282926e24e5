/*
 * Runs steps on float tiles and manages the singly linked list that owns them. Each step owns its
 * successor, while last_ is a plain pointer that makes appending quick and means something only
 * while head_ is set. The kernel records have links of their own, which ChainKernels derives from
 * the list.
 */
#include "engine/steps/step.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pixels/kernel_table.h"

namespace lum {

void ICCEngineStep::Evaluate(FloatTile& tile) const {
  Kernels().runTileStep(tile.Data(), tile.Capacity(), tile.Stride(), kernelStep_);
}

void EvaluateSequence(StepSequence steps, FloatTile& tile) {
  for (const ICCEngineStep* step : steps) {
    if (step) step->Evaluate(tile);
  }
}

// Clearing last_ leaves the source a proper empty list, with no pointer to a step it has given
// away.
ICCStepList::ICCStepList(ICCStepList&& other) noexcept
    : last_(std::exchange(other.last_, nullptr)), head_(std::move(other.head_)) {}

ICCStepList& ICCStepList::operator=(ICCStepList other) noexcept {
  std::swap(last_, other.last_);
  std::swap(head_, other.head_);
  return *this;
}

// One by one, since a profile decides how long the list is and so how deep a recursion would go.
ICCStepList::~ICCStepList() {
  while (head_) TakeHead();
}

void ICCStepList::Append(ICCStepList steps) {
  if (steps.IsEmpty()) return;
  (IsEmpty() ? head_ : last_->next_) = std::move(steps.head_);
  // Ownership has moved but the step has not, so the pointer is still good. Without the early
  // return, an empty argument would set last_ to null.
  last_ = steps.last_;
}

void ICCStepList::Prepend(ICCStepList steps) {
  steps.Append(std::move(*this));
  *this = std::move(steps);
}

void ICCStepList::Evaluate(FloatTile& tile) const {
  for (const ICCEngineStep& step : *this) step.Evaluate(tile);
}

void ICCStepList::ChainKernels() {
  // These links do not follow later changes to the list, so it must be chained again after steps
  // are added or removed.
  for (ICCEngineStep& step : *this) step.kernelStep_.next = step.next_ ? &step.next_->kernelStep_ : nullptr;
}

void ICCStepList::ShareEqualCurves() {
  // A file may hold many curves; each is compared with the first few distinct ones only.
  constexpr size_t kMostCompared = 16;
  std::array<ICCEngineStep*, kMostCompared> distinct{};
  size_t found = 0;
  for (ICCEngineStep& step : *this) {
    const bool sampled =
        step.kernelStep_.op == StepOp::kCurveTable2048 || step.kernelStep_.op == StepOp::kCurveHybrid2048;
    if (!sampled || step.Data().empty()) continue;
    auto& curve = std::get<CurveBlock>(step.kernelStep_.block);
    const auto equal = [&](ICCEngineStep* earlier) {
      return std::ranges::equal(earlier->Data(), step.Data());
    };
    if (const auto same = std::ranges::find_if(distinct.begin(), distinct.begin() + found, equal);
        same != distinct.begin() + found) {
      curve.samples = std::get<CurveBlock>((*same)->kernelStep_.block).samples;
    } else if (found < kMostCompared) {
      // Only curves without an equal are kept here, so a shared pointer leads straight to a curve
      // that reads its own samples.
      distinct[found++] = &step;
    }
  }
}

void ICCStepList::RemoveIdentitySteps() {
  ICCStepList kept;
  while (head_) {
    std::unique_ptr<ICCEngineStep> step = TakeHead();
    if (!step->IsIdentity()) kept.Append(std::move(step));
  }
  *this = std::move(kept);
}

bool ICCStepList::MergeNeighbourSteps() {
  bool merged = false;
  for (ICCEngineStep& step : *this) {
    // A step that an earlier merge in this pass has turned into an identity is passed over.
    if (!step.IsIdentity() && step.MergeNext()) merged = true;
  }
  return merged;
}

// The list must not be empty. last_ is left alone, even when the last step goes, because Append
// looks at head_ first.
std::unique_ptr<ICCEngineStep> ICCStepList::TakeHead() {
  std::unique_ptr<ICCEngineStep> step = std::move(head_);
  head_ = std::move(step->next_);
  return step;
}

}  // namespace lum
