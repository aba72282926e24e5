/*
 * Keeps a transform valid for its holders when the engine behind it changes. A wrapper forwards
 * its work to an inner transform and remembers what that was made from: a link recipe with its
 * profiles, or the source of an optimization. Wrappers are entered in lists on the globals, where
 * the FindOrMake functions look for one to share. SetEngine stores the new options and then walks
 * both lists, and the wrappers swap their inner transforms while they themselves stay in place.
 */
#include "transforms/wrappers.h"

#include <algorithm>

#include "frame/procedure.h"
#include "profiles/profile.h"
#include "transforms/engine_list.h"
#include "transforms/link.h"
#include "transforms/procedures.h"

namespace lum {
namespace {

// Stands for an inner transform that can be replaced by another with the same ends.
class LUMWrapperTransform : public LUMTransform {
 public:
  void Validate(const LUMGlobals* root) const override { ValidateObject(inner_.Get(), root); }

  uint32_t InputChannels() const override { return inner_->InputChannels(); }
  bool NeedsLoad() const override { return inner_->NeedsLoad(); }
  bool IsBuiltIn() const override { return inner_->IsBuiltIn(); }

  // Forwards at the level that takes any two buffers, since a later inner transform may have other
  // native packings than those the wrapper copied when it was made.
  void ApplyGeneral(const BufferDescriptor& source, const BufferDescriptor& destination, uint32_t rows,
                    uint32_t columns, bool dither, ApplyContext& context) override {
    inner_->ApplyGeneral(source, destination, rows, columns, dither, context);
  }

  bool CanSample() const override { return inner_->CanSample(); }
  bool ShouldOptimize() override { return inner_->ShouldOptimize(); }
  TransformRef Optimize(bool highLevel) override {
    return ShouldOptimize() ? inner_->Optimize(highLevel) : TransformRef(this);
  }

  bool GetXYZToRGBMatrixShaper(XYZToRGBMatrixShaper& record) override {
    return inner_->GetXYZToRGBMatrixShaper(record);
  }
  bool GetRGBToXYZMatrixShaper(RGBToXYZMatrixShaper& record) override {
    return inner_->GetRGBToXYZMatrixShaper(record);
  }
  bool GetRGBToRGBMatrixShaper(RGBToRGBMatrixShaper& record) override {
    return inner_->GetRGBToRGBMatrixShaper(record);
  }
  bool GetXYZMatrix(XYZMatrix& matrix) override { return inner_->GetXYZMatrix(matrix); }

 protected:
  LUMWrapperTransform(LUMGlobals& root, LUMTransform& inner, PooledList& owner)
      : LUMTransform(root, inner.Kind(), inner.Input(), inner.Output(), inner.Depth(), &owner),
        inner_(&inner) {
    inputPackings_ = {inner.InputPackings().first, inner.InputPackings().second};
    outputPackings_ = {inner.OutputPackings().first};
  }

  // The new use replaces the old one while inner_ still holds the old transform; the other way
  // round, that transform could be destroyed while in use. ScopedUse also has to read inner before
  // the move empties it.
  void ReplaceInner(TransformRef inner) {
    if (IsLoaded()) innerUse_ = ScopedUse(*inner);
    inner_ = std::move(inner);
  }

  void ReleaseReferences() noexcept override {
    // The use ends before the reference that keeps its transform alive is dropped.
    UnloadResources();
    inner_.Reset();
  }

 private:
  void LoadResources() override { innerUse_ = ScopedUse(*inner_); }
  void UnloadResources() noexcept override { innerUse_ = {}; }

  TransformRef inner_;
  ScopedUse innerUse_;
};

class LUMBinaryWrapper final : public LUMWrapperTransform {
 public:
  LUMBinaryWrapper(LUMGlobals& root, LUMTransform& link, const LinkRecipe& recipe)
      : LUMWrapperTransform(root, link, root.binaryWrappers),
        recipe_(recipe),
        source_(recipe.source),
        destination_(recipe.destination) {}

  const LinkRecipe& Recipe() const { return recipe_; }

  void Rebuild(EngineChoice engine) {
    ReplaceInner(BuildLink(*source_, destination_.Get(), recipe_.intent,
                           {.blackPointCompensation = recipe_.blackPointCompensation}, engine, recipe_.kind));
    // Recorded last: if BuildLink throws, the recipe still names the engine of the link that is in
    // place, and the wrapper still counts as stale for the new one.
    recipe_.engine = engine;
  }

  void Validate(const LUMGlobals* root) const override {
    LUMWrapperTransform::Validate(root);
    ValidateObject(source_.Get(), root);
    if (destination_) ValidateObject(destination_.Get(), root);
  }

