// Every allocation of every scenario fails in turn, and so does every call for scratch storage.
#include <future>
#include <mutex>

#include "frame/globals.h"
#include "suite/scenarios.h"

namespace lum::test {
namespace {

// The 32-bit tests often run under an emulator, which has time only for a sample of the calls.
constexpr uint32_t kStride = sizeof(void*) == 4 ? 37 : 1;

class FailingResources : public LibraryTest, public ::testing::WithParamInterface<Scenario> {
 protected:
  // The scenario runs once with nothing failing to get the expected trace. Each pass then restarts
  // the library and makes one later call fail, until a pass ends without reaching it.
  void FailEachCall(FailurePoint& point, const HostSettings& settings, const std::string& code) {
    const Scenario& scenario = GetParam();
    const Outcome expected = Perform(scenario.work);
    ASSERT_OK(expected.result);
    const Trace fallback = scenario.fallback ? Perform(scenario.fallback).trace : expected.trace;

    for (uint32_t nth = 1; !HasFailure(); nth += kStride) {
      SCOPED_TRACE(nth);
      Restart(settings);
      point.FailAt(nth);
      const Outcome first = Perform(scenario.work);
      // A point still armed after the work means that the scenario made fewer than nth calls, so
      // there are no later calls left to fail.
      const bool neverFailed = point.IsArmed();
      point.FailAt(0);
      if (first.result == 0) {
        // The fallback trace counts only if a call really failed; otherwise the link had no reason
        // to give up its own path.
        EXPECT_TRUE(first.trace == expected.trace || (first.trace == fallback && !neverFailed));
      } else {
        EXPECT_CODE(first.result, neverFailed ? "0" : code);
      }
      EXPECT_EQ(host.openScratchLocks, 0U);
      EXPECT_TRUE(LockIsFree());
      if (neverFailed) break;

      // This run follows without a restart, so whatever the failed run left in caches or pools
      // must still give full results.
      const Outcome again = Perform(scenario.work);
      EXPECT_OK(again.result);
      EXPECT_TRUE(again.trace == expected.trace);
    }
  }

 private:
  static bool LockIsFree() {
    // The attempt is made on another thread because a thread that already holds a lock learns
    // nothing reliable by trying it again.
    const auto tryLock = [] { return std::unique_lock(Root().lock, std::try_to_lock).owns_lock(); };
    return std::async(std::launch::async, tryLock).get();
  }

  ScenarioPlatform platform_;
};

constexpr HostSettings kPaged = {.scratchBlockSize = 8192};

TEST_P(FailingResources, Memory) { FailEachCall(host.allocations, kPaged, "memF"); }

TEST_P(FailingResources, Scratch) { FailEachCall(host.scratchCalls, kPaged, "scrF"); }

INSTANTIATE_TEST_SUITE_P(, FailingResources, ::testing::ValuesIn(Scenarios()),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace lum::test
