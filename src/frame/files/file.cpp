#include "frame/files/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <utility>

#include "frame/code.h"

namespace lum {
namespace {

// Shared by the roots of a process, whose locks do not keep one another out.
std::atomic<uint32_t> gTemporaryCount = 0;

// As fopen makes them; the process's umask narrows these.
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
// What a new version keeps of the old one's mode. Not the set-id bits, which would make a file that others
// may write a program that runs as its owner, nor the sticky bit, which means nothing on a file.
constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

// A temporary file unchanged for this long is no longer being written. Its writer's lock cannot tell that
// alone: a writer makes its file a moment before it locks it.
constexpr time_t kAbandonedAfterSeconds = 60 * 60;

constexpr int kNameAttempts = 100;

struct DirCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

Descriptor OpenFolder(const Path& folder, int access = O_RDONLY) {
  return Descriptor(open(folder.IsEmpty() ? "." : folder.CString(), access | O_DIRECTORY | O_CLOEXEC));
}

// The process that a temporary file's name gives, as `stem`.<process>.<count> in hexadecimal, the way a
// writer spells them: lower case, without leading zeros. None for any other name, which no writer made.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view stem) {
  if (!name.starts_with(stem)) return std::nullopt;
  name.remove_prefix(stem.size());
  const auto hexadecimal = [&name]() -> std::optional<uint32_t> {
    if (!name.starts_with('.')) return std::nullopt;
    name.remove_prefix(1);
    const size_t length = std::min(name.find_first_not_of("0123456789abcdef"), name.size());
    if (length == 0 || (length > 1 && name.front() == '0')) return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + length, value, 16);
    if (error != std::errc()) return std::nullopt;
    name.remove_prefix(length);
    return value;
  };
  const std::optional<uint32_t> process = hexadecimal();
  const std::optional<uint32_t> count = hexadecimal();
  if (!process || !count || !name.empty() || *process == 0 || *process > INT32_MAX) return std::nullopt;
  return static_cast<pid_t>(*process);
}

// Whether it may run on this machine: a process of another user's cannot be signalled, but exists.
bool IsRunning(pid_t process) { return kill(process, 0) == 0 || errno != ESRCH; }

