// Every procedure checks that an object it is handed is of the kind it names, as it checks the root.
#include <functional>

#include "support/library_test.h"
#include "support/platform_hooks.h"

namespace lum::test {
namespace {

using ObjectKinds = LibraryTest;

// The host's pointer to one kind of object, passed where another kind is expected.
template <class Expected, class Actual>
Expected* As(Actual* object) {
  // No conversion takes place: the library gets the address of the real object and has to notice
  // the mismatch from what it finds there.
  return reinterpret_cast<Expected*>(object);
}

// One live object of each kind is made first, then passed in the wrong places, and finally used
// properly to show that the refusals had no effect.
TEST_F(ObjectKinds, AnObjectOfAnotherKindIsAGeneralFailure) {
  TestPlatform platform;
  platform.applicationPath = WriteFile(platform / "viewer", {});
  const OwnedProfile profile = BuiltInProfile("sRGB"_code);
  const OwnedString string = NewString("text");
  OwnedTransform transform;
  OwnedSettings settings;
  OwnedProfileList profiles;
  OwnedPresetList presets;
  OwnedApplication application;
  ASSERT_OK(lum.MakeNOPTransform(transform.Out(), "RGB "_code));
  ASSERT_OK(lum.MakeSettings(settings.Out(), kLUMColorSettings));
  ASSERT_OK(lum.MakeProfileList(profiles.Out(), kLUMListRGBStandard));
  ASSERT_OK(lum.MakePresetList(presets.Out(), kLUMColorSettings));
  ASSERT_OK(lum.RegisterApplication(application.Out(), "Viewer", 0));

  // SaveSettings is given this path along with a profile, and the last check is that no file
  // appeared there.
  const std::string path = platform / "settings.csf";
  uint32_t number = 0;
  char text[kLUMPathSize];
  OwnedString madeString;
  OwnedProfile madeProfile;
  OwnedTransform madeTransform;
  // The calls are kept as closures that capture by reference, so nothing runs until the loop
  // below. Results go to the owning variables above, so that a call which wrongly succeeds still
  // has an owner for what it made.
  const struct {
    const char* wrong;
    std::function<LUMResult()> call;
  } cases[] = {
      {"a profile as settings for SetSettingsString",
       [&] { return lum.SetSettingsString(As<LUMSettings>(profile.Get()), kLUMSettingsName, string); }},
      {"a profile as settings for SaveSettings",
       [&] { return lum.SaveSettings(As<LUMSettings>(profile.Get()), path.c_str()); }},
      {"a transform as a profile for ProfilesEquivalent",
       [&] { return lum.ProfilesEquivalent(profile, As<LUMProfile>(transform.Get()), &number); }},
      {"a string as a profile for ProfileColorSpace",
       [&] { return lum.ProfileColorSpace(As<LUMProfile>(string.Get()), &number); }},
      {"settings as a profile for UnReferenceProfile",
       [&] { return lum.UnReferenceProfile(As<LUMProfile>(settings.Get())); }},
      {"a transform as the destination of MakeColorTransform",
       [&] {
         // The source is a good profile here, so the refusal must come from checking the
         // destination as well.
         return lum.MakeColorTransform(madeTransform.Out(), profile, As<LUMProfile>(transform.Get()),
                                       kLUMPerceptual, nullptr);
       }},
      {"a profile as a transform for TransformComponents",
       [&] { return lum.TransformComponents(As<LUMTransform>(profile.Get()), &number, &number); }},
      {"a profile list as a transform for ReferenceTransform",
       [&] { return lum.ReferenceTransform(As<LUMTransform>(profiles.Get())); }},
      {"a profile as a string for StringASCII",
       [&] { return lum.StringASCII(As<LUMString>(profile.Get()), text, &number, sizeof text); }},
      {"a transform as the description of MakeLinearRGB",
       [&] { return lum.MakeLinearRGB(profile, madeProfile.Out(), As<LUMString>(transform.Get())); }},
      {"a preset list as a string for ProfileFromDescription",
       [&] { return lum.ProfileFromDescription(madeProfile.Out(), As<LUMString>(presets.Get())); }},
      {"a string as the profile of SetSettingsProfile",
       [&] { return lum.SetSettingsProfile(settings, "wRGB"_code, As<LUMProfile>(string.Get())); }},
      {"a string as settings for GetSettingsUnsigned32",
       [&] { return lum.GetSettingsUnsigned32(As<LUMSettings>(string.Get()), "wRGB"_code, &number); }},
      {"a preset list as a profile list for ProfileListCount",
       [&] { return lum.ProfileListCount(As<LUMProfileList>(presets.Get()), &number); }},
      {"an application as a profile list for ProfileListItemDescription",
       [&] {
         return lum.ProfileListItemDescription(As<LUMProfileList>(application.Get()), 0, madeString.Out());
       }},
      {"a profile list as a preset list for PresetListCount",
       [&] { return lum.PresetListCount(As<LUMPresetList>(profiles.Get()), &number); }},
      {"settings as a preset list for UnReferencePresetList",
       [&] { return lum.UnReferencePresetList(As<LUMPresetList>(settings.Get())); }},
      {"a profile as an application for ApplicationCount",
       [&] { return lum.ApplicationCount(As<LUMApplication>(profile.Get()), &number); }},
      {"settings as an application for UnRegisterApplication",
       [&] { return lum.UnRegisterApplication(As<LUMApplication>(settings.Get())); }},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the text names the
  // pair that was accepted.
  for (const auto& c : cases) EXPECT_CODE(c.call(), "gen ") << c.wrong;

  // Nothing was changed or let go: each object still does the work of its own kind.
  EXPECT_CODE(lum.GetSettingsProfile(settings, "wRGB"_code, madeProfile.Out()), "mKey");
  // The settings were handed to UnReferenceProfile, UnReferencePresetList and
  // UnRegisterApplication above. That they still take a value shows that none of those calls took
  // away their reference.
  EXPECT_OK(lum.SetSettingsString(settings, kLUMSettingsName, string));
  // The profile stood in for settings, a transform, a string and an application, and must still
  // answer as a profile.
  EXPECT_OK(lum.ProfileColorSpace(profile, &number));
  EXPECT_EQ(number, "RGB "_code);
  // Both counts were requested in the refused call, but here the second is null, since the source
  // count is enough to show that the transform works. For RGB it is 3.
  EXPECT_OK(lum.TransformComponents(transform, &number, nullptr));
  EXPECT_EQ(number, 3U);
  // The string was passed as a profile and as settings, and its text must read back unchanged.
  EXPECT_EQ(ASCIIOf(string), "text");
  // How many entries the two lists hold depends on the platform, so only the success of the calls
  // is checked.
  EXPECT_OK(lum.ProfileListCount(profiles, &number));
  EXPECT_OK(lum.PresetListCount(presets, &number));
  // The code differs from the "gen " of a wrong kind, so the application itself was accepted and
  // only its record was not found.
  EXPECT_CODE(lum.ApplicationCount(application, &number), "fnf ");  // no workflow is recorded yet
  // SaveSettings has to refuse the object before it creates the file, or an empty one would be
  // left behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace lum::test
