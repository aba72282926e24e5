/*
 * Tests the file in which the library keeps what it has learned about the profiles in its folders.
 * The fixture installs small gray profiles, starts a new library and then either lists them or
 * builds the catalogue outright, so that the cache on disk is what one library hands to the next.
 * The tests alter the profiles, the cache, the disk or the memory in between. They then compare
 * the names listed, the bytes written and whatever else lies in the folder.
 */
#include <algorithm>
#include <initializer_list>

#include "catalogue/catalogue_fixture.h"
#include "support/processes.h"

namespace lum::test {
namespace {

using Calls = std::vector<std::pair<uint32_t, uint32_t>>;

// Bit by bit, from the cache's own start value.
uint32_t FolderChecksum(const Bytes& bytes) {
  uint32_t crc = 0x1BADBABE;
  for (const uint8_t byte : bytes) {
    crc ^= byte;
    // The low bit leaves first, and a 1 folds in the reflected CRC-32 polynomial. Unlike the usual
    // CRC-32, the result gets no final inversion.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
  }
  return crc;
}

// Each value takes size bytes, lowest first: 2001 in two bytes becomes D1 07.
Bytes Values(size_t size, std::initializer_list<uint32_t> values) {
  ByteWriter out;
  for (const uint32_t value : values) LittleEndian(out, value, size);
  return out;
}

class Cache : public FolderTest {
 protected:
  fs::path InstallGray(const char* file, const char* description, int64_t time = kFileTime) const {
    return Install(fs::path("Profiles") / file, Named(description, GrayProfile()).Build(), time);
  }

  // The gray files as a new library sees them.
  Names GrayFiles() {
    Restart();
    Names names = Listed("gInp"_code);
    // The built-in sGray is listed whatever the folders hold.
    std::erase(names, "sGray");
    return names;
  }

  // Builds in a new library, stopping at the given index.
  LUMResult Build(uint32_t stopAt = UINT32_MAX) {
    Restart();
    calls.clear();
    stopAt_ = stopAt;
    return lum.BuildDatabase(
        [](uint32_t index, uint32_t total, void* refcon) -> uint32_t {
          auto& test = *static_cast<Cache*>(refcon);
          test.calls.emplace_back(index, total);
          // Zero stops the build. The default UINT32_MAX matches no index reached here, so the
          // build runs through.
          return index != test.stopAt_;
        },
        this);
  }

  const fs::path cache = platform / "shared/Color/LUMCache10.lst";
  Calls calls;

