#include "frame/files/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "frame/code.h"

namespace lum {
namespace {

// Shared by the roots of a process, whose locks do not keep one another out.
std::atomic<uint32_t> gTemporaryCount = 0;

// As fopen makes them; the process's umask narrows these.
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

constexpr int kNameAttempts = 100;

}  // namespace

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

OutputFile::OutputFile(const Path& target, std::string_view temporaryName) : target_(target) {
  const std::optional<Path> stem = target.Folder().With(temporaryName);
  Require(stem.has_value(), "io  "_code);
  // The process tells apart the writers of two programs, the count those of one. A name that a writer left
  // behind when it stopped halfway is passed over.
  for (int attempt = 0; attempt < kNameAttempts && !file_; ++attempt) {
    std::snprintf(temporaryPath_.data(), temporaryPath_.size(), "%s.%x.%x", stem->CString(),
                  static_cast<unsigned>(getpid()), static_cast<unsigned>(gTemporaryCount++));
    const int descriptor = open(temporaryPath_.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (descriptor < 0 && errno == EEXIST) continue;
    Require(descriptor >= 0, "io  "_code);
    file_.reset(fdopen(descriptor, "wb"));
    if (!file_) {
      close(descriptor);
      std::remove(temporaryPath_.data());
    }
    Require(file_ != nullptr, "io  "_code);
  }
  Require(file_ != nullptr, "io  "_code);
}

OutputFile::~OutputFile() {
  if (!replaced_) std::remove(temporaryPath_.data());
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
  const bool written =
      std::ferror(file_.get()) == 0 && std::fflush(file_.get()) == 0 && fsync(fileno(file_.get())) == 0;
  Require(std::fclose(file_.release()) == 0 && written, "eof "_code);
  Require(std::rename(temporaryPath_.data(), target_.CString()) == 0, "flck"_code);
  replaced_ = true;
}

void RemoveFile(const Path& path) { std::remove(path.CString()); }

FolderLock::FolderLock(const Path& folder)
    : descriptor_(open(folder.IsEmpty() ? "." : folder.CString(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (descriptor_ < 0) return;
  while (flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FolderLock::~FolderLock() {
  // Which also lets go of the lock.
  if (descriptor_ >= 0) close(descriptor_);
}

std::optional<Path> ReadPathBlock(LUMStream& stream) {
  std::array<uint8_t, Path::kBlockSize> block;
  stream.Read(block);
  return Path::From(reinterpret_cast<const char*>(block.data()));
}

}  // namespace lum
