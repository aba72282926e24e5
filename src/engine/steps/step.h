// The steps of which the engine's pipelines are made, and the lists that own them.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>

#include "frame/memory.h"
#include "pixels/float_tile.h"
#include "pixels/kernel_step.h"

namespace lum {

enum class StepType : uint8_t {
  kMatrix,
  kCopy,
  kSmallCurve,
  kLargeCurve,
  kTable,
  kQxPMatrix,
  kSegmentedCurve,
};

// Changes the pixels of a float tile in place. Each step keeps the record that its kernel reads up to date.
class ICCEngineStep : public LUMRoot {
 public:
  StepType Type() const { return type_; }
  // This step as one of class Step, or null if it is of another.
  template <class Step>
  Step* As() {
    return Step::Includes(type_) ? static_cast<Step*>(this) : nullptr;
  }
  template <class Step>
  const Step* As() const {
    return Step::Includes(type_) ? static_cast<const Step*>(this) : nullptr;
  }

  ICCEngineStep* Next() const { return next_.get(); }

  // Its address never changes; it may be run only while the step's data is in memory.
  const KernelStep& Kernel() const { return kernelStep_; }
  // Runs this one step over the tile's whole capacity.
  void Evaluate(FloatTile& tile) const;

  // The large data, which an engine transform may keep in scratch storage between uses.
  virtual uint32_t DataSize() const { return 0; }
  virtual std::span<uint8_t> Data() { return {}; }
  virtual void AllocateData() {}
  virtual void FreeData() noexcept {}
  // Called once the data is what pixels will be converted with, as it stays until it is freed: when the
  // transform that holds the step is complete, and each time that Data() holds again what it held when it
  // was copied out.
  virtual void DataSettled() {}

  virtual bool IsIdentity() const { return false; }
  // Folds this step and a later one together, leaving one of them an identity; true if anything changed.
  virtual bool MergeNext() { return false; }

 protected:
  ICCEngineStep(LUMGlobals& root, StepType type) : LUMRoot(root), type_(type) {}

  template <class T>
  static std::span<uint8_t> BytesOf(Vector<T>& values) {
    return {reinterpret_cast<uint8_t*>(values.data()), values.size() * sizeof(T)};
  }

  KernelStep kernelStep_{};

 private:
  friend class ICCStepList;

  StepType type_;
  std::unique_ptr<ICCEngineStep> next_;
};

// Steps to be run in order; null ones are skipped.
using StepSequence = std::span<const ICCEngineStep* const>;

void EvaluateSequence(StepSequence steps, FloatTile& tile);

// A pipeline, which owns its steps. A single step converts to a list of one.
class ICCStepList {
 public:
  class Iterator {
   public:
    explicit Iterator(ICCEngineStep* step) : step_(step) {}
    ICCEngineStep& operator*() const { return *step_; }
    void operator++() { step_ = step_->Next(); }
    bool operator==(const Iterator&) const = default;

   private:
    ICCEngineStep* step_;
  };

  ICCStepList() = default;
  template <std::derived_from<ICCEngineStep> Step>
  ICCStepList(std::unique_ptr<Step> step) : last_(step.get()), head_(std::move(step)) {}
  ICCStepList(ICCStepList&& other) noexcept;
  ICCStepList& operator=(ICCStepList other) noexcept;
  ~ICCStepList();

  Iterator begin() const { return Iterator(Head()); }
  static Iterator end() { return Iterator(nullptr); }
  ICCEngineStep* Head() const { return head_.get(); }
  bool IsEmpty() const { return head_ == nullptr; }

  void Append(ICCStepList steps);
  void Prepend(ICCStepList steps);

  // Runs the steps in order over the tile's whole capacity.
  void Evaluate(FloatTile& tile) const;

  // Links the steps' kernel records, in order, into the chain that the buffer converter walks.
  void ChainKernels();
  // Has each sampled curve whose data holds the same bytes as an earlier one's read the earlier copy, so that
  // fewer lines compete for the cache. For a list whose data is in memory and settled; it holds until any
  // step's data is allocated, freed or changed, and then has to be done again.
  void ShareEqualCurves();

  void RemoveIdentitySteps();
  // One pass of MergeNext; true if anything changed. What it absorbs stays behind as identities.
  bool MergeNeighbourSteps();

 private:
  std::unique_ptr<ICCEngineStep> TakeHead();

  ICCEngineStep* last_ = nullptr;
  std::unique_ptr<ICCEngineStep> head_;
};

}  // namespace lum
