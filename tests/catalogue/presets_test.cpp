/*
 * Tests how settings files are found and named as presets. Preset makes the bytes of a small
 * settings file, the tests put such files into the shared and the user's folders, and PresetFiles
 * lists one kind and returns the bare file names in order. As the file names differ from the names
 * stored inside, a result shows both the order and which of two files with one name was taken.
 */
#include "catalogue/catalogue_fixture.h"

namespace lum::test {
namespace {

using Presets = FolderTest;

Bytes Preset(std::string_view name, uint16_t year = 2001, Code kind = "OvCs"_code) {
  return SettingsBytes({StringSetting("name"_code, name)}, kind, year);
}

// The names of the files, without their folders.
Names PresetFiles(Code kind) {
  OwnedPresetList list;
  uint32_t count = 0;
  EXPECT_OK(lum.MakePresetList(list.Out(), kind));
  EXPECT_OK(lum.PresetListCount(list, &count));
  Names files;
  char path[kLUMPathSize];
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_OK(lum.PresetListItemFile(list, i, path));
    EXPECT_TRUE(fs::exists(path));
    files.push_back(fs::path(path).filename());
  }
  // The index just past the end is refused, and the buffer, which may still hold the last path, is
  // emptied.
  EXPECT_CODE(lum.PresetListItemFile(list, count, path), "parm");
  EXPECT_STREQ(path, "");
  return files;
}

TEST_F(Presets, AreListedByGroupAndNameWithTheNewestOfEach) {
  const fs::path user = platform / "user/Color";
  Install("Settings/Recommended/r1.csf", Preset("Tie"));
  Install("Settings/Recommended/r2.CSF", Preset("print"));
  Install("Settings/Recommended/r3.csf", Preset("Outdated"));
  WriteFile(user / "Settings/u1.csf", Preset("Tie"));
  WriteFile(user / "Settings/u2.csf", Preset("Mine"));
  Install("Settings/s1.csf", Preset("Outdated", 2002));
  Install("Settings/deep/s2.csf", Preset("Another"));
  Install("Settings/s3.csf", LegacySettingsBytes({StringSetting("name"_code, "Legacy")}));
  Install("Settings/kind.csf", Preset("Wrong kind", 2001, "OvPs"_code));
  Install("Settings/extension.psf", Preset("Wrong extension"));
  Install("Settings/damaged.csf", Bytes(200));
  Install("Proofing/p1.psf", Preset("B", 2001, "OvPs"_code));
  WriteFile(user / "Proofing/p2.psf", Preset("C", 2001, "OvPs"_code));

  // Recommended presets come first, then the user's, then the rest, each group by name without
  // regard to case. The later date wins a shared name, so s1 of 2002 displaces r3; at equal dates
  // the recommended r1 beats u1.
  EXPECT_EQ(PresetFiles("OvCs"_code), (Names{"r2.CSF", "r1.csf", "u2.csf", "s2.csf", "s3.csf", "s1.csf"}));
  // s1 is no candidate for this list, so r3 returns.
  EXPECT_EQ(PresetFiles("OvCR"_code), (Names{"r3.csf", "r2.CSF", "r1.csf", "u2.csf"}));
  // s1 is missing although it is newer, because the list above already has its name.
  EXPECT_EQ(PresetFiles("OvCO"_code), (Names{"s2.csf", "s3.csf"}));
  EXPECT_EQ(PresetFiles("OvPs"_code), (Names{"p1.psf", "p2.psf"}));

  platform.hasSharedFolders = false;
  // The user's folder alone counts now, so u1 has no rival for the name Tie.
  EXPECT_EQ(PresetFiles("OvCs"_code), (Names{"u2.csf", "u1.csf"}));
  EXPECT_EQ(PresetFiles("OvCR"_code), (Names{"r3.csf", "r2.CSF", "r1.csf"}));
}

TEST_F(Presets, AListFailsWithAnUnknownKindOrTheHostsComparison) {
  Restart({.compare = [](LUMString*, LUMString*, int32_t*) { return "host"_code; }});
  OwnedPresetList list;
  EXPECT_CODE(lum.MakePresetList(list.Out(), "rStd"_code), "parm");
  Install("Settings/a.csf", Preset("a"));
  // A single preset needs no comparison, so the host's failure shows only when b.csf joins it.
  ASSERT_OK(lum.MakePresetList(list.Out(), "OvCs"_code));
  ASSERT_OK(lum.ReferencePresetList(list));
  ASSERT_OK(lum.UnReferencePresetList(list));
  Install("Settings/b.csf", Preset("b"));
  EXPECT_CODE(lum.MakePresetList(list.Out(), "OvCs"_code), "host");
}

TEST_F(Presets, AreNamedByTheirContentsOrElseTheirFiles) {
  const Bytes nameless = SettingsBytes({});
  // Without a stored name, or with a null one, the file's name serves. It loses a preset
  // extension, and just the last one, as in a.b.psf, but .csf keeps its own because nothing would
  // be left. A name stored as a number is an error.
  const struct {
    const char* file;
    Bytes bytes;
    const char* nameOrCode;
  } cases[] = {
      {"a.csf", Preset("Stored"), "Stored"},
      {"My Prefs.CSF", nameless, "My Prefs"},
      {"a.b.psf", SettingsBytes({{"name"_code, "stri"_code}}, "OvPs"_code), "a.b"},
      {".csf", nameless, ".csf"},
      {"notes.txt", nameless, "notes.txt"},
      {"a.csf", SettingsBytes({NumberSetting("name"_code, 1)}), "iSet"},
  };
  for (const auto& c : cases) {
    OwnedString name;
    const LUMResult result = lum.PresetFileToName(Install(c.file, c.bytes).c_str(), name.Out());
    EXPECT_EQ(result ? CodeText(result) : ASCIIOf(name), c.nameOrCode);
  }
}

TEST_F(Presets, TheUsersFoldersAreMadeOnDemand) {
  char path[kLUMPathSize];
  for (const auto& [kind, folder] :
       {std::pair("OvCs"_code, "Settings/"), std::pair("OvPs"_code, "Proofing/")}) {
    EXPECT_OK(lum.PresetDirectory(path, kind));
    EXPECT_EQ(path, (platform / "user/Color" / folder).string());
    EXPECT_TRUE(fs::is_directory(path));
  }
  // OvCR selects a list and has no folder of its own.
  EXPECT_CODE(lum.PresetDirectory(path, "OvCR"_code), "parm");
}

}  // namespace
}  // namespace lum::test
