/*
 * Checks scratch memory that is reached in blocks, with a host whose blocks are 100 bytes. The
 * tests count the host's calls, make them fail, and replace the host's callbacks by ones that
 * decline or leave out the block size.
 */
#include "frame/scratch.h"

#include <numeric>

#include "frame/memory.h"
#include "frame/procedure.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

class Scratch : public LibraryTest {
 protected:
  Scratch() : LibraryTest({.scratchBlockSize = 100}) {}
};

TEST_F(Scratch, CopiesLockEachBlockOnce) {
  const auto scratch = NewScratch(Root(), 400, 1);
  const struct {
    // 250 to 369 touches the blocks at 200 and 300, so two locks; 1 to 100 also needs two, as byte
    // 100 starts the second block. An empty copy locks nothing.
    uint32_t offset, size, locks;
  } cases[] = {{250, 120, 2}, {50, 50, 1}, {1, 100, 2}, {0, 400, 4}, {7, 0, 0}};
  for (const auto& c : cases) {
    Bytes written(c.size), read(c.size);
    std::iota(written.begin(), written.end(), c.offset);
    ScratchWrite(*scratch, c.offset, written);
    // Taken after the write, so only the locks of the read count.
    const uint32_t before = host.scratchCalls.Calls();
    ScratchRead(*scratch, c.offset, read);
    EXPECT_EQ(read, written);
    EXPECT_EQ(host.scratchCalls.Calls() - before, c.locks) << c.offset;
    EXPECT_EQ(InOneBlock(*scratch, c.offset, c.size), c.locks <= 1) << c.offset;
  }
}

TEST_F(Scratch, FailuresPassOnAndLeaveNoRegion) {
  host.scratchCalls.FailAt(1);
  EXPECT_CODE(ResultOf([&] { NewScratch(Root(), 400, 1); }), "scrF");
  // The host may already have given a region when the allocation fails, and then it must get it
  // back.
  host.allocations.FailAt(1);
  EXPECT_CODE(ResultOf([&] { NewScratch(Root(), 400, 1); }), "memF");
  EXPECT_EQ(host.liveScratchRegions, 0U);
}

TEST_F(Scratch, AHostMayDeclineOrNameNoBlockSize) {
  LUMCallbacks callbacks = Root().callbacks;
  callbacks.disposeScratch = nullptr;
  callbacks.newScratch = [](void** handle, uint32_t size, uint32_t /*granule*/,
                            uint32_t* blockSize) -> LUMResult {
    static int region;
    // Up to 1000 bytes the handle stays null although the call succeeds: that is how this host
    // declines.
    if (size > 1000) *handle = &region;
    *blockSize = 0;
    return 0;
  };
  LUMGlobals root(callbacks);
  EXPECT_EQ(NewClientScratch(root, 400, 1), nullptr);
  // The library falls back on memory of its own, in one block.
  EXPECT_EQ(NewScratch(root, 400, 1)->BlockSize(), 400U);
  // A block size of 0 makes the whole region one block.
  EXPECT_EQ(NewClientScratch(root, 4000, 1)->BlockSize(), 4000U);
}

}  // namespace
}  // namespace lum::test
