// Eight threads on one root. Under ThreadSanitizer these also show that every access holds the lock.
#include <thread>

#include "suite/scenarios.h"
#include "support/conversion.h"
#include "support/lut_tags.h"

namespace lum::test {
namespace {

// Returns the key itself as the text. It does so through MakeString, so the library is called
// again from inside its own callback.
LUMResult Localize(LUMString** string, const char* key, uint32_t /*always1*/) {
  return lum.MakeString(string, key, nullptr);
}

// Reads both texts through the library, again from within a callback. The sign of the result gives
// the order.
LUMResult Compare(LUMString* a, LUMString* b, int32_t* order) {
  *order = ASCIIOf(a).compare(ASCIIOf(b));
  return 0;
}

class Threads : public LibraryTest {
 protected:
  static constexpr HostSettings kSettings = {
      .scratchBlockSize = 8192, .localize = Localize, .compare = Compare};

  Threads() : LibraryTest(kSettings) {}

  template <class Work>
  static void OnEightThreads(Work work) {
    // A jthread joins when it is destroyed, so this returns after all eight are done. Each thread
    // has its own copy of the work, but what that captured by reference is shared.
    std::vector<std::jthread> threads;
    for (uint32_t thread = 0; thread < 8; ++thread) threads.emplace_back(work, thread);
  }

  ScenarioPlatform platform;
};

TEST_F(Threads, GetWhatOneThreadGets) {
  std::vector<Trace> expected;
  // The traces are taken on one thread, before the restart, so that the threads begin with a fresh
  // library and fill its caches themselves.
  for (const Scenario& scenario : Scenarios()) expected.push_back(Perform(scenario.work).trace);
  Restart(kSettings);

  // Pairs of threads start together, so that they meet in the root's pools and caches.
  OnEightThreads([&](uint32_t thread) {
    for (size_t step = 0; step < expected.size(); ++step) {
      // With 15 scenarios, the pairs begin at 0, 4, 8 and 12, and the remainder wraps round, so
      // each thread runs all of them once.
      const size_t index = (thread / 2 * 4 + step) % expected.size();
      const Outcome outcome = Perform(Scenarios()[index].work);
      EXPECT_OK(outcome.result) << Scenarios()[index].name;
      EXPECT_TRUE(outcome.trace == expected[index]) << Scenarios()[index].name;
    }
  });
}

TEST_F(Threads, ShareObjectsWhileOthersChangeThem) {
  const OwnedProfile press = OpenProfile(PressProfile().Build());
  const OwnedTransform link = Link(BuiltInProfile("sRGB"_code), press, kLUMPerceptual, {"SetE"_code});
  OwnedTransform fast;
  ASSERT_OK(lum.OptimizeTransform(fast.Out(), link, nullptr));
  Owned<LUMSettings, &LUMSuites::UnReferenceSettings> settings;
  ASSERT_OK(lum.MakeSettings(settings.Out(), kLUMColorSettings));
  const Color color = {0.2, 0.7, 0.4};
  // Both colours are computed before the threads start, while nothing else touches the links.
  const Color expected[] = {ConvertColor(link, color), ConvertColor(fast, color)};

  OnEightThreads([&](uint32_t thread) {
    for (uint32_t round = 0; round < 20; ++round) {
      // Each thread balances its own load, but others load and unload the same link meanwhile. The
      // colour must not depend on who holds it loaded.
      EXPECT_OK(lum.LoadTransform(link));
      EXPECT_EQ(ConvertColor(link, color), expected[0]);
      EXPECT_OK(lum.UnloadTransform(link));
      EXPECT_EQ(ConvertColor(fast, color), expected[1]);

      // Every call on the settings walks over the values that another thread is replacing.
      OwnedProfile edited;
      OwnedString name;
      EXPECT_OK(lum.SetProfileIntent(edited.Out(), press, (thread + round) % 4));
      // The threads write to the same five neighbouring keys, replacing each other's profiles.
      EXPECT_OK(lum.SetSettingsProfile(settings, "wCMY"_code + round % 5, edited));
      EXPECT_OK(lum.SetSettingsString(settings, kLUMSettingsName, NewString("shared")));
      EXPECT_OK(lum.GetSettingsString(settings, kLUMSettingsName, name.Out()));
      // All threads store the same text, so this holds whichever of them wrote last.
      EXPECT_EQ(ASCIIOf(name), "shared");

      // The limit switches between 0 and 1000000 while other threads are using the caches.
      EXPECT_OK(lum.SetOption(kLUMOptionCacheLimit, round % 2 * 1000000));
      EXPECT_OK(lum.PurgeCaches(0, nullptr));
      // Each thread sets the engine once, in the round that bears its number, which spreads the
      // changes over the first eight rounds.
      if (round == thread) {
        EXPECT_OK(lum.SetEngine(0, 0, nullptr, nullptr));
      }
    }
  });
}

}  // namespace
}  // namespace lum::test
