/*
 * Checks the frame that public calls run in: it tests the arguments, takes the root's lock, does
 * the work and turns exceptions into result codes. The order of the checks shows in which code
 * comes back when several arguments are wrong at once.
 */
#include "frame/procedure.h"

#include <future>
#include <stdexcept>

#include "frame/memory.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

using ProcedureFrame = LibraryTest;

bool RootIsFree() {
  // Asked from another thread, because the thread that holds the lock can take it again. The
  // temporary unique_lock frees it at once.
  const auto tryLock = [] { return std::unique_lock(gLUMGlobals->lock, std::try_to_lock).owns_lock(); };
  return std::async(std::launch::async, tryLock).get();
}

TEST_F(ProcedureFrame, ChecksPointersThenRootThenObjects) {
  const auto seven = [] { return 7U; };
  // Keeps at least one object in the pool, so that begin() below can be dereferenced.
  const OwnedString string = NewString("text");
  LUMGlobals otherRoot(Root().callbacks);
  const LUMPooled* object = &*Root().pooled.begin();
  const LUMPooled* none = nullptr;

  uint32_t out = 5;
  // The missing pointer is reported before the wrong root, and the output is not touched.
  EXPECT_CODE(Procedure(&otherRoot, object).Needs(none).Yields(&out, 1, seven), "parm");
  EXPECT_EQ(out, 5U);
  // The object belongs to another root, which is found before the null object. This failure does
  // write the 1 to the output.
  EXPECT_CODE(Procedure(&otherRoot, object, none).Yields(&out, 1, seven), "gen ");
  EXPECT_EQ(out, 1U);
  // Optional excuses a null object, not one of another root.
  EXPECT_CODE(Procedure(&otherRoot, Optional(object)).Yields(&out, 1, seven), "gen ");
  EXPECT_CODE(Procedure(nullptr, object).Yields(&out, 1, seven), "parm");
  EXPECT_CODE(Procedure(&Root(), object, none).Yields(&out, 1, seven), "parm");
  EXPECT_OK(Procedure(&Root(), object, Optional(none)).Yields(&out, 1, seven));
  EXPECT_EQ(out, 7U);
}

TEST_F(ProcedureFrame, HoldsTheLockForTheWorkAndNoLonger) {
  uint32_t out = 5;
  EXPECT_CODE(Procedure(&Root()).Yields(&out, 1,
                                        [&]() -> uint32_t {
                                          // A public call inside the work takes the same lock
                                          // again on this thread and must not block.
                                          EXPECT_OK(lum.SetOption("kptc"_code, 1));
                                          EXPECT_FALSE(RootIsFree());
                                          throw std::runtime_error("not one of ours");
                                        }),
              "gen ");
  // Unlike a wrong root, an exception from the work leaves the output alone.
  EXPECT_EQ(out, 5U);
  EXPECT_TRUE(RootIsFree());
}

TEST_F(ProcedureFrame, WalksAContainerUnderTheLock) {
  struct Container final : LUMPooled {
    explicit Container(LUMGlobals& root) : LUMPooled(root) {}
    void Validate(const LUMGlobals* /*root*/) const override {
      // The failure code carries the state of the lock out of the check; the empty work is never
      // reached.
      Fail(RootIsFree() ? "free"_code : "held"_code);
    }
  };
  EXPECT_CODE(Procedure(&Root(), Make<Container>(Root()).Get()).Does([] {}), "held");
}

}  // namespace
}  // namespace lum::test
