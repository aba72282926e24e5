// The library as it is shipped, whose platform names no folder.
#include <array>

#include "catalogue/catalogue_fixture.h"

namespace lum::test {
namespace {

using WithoutFolders = LibraryTest;

// Kinds that share an answer share a loop. The order of the names counts, and an empty list is an
// answer of its own, distinct from the error for a kind that is not known.
TEST_F(WithoutFolders, ListsHoldTheBuiltInProfiles) {
  const Names standardRGB = {"Apple RGB", "ColorMatch RGB", "Orvel RGB (1998)", "sRGB IEC61966-2.1"};
  const Names otherRGB = {"e-sRGB", "ROMM-RGB"};
  const Names dotGain = {"Dot Gain 10%", "Dot Gain 15%", "Dot Gain 20%", "Dot Gain 25%", "Dot Gain 30%"};
  Names standardGray = dotGain;
  standardGray.insert(standardGray.end(), {"Gray Gamma 1.8", "Gray Gamma 2.2"});

  for (const Code kind : {"rStd"_code, "rSto"_code}) EXPECT_EQ(Listed(kind), standardRGB);
  for (const Code kind : {"rInp"_code, "rIno"_code, "rOut"_code, "rOuo"_code})
    EXPECT_EQ(Listed(kind), otherRGB);
  for (const Code kind : {"gInp"_code, "gOut"_code}) EXPECT_EQ(Listed(kind), Names{"sGray"});
  EXPECT_EQ(Listed("gStd"_code), standardGray);
  EXPECT_EQ(Listed("dStd"_code), dotGain);
  for (const Code kind : {"rSti"_code, "dOth"_code, "cInp"_code, "iYCC"_code, "abst"_code})
    EXPECT_EQ(Listed(kind), Names{}) << CodeText(kind);

  OwnedProfileList list;
  EXPECT_CODE(lum.MakeProfileList(list.Out(), "9Out"_code), "gen ");
  // Starting values other than the expected -1 and 0 show that the library wrote both. The index
  // is required, while the last argument may be null.
  int32_t defaultIndex = 0;
  uint32_t count = 1;
  EXPECT_CODE(lum.MakePrinterProfileList(list.Out(), nullptr, nullptr), "parm");
  ASSERT_OK(lum.MakePrinterProfileList(list.Out(), &defaultIndex, nullptr));
  EXPECT_OK(lum.ProfileListCount(list, &count));
  EXPECT_EQ(defaultIndex, -1);
  EXPECT_EQ(count, 0U);
}

// Follows the second standard RGB profile from its list item to a code, a description and an ID.
// Pointers are compared, so each lookup must find the same object and an equal copy would fail.
TEST_F(WithoutFolders, AnItemLeadsToOneProfileByCodeDescriptionAndID) {
  OwnedProfileList list;
  ASSERT_OK(lum.MakeProfileList(list.Out(), "rStd"_code));
  ASSERT_OK(lum.ReferenceProfileList(list));
  ASSERT_OK(lum.UnReferenceProfileList(list));
  // The list outlives the catalogue.
  ASSERT_OK(lum.SetOption("maxV"_code, 5));

  uint32_t code = 0;
  OwnedString description;
  ASSERT_OK(lum.ProfileListItemCode(list, 1, &code));
  ASSERT_OK(lum.ProfileListItemDescription(list, 1, description.Out()));
  // Rewrites the code in place, so the profile below is looked up by the converted code.
  EXPECT_OK(lum.OutputToInputCode(&code));
  EXPECT_CODE(code, "cmat");

  const OwnedProfile byCode = BuiltInProfile(code);
  std::array<uint8_t, 16> id;
  ASSERT_OK(lum.ProfileID(byCode, id.data()));
  OwnedProfile found;
  EXPECT_OK(lum.ProfileFromDescription(found.Out(), description));
  EXPECT_EQ(found.Get(), byCode.Get());
  EXPECT_OK(lum.ProfileFromID(found.Out(), id.data()));
  EXPECT_EQ(found.Get(), byCode.Get());

  // Indexes start at zero, so with four items 4 is the first one refused. The failed call also
  // clears the code, which held cmat until now.
  EXPECT_CODE(lum.ProfileListItemCode(list, 4, &code), "parm");
  EXPECT_EQ(code, 0U);
  EXPECT_CODE(lum.ProfileListItemDescription(list, 4, description.Out()), "parm");
}

TEST_F(WithoutFolders, LookupsSayWhyTheyFail) {
  OwnedProfile profile;
  // These codes are bad arguments, while those in the next loop fail with a code of their own, so
  // a caller can tell the two cases apart.
  for (const Code code : {"wRGB"_code, "wCMY"_code, "wGry"_code})
    EXPECT_CODE(lum.ProfileFromCode(profile.Out(), code), "parm");
  for (const Code code : {"sysR"_code, "none"_code})
    EXPECT_CODE(lum.ProfileFromCode(profile.Out(), code), "uPrC");
  EXPECT_EQ(DescriptionOf(BuiltInProfile("mRGB"_code)), "sRGB IEC61966-2.1");
  EXPECT_CODE(lum.OutputToInputCode(nullptr), "parm");

  // Built in, but not in the catalogue.
  EXPECT_CODE(lum.ProfileFromDescription(profile.Out(), NewString("Flat XYZ")), "misP");
  std::array<uint8_t, 16> id{};
  EXPECT_CODE(lum.ProfileFromID(profile.Out(), nullptr), "parm");
  EXPECT_CODE(lum.ProfileFromID(profile.Out(), id.data()), "parm");
  id[15] = 1;
  EXPECT_CODE(lum.ProfileFromID(profile.Out(), id.data()), "misP");
}

TEST_F(WithoutFolders, NoFolderPresetOrWorkflowIsFound) {
  EXPECT_OK(lum.BuildDatabase(nullptr, nullptr));
  // Filled with x so that the comparison with zeros proves that the failed call clears the whole
  // buffer, not just its first byte.
  std::string path(kLUMPathSize, 'x');
  EXPECT_CODE(lum.FindDirectory(path.data(), "gOP "_code, 1), "fnf ");
  EXPECT_EQ(path, std::string(kLUMPathSize, 0));
  EXPECT_CODE(lum.FindDirectory(path.data(), "none"_code, 1), "parm");
  EXPECT_CODE(lum.FindDirectory(nullptr, "gOP "_code, 1), "parm");
  EXPECT_CODE(lum.PresetDirectory(path.data(), "OvCs"_code), "fnf ");

  // Starts at 1, so the 0 below must come from the library: without a folder the preset list is
  // made empty, not refused.
  uint32_t word = 1;
  OwnedPresetList presets;
  ASSERT_OK(lum.MakePresetList(presets.Out(), "OvCO"_code));
  EXPECT_OK(lum.PresetListCount(presets, &word));
  EXPECT_EQ(word, 0U);

  OwnedApplication application;
  LUMApplicationList applications;
  EXPECT_CODE(lum.RegisterApplication(application.Out(), "", 0), "parm");
  ASSERT_OK(lum.RegisterApplication(application.Out(), "Editor", 0));
  EXPECT_CODE(lum.GetCentralConfigState(application, &word), "fnf ");
  EXPECT_CODE(lum.ApplicationCount(application, &word), "fnf ");
  EXPECT_CODE(lum.GetApplications(application, &applications), "fnf ");
  EXPECT_CODE(lum.GetColorWorkflow(application, path.data(), &word, &word, &word), "fnf ");
  // The reads above report fnf when there is no central file to find, but a write reports io.
  EXPECT_CODE(lum.SetColorWorkflow(application, "a.csf", 0, 0), "io  ");
}

}  // namespace
}  // namespace lum::test