// Whether another may hold a lock on the file, as its writer does until the file has its name. The probe asks
// for a shared lock, which a descriptor open only for reading may take on every file system, and any failure
// counts as a lock held but where the file system keeps no locks.
bool IsLocked(const Descriptor& file) {
  return flock(file.Get(), LOCK_SH | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP;
}

// A writer that stopped halfway, killed or cut off, left its temporary file behind. Such a file goes once its
// process has gone, nothing holds the lock on it and it has not changed for an hour. A writer on another
// machine that shares the folder, or in another pid namespace, whose process this one cannot see, holds the
// lock from just after making the file until it has its name.
void RemoveAbandonedFiles(const Descriptor& folder, std::string_view stem) {
  // A descriptor of its own, which the listing takes over.
  const int copy = openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::unique_ptr<DIR, DirCloser> listing(copy < 0 ? nullptr : fdopendir(copy));
  if (copy >= 0 && !listing) close(copy);
  while (const dirent* entry = listing ? readdir(listing.get()) : nullptr) {
    const std::optional<pid_t> writer = WriterOf(entry->d_name, stem);
    if (!writer || IsRunning(*writer)) continue;
    const Descriptor file(
        openat(folder.Get(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!file.IsOpen() || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    if (std::time(nullptr) - status.st_mtime > kAbandonedAfterSeconds && !IsLocked(file))
      unlinkat(folder.Get(), entry->d_name, 0);
  }
}

// Linux answers EINVAL or EROFS for a file that its file system cannot sync.
bool SyncFolder(const Descriptor& folder) {
  return fsync(folder.Get()) == 0 || errno == EINVAL || errno == EROFS;
}

}  // namespace

Descriptor::~Descriptor() {
  if (IsOpen()) close(descriptor_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

InputFile::InputFile(const Path& path) : file_(std::fopen(path.CString(), "rb")) {
  struct stat status;
  Require(file_ && fstat(fileno(file_.get()), &status) == 0, "fnf "_code);
  size_ = static_cast<uint32_t>(std::min<int64_t>(status.st_size, UINT32_MAX));
}

void InputFile::Read(std::span<uint8_t> destination) { Require(ReadPadded(destination), "eof "_code); }

bool InputFile::ReadPadded(std::span<uint8_t> destination) {
  if (destination.empty()) return true;
  // A seek costs a system call, which reading in order need not pay.
  if (filePosition_ != Position()) Require(fseeko(file_.get(), Position(), SEEK_SET) == 0, "eof "_code);
  const size_t wanted = std::min<size_t>(destination.size(), UINT32_MAX - Position());
  const size_t count = std::fread(destination.data(), 1, wanted, file_.get());
  filePosition_ = Position() + static_cast<uint32_t>(count);
  if (count < destination.size()) {
    std::ranges::fill(destination.subspan(count), 0);
    std::clearerr(file_.get());
    return false;
  }
  Seek(filePosition_);
  return true;
}

OutputFile::OutputFile(const Path& target, std::string_view temporaryName)
    : target_(target), folder_(OpenFolder(target.Folder())) {
  // A folder that may be written but not read (mode -wx) is opened for its path only, which the *at calls
  // take as well; such a folder can be neither listed nor synced.
  folderReadable_ = folder_.IsOpen();
  if (!folderReadable_ && errno == EACCES) folder_ = OpenFolder(target.Folder(), O_PATH);
  Require(target.Folder().With(temporaryName).has_value() && folder_.IsOpen(), "io  "_code);
  if (folderReadable_) RemoveAbandonedFiles(folder_, temporaryName);
  // The umask may narrow the mode of the file replaced, which fchmod then restores: the new file is never
  // more open than the old one.
  struct stat status;
  const bool replacesFile = stat(target.CString(), &status) == 0 && S_ISREG(status.st_mode);
  const mode_t mode = replacesFile ? status.st_mode & kPermissionBits : kFileMode;

  // The process tells apart the writers of two programs, the count those of one. A name that a writer left
  // behind when it stopped halfway is passed over.
  for (int attempt = 0; attempt < kNameAttempts && !file_; ++attempt) {
    std::snprintf(temporaryName_.data(), temporaryName_.size(), "%.*s.%x.%x",
                  static_cast<int>(temporaryName.size()), temporaryName.data(),
                  static_cast<unsigned>(getpid()), static_cast<unsigned>(gTemporaryCount++));
    const int descriptor =
        openat(folder_.Get(), temporaryName_.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0 && errno == EEXIST) continue;
    Require(descriptor >= 0, "io  "_code);
    // Held until the file has its name, as the sign that it is being written.
    flock(descriptor, LOCK_EX | LOCK_NB);
    if (!replacesFile || fchmod(descriptor, mode) == 0) file_.reset(fdopen(descriptor, "wb"));
    if (!file_) {
      close(descriptor);
      unlinkat(folder_.Get(), temporaryName_.data(), 0);
      Fail("io  "_code);
    }
  }
  Require(file_ != nullptr, "io  "_code);
}

OutputFile::~OutputFile() {
  if (!replaced_) unlinkat(folder_.Get(), temporaryName_.data(), 0);
}

void OutputFile::Read(std::span<uint8_t> /*destination*/) { Fail("gen "_code); }

void OutputFile::Write(std::span<const uint8_t> source) {
  if (source.empty()) return;
  Require(std::fwrite(source.data(), 1, source.size(), file_.get()) == source.size(), "eof "_code);
  Seek(Position() + static_cast<uint32_t>(source.size()));
}

void OutputFile::Replace() {
  // A caller may have gone on after a failed write; the file is incomplete all the same. Without the sync, a
  // crash soon after the rename could leave the target empty.
  Require(std::ferror(file_.get()) == 0 && std::fflush(file_.get()) == 0 && fsync(fileno(file_.get())) == 0,
          "eof "_code);
  // The name is the end of the path, so it ends with the path's NUL.
  Require(renameat(folder_.Get(), temporaryName_.data(), folder_.Get(), target_.Name().data()) == 0,
          "flck"_code);
  replaced_ = true;
  // Until the folder is on the disk too, a crash could still bring back the old version; in one that cannot
  // be read, that is as lasting as the rename can be.
  Require(std::fclose(file_.release()) == 0 && (!folderReadable_ || SyncFolder(folder_)), "eof "_code);
}

void RemoveFile(const Path& path) { std::remove(path.CString()); }

FolderLock::FolderLock(const Path& folder) : folder_(OpenFolder(folder)) {
  if (!folder_.IsOpen()) return;
  while (flock(folder_.Get(), LOCK_EX) != 0 && errno == EINTR) {
  }
}

std::optional<Path> ReadPathBlock(LUMStream& stream) {
  std::array<uint8_t, Path::kBlockSize> block;
  stream.Read(block);
  return Path::From(reinterpret_cast<const char*>(block.data()));
}

}  // namespace lum
