/*
 * Leaves objects of many kinds referenced, loaded or cached, stops the library and expects the
 * host to have no complaints. The makers get their objects through helpers that give up ownership
 * on purpose, so the cleanup is left to the library alone. Their order is shuffled each round,
 * because objects share parts and must be freed correctly whichever was made first.
 */
#include <algorithm>
#include <random>

#include "suite/scenarios.h"
#include "support/conversion.h"
#include "support/lut_tags.h"

namespace lum::test {
namespace {

using Teardown = LibraryTest;

// Release hands over the bare pointer without dropping the reference, so nothing in the test will
// ever let it go.
LUMProfile* Press() { return OpenProfile(PressProfile().Build()).Release(); }
LUMProfile* BuiltIn(Code code) { return BuiltInProfile(code).Release(); }

LUMTransform* Loaded(LUMTransform* transform) {
  EXPECT_OK(lum.LoadTransform(transform));
  return transform;
}

LUMTransform* Optimized(LUMTransform* transform) {
  // The pointer passed in is overwritten with the result and not released, so the original
  // transform stays referenced too.
  EXPECT_OK(lum.OptimizeTransform(&transform, transform, nullptr));
  return transform;
}

// Each leaves its objects referenced, and many of them share parts with the others.
constexpr void (*kMakers[])() = {
    [] { NewString("left behind").Release(); },
    [] {
      LUMProfile* edited = nullptr;
      EXPECT_OK(lum.SetProfileIntent(&edited, Press(), kLUMSaturation));
      // The first edited profile is both the source and the variable to be overwritten, which
      // leaves it referenced without a pointer to it.
      EXPECT_OK(lum.SetProfileIntent(&edited, edited, kLUMAbsoluteColorimetric));
    },
    [] {
      ConvertColor(Link(Press(), BuiltIn("sRGB"_code)).Release(), {0, 0, 0, 1});
    },
    [] {
      LUMTransform* both = nullptr;
      // The two links are temporaries and are released after this statement, so the parts they
      // share with the combined transform have to outlive them.
      EXPECT_OK(lum.ConcatTransforms(&both, Link(BuiltIn("sRGB"_code), Press()),
                                     Link(Press(), BuiltIn("sRGB"_code))));
      // Loaded twice and never unloaded, so stopping has to deal with a load count above one.
      Loaded(Loaded(both));
    },
    [] { Loaded(Optimized(Loaded(Link(BuiltIn("sRGB"_code), Press(), kLUMPerceptual, {"SetE"_code})))); },
    [] {
      Loaded(Optimized(Link(BuiltIn("scF4"_code), BuiltIn("sRGB"_code), kLUMPerceptual, {"ovrn"_code})));
    },
    [] {
      Loaded(Optimized(Link(BuiltIn("OV98"_code), BuiltIn("sRGB"_code), kLUMPerceptual, {"ovrn"_code})));
    },
    [] {
      LUMTransform* test = nullptr;
      EXPECT_OK(lum.MakeGamutTest(&test, BuiltIn("sRGB"_code), Press(), kLUMPerceptual, nullptr));
      Loaded(test);
    },
    [] {
      const uint16_t color[] = {0, 100, 200, 300};
      LUMTransform* mixer = nullptr;
      EXPECT_OK(lum.MakeAlphaMixerXYZ(&mixer, color, 0.5));
      // The mixer is replaced by the merged transform, and the old one stays referenced.
      EXPECT_OK(lum.MergeTransforms(&mixer, Link(BuiltIn("GG22"_code), BuiltIn("fXYZ"_code)), mixer, 1));
      Loaded(mixer);
    },
    [] {
      LUMString* name = nullptr;
      EXPECT_OK(lum.EngineInfo(0, &name, nullptr, nullptr));
    },
    [] {
      LUMProfileList* list = nullptr;
      LUMProfile* installed = nullptr;
      EXPECT_OK(lum.MakeProfileList(&list, kLUMListCMYKOutput));
      EXPECT_OK(lum.ProfileFromDescription(&installed, NewString("Installed Press")));
    },
    [] {
      LUMSettings* settings = nullptr;
      LUMPresetList* presets = nullptr;
      LUMApplication* application = nullptr;
      char folder[kLUMPathSize];
      EXPECT_OK(lum.MakeSettings(&settings, kLUMProofSetup));
      EXPECT_OK(lum.SetSettingsProfile(settings, "prof"_code, OpenProfile(PressProfile().Build())));
      EXPECT_OK(lum.SetSettingsString(settings, kLUMSettingsName, NewString("Proof")));
      EXPECT_OK(lum.PresetDirectory(folder, kLUMProofSetup));
      // As in ShareSettings, the folder has to end with a separator.
      EXPECT_OK(lum.SaveSettings(settings, (std::string(folder) + "Proof.psf").c_str()));
      EXPECT_OK(lum.MakePresetList(&presets, kLUMProofSetup));
      EXPECT_OK(lum.RegisterApplication(&application, "Viewer", 0));
    }};

TEST_F(Teardown, FreesWhatIsStillReferencedLoadedOrCachedInAnyOrderOfMaking) {
  // The platform outlives all rounds, so the preset saved in the first round is already there in
  // the later ones.
  const ScenarioPlatform platform;
  std::vector makers(std::begin(kMakers), std::end(kMakers));
  // A fixed seed gives the same orders on each run, so a failing round can be repeated.
  std::mt19937 random(1);
  for (uint32_t round = 0; round < 12 && !HasFailure(); ++round) {
    // Even rounds run with a scratch block size of 0 and odd ones with 8192.
    Restart({.scratchBlockSize = round % 2 * 8192});
    std::ranges::shuffle(makers, random);
    for (const auto make : makers) make();
    // Stopping comes first, since objects still alive before it are what the test intends.
    host.Stop();
    EXPECT_EQ(host.Complaints(), "") << round;
  }
}

}  // namespace
}  // namespace lum::test
