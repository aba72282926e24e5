#include "frame/pooled.h"

#include "frame/globals.h"

namespace lum {

PooledLink::PooledLink(LUMPooled& object, PooledList* list) : object_(object) {
  if (!list) return;
  referrer_ = &list->head_;
  next_ = std::exchange(list->head_, this);
  if (next_) next_->referrer_ = &next_;
}

PooledLink::~PooledLink() {
  if (referrer_) *referrer_ = next_;
  if (next_) next_->referrer_ = referrer_;
}

LUMPooled::LUMPooled(LUMGlobals& root, PooledList* owner)
    : LUMRoot(root), inOwner_(*this, owner), inRoot_(*this, &root.pooled) {}

void LUMPooled::UnReference() const {
  if (--refCount_ == 0) delete this;
}

void LUMPooled::BeginUse() {
  if (!IsLoaded()) LoadResources();
  lastUse_ = 0;
  ++useCount_;
}

void LUMPooled::EndUse() {
  Require(IsInUse(), "gen "_code);
  EndUseIfOpen();
}

void LUMPooled::EndUseIfOpen() noexcept {
  if (!IsInUse() || --useCount_ != 0) return;

  LUMGlobals& root = Root();
  const uint32_t size = ResourceSize();
  if (size == 0 || size > root.options.cacheLimit) {
    UnloadResources();
    return;
  }
  lastUse_ = ++root.cacheClock;
  while (CachedTotal(root) > root.options.cacheLimit) EvictOldest(root);
}

uint64_t LUMPooled::CachedTotal(const LUMGlobals& root) {
  uint64_t total = 0;
  for (const LUMPooled& object : root.pooled) {
    if (object.lastUse_ != 0) total += object.ResourceSize();
  }
  return total;
}

uint32_t LUMPooled::EvictOldest(LUMGlobals& root) {
  LUMPooled* oldest = nullptr;
  for (LUMPooled& object : root.pooled) {
    if (object.lastUse_ != 0 && (!oldest || object.lastUse_ < oldest->lastUse_)) oldest = &object;
  }
  if (!oldest) return 0;
  oldest->lastUse_ = 0;
  oldest->UnloadResources();
  return oldest->ResourceSize();
}

void LUMPooled::ReleaseAllReferences(LUMGlobals& root) {
  // Letting go may delete others, the successor among them, and even the object itself when it is held only
  // by what it holds. So each is held until its successor, read after the call, is held in its place.
  PooledHolder<LUMPooled> visited;
  for (auto position = root.pooled.begin(); position != PooledList::end(); ++position) {
    visited = NewReference(*position);
    visited->ReleaseReferences();
  }
}

}  // namespace lum