 private:
  void ReleaseReferences() noexcept override {
    LUMWrapperTransform::ReleaseReferences();
    source_.Reset();
    destination_.Reset();
  }

  LinkRecipe recipe_;
  ProfileRef source_;
  ProfileRef destination_;
};

class LUMOptimizedWrapper final : public LUMWrapperTransform {
 public:
  LUMOptimizedWrapper(LUMGlobals& root, LUMTransform& optimized, LUMTransform& source, bool highLevel)
      : LUMWrapperTransform(root, optimized, root.optimizedWrappers),
        source_(&source),
        highLevel_(highLevel) {}

  bool Optimizes(const LUMTransform& source, bool highLevel) const {
    // Comparing addresses is enough, because source_ keeps its transform alive and no other can
    // take over the address.
    return source_.Get() == &source && highLevel_ == highLevel;
  }

  void Rebuild() { ReplaceInner(source_->Optimize(highLevel_)); }

  void Validate(const LUMGlobals* root) const override {
    LUMWrapperTransform::Validate(root);
    ValidateObject(source_.Get(), root);
  }

 private:
  void ReleaseReferences() noexcept override {
    LUMWrapperTransform::ReleaseReferences();
    source_.Reset();
  }

  TransformRef source_;
  bool highLevel_;
};

// References to a list's objects, so that a callback which releases one cannot disturb a walk over them.
template <class Wrapper>
Vector<PooledHolder<Wrapper>> HoldAll(LUMGlobals& root, const PooledList& list) {
  Vector<PooledHolder<Wrapper>> wrappers(root);
  for (LUMPooled& object : list) wrappers.push_back(NewReference(static_cast<Wrapper&>(object)));
  return wrappers;
}

void RebuildWrappersAfterEngineChange(LUMGlobals& root, LUMProgressProc progress, void* refcon) {
  const EngineChoice engine = CurrentEngineChoice(root, root.options.engine);
  auto stale = HoldAll<LUMBinaryWrapper>(root, root.binaryWrappers);
  std::erase_if(stale, [&](const auto& wrapper) { return wrapper->Recipe().engine == engine; });
  // The oldest first, since a newer one may have been made from it.
  auto optimized = HoldAll<LUMOptimizedWrapper>(root, root.optimizedWrappers);
  std::ranges::reverse(optimized);

  const auto total = static_cast<uint32_t>(stale.size() + optimized.size());
  uint32_t done = 0;
  // Runs before each rebuild and counts from 0: two links and three optimized wrappers report 0 to
  // 4 of 5. A progress function that returns false ends the walk with "abrt", with the earlier
  // wrappers rebuilt and the later ones as they were.
  const auto report = [&] { Require(!progress || progress(done++, total, refcon), "abrt"_code); };
  // Links come first, because the source of an optimized wrapper may be one of them, and
  // optimizing it then starts from the new inner transform.
  for (const auto& wrapper : stale) {
    report();
    wrapper->Rebuild(engine);
  }
  // None of these are left out, as they do not record the engine for which they were made.
  for (const auto& wrapper : optimized) {
    report();
    wrapper->Rebuild();
  }
}

}  // namespace

TransformRef FindOrMakeBinaryWrapper(LUMTransform& link, const LinkRecipe& recipe) {
  LUMGlobals& root = link.Root();
  const auto matches = [&](const LUMBinaryWrapper& wrapper) { return wrapper.Recipe() == recipe; };
  // When a match exists, link goes unused and the caller shares the older wrapper. Rebuild updates
  // the engine in the stored recipe, so the search also finds wrappers that have moved to another
  // engine.
  if (auto* existing = root.binaryWrappers.Find<LUMBinaryWrapper>(matches)) return NewReference(*existing);
  return Make<LUMBinaryWrapper>(root, link, recipe);
}

TransformRef FindOrMakeOptimizedWrapper(LUMTransform& optimized, LUMTransform& source, bool highLevel) {
  LUMGlobals& root = optimized.Root();
  const auto matches = [&](const LUMOptimizedWrapper& wrapper) {
    return wrapper.Optimizes(source, highLevel);
  };
  if (auto* existing = root.optimizedWrappers.Find<LUMOptimizedWrapper>(matches))
    return NewReference(*existing);
  return Make<LUMOptimizedWrapper>(root, optimized, source, highLevel);
}

LUMResult SetEngine(LUMGlobals* root, Code cms, Code cmm, LUMProgressProc progress, void* refcon) {
  return Procedure(root).Does([&] {
    // Both options are set first, because the rebuild reads its engine choice from them.
    root->options.Set(*root, kLUMOptionEngineCMS, cms);
    root->options.Set(*root, kLUMOptionEngineCMM, cmm);
    RebuildWrappersAfterEngineChange(*root, progress, refcon);
  });
}

}  // namespace lum
