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

#include "frame/code.h"

namespace lum {
namespace {

// Shared by the roots of a process, whose locks do not keep one another out.
std::atomic<uint32_t> gTemporaryCount = 0;

// As fopen makes them; the process's umask narrows these.
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
constexpr mode_t kModeBits = S_ISUID | S_ISGID | S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO;

constexpr int kNameAttempts = 100;

struct DirCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

Descriptor OpenFolder(const Path& folder) {
  return Descriptor(open(folder.IsEmpty() ? "." : folder.CString(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The process that a temporary file's name gives, as `stem`.<process>.<count> in hexadecimal; none for any
// other name.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view stem) {
  if (!name.starts_with(stem)) return std::nullopt;
  name.remove_prefix(stem.size());
  const auto hexadecimal = [&name]() -> std::optional<uint32_t> {
    if (!name.starts_with('.')) return std::nullopt;
    const char* const digits = name.data() + 1;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits, name.data() + name.size(), value, 16);
    if (error != std::errc() || end == digits) return std::nullopt;
    name.remove_prefix(end - name.data());
    return value;
  };
  const std::optional<uint32_t> process = hexadecimal();
  const std::optional<uint32_t> count = hexadecimal();
  if (!process || !count || !name.empty() || *process == 0 || *process > INT32_MAX) return std::nullopt;
  return static_cast<pid_t>(*process);
}

// Whether it may run on this machine: a process of another user's cannot be signalled, but exists.
bool IsRunning(pid_t process) { return kill(process, 0) == 0 || errno != ESRCH; }

// A writer that stopped halfway, killed or cut off, left its temporary file behind. Such a file goes once its
// process has gone and nothing holds the lock on it, which a writer on another machine that shares the
// folder, whose process this one cannot see, would.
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
    // A file system without locks holds none.
    if (flock(file.Get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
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
  Require(target.Folder().With(temporaryName).has_value() && folder_.IsOpen(), "io  "_code);
  RemoveAbandonedFiles(folder_, temporaryName);
  // The umask may narrow the mode of the file replaced, which fchmod then restores: the new file is never
  // more open than the old one.
  struct stat status;
  const bool replacesFile = stat(target.CString(), &status) == 0 && S_ISREG(status.st_mode);
  const mode_t mode = replacesFile ? status.st_mode & kModeBits : kFileMode;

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
  // Until the folder is on the disk too, a crash could still bring back the old version.
  Require(std::fclose(file_.release()) == 0 && SyncFolder(folder_), "eof "_code);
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
