/*
 * Checks what the library reports about its engines and what SetEngine does to transforms that
 * already exist. A Listener passes itself to SetEngine as the callback's context, records the
 * progress, and can release a transform or stop the change midway. The tests compare colours and
 * object identity before and after, which shows whether a transform was kept, shared or rebuilt.
 */
#include "transforms/fixtures.h"
#include "transforms/wrappers.h"

namespace lum::test {
namespace {

using Steps = std::vector<std::pair<uint32_t, uint32_t>>;

// Hears of SetEngine's progress.
struct Listener {
  // Runs inside SetEngine. Dropping toRelease here makes a transform go away while the change is
  // under way, and returning 0 makes SetEngine answer abrt.
  static uint32_t Hear(uint32_t current, uint32_t total, void* refcon) {
    auto& listener = *static_cast<Listener*>(refcon);
    listener.steps.emplace_back(current, total);
    listener.toRelease.Reset();
    return listener.goOn;
  }

  LUMResult SetEngine() { return lum.SetEngine(0, 0, Hear, this); }

  bool goOn = true;
  OwnedTransform toRelease;
  Steps steps;
};

using Engines = LibraryTest;

TEST_F(Engines, ListHoldsOnlyTheBuiltInOne) {
  uint32_t count = 0, cms = 1, cmm = 1;
  OwnedString name;
  EXPECT_OK(lum.EngineCount(&count));
  EXPECT_EQ(count, 1u);
  EXPECT_OK(lum.EngineInfo(0, name.Out(), &cms, nullptr));
  EXPECT_EQ(ASCIIOf(name), "Orvel (LUM)");
  EXPECT_CODE(lum.EngineInfo(1, nullptr, nullptr, &cmm), "parm");
  // Both began as 1: the successful call wrote cms, and the failing one still cleared cmm.
  EXPECT_EQ(cms | cmm, 0u);
  EXPECT_CODE(lum.EngineCount(nullptr), "parm");

  EXPECT_OK(lum.SetEngine(0, 7, nullptr, nullptr));
  EXPECT_CODE(lum.SetEngine(5, 9, nullptr, nullptr), "uCMS");
  EXPECT_OK(lum.GetOption(kLUMOptionEngineCMM, &cmm));
  // Still the 7 of the accepted call, as the refused one must leave the choice alone.
  EXPECT_EQ(cmm, 7u);
}

TEST_F(Engines, RebuildableTransformsAreSharedByProfilesIntentAndCompensation) {
  const OwnedTransform plain = BuiltInLink("sRGB"_code, "OV98"_code);
  const OwnedTransform wrapped = BuiltInLink("sRGB"_code, "OV98"_code, {"SetE"_code});
  EXPECT_NE(wrapped.Get(), plain.Get());
  EXPECT_EQ(ConvertColor(wrapped, {1, 0.5, 0}), ConvertColor(plain, {1, 0.5, 0}));
  // This further flag does not tell transforms apart, so the existing one is returned;
  // compensation and another destination, below, do.
  EXPECT_EQ(BuiltInLink("sRGB"_code, "OV98"_code, {"SetE"_code, "ovrn"_code}).Get(), wrapped.Get());
  EXPECT_NE(BuiltInLink("sRGB"_code, "OV98"_code, {"SetE"_code, "kptc"_code}).Get(), wrapped.Get());
  EXPECT_NE(BuiltInLink("sRGB"_code, "cmat"_code, {"SetE"_code}).Get(), wrapped.Get());
}

TEST_F(Engines, SettingOneOptimizesAgain) {
  ASSERT_OK(lum.SetOption(kLUMOptionRebuildOnEngineChange, 1));
  const OwnedTransform link = BuiltInLink("sRGB"_code, "OV98"_code);
  const OwnedTransform optimized = Made(lum.OptimizeTransform, link, nullptr);
  EXPECT_EQ(Made(lum.OptimizeTransform, link, nullptr).Get(), optimized.Get());
  const Color before = ConvertColor(optimized, {1, 0.6, 0});

  Listener listener;
  // A second optimized transform, which the first progress call releases. The total stays at 2 and
  // the second step is still reported.
  listener.toRelease = Made(lum.OptimizeTransform, BuiltInLink("sRGB"_code, "cmat"_code), nullptr);
  EXPECT_OK(listener.SetEngine());
  EXPECT_EQ(listener.steps, (Steps{{0, 2}, {1, 2}}));
  EXPECT_EQ(ConvertColor(optimized, {1, 0.6, 0}), before);
}

// No host can choose another engine, so the wrapper is made below the suite. It starts with a transform that
// its recipe would not give, by which its rebuilding shows.
TEST_F(Engines, SettingOneRebuildsTheTransformsOfAnotherEvenWhileLoaded) {
  Restart({.scratchBlockSize = 4096});
  ASSERT_OK(lum.SetOption(kLUMOptionCacheLimit, 0));
  const OwnedProfile squared = OpenProfile(GrayProfile(GammaTag(2)).Build());
  const OwnedProfile linear = OpenProfile(GrayProfile(GammaTag(1)).Build());
  // The wrapped link takes linear to squared, so 0.4 gives its root, 0.632. The recipe names the
  // opposite direction, so a rebuilt wrapper gives 0.4 * 0.4 = 0.16.
  const TransformRef wrapper = FindOrMakeBinaryWrapper(
      *Link(linear, squared).Get(),
      {squared, linear, kLUMRelativeColorimetric, false, {.cms = "xCMS"_code}, TransformKind::kColor});
  const OwnedTransform optimized = Made(lum.OptimizeTransform, wrapper.Get(), FlagsOn({"SetE"_code}).data());
  const auto results = [&] {
    return Color{ConvertColor(wrapper.Get(), {0.4})[0], ConvertColor(optimized, {0.4})[0]};
  };
  ASSERT_OK(lum.LoadTransform(wrapper.Get()));

  // Stopped at its first report, the change must leave both transforms with their old results.
  EXPECT_CODE(Listener{.goOn = false}.SetEngine(), "abrt");
  EXPECT_TRUE(IsNear(results(), {0.632, 0.632}, 0.003));

  Listener listener;
  EXPECT_OK(listener.SetEngine());
  EXPECT_TRUE(IsNear(results(), {0.16, 0.16}, 0.003));
  EXPECT_OK(listener.SetEngine());
  // The last step belongs to the second call, which has one transform to handle where the first
  // had two.
  EXPECT_EQ(listener.steps, (Steps{{0, 2}, {1, 2}, {0, 1}}));
  // Balances the LoadTransform above, under which the rebuilding took place.
  EXPECT_OK(lum.UnloadTransform(wrapper.Get()));
}

}  // namespace
}  // namespace lum::test