 private:
  uint32_t stopAt_ = 0;
};

TEST_F(Cache, HasItsFixedLayout) {
  const Bytes desc = DescriptionTag("Gray");
  const Bytes dscm = MLUCTag({{"enUS"_code, u"Gray"}});
  IccProfile profile =
      Named("Gray", GrayProfile()).Set("dscm"_code, dscm).Set("tech"_code, SignatureTag("CRT "_code));
  profile.version = 0x04200000;
  const Bytes bytes = Patched(profile.Build(), 84, 0x01020304);
  const std::string good = Install("Profiles/Recommended/a.icc", bytes);
  const std::string bad = Install("MPProfiles/b.icc", {});
  ASSERT_OK(Build());

  const Bytes fileDate = Values(2, {2001, 9, 9, 1, 46, 40});
  const auto descSize = static_cast<uint32_t>(desc.size());
  const auto dscmSize = static_cast<uint32_t>(dscm.size());
  // The sum runs over each path without its padding, then the file's date, and includes the file
  // that is no profile.
  const uint32_t checksum =
      FolderChecksum(ByteWriter().ASCII(good).Append(fileDate).ASCII(bad).Append(fileDate));
  ByteWriter expected;
  expected.ASCII("CPVO").Append(Values(4, {4, 0, 2, checksum}));
  // 364 counts the fixed bytes after this word: 256 + 12 for path and file date, 32 + 12 for the
  // header words and creation date, 8 + 4 around the two tags, then 16 + 16 + 8. The marker of the
  // next record is not counted.
  expected.ASCII("doog").Append(Values(4, {364 + descSize + dscmSize}));
  Padded(expected, good, 256).Append(fileDate);
  expected.Append(Values(4, {1, 0, 0, 0x04200000, "mntr"_code, "GRAY"_code, "XYZ "_code, "CRT "_code}));
  expected.Append(Values(2, {2001, 2, 3, 4, 5, 6})).Append(Values(4, {"APPL"_code, descSize})).Append(desc);
  expected.Append(Values(4, {dscmSize})).Append(dscm).Append(Values(4, {1, 1, 0, 1}));
  // The profile ID, from offset 84 of the ICC header, keeps its byte order, while the numbers
  // around it are little-endian.
  expected.U32(0x01020304).Zeros(12).Append(Values(4, {1, static_cast<uint32_t>(bytes.size())}));
  // The empty file has a bare marker for its record, yet is one of the two in the count.
  expected.ASCII("llun");
  EXPECT_EQ(ReadFile(cache), Bytes(expected));
}

TEST_F(Cache, SparesUnchangedFilesAndFollowsTheOthers) {
  for (const char* name : {"kept", "changed", "removed"})
    InstallGray((std::string(name) + ".icc").c_str(), name);
  EXPECT_EQ(GrayFiles(), (Names{"changed", "kept", "removed"}));

  // Only opening this file could show that it is another under the old date.
  InstallGray("kept.icc", "opened");
  EXPECT_EQ(GrayFiles(), (Names{"changed", "kept", "removed"}));

  InstallGray("changed.icc", "changed again", kFileTime + 1);
  InstallGray("added.icc", "added");
  fs::remove(platform / "shared/Color/Profiles/removed.icc");
  // The first pass brings the old cache up to date; the second starts from the file that the first
  // one wrote.
  for (const char* source : {"update", "new cache"})
    EXPECT_EQ(GrayFiles(), (Names{"added", "changed again", "kept"})) << source;
  EXPECT_EQ(NamesIn(cache.parent_path()), (Names{"LUMCache10.lst", "Profiles"}));
}

TEST_F(Cache, ForgetsAFileThatIsNoLongerSearched) {
  WriteFile(platform / "user/Color/Profiles/a.icc", Named("user", GrayProfile()).Build());
  InstallGray("b.icc", "shared");
  EXPECT_EQ(GrayFiles(), (Names{"shared", "user"}));
  // Now the user's folder is no longer searched, though the cache still names its file.
  platform.hasSharedFolders = false;
  for (const char* source : {"update", "new cache"}) EXPECT_EQ(GrayFiles(), Names{"shared"}) << source;
}

TEST_F(Cache, IsRebuiltWhenDamaged) {
  InstallGray("a.icc", "a");
  ASSERT_OK(Build());
  const Bytes sound = ReadFile(cache);
  Bytes unterminated = sound;
  // The path starts at 28, after the 20-byte header, the marker and the length. Once its 256 bytes
  // are filled, no terminating zero is left.
  std::fill_n(unterminated.begin() + 28, 256, 'x');
  // Patched writes the high byte first, but the cache is read low byte first. So the version
  // becomes 3, the short record 256 bytes, less than the fixed 364, and the wrapping length
  // 0xFFFFFFF8, which added to 28 in 32 bits gives 20, where the record itself begins.
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"cut short", Bytes(sound.begin(), sound.end() - 1)},
      {"magic", Patched(sound, 0, "OVPC"_code)},
      {"version", Patched(sound, 4, 0x03000000)},
      {"count", Patched(sound, 12, UINT32_MAX)},
      {"marker", Patched(sound, 20, "evil"_code)},
      {"record too short", Patched(sound, 24, 0x00010000)},
      {"record length wraps", Patched(sound, 24, 0xF8FFFFFF)},
      {"unterminated path", unterminated},
  };
  for (const auto& [fault, bytes] : cases) {
    WriteFile(cache, bytes);
    EXPECT_EQ(GrayFiles(), Names{"a"}) << fault;
    // The profiles have not changed, so a rebuild must give the same bytes again.
    EXPECT_EQ(ReadFile(cache), sound) << fault;
    EXPECT_EQ(NamesIn(cache.parent_path()), (Names{"LUMCache10.lst", "Profiles"})) << fault;
  }
}

