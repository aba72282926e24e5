/*
 * Tests how the library finds profiles, chooses among them and sorts them into lists. Most tests
 * install files into the folders of a test platform and then look from outside: Listed gives the
 * descriptions under a kind, in order, and FileOf tells which file a description leads to, or the
 * code of the failure. The files differ in folder, date, tags or version, so that a changed result
 * points to one rule. The last tests put the host's own comparison in place, which the library
 * calls while it sorts.
 */
#include <algorithm>
#include <array>
#include <map>
#include <random>

#include "catalogue/catalogue_fixture.h"

namespace lum::test {
namespace {

using Catalogue = FolderTest;

// The path of the catalogue's profile of that description; else the code that says why there is none.
std::string FileOf(LUMString* description) {
  OwnedProfile profile;
  OwnedString path;
  if (const LUMResult result = lum.ProfileFromDescription(profile.Out(), description))
    return CodeText(result);
  // A built-in profile may fail to give a file name or give a null one; both count as having no
  // file.
  if (lum.ProfileFileName(profile, path.Out()) != 0 || !path) return "built in";
  return ASCIIOf(path);
}
std::string FileOf(const char* description) { return FileOf(NewString(description)); }

Bytes Dated(const IccProfile& profile, uint32_t year) {
  // The ICC header has its creation date at offset 24, year and month first. 2002 gives
  // 0x07D20001, which is January of that year.
  return Patched(profile.Build(), 24, year << 16 | 0x0001);
}

TEST_F(Catalogue, FindDirectoryMakesEachFolderOnRequest) {
  // Parents stand before their children. If user/Color/ came first, making it would make user/ as
  // well, and the check that user/ is not there yet would fail.
  const std::pair<Code, const char*> folders[] = {{"orvl"_code, "user/"},
                                                  {"gOrv"_code, "shared/"},
                                                  {"oCol"_code, "user/Color/"},
                                                  {"gOC "_code, "shared/Color/"},
                                                  {"oPro"_code, "user/Color/Profiles/"},
                                                  {"gOP "_code, "shared/Color/Profiles/"},
                                                  {"cSet"_code, "user/Color/Settings/"},
                                                  {"gCS "_code, "shared/Color/Settings/"},
                                                  {"proo"_code, "user/Color/Proofing/"},
                                                  {"gPS "_code, "shared/Color/Proofing/"},
                                                  {"sPro"_code, "system/user/"},
                                                  {"gSP "_code, "system/shared/"}};
  char path[kLUMPathSize];
  for (const auto& [selector, folder] : folders) {
    EXPECT_CODE(lum.FindDirectory(path, selector, 0), "fnf ") << folder;
    // 0x100 asks for the folder to be made; once it exists, the call without the flag finds it
    // too.
    EXPECT_OK(lum.FindDirectory(path, selector, 0x100));
    EXPECT_EQ(path, (platform / folder).string());
    EXPECT_OK(lum.FindDirectory(path, selector, 0));
  }
  platform.hasSharedFolders = false;
  EXPECT_OK(lum.FindDirectory(path, "oPro"_code, 0));
  // Without shared folders, the selector that gave the user's folder in the table gives the shared
  // path.
  EXPECT_EQ(path, (platform / "shared/Color/Profiles/").string());
}

TEST_F(Catalogue, ScansTheFoldersAndSortsForAMenu) {
  // Files 1, 2 and 9 show that the extension may be in any case and the folder at any depth. Files
  // 4 to 7 must stay out: an extension that merely begins like a known one, bytes that are no
  // profile, no description, and a dscm tag with a text of 24500 characters.
  Install("Profiles/1.ICC", Named("zebra").Build());
  Install("Profiles/deep/er/2.Pf", Named("Mango").Build());
  Install("Profiles/3.icc", Named("Aside").Set("desx"_code, TextTag("")).Build());
  Install("Profiles/4.icc2", Named("Wrong extension").Build());
  Install("Profiles/5.icc", Bytes(200, 7));
  Install("Profiles/6.icc", MatrixProfile().Remove("desc"_code).Build());
  Install("Profiles/7.icc", Named("Wordy").Set("dscm"_code, TextTag(std::string(24500, 'a'))).Build());
  Install("Profiles/Recommended/8.icc", Named("Best").Build());
  WriteFile(platform / "user/Color/Profiles/9.icm", Named("apricot").Build());

  // Names sort without regard to case, so Mango stands between e-sRGB and ROMM-RGB. Aside comes
  // last in spite of its letter, because its profile has a desx tag.
  EXPECT_EQ(Listed("rOut"_code), (Names{"apricot", "e-sRGB", "Mango", "ROMM-RGB", "zebra", "Aside"}));
  // Best is in the recommended folder and so in rStd instead, second after the built-in Apple RGB.
  EXPECT_EQ(Listed("rStd"_code).at(1), "Best");

  platform.hasSharedFolders = false;
  ASSERT_OK(lum.BuildDatabase(nullptr, nullptr));
  EXPECT_EQ(FileOf("apricot"), "misP");
  fs::remove(platform / "shared/Color/Profiles/1.ICC");
  // The catalogue was built while this file still existed. The lookup must notice that it has gone
  // since.
  EXPECT_EQ(FileOf("zebra"), "misP");
}

TEST_F(Catalogue, KeepsTheBestOfOneDescription) {
  // The creation date in the profile decides first, then the file's time, then the recommended
  // folder, then the path. In each pair the loser is ahead on the later points: a1.icc has the
  // newer file, the recommended folder and the earlier letter, but loses to the profile of 2002.
  std::map<std::string, fs::path> best;
  best["profile"] = Install("Profiles/b1.icc", Dated(Named("profile"), 2002));
  Install("Profiles/Recommended/a1.icc", Dated(Named("profile"), 2001), kFileTime + 1);
  best["file"] = Install("Profiles/b2.icc", Named("file").Build(), kFileTime + 1);
  Install("Profiles/Recommended/a2.icc", Named("file").Build());
  best["recommended"] = Install("Profiles/Recommended/b3.icc", Named("recommended").Build());
  Install("Profiles/A3.icc", Named("recommended").Build());
  best["path"] = Install("Profiles/a4.icc", Named("path").Build());
  Install("Profiles/b4.icc", Named("path").Build());
  // A built-in profile wins over a file of the same description, even one dated 2030.
  best["sGray"] = "built in";
  Install("Profiles/a5.icc", Dated(Named("sGray"), 2030));

  for (const auto& [description, path] : best) EXPECT_EQ(FileOf(description.c_str()), path.string());
  // Each description appears once. The one called recommended is missing here because its winner
  // lies in the recommended folder, which puts it in another list.
  EXPECT_EQ(Listed("rInp"_code), (Names{"e-sRGB", "file", "path", "profile", "ROMM-RGB"}));
}

TEST_F(Catalogue, ListsEachProfileUnderItsKinds) {
  // With B2A0 beside A2B0 the profile converts both to and from its device. Without it, the
  // profile can serve as an input only.
  const auto table = [](Code profileClass, Code space, Code pcs, bool bothWays) {
    IccProfile profile = {.profileClass = profileClass, .space = space, .pcs = pcs};
    if (bothWays) profile.Set("B2A0"_code, TagOfType("mft2"_code));
    return profile.Set("A2B0"_code, TagOfType("mft2"_code)).Set("wtpt"_code, D50Tag());
  };
  const auto device = [&](Code space, bool bothWays = true) {
    return table("prtr"_code, space, "Lab "_code, bothWays);
  };
  const auto with = [](IccProfile profile, Code tag, Code value) {
    return profile.Set(tag, SignatureTag(value));
  };
  const IccProfile rgb = device("RGB "_code);
  const IccProfile rgbInput = device("RGB "_code, false);
  const char* const kPlain = "Profiles";
  const char* const kRecommended = "Profiles/Recommended";
  // kinds names every list that must hold the profile; the others must not. Folder and direction
  // work together: case 11, a recommended gray that converts both ways, is in gStd and dStd, while
  // case 12, which converts one way, falls back to gInp.
  const struct {
    const char* folder;
    IccProfile profile;
    std::string kinds;
  } cases[] = {
      {kPlain, rgb, "rInp rIno rOut rOuo"},
      {kPlain, with(rgb, "ciis"_code, "scoe"_code), "rInp rIni rOut rOui"},
      {kRecommended, with(rgb, "ciis"_code, "scoe"_code), "rStd rSti"},
      {kRecommended, with(rgb, "tech"_code, "mpfs"_code), "rStd rSto"},
      {kRecommended, rgbInput, "rInp rIno"},
      {"MPProfiles", rgb, ""},
      {"MPProfiles", with(rgbInput, "tech"_code, "mpfr"_code), "mfri"},
      {"MPProfiles", with(rgb, "tech"_code, "mpfs"_code), "mfsi mfso"},
      {"MPProfiles", with(rgb, "tech"_code, "dmpc"_code), "mpci mpco"},
      {"MPProfiles", with(rgbInput, "tech"_code, "dmpc"_code), "mpci"},
      {kPlain, device("GRAY"_code), "gInp gOut dOth"},
      {kRecommended, device("GRAY"_code), "gStd dStd"},
      {kRecommended, device("GRAY"_code, false), "gInp"},
      {kPlain, device("CMYK"_code), "cInp cOut"},
      {kRecommended, device("CMYK"_code), "cSIn cStd"},
      {kRecommended, device("CMYK"_code, false), "cSIn"},
      {kPlain, device("3CLR"_code), "iYCC 3Out"},
      {kPlain, with(device("3CLR"_code, false), "tech"_code, "KPCD"_code), "iYCC"},
      {kPlain, with(device("3CLR"_code), "tech"_code, "offs"_code), "3Out"},
      {kPlain, device("2CLR"_code), "2Out"},
      {kPlain, device("4CLR"_code), "4Out"},
      {kPlain, device("5CLR"_code), "5Out"},
      {kPlain, device("6CLR"_code), "6Out"},
      {kPlain, device("7CLR"_code), "7Out"},
      {kPlain, device("8CLR"_code), "8Out"},
      {kPlain, table("abst"_code, "Lab "_code, "Lab "_code, false), "abst"},
      {kPlain, table("link"_code, "RGB "_code, "RGB "_code, false), "dlRR"},
      {kPlain, table("link"_code, "CMYK"_code, "CMYK"_code, false), "dlCC"},
      {kPlain, table("link"_code, "RGB "_code, "CMYK"_code, false), ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Install(fs::path(cases[i].folder) / (std::to_string(i) + ".icc"),
            Named(std::to_string(i), cases[i].profile).Build());
  }
  // Each kind takes four characters and a blank, hence the steps of five below.
  const std::string_view kinds =
      "rInp rIni rIno rOut rOui rOuo rStd rSti rSto mfri mfsi mfso mpci mpco gInp gOut gStd dOth dStd "
      "cInp cSIn cOut cStd iYCC 2Out 3Out 4Out 5Out 6Out 7Out 8Out abst dlRR dlCC";
  // The first pass reads the profiles themselves, the second what the cache kept of them, which
  // must be enough to sort them alike.
  for (const char* source : {"files", "cache"}) {
    Restart();
    for (size_t at = 0; at < kinds.size(); at += 5) {
      const std::string_view kind = kinds.substr(at, 4);
      const Names listed = Listed(LUM_CODE(kind[0], kind[1], kind[2], kind[3]));
      for (size_t i = 0; i < std::size(cases); ++i) {
        // Counting, rather than looking for the name, also catches a profile that is listed twice.
        EXPECT_EQ(std::ranges::count(listed, std::to_string(i)),
                  cases[i].kinds.find(kind) != std::string::npos)
            << "case " << i << " in " << kind << " from the " << source;
      }
    }
  }
  // Case 5 is an ordinary RGB profile in MPProfiles, which no list held until this option was set.
  ASSERT_OK(lum.SetOption("impp"_code, 1));
  EXPECT_EQ(std::ranges::count(Listed("rOut"_code), "5"), 1);
}

TEST_F(Catalogue, AdmitsTheVersionsOfTheOptionsButNever3) {
  for (const uint32_t major : {2, 3, 4, 5}) {
    const std::string name = std::to_string(major);
    // The major version is the top byte of the word at offset 8, so 4 is written as 0x04000000.
    Install("Profiles/" + name + ".icc", Patched(Named(name, GrayProfile()).Build(), 8, major << 24));
  }
  EXPECT_EQ(Listed("gInp"_code), (Names{"2", "4", "sGray"}));
  ASSERT_OK(lum.SetOption("minV"_code, 3));
  ASSERT_OK(lum.SetOption("maxV"_code, 5));
  // The list follows the options at once, without a new build. Version 3 stays out although it
  // lies within 3 to 5, and 2 now falls below the range.
  EXPECT_EQ(Listed("gInp"_code), (Names{"4", "5", "sGray"}));
}

TEST_F(Catalogue, MatchesLooselyOnlyADescriptionWithoutUnicode) {
  const std::string path =
      Install("Profiles/a.icc", MatrixProfile().Set("desc"_code, MLUCTag({{"enUS"_code, u"Café"}})).Build());
  const auto withUnicode = [](const char16_t* text) {
    OwnedString string;
    // The plain text is Cafe in both strings, so the Unicode text alone can make the difference.
    EXPECT_OK(lum.MakeString(string.Out(), "Cafe", reinterpret_cast<const uint16_t*>(text)));
    return string;
  };
  EXPECT_EQ(FileOf(withUnicode(u"Café")), path);
  EXPECT_EQ(FileOf(withUnicode(u"Cafe")), "misP");
  // Without Unicode, the bare letter matches, and so does the accented one in Latin-1 (E9) or Mac
  // Roman (8E).
  for (const char* text : {"Cafe", "Caf\xE9", "Caf\x8E"}) EXPECT_EQ(FileOf(text), path) << text;
}

TEST_F(Catalogue, FindsLargeFilesAndDuplicatesByID) {
  // Both have one description, so only one can be listed: a.icc, whose path comes first. The
  // search by ID must still reach the other, and must hash the large file that was passed over
  // before.
  const Bytes large = Large(Named("Twin")).Build();
  const Bytes duplicate = Named("Twin").Build();
  Install("Profiles/a.icc", large);
  Install("Profiles/b.icc", duplicate);
  for (const Bytes& bytes : {duplicate, large}) {
    std::array<uint8_t, 16> id;
    ASSERT_OK(lum.ProfileID(OpenProfile(bytes), id.data()));
    OwnedProfile found;
    ASSERT_OK(lum.ProfileFromID(found.Out(), id.data()));
    EXPECT_EQ(BytesOf(found), bytes);
  }
}

TEST_F(Catalogue, ALargeBufferIsExchangedForTheEqualFile) {
  const Bytes bytes = Large(Named("Large")).Build();
  const std::string path = Install("Profiles/a.icc", bytes);
  OwnedProfile profile;
  OwnedString name;
  // The profile is made from memory, yet it reports the path of the installed file with the same
  // bytes.
  ASSERT_OK(lum.MakeBufferProfile(profile.Out(), bytes.data(), static_cast<uint32_t>(bytes.size())));
  ASSERT_OK(lum.ProfileFileName(profile, name.Out()));
  EXPECT_EQ(ASCIIOf(name), path);
}

TEST_F(Catalogue, ThePlatformNamesSystemProfiles) {
  // gray.icc lies outside the folders that are searched, so only the platform's table can lead to
  // it.
  platform.systemProfiles["sysG"_code] = WriteFile(platform / "gray.icc", GrayProfile().Build());
  EXPECT_EQ(DescriptionOf(BuiltInProfile("sysG"_code)), "Test Gray");
}

TEST_F(Catalogue, TheHostsOrderHoldsAndItsFailurePassesOn) {
  // The comparison swaps its arguments, which turns the list round, and fails once a description
  // is Refused.
  Restart({.compare = [](LUMString* a, LUMString* b, int32_t* order) -> LUMResult {
    *order = ASCIIOf(b).compare(ASCIIOf(a));
    return ASCIIOf(a) == "Refused" || ASCIIOf(b) == "Refused" ? "host"_code : 0;
  }});
  EXPECT_EQ(Listed("rStd"_code),
            (Names{"sRGB IEC61966-2.1", "Orvel RGB (1998)", "ColorMatch RGB", "Apple RGB"}));
  Install("Profiles/a.icc", Named("Refused").Build());
  EXPECT_CODE(lum.BuildDatabase(nullptr, nullptr), "host");
  // The lookup needs the catalogue that could not be sorted, so it fails with the host's code even
  // for a built-in profile.
  EXPECT_EQ(FileOf("sGray"), "host");
}

TEST_F(Catalogue, SurvivesAComparisonThatContradictsItselfAndCallsBack) {
  // The answers are random, but the generator starts from its default seed, so each run sees the
  // same sequence.
  Restart({.compare = [](LUMString* a, LUMString*, int32_t* order) -> LUMResult {
    static std::minstd_rand random;
    *order = static_cast<int32_t>(random() % 3) - 1;
    // This changes an option that the lists depend on while they are being sorted. Either value
    // admits the files below.
    lum.SetOption("maxV"_code, 4 + random() % 2);
    OwnedProfile profile;
    // A lookup from within the comparison enters the catalogue again before its sorting is done.
    lum.ProfileFromDescription(profile.Out(), a);
    return 0;
  }});
  Names expected = {"sGray"};
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 20; ++i) {
      // The list starts with sGray, so its size gives the names 1 to 20 in the first round and 21
      // to 40 in the second.
      expected.push_back(std::to_string(expected.size()));
      Install("Profiles/" + expected.back() + ".icc", Named(expected.back(), GrayProfile()).Build());
    }
    ASSERT_OK(lum.BuildDatabase(nullptr, nullptr));
    // No order can be expected, but no profile may be lost or listed twice.
    EXPECT_TRUE(std::ranges::is_permutation(Listed("gInp"_code), expected));
  }
}

}  // namespace
}  // namespace lum::test
