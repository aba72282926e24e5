/*
 * Checks paths, file reading, file replacement and folder walks on real temporary folders. An
 * OutputFile collects its data under a temporary name, and Replace renames that file over the
 * target, so most tests compare both the content of the target and the names left in the folder.
 * To produce failures that a real disk rarely gives, the program defines fsync and flock itself.
 * They pass calls on to the kernel unless a test has set gFolderSync or gFileLock, and a test must
 * clear its answer before the variables it captures go away.
 */
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <functional>
#include <string>

#include "frame/files/file.h"
#include "frame/files/folder.h"
#include "frame/procedure.h"
#include "support/library_test.h"
#include "support/processes.h"

namespace {

// Every sync of a folder in this program is answered here while a test sets an answer.
std::function<int(int)> gFolderSync;
// So is every lock asked for.
std::function<int(int, int)> gFileLock;

}  // namespace

// C linkage and the C library's signature make calls in this program bind here. Going on through
// syscall avoids calling this function again. A descriptor that is not a folder goes to the kernel
// even while an answer is set.
extern "C" int fsync(int descriptor) {
  struct stat status;
  if (gFolderSync && fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode))
    return gFolderSync(descriptor);
  return static_cast<int>(syscall(SYS_fsync, descriptor));
}

// Unlike fsync above, this filters nothing: the answer sees every descriptor and must itself pass
// on those it does not care about.
extern "C" int flock(int descriptor, int operation) {
  if (gFileLock) return gFileLock(descriptor, operation);
  return static_cast<int>(syscall(SYS_flock, descriptor, operation));
}