TEST_F(Cache, AWriterThatStoppedLeavesNothingForLong) {
  InstallGray("a.icc", "a");
  const std::string abandoned = TemporaryName("LUMCache10tmp.lst", StoppedProcess());
  // Install dates the leftover 2001, so it is old as well as without a living writer.
  Install(abandoned, {1, 2, 3});
  ASSERT_OK(Build());
  EXPECT_EQ(NamesIn(cache.parent_path()), (Names{"LUMCache10.lst", "Profiles"}));
}

TEST_F(Cache, KeepsItsModeWhenRebuilt) {
  InstallGray("a.icc", "a");
  ASSERT_OK(Build());
  for (const auto mode : {0600, 0664}) {
    fs::permissions(cache, fs::perms(mode));
    // Adding the mode gives the file another time in each round, so that the second round has
    // something to update too.
    InstallGray("b.icc", "b", kFileTime + mode);
    EXPECT_EQ(GrayFiles(), (Names{"a", "b"})) << "update";
    EXPECT_EQ(fs::status(cache).permissions(), fs::perms(mode)) << "update";
    WriteFile(cache, {});
    EXPECT_EQ(GrayFiles(), (Names{"a", "b"})) << "rebuild";
    EXPECT_EQ(fs::status(cache).permissions(), fs::perms(mode)) << "rebuild";
  }
}

TEST_F(Cache, ReportsProgressUnlessItAnswersForEveryFile) {
  InstallGray("a.icc", "a");
  InstallGray("b.icc", "b");
  EXPECT_CODE(Build(/*stopAt=*/1), "abrt");
  EXPECT_FALSE(fs::exists(cache));
  EXPECT_OK(Build());
  EXPECT_EQ(calls, (Calls{{0, 2}, {1, 2}}));
  EXPECT_OK(Build());
  EXPECT_EQ(calls, Calls{});

  // A stopped update falls back on a rebuild, which asks again.
  InstallGray("c.icc", "c");
  EXPECT_CODE(Build(/*stopAt=*/1), "abrt");
  EXPECT_EQ(calls, (Calls{{0, 3}, {1, 3}, {0, 3}, {1, 3}}));
  EXPECT_EQ(NamesIn(cache.parent_path()), Names{"Profiles"});
}

TEST_F(Cache, ThatCannotBeWrittenCostsNoProfile) {
  // Enough to overflow the stream's buffer, so that writes fail as well as the close.
  for (int i = 0; i < 20; ++i) InstallGray((std::to_string(i) + ".icc").c_str(), std::to_string(i).c_str());
  // The comma keeps the full disk in force until the list is made. 100 bytes take the 20-byte
  // header and just part of the first record.
  EXPECT_EQ((FullDisk(100), GrayFiles().size()), 20U);
  EXPECT_FALSE(fs::exists(cache));
  // This makes a folder at the cache's own path, where no file can then be put.
  WriteFile(cache / "in the way", {});
  EXPECT_EQ(GrayFiles().size(), 20U);
}

TEST_F(Cache, RunningOutOfMemoryNeverDropsAProfile) {
  InstallGray("a.icc", "a");
  ASSERT_OK(Build());
  const Bytes outdated = ReadFile(cache);
  InstallGray("b.icc", "b");
  for (uint32_t nth = 1;; ++nth) {
    // Each round starts from the same outdated cache, so that the update has the same work to do.
    WriteFile(cache, outdated);
    Restart();
    host.allocations.FailAt(nth);
    const LUMResult result = lum.BuildDatabase(nullptr, nullptr);
    // Still armed means that the build made fewer than nth allocations, so each of them has had
    // its turn to fail.
    if (host.allocations.IsArmed()) break;
    ASSERT_EQ(CodeText(result), "memF") << nth;
    ASSERT_EQ(NamesIn(cache.parent_path()), (Names{"LUMCache10.lst", "Profiles"})) << nth;
    ASSERT_EQ(Listed("gInp"_code), (Names{"a", "b", "sGray"})) << nth;
  }
}

}  // namespace
}  // namespace lum::test
