/*
 * Follows resources through loading, caching and unloading by means of a diary that each test
 * compares as a string. A ScopedUse loads a resource if need be, and after the outermost use the
 * cache either keeps it or unloads it. The fixture limits the cache to 100, so small sizes are
 * enough to push something out. The last two tests stop the host while objects still hold each
 * other.
 */
#include "frame/pooled.h"

#include "frame/memory.h"
#include "frame/procedure.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

// Writes "+a" to a diary when it loads and "-a" when it unloads.
class Resource final : public LUMPooled {
 public:
  Resource(LUMGlobals& root, std::string& diary, char name, uint32_t size)
      : LUMPooled(root), diary_(diary), name_(name), size_(size) {}

  uint32_t ResourceSize() const override { return size_; }

  PooledHolder<Resource> other;
  bool failsToLoad = false;

 private:
  // Dropping the reference here lets teardown break up circles of objects.
  void ReleaseReferences() noexcept override { other.Reset(); }
  void LoadResources() override {
    // Checked before the diary is written, so a failed load leaves no entry.
    Require(!failsToLoad, "scrF"_code);
    diary_ += {'+', name_};
  }
  void UnloadResources() noexcept override { diary_ += {'-', name_}; }

  std::string& diary_;
  char name_;
  uint32_t size_;
};

class Pooled : public LibraryTest {
 protected:
  Pooled() { lum.SetOption("LCL "_code, 100); }

  PooledHolder<Resource> New(char name, uint32_t size) { return Make<Resource>(Root(), diary, name, size); }
  static void Use(const PooledHolder<Resource>& resource) { const ScopedUse use(*resource); }

  std::string diary;
};

TEST_F(Pooled, TheLeastRecentlyUsedLeavesTheCacheFirst) {
  const auto a = New('a', 40), b = New('b', 40), c = New('c', 40);
  // The second use of a makes b the oldest. Loading c brings the total to 120, over the limit of
  // 100, so b goes.
  for (const auto& resource : {a, b, a, c}) Use(resource);
  EXPECT_EQ(diary, "+a+b+c-b");

  uint32_t purged = 0;
  // Given 1, the purge drops just a, the older of the two; given 0 below, it drops all that is
  // left.
  EXPECT_OK(lum.PurgeCaches(1, &purged));
  EXPECT_EQ(purged, 40U);
  Use(b);
  EXPECT_OK(lum.PurgeCaches(0, &purged));
  EXPECT_EQ(purged, 80U);
  EXPECT_EQ(diary, "+a+b+c-b-a+b-c-b");
}

TEST_F(Pooled, WhatCannotBeCachedIsUnloadedAfterItsOutermostUse) {
  // Exactly the limit still fits.
  const auto fits = New('a', 100);
  Use(fits);
  for (const auto& resource : {New('b', 0), New('c', 101)}) {
    const ScopedUse outer(*resource);
    // The inner use neither loads again nor unloads at its end: the dot comes before the "-". Nor
    // does 101 push out a, as it could never fit.
    Use(resource);
    diary += '.';
  }
  EXPECT_EQ(diary, "+a+b.-b+c.-c");
}

TEST_F(Pooled, AFailedLoadOpensNoUse) {
  const auto resource = New('a', 10);
  resource->failsToLoad = true;
  EXPECT_CODE(ResultOf([&] { resource->BeginUse(); }), "scrF");
  // No use was opened, so there is none to end.
  EXPECT_CODE(ResultOf([&] { resource->EndUse(); }), "gen ");
}

TEST_F(Pooled, TeardownFreesObjectsThatHoldEachOther) {
  // Release gives up the holder but not its reference, so a stays alive with no holder outside the
  // circle.
  Resource* older = New('a', 0).Release();
  older->other = New('b', 0);
  older->other->other = NewReference(*older);
  New('c', 0).Release()->other = NewReference(*older);
  host.Stop();
}

TEST_F(Pooled, TeardownFreesAPairThatHoldsNothingButEachOther) {
  Resource* first = New('a', 0).Release();
  first->other = New('b', 0);
  // Adopt takes over the reference that Release left and adds none. Each object now lives only by
  // the other, so dropping one link can destroy both while the first is still being cleared.
  first->other->other = PooledHolder<Resource>::Adopt(first);
  host.Stop();
}

}  // namespace
}  // namespace lum::test
