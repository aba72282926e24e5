/*
 * Tests the settings object, its two file forms and the way it is saved. The fixture holds one
 * object and one file in a temporary folder: Load writes given bytes to the file and merges them
 * into the object, and Saved writes the object back and blanks the date, so that whole files can
 * be compared. The first tests deal with keys, types and layout, the next with damaged and
 * shortened files. The later ones deal with saving: failures, several processes at once, files
 * left by stopped writers, and permissions.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <optional>
#include <string>

#include "catalogue/catalogue_fixture.h"
#include "support/processes.h"

namespace lum::test {
namespace {

Bytes Undated(Bytes file) {
  // Bytes 24 to 35 hold the time of saving as six 16-bit numbers, which would differ from run to
  // run.
  std::fill_n(file.begin() + 24, 12, 0);
  return file;
}

class Settings : public LibraryTest {
 protected:
  Settings() { Renew(); }

  // Puts a new, empty object in place of the old one, so that nothing loaded before remains.
  void Renew(Code kind = "OvCs"_code) { EXPECT_OK(lum.MakeSettings(settings.Out(), kind)); }
  // Loading adds to what the object holds; a test that needs a fresh start calls Renew first.
  LUMResult Load(const Bytes& bytes) { return lum.LoadSettings(settings, WriteFile(path, bytes).c_str()); }
  Bytes Saved() {
    EXPECT_OK(lum.SaveSettings(settings, path.c_str()));
    return Undated(ReadFile(path));
  }

  uint32_t Number(Code key) {
    uint32_t number = 0;
    EXPECT_OK(lum.GetSettingsUnsigned32(settings, key, &number));
    return number;
  }
  OwnedString String(Code key) {
    OwnedString string;
    EXPECT_OK(lum.GetSettingsString(settings, key, string.Out()));
    return string;
  }
  OwnedProfile Profile(Code key) {
    OwnedProfile profile;
    EXPECT_OK(lum.GetSettingsProfile(settings, key, profile.Out()));
    return profile;
  }

  // path is made from folder, so folder must be declared first. Members are destroyed in reverse,
  // so the settings go before the folder does.
  const TemporaryFolder folder;
  const fs::path path = folder / "a.csf";
  OwnedSettings settings;
};

TEST_F(Settings, AKeyHoldsOneValueOfOneType) {
  OwnedSettings other;
  // OvCR names a list of presets, not a kind of settings.
  EXPECT_CODE(lum.MakeSettings(other.Out(), "OvCR"_code), "parm");
  ASSERT_OK(lum.ReferenceSettings(settings));
  ASSERT_OK(lum.UnReferenceSettings(settings));

  uint32_t number = 1;
  OwnedString string;
  OwnedProfile profile;
  EXPECT_CODE(lum.GetSettingsProfile(settings, "key "_code, profile.Out()), "mKey");
  ASSERT_OK(lum.SetSettingsString(settings, "key "_code, NewString("text")));
  // A getter of another type treats the key as missing and clears its result, here from 1 to 0.
  EXPECT_CODE(lum.GetSettingsUnsigned32(settings, "key "_code, &number), "mKey");
  EXPECT_EQ(number, 0U);
  // The number replaces the string under the same key, as the failing string getter shows next.
  ASSERT_OK(lum.SetSettingsUnsigned32(settings, "key "_code, 7));
  EXPECT_CODE(lum.GetSettingsString(settings, "key "_code, string.Out()), "mKey");
  EXPECT_EQ(Number("key "_code), 7U);
}

TEST_F(Settings, AProfileMayBeNamedByDescriptionOrCode) {
  // A string is looked up as a description and a number as a code. Zero and a null string mean no
  // profile, which is a success. A name or code that leads nowhere gives an error of its own, and
  // a type that can name no profile counts as a missing key.
  ASSERT_OK(Load(SettingsBytes({StringSetting("text"_code, "sGray"),
                                NumberSetting("code"_code, "cmat"_code),
                                NumberSetting("zero"_code, 0),
                                {"null"_code, "stri"_code},
                                StringSetting("lost"_code, "Lost"),
                                NumberSetting("what"_code, 1),
                                {"raw "_code, "blob"_code}})));
  EXPECT_EQ(DescriptionOf(Profile("text"_code)), "sGray");
  EXPECT_EQ(DescriptionOf(Profile("code"_code)), "ColorMatch RGB");
  EXPECT_FALSE(Profile("zero"_code));
  EXPECT_FALSE(Profile("null"_code));
  OwnedProfile profile;
  EXPECT_CODE(lum.GetSettingsProfile(settings, "lost"_code, profile.Out()), "misP");
  EXPECT_CODE(lum.GetSettingsProfile(settings, "what"_code, profile.Out()), "uPrC");
  EXPECT_CODE(lum.GetSettingsProfile(settings, "raw "_code, profile.Out()), "mKey");
}

TEST_F(Settings, AreSavedInTheFixedLayoutAndOrder) {
  Renew("OvPs"_code);
  const Bytes gray = GrayProfile().Build();
  OwnedString both;
  ASSERT_OK(lum.MakeString(both.Out(), "e", reinterpret_cast<const uint16_t*>(u"é")));
  ASSERT_OK(lum.SetSettingsProfile(settings, "aaaa"_code, OpenProfile(gray)));
  // A null profile or string is saved too, as an element with its type and an empty payload.
  ASSERT_OK(lum.SetSettingsProfile(settings, "aaab"_code, nullptr));
  ASSERT_OK(lum.SetSettingsUnsigned32(settings, 0x80000000, 1));
  ASSERT_OK(lum.SetSettingsUnsigned32(settings, "bbbb"_code, 0x01020304));
  ASSERT_OK(lum.SetSettingsString(settings, "wNam"_code, both));
  ASSERT_OK(lum.SetSettingsString(settings, "cccc"_code, nullptr));
  ASSERT_OK(lum.SetSettingsUnsigned32(settings, "desc"_code, 2));
  ASSERT_OK(lum.SetSettingsString(settings, "name"_code, NewString("Name")));

  // The calls above set the keys out of order. name and desc lead, whatever their types, followed
  // by strings, numbers and profiles, each sorted by key. Keys compare as unsigned: bbbb is
  // 0x62626262 and precedes 0x80000000, which as a signed number would come first.
  const Bytes expected =
      SettingsBytes({StringSetting("name"_code, "Name"),
                     NumberSetting("desc"_code, 2),
                     {"cccc"_code, "stri"_code},
                     {"wNam"_code, "stri"_code, ByteWriter().U32(2).U32(2).U8('e').U8(0).U16(0xE9).U16(0)},
                     NumberSetting("bbbb"_code, 0x01020304),
                     NumberSetting(0x80000000, 1),
                     {"aaaa"_code, "prof"_code, gray},
                     {"aaab"_code, "prof"_code}},
                    "OvPs"_code);
  // The clock is read before and after the save, so a save that runs into the next second passes
  // too.
  const std::time_t before = std::time(nullptr);
  EXPECT_EQ(Saved(), Undated(expected));
  const Bytes file = ReadFile(path);
  // WordAt reads four bytes, and the upper two are the field: the year at 24, the seconds at 34.
  const auto field = [&](int index) { return static_cast<int>(WordAt(file, 24 + 2 * index) >> 16); };
  std::tm date = {.tm_sec = field(5),
                  .tm_min = field(4),
                  .tm_hour = field(3),
                  .tm_mday = field(2),
                  .tm_mon = field(1) - 1,
                  .tm_year = field(0) - 1900};
  // timegm takes the fields as universal time; mktime would shift them by the local zone.
  EXPECT_GE(timegm(&date), before);
  EXPECT_LE(timegm(&date), std::time(nullptr));
}

TEST_F(Settings, EveryTypeLoadsFromEitherFormAndIsSavedUnchanged) {
  const Bytes gray = GrayProfile().Build();
  // These stand in the order of saving: strings, numbers, profiles, then the blob and void
  // elements, which must come back with their payloads unchanged.
  const std::vector<Setting> lasting = {
      LocalizedSetting("str1"_code),
      {"str2"_code, "stri"_code, ByteWriter().U32(0).U32(2).U16(0x3A9).U16(0)},
      {"str3"_code, "stri"_code},
      NumberSetting("num1"_code, 7),
      {"pro1"_code, "prof"_code, gray},
      {"pro2"_code, "prof"_code},
      {"odd1"_code, "blob"_code, {1, 2, 3, 4, 5}},
      {"odd2"_code, "void"_code}};
  // The four strings added here are accepted on loading but are missing from the file saved
  // afterwards. That holds for values from a file: in the layout test name, desc and wNam are set
  // by calls, and there they are saved.
  std::vector<Setting> all = lasting;
  for (const Code key : {"name"_code, "desc"_code, "wNam"_code, " own"_code})
    all.push_back(StringSetting(key, "Passing"));

  ASSERT_OK(lum.SetOption("lang"_code, 'f' << 8 | 'r'));
  for (const Bytes& file : {SettingsBytes(all), LegacySettingsBytes(all)}) {
    Renew();
    ASSERT_OK(Load(file));
    // Room for the five letters of Encre and the terminating zero, which the comparison below
    // includes.
    std::u16string french(6, u'?');
    EXPECT_OK(
        lum.StringLocalized(String("str1"_code), reinterpret_cast<uint16_t*>(french.data()), nullptr, 6));
    EXPECT_EQ(french, std::u16string(u"Encre", 6));
    EXPECT_EQ(ASCIIOf(String(" own"_code)), "Passing");
    EXPECT_EQ(Number("num1"_code), 7U);
    EXPECT_EQ(BytesOf(Profile("pro1"_code)), gray);
    EXPECT_EQ(Saved(), Undated(SettingsBytes(lasting)));
  }
}

TEST_F(Settings, LoadingMergesUpToAFailure) {
  ASSERT_OK(Load(SettingsBytes({NumberSetting("kept"_code, 1), NumberSetting("anew"_code, 2)})));
  // Elements take effect in file order. anew becomes 3 before the number without its four bytes
  // fails the load, and that change is not undone; kept still has its value from the first file.
  EXPECT_CODE(Load(SettingsBytes({NumberSetting("anew"_code, 3), {"kept"_code, "ui32"_code}})), "iSet");
  EXPECT_EQ(Number("kept"_code), 1U);
  EXPECT_EQ(Number("anew"_code), 3U);
}

TEST_F(Settings, AMalformedFileGetsItsCode) {
  // This file has 160 bytes: a header of 128, the tag count at 128, one table entry at 132 with
  // its offset at 136 and its size at 140, and from 144 the element, a head of 8 bytes and a
  // payload of 8.
  const Bytes sound = SettingsBytes({{"key "_code, "blob"_code, Bytes(8)}});
  // The legacy form has its count at 8 and the length of its first record at 20.
  const Bytes legacy = LegacySettingsBytes({{"key "_code, "blob"_code, Bytes(8)}});
  const auto element = [](Code type, const Bytes& payload) {
    return SettingsBytes({{"key "_code, type, payload}});
  };
  const auto words = [](uint32_t first, uint32_t second) { return ByteWriter().U32(first).U32(second); };
  // With the largest size stated, the real end of the file is what stops the load, so the cases
  // made from this one expect eof.
  const Bytes boundless = Patched(sound, 0, UINT32_MAX);

  // The first 99 elements are bare heads of 8 bytes, but their table entries claim 10000 each.
  // Each claim ends inside the file, yet together they come to about a million bytes in a file of
  // some twelve thousand.
  std::vector<Setting> many(100, {"key "_code, "blob"_code});
  many.back().payload.resize(10000);
  Bytes overlapping = SettingsBytes(many);
  for (size_t tag = 0; tag < 99; ++tag) overlapping = Patched(overlapping, 140 + 12 * tag, 10000);

  // Several faults turn on exact numbers. 14 table entries take 168 bytes, more than the whole
  // 160. An offset of 140 points into the table, which ends at 144. In 32 bits, 144 + 0xFFFFFFF8
  // comes out as 136, and 0x80000001 characters of two bytes as 2, which is just what follows.
  // Text lengths include the terminating zero, so a length of 1 with the letter a is unterminated.
  const struct {
    const char* fault;
    Bytes file;
    const char* code = "iSet";
  } cases[] = {
      {"empty", {}, "eof "},
      {"short header", Bytes(sound.begin(), sound.begin() + 127), "eof "},
      {"version", Patched(sound, 8, 0x00030000), "vSet"},
      {"kind", Patched(sound, 36, "OvPs"_code)},
      {"tag count", Patched(sound, 128, 14)},
      {"table beyond the file", Patched(boundless, 128, 0x15555550), "eof "},
      {"element in the table", Patched(sound, 136, 140)},
      {"element beyond the stated size", Patched(sound, 0, 159)},
      {"element beyond the file", Patched(boundless, 140, 0x7FFFFFFF), "eof "},
      {"stated size beyond the file", Patched(sound, 0, 161)},
      {"element's end wraps", Patched(sound, 140, 0xFFFFFFF8)},
      {"element shorter than its head", Patched(sound, 140, 7)},
      {"elements many times the file", overlapping},
      {"legacy count", LegacySettingsBytes(std::vector<Setting>(32769, {"key "_code, "blob"_code}))},
      {"legacy record missing", Patched(legacy, 8, 2), "eof "},
      {"legacy length wraps", Patched(legacy, 20, 0xFFFFFFFC), "eof "},
      {"long number", element("ui32"_code, Bytes(5))},
      {"bad profile", element("prof"_code, Patched(GrayProfile().Build(), 36, 0)), "bPro"},
      {"no room for the lengths", element("stri"_code, Bytes(4))},
      {"no text", element("stri"_code, words(0, 0))},
      {"bytes left over", element("stri"_code, words(1, 0).U16(0))},
      {"ASCII unterminated", element("stri"_code, words(1, 0).U8('a'))},
      {"Unicode unterminated", element("stri"_code, words(0, 1).U16('a'))},
      {"Unicode length wraps", element("stri"_code, words(0, 0x80000001).U16(0))},
      {"ASCII length wraps", element("mloc"_code, words(1, 0xFFFFFFF8).Zeros(10))},
      {"translations missing", element("mloc"_code, words(UINT32_MAX, 1).U8(0))},
      {"empty translation", element("mloc"_code, words(1, 0).Zeros(8))},
  };
  for (const auto& c : cases) EXPECT_CODE(Load(c.file), c.code) << c.fault;

  // The lower half of the version does not matter: 0x0002FFFF loads, while 0x00030000 above is
  // refused.
  EXPECT_OK(Load(Patched(sound, 8, 0x0002FFFF)));
  EXPECT_CODE(lum.LoadSettings(settings, (folder / "missing").c_str()), "fnf ");
  EXPECT_CODE(lum.LoadSettings(settings, nullptr), "parm");
  Renew("OvPs"_code);
  // The same form loads into OvCs settings, but not into OvPs ones.
  EXPECT_CODE(Load(legacy), "iSet");
}

TEST_F(Settings, AFileCutShortIsEofUnlessOnlyItsPaddingIsCut) {
  const std::vector<Setting> three = {StringSetting("name"_code, "Cut"),
                                      NumberSetting("num "_code, 1),
                                      {"odd "_code, "blob"_code, {1, 2, 3}}};
  const std::vector<Setting> one = {StringSetting("name"_code, "N")};  // 18 bytes, padded to 20
  const struct {
    const char* form;
    Bytes whole;
    size_t padding;  // the zeros after the last element, which nothing reads
    const char* name;
  } files[] = {
      {"three elements", SettingsBytes(three), 1, "Cut"},
      {"one string", SettingsBytes(one), 2, "N"},
      {"the legacy form", LegacySettingsBytes(three), 0, "Cut"},
  };
  for (const auto& file : files) {
    for (size_t size = 0; size < file.whole.size(); ++size) {
      // Only a cut within the padding loads: the last size for the three elements, the last two
      // for the one string, and none for the legacy form.
      const bool loads = size >= file.whole.size() - file.padding;
      // A new file each time, which is quicker than writing the old one anew.
      const fs::path cut = WriteFile(folder / (std::to_string(size) + file.form), {file.whole.data(), size});
      OwnedString name;
      EXPECT_CODE(lum.LoadSettings(settings, cut.c_str()), loads ? "0" : "eof ")
          << size << " of " << file.form;
      // The name is the first element, yet a cut far behind it still gives eof, so a name is not
      // handed out unless the rest of the file can be read.
      const LUMResult named = lum.PresetFileToName(cut.c_str(), name.Out());
      EXPECT_EQ(named ? CodeText(named) : ASCIIOf(name), loads ? file.name : "eof ")
          << size << " of " << file.form;
    }
    ASSERT_OK(Load(file.whole));
  }
}

TEST_F(Settings, AFailedSaveLeavesTheOldFileAndNoOther) {
  const Bytes old = {1, 2, 3};
  WriteFile(path, old);
  fs::create_directory(folder / "folder");
  // The 9000 extra bytes in this profile make the file longer than 9300, so each limit below
  // strikes before the save is done.
  ASSERT_OK(lum.SetSettingsProfile(settings, "prof"_code, OpenProfile(Large(GrayProfile()).Build())));
  const auto save = [&](const fs::path& target) {
    const LUMResult result = lum.SaveSettings(settings, target.c_str());
    EXPECT_EQ(NamesIn(folder / ""), (Names{"a.csf", "folder"}));
    // One check covers both outcomes: the old bytes are there exactly when the save failed.
    EXPECT_EQ(ReadFile(path) == old, result != 0);
    return result;
  };

  // FullDisk is a temporary on the left of the comma, so it lasts until the save has returned.
  for (const uint32_t room : {0, 5000, 9300}) EXPECT_CODE((FullDisk(room), save(path)), "eof ") << room;
  EXPECT_CODE(save(folder / "folder"), "flck");
  EXPECT_CODE(save(folder / "missing/a.csf"), "io  ");
  std::string padded = folder / "";
  // Repeated slashes lead to the same folder. With a.csf the path has 255 characters and is
  // accepted as a path; one slash more makes 256, which is refused at once.
  padded.resize(250, '/');
  EXPECT_CODE(save(padded + "a.csf"), "io  ");  // no room for the temporary name
  EXPECT_CODE(save(padded + "/a.csf"), "parm");
  // Each round lets a later allocation fail. When the failure is still armed after a save, the
  // save needed fewer allocations, so it must have succeeded, and the loop ends.
  for (uint32_t nth = 1; !host.allocations.IsArmed(); ++nth) {
    host.allocations.FailAt(nth);
    const LUMResult result = save(path);
    EXPECT_CODE(result, host.allocations.IsArmed() ? "0" : "memF");
  }
}

TEST_F(Settings, ProcessesSavingAtOnceEachLeaveWholeFilesOfTheirOwn) {
  const fs::path shared = folder / "shared.csf";
  // Whether the file loads, and then which process wrote it; the text is long, so that a write takes a while.
  const auto writerOf = [](const fs::path& file) -> std::optional<uint32_t> {
    OwnedSettings read;
    OwnedString text;
    uint32_t writer = 0;
    // The text must be 5000 times the letter that belongs to the number: process 2 writes c. A
    // file mixed from two writers would fail this or fail to load.
    if (lum.MakeSettings(read.Out(), "OvCs"_code) || lum.LoadSettings(read, file.c_str()) ||
        lum.GetSettingsUnsigned32(read, "who "_code, &writer) ||
        lum.GetSettingsString(read, "text"_code, text.Out()) ||
        ASCIIOf(text) != std::string(5000, static_cast<char>('a' + writer)))
      return std::nullopt;
    return writer;
  };
  const auto saveOften = [&](int process) {
    const fs::path own = folder / ("own" + std::to_string(process) + ".csf");
    OwnedSettings mine;
    if (lum.MakeSettings(mine.Out(), "OvCs"_code) ||
        lum.SetSettingsUnsigned32(mine, "who "_code, static_cast<uint32_t>(process)) ||
        lum.SetSettingsString(mine, "text"_code, NewString(std::string(5000, 'a' + process).c_str())))
      return false;
    for (int i = 0; i < 200; ++i) {
      // Nobody else writes the own file, so it must carry this process's number. In the shared
      // file any writer will do, as long as the file is whole.
      if (lum.SaveSettings(mine, own.c_str()) || writerOf(own) != process ||
          lum.SaveSettings(mine, shared.c_str()) || !writerOf(shared))
        return false;
    }
    return true;
  };
  EXPECT_EQ(FailuresInProcesses(4, saveOften), 0);
  // With all four processes done, no temporary file may remain beside the saved ones.
  EXPECT_EQ(NamesIn(folder / ""), (Names{"own0.csf", "own1.csf", "own2.csf", "own3.csf", "shared.csf"}));
}

TEST_F(Settings, ASaveRemovesWhatWritersThatStoppedLeftBehindAnHourAgo) {
  const int stopped = StoppedProcess();
  const std::string abandoned = TemporaryName("###Temp###", stopped);
  // One of a writer on another machine, which this one cannot see running but which holds its lock.
  const std::string locked = TemporaryName("###Temp###", stopped, 1);
  // Such a writer makes its file a moment before it locks it.
  const std::string fresh = TemporaryName("###Temp###", stopped, 2);
  // Writers spell their names in lower case without leading zeros; others are not theirs to remove.
  std::string shouted = TemporaryName("###Temp###", stopped, 0xbeef);
  std::ranges::transform(shouted, shouted.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // Each of these differs from the abandoned file in something that must spare it: a living
  // writer, a held lock, capitals, a leading zero, a 0 added at the end, a missing last part, an
  // added extension, or the cache's name in place of the settings' own.
  const Names kept = {TemporaryName("###Temp###", getpid(), 0xFFFF),
                      locked,
                      shouted,
                      "###Temp###.0" + TemporaryName("", stopped).substr(1),
                      TemporaryName("###Temp###", stopped) + "0",
                      "###Temp###." + std::to_string(stopped),
                      TemporaryName("###Temp###", stopped) + ".csf",
                      TemporaryName("LUMCache10tmp.lst", stopped)};
  // The extra minute puts the files past the hour beyond doubt.
  const int64_t anHourAgo = std::time(nullptr) - 3600 - 60;
  for (const std::string& name : kept)
    SetModificationTime(WriteFile(folder / name, Bytes{1, 2, 3}), anHourAgo);
  SetModificationTime(WriteFile(folder / abandoned, Bytes{1, 2, 3}), anHourAgo);
  // This one keeps the present time, which alone spares it: its writer has stopped and nobody
  // holds its lock.
  WriteFile(folder / fresh, Bytes{1, 2, 3});
  // flock ties the lock to this opening of the file, so another opening is refused it, even within
  // the same process. Closing the descriptor gives the lock up, so it must stay open during the
  // save.
  const int lock = open((folder / locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);

  ASSERT_OK(lum.SaveSettings(settings, path.c_str()));
  close(lock);
  Names expected = kept;
  expected.push_back(fresh);
  expected.push_back("a.csf");
  std::ranges::sort(expected);
  EXPECT_EQ(NamesIn(folder / ""), expected);
}

TEST_F(Settings, ASaveKeepsThePermissionsOfTheFileThatItReplaces) {
  // The mask belongs to the whole process, so the old one is put back at the end. With 022, a new
  // file gets 0644 out of 0666.
  const mode_t mask = umask(022);
  ASSERT_OK(lum.SaveSettings(settings, path.c_str()));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
  // A settings file that others may write must not become a program that runs as its owner.
  const struct {
    int mode;
    int kept;
  } cases[] = {{0600, 0600},  {0640, 0640},  {0666, 0666}, {0400, 0400},
               {06777, 0777}, {04755, 0755}, {01644, 0644}};
  // An existing file's mode counts, not the mask, so 0666 stays whole, and 0400 is kept although
  // it lets nobody write. The bits above 0777 are dropped: 04755 becomes 0755 and 01644 becomes
  // 0644.
  for (const auto& c : cases) {
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    EXPECT_OK(lum.SaveSettings(settings, path.c_str()));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(c.kept)) << std::oct << c.mode;
  }
  umask(mask);
}

TEST_F(Settings, AreFreedWithTheRoot) {
  // The string is made after the settings that hold it, so the order of creation cannot serve as
  // the order of freeing.
  ASSERT_OK(lum.SetSettingsString(settings, "text"_code, NewString("newer than the settings")));
  ASSERT_OK(lum.SetSettingsProfile(settings, "prof"_code, BuiltInProfile("sRGB"_code)));
  // A plain pointer, which nothing here unreferences, so the list is still held when the host
  // stops.
  LUMProfileList* list = nullptr;
  ASSERT_OK(lum.MakeProfileList(&list, "rStd"_code));
  settings.Release();
  host.Stop();
}

}  // namespace
}  // namespace lum::test