namespace lum::test {
namespace {

namespace fs = std::filesystem;

Path PathOf(const std::string& text) { return HostPath(text.c_str()); }

TEST(Paths, HoldAtMost255Characters) {
  EXPECT_FALSE(Path::From(nullptr));
  EXPECT_FALSE(Path::From(std::string(256, 'a').c_str()));
  Path path = PathOf(std::string(254, 'a'));
  // 254 and 2 make 256, one too many. A refused Append leaves the path as it was, which is why a
  // single "b" still fits afterwards.
  EXPECT_FALSE(path.Append("bc"));
  EXPECT_TRUE(path.Append("b"));
  EXPECT_FALSE(path.Append("c"));
  EXPECT_EQ(path.View(), std::string(254, 'a') + "b");
  EXPECT_EQ(Path::From(path.CString()), path);
}

TEST(Paths, ExtensionIsTheTextAfterTheLastDot) {
  for (const char* path : {"Photo.icc", "a.b/Photo.ICC", "Photo.pf.IcC", ".icc"})
    EXPECT_TRUE(PathOf(path).HasExtension("ICC")) << path;
  // The dot must be in the last component: the one in "a.icc/Photo" belongs to the folder.
  for (const char* path : {"Photo.icc2", "Photo.ic", "icc", "Photo.icc.old", "a.icc/Photo"})
    EXPECT_FALSE(PathOf(path).HasExtension("ICC")) << path;
}

TEST(Files, ShortReadFillsWithZeros) {
  const TemporaryFolder folder;
  EXPECT_CODE(ResultOf([&] { InputFile missing(PathOf(folder / "missing")); }), "fnf ");
  InputFile file(PathOf(WriteFile(folder / "six", Bytes{1, 2, 3, 4, 5, 6})));
  EXPECT_EQ(file.ReadU16(), 0x0102);
  // Filled with 0xFF so that the zeros at the end must come from the read.
  Bytes rest(7, 0xFF);
  EXPECT_CODE(ResultOf([&] { file.Read(rest); }), "eof ");
  EXPECT_EQ(rest, (Bytes{3, 4, 5, 6, 0, 0, 0}));
  // The failed read did not move the position, so the same four bytes can be read again.
  EXPECT_EQ(file.ReadU32(), 0x03040506U);
  // In 32 bits this position plus 7 wraps to 5, which would look like a place inside the file.
  file.Seek(UINT32_MAX - 1);
  EXPECT_FALSE(file.ReadPadded(rest));
}

TEST(Files, FailedReplacementLeavesTheTargetAndNothingElse) {
  const TemporaryFolder folder;
  const auto replace = [&](const char* target) {
    return ResultOf([&] {
      OutputFile output(PathOf(folder / target), "new");
      output.WriteU32(0x01020304);
      output.Replace();
    });
  };
  WriteFile(folder / "file", Bytes{9});
  fs::create_directory(folder / "folder");

  EXPECT_CODE(replace("folder"), "flck");
  // The write is buffered, so only the close can tell.
  EXPECT_CODE((FullDisk(2), replace("file")), "eof ");
  // Neither failure, at a folder in the target's place or at the close, may leave its temporary
  // file.
  EXPECT_EQ(NamesIn(folder / ""), (std::vector<std::string>{"file", "folder"}));
  EXPECT_EQ(ReadFile(folder / "file"), Bytes{9});

  EXPECT_OK(replace("file"));
  EXPECT_EQ(ReadFile(folder / "file"), (Bytes{1, 2, 3, 4}));
  EXPECT_CODE(replace("missing/file"), "io  ");
}

TEST(Files, AReplacementPutsItsFolderOnTheDiskAfterTheRename) {
  const TemporaryFolder folder;
  const Path target = PathOf(folder / "file");
  // A file system that cannot sync a folder says so, and then the rename is as lasting as it can be there.
  const struct {
    int error;
    const char* code;
  } cases[] = {{0, "0"}, {EINVAL, "0"}, {EROFS, "0"}, {EIO, "eof "}, {ENOSPC, "eof "}};
  for (const auto& c : cases) {
    WriteFile(folder / "file", Bytes{9});
    struct stat folderStatus;
    ASSERT_EQ(stat((folder / "").c_str(), &folderStatus), 0);
    bool synced = false;
    gFolderSync = [&](int descriptor) {
      struct stat status;
      // True only if the descriptor is the target's folder and the target already has its new
      // content, so a sync before the rename would fail here.
      synced = fstat(descriptor, &status) == 0 && status.st_ino == folderStatus.st_ino &&
               ReadFile(folder / "file") == Bytes{0, 0, 0, 1};
      // Set last, because the calls above may change errno.
      errno = c.error;
      return c.error ? -1 : static_cast<int>(syscall(SYS_fsync, descriptor));
    };
    EXPECT_CODE(ResultOf([&] {
                  OutputFile output(target, "new");
                  output.WriteU32(1);
                  output.Replace();
                }),
                c.code)
        << c.error;
    // The answer refers to variables of this round, so it must not outlive them.
    gFolderSync = nullptr;
    EXPECT_TRUE(synced) << c.error;
    // Even when the sync fails the rename is done, so no temporary file remains.
    EXPECT_EQ(NamesIn(folder / ""), (std::vector<std::string>{"file"}));
  }
}

TEST(Files, AnAbandonedFileGoesOnlyWhereNoLockOnItCanBeHeld) {
  const TemporaryFolder folder;
  const fs::path abandoned = folder / TemporaryName("new", StoppedProcess());
  // A probe fails for a lock that another holds, but also for reasons that say nothing of one; a file system
  // that keeps no locks has none held.
  const struct {
    int error;
    bool removed;
  } cases[] = {{0, true},       {EWOULDBLOCK, false}, {EBADF, false},
               {EINVAL, false}, {ENOLCK, true},       {EOPNOTSUPP, true}};
  for (const auto& c : cases) {
    // Written anew in each round, since the round before may have removed it, and dated two hours
    // back so that it counts as abandoned.
    SetModificationTime(WriteFile(abandoned, Bytes{1}), std::time(nullptr) - 2 * 3600);
    struct stat abandonedStatus;
    ASSERT_EQ(stat(abandoned.c_str(), &abandonedStatus), 0);
    gFileLock = [&](int descriptor, int operation) {
      struct stat status;
      // Only the abandoned file gets the made-up answer; the lock that the new OutputFile takes on
      // its own file is a real one.
      if (fstat(descriptor, &status) != 0 || status.st_ino != abandonedStatus.st_ino)
        return static_cast<int>(syscall(SYS_flock, descriptor, operation));
      errno = c.error;
      return c.error ? -1 : 0;
    };
    // Nothing but the making and replacing of another file in the folder triggers the removal.
    EXPECT_OK(ResultOf([&] {
      OutputFile output(PathOf(folder / "file"), "new");
      output.Replace();
    }));
    gFileLock = nullptr;
    EXPECT_EQ(fs::exists(abandoned), !c.removed) << c.error;
  }
}

TEST(Files, AFolderThatCanBeWrittenButNotListedTakesNewVersions) {
  const TemporaryFolder folder;
  const fs::path drop = folder / "drop";
  WriteFile(drop / "old", Bytes{9});
  // Root may list any folder, so root does the work as another user, whose folder it is.
  constexpr uid_t kOtherUser = 65534;
  const bool asOtherUser = geteuid() == 0;
  if (asOtherUser) {
    // The other user must be able to pass through the parent folder to reach its own.
    ASSERT_EQ(chmod((folder / "").c_str(), 0711), 0);
    ASSERT_EQ(chown(drop.c_str(), kOtherUser, kOtherUser), 0);
  }
  // Write and search permission without read permission: files can be created and renamed, but the
  // names cannot be listed.
  ASSERT_EQ(chmod(drop.c_str(), 0300), 0);
  const auto save = [&](const char* name) {
    return ResultOf([&] {
      OutputFile output(PathOf(drop / name), "new");
      output.WriteU32(1);
      output.Replace();
    });
  };
  const auto work = [&](int) {
    // The user changes last, because without root's rights the groups could no longer be changed.
    // None of this can be undone, so the work goes through FailuresInProcesses and is not called
    // here directly.
    if (asOtherUser && (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0))
      return false;
    // Nothing can sweep such a folder, so a failure must leave nothing behind.
    const LUMResult failed = (FullDisk(2), save("old"));
    return failed == "eof "_code && save("old") == 0 && save("new") == 0;
  };
  EXPECT_EQ(FailuresInProcesses(1, work), 0);
  // Read permission has to come back before the names can be listed.
  ASSERT_EQ(chmod(drop.c_str(), 0700), 0);
  EXPECT_EQ(NamesIn(drop), (std::vector<std::string>{"new", "old"}));
  EXPECT_EQ(ReadFile(drop / "old"), (Bytes{0, 0, 0, 1}));
  EXPECT_EQ(ReadFile(drop / "new"), (Bytes{0, 0, 0, 1}));
}

TEST(Files, ReplacementsUnderWayAtOnceEachKeepTheirOwnFile) {
  const TemporaryFolder folder;
  const Path target = PathOf(folder / "file");
  OutputFile first(target, "new");
  // Same target and same tag, so the two temporary names must still differ.
  OutputFile second(target, "new");
  first.WriteU32(1);
  second.WriteU32(2);
  first.Replace();
  EXPECT_EQ(ReadFile(folder / "file"), (Bytes{0, 0, 0, 1}));
  // The first replacement must not have swept away the second file, which is still open; the last
  // to replace wins.
  second.Replace();
  EXPECT_EQ(ReadFile(folder / "file"), (Bytes{0, 0, 0, 2}));
  EXPECT_EQ(NamesIn(folder / ""), (std::vector<std::string>{"file"}));
}

TEST(Folders, AreCreatedOnRequestWithSearchPermission) {
  const TemporaryFolder folder;
  EXPECT_FALSE(AppendFolder(PathOf(folder / ""), "new", IfMissing::kFail));
  // The path of a folder comes back with a slash at its end, ready for a name to be appended.
  EXPECT_EQ(AppendFolder(PathOf(folder / ""), "new", IfMissing::kCreate), PathOf(folder / "new/"));
  EXPECT_EQ(fs::status(folder / "new").permissions() & fs::perms::owner_all, fs::perms::owner_all);
  WriteFile(folder / "file", {});
  // A file of that name is in the way, so even kCreate gives nothing.
  EXPECT_FALSE(AppendFolder(PathOf(folder / ""), "file", IfMissing::kCreate));
}

using FolderWalks = LibraryTest;

TEST_F(FolderWalks, ReportEachReachableFileOnceWithItsDate) {
  const TemporaryFolder folder;
  SetModificationTime(WriteFile(folder / "inner/file", {}), 1'000'000'000);
  WriteFile(folder / "skipped/file", {});
  // With the folder's path in front, this name passes the 255 characters that a Path can hold, so
  // the file is not reachable.
  WriteFile(folder / std::string(250, 'n'), {});
  fs::create_symlink("nowhere", folder / "dangling");

  std::vector<DirectoryEntry> found;
  const auto note = [&](const DirectoryEntry& entry) { found.push_back(entry); };
  // One walk serves all three calls, and it remembers where it has been: the second call meets
  // inner again below the top folder but does not report its file twice.
  FolderWalk walk(Root());
  walk.ForEachFile(PathOf(folder / "inner/"), note);
  walk.ForEachFile(PathOf(folder / ""), note, PathOf(folder / "skipped/"));
  walk.ForEachFile(PathOf(folder / "missing/"), note);
  ASSERT_EQ(found.size(), 1U);
  EXPECT_EQ(found[0].path, PathOf(folder / "inner/file"));
  // A billion seconds after the start of 1970, in UTC.
  EXPECT_EQ(found[0].date, (DateTime{2001, 9, 9, 1, 46, 40}));
}

TEST_F(FolderWalks, EnterAtMost250Folders) {
  const TemporaryFolder folder;
  // One file in each folder, so the number of files tells how many folders were entered below the
  // top.
  for (int i = 0; i < 252; ++i) WriteFile(folder / std::to_string(i) / "file", {});
  int files = 0;
  FolderWalk(Root()).ForEachFile(PathOf(folder / ""), [&](const DirectoryEntry&) { ++files; });
  EXPECT_EQ(files, 249);  // the top folder counts too
}

}  // namespace
}  // namespace lum::test
