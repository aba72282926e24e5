/*
 * Answers the library's questions about folders, profiles, files and time from a TestPlatform
 * instead of the real system. The hooks read the current platform through one global pointer,
 * which its constructor sets and its destructor clears; with no platform they answer nothing,
 * false or zero. The test helpers below them make temporary folders, read, write and date files,
 * and limit file sizes. File helpers throw on failure.
 */
#include "support/platform_hooks.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>

#include "frame/platform_hooks.h"

namespace lum {
namespace {

namespace fs = std::filesystem;

// Not owned. There is room for one platform at a time: a second would replace the first, and the
// end of either clears the pointer.
const test::TestPlatform* gPlatform = nullptr;

// An empty path stands for a file that the test has not set, and becomes no answer.
std::optional<Path> Named(const fs::path& path) {
  return path.empty() ? std::nullopt : Path::From(path.c_str());
}

std::optional<Path> Named(const std::map<uint32_t, fs::path>& paths, uint32_t key) {
  return paths.contains(key) ? Named(paths.at(key)) : std::nullopt;
}

std::optional<Path> PlatformFolder(std::string_view name, IfMissing ifMissing) {
  return gPlatform ? AppendFolder(Named(*gPlatform / ""), name, ifMissing) : std::nullopt;
}

// The 64-bit factor comes first so that the product is 64 bits wide: 1.5 seconds give 1500000000.
uint64_t Nanoseconds(const timespec& time) { return uint64_t{1'000'000'000} * time.tv_sec + time.tv_nsec; }

}  // namespace

std::optional<Path> PlatformVendorFolder(FolderScope scope, IfMissing ifMissing) {
  return PlatformFolder(scope == FolderScope::kUser ? "user" : "shared", ifMissing);
}

bool PlatformHasSharedFolders() { return gPlatform && gPlatform->hasSharedFolders; }

bool PlatformHasSharedSettingsFolders() { return PlatformHasSharedFolders(); }

std::optional<Path> SystemProfilesFolder(FolderScope scope, IfMissing ifMissing) {
  // Nests the scope inside "system", and `ifMissing` applies to both levels.
  return AppendFolder(PlatformFolder("system", ifMissing), scope == FolderScope::kUser ? "user" : "shared",
                      ifMissing);
}

std::optional<Path> PlatformSystemProfile(Code code) {
  return gPlatform ? Named(gPlatform->systemProfiles, code) : std::nullopt;
}

std::optional<Path> PlatformDisplayProfile(std::optional<uint32_t> display) {
  if (!gPlatform) return std::nullopt;
  // Without a display number the main display is meant; an unknown number gives nothing rather
  // than falling back to it.
  return display ? Named(gPlatform->displayProfiles, *display) : Named(gPlatform->mainDisplayProfile);
}

std::optional<Path> PlatformCentralConfigFile() {
  return gPlatform ? Named(*gPlatform / "workflow") : std::nullopt;
}

std::optional<Path> PlatformApplicationPath() {
  return gPlatform ? Named(gPlatform->applicationPath) : std::nullopt;
}

std::optional<FileStatus> CentralConfigFileInfo(const Path& path) {
  struct stat status;
  if (!gPlatform || stat(path.CString(), &status) != 0) return std::nullopt;
  // Runs after the status was taken and before it is returned, so a test can change the file here
  // and the caller still gets the older stamp and size.
  if (gPlatform->afterFileInfo) gPlatform->afterFileInfo(path.CString());
  return FileStatus{.stamp = Nanoseconds(status.st_mtim), .size = static_cast<uint64_t>(status.st_size)};
}

uint64_t PlatformCurrentStamp() {
  if (!gPlatform) return 0;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // A stamp set by the test wins over the clock, which makes time repeatable.
  return gPlatform->currentStamp.value_or(Nanoseconds(now));
}

namespace test {

TemporaryFolder::TemporaryFolder() {
  std::string name = fs::temp_directory_path() / "lum-XXXXXX";
  // mkdtemp replaces the six X's in place, so `name` holds the real folder afterwards.
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make " + name);
  path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
  // With an error code remove_all reports failure there instead of throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path WriteFile(const fs::path& path, std::span<const uint8_t> bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream buffers, so a full disk may show only when flushed. A failed open or write is
  // caught here too, as the stream stays in its failed state.
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
  return path;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::vector<uint8_t> bytes(fs::file_size(path));
  std::ifstream file(path, std::ios::binary);
  // The buffer has the file's size, so a read that comes up short sets the fail state and throws.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return bytes;
}

void SetModificationTime(const fs::path& path, int64_t secondsSince1970) {
  const timespec time = {.tv_sec = static_cast<time_t>(secondsSince1970)};
  // Sets the access time along with the modification time, both on a whole second.
  const timespec times[] = {time, time};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot date " + path.string());
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename());
  // Directory iteration has no set order, so sorting lets tests compare whole lists.
  std::ranges::sort(names);
  return names;
}

FullDisk::FullDisk(uint32_t room) {
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error instead. The signal stays ignored after the destructor.
  std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &oldLimit_);
  // Only the soft limit drops. The hard limit is kept, because an ordinary process could not raise
  // it again in the destructor. The limit holds for each file the whole process writes, not for
  // their total.
  const rlimit limit = {.rlim_cur = room, .rlim_max = oldLimit_.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk() { setrlimit(RLIMIT_FSIZE, &oldLimit_); }

TestPlatform::TestPlatform() { gPlatform = this; }

TestPlatform::~TestPlatform() { gPlatform = nullptr; }

}  // namespace test
}  // namespace lum
