#include "frame/files/file.h"

#include <sys/stat.h>

#include <algorithm>

#include "frame/code.h"

namespace lum {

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

OutputFile::OutputFile(const Path& path) : path_(path) {
  std::remove(path.CString());
  file_.reset(std::fopen(path.CString(), "wb"));
  Require(file_ != nullptr, "io  "_code);
}

OutputFile::~OutputFile() {
  if (!keep_) std::remove(path_.CString());
}

void OutputFile::Read(std::span<uint8_t> /*destination*/) { Fail("gen "_code); }

void OutputFile::Write(std::span<const uint8_t> source) {
  if (source.empty()) return;
  Require(std::fwrite(source.data(), 1, source.size(), file_.get()) == source.size(), "eof "_code);
  Seek(Position() + static_cast<uint32_t>(source.size()));
}

void OutputFile::Flush() {
  // A caller may have gone on after a failed write; the file is incomplete all the same.
  const bool intact = std::ferror(file_.get()) == 0;
  Require(std::fclose(file_.release()) == 0 && intact, "eof "_code);
}

void OutputFile::Close() {
  Flush();
  keep_ = true;
}

void OutputFile::CloseAndReplace(const Path& target) {
  Flush();
  Require(std::rename(path_.CString(), target.CString()) == 0, "flck"_code);
  keep_ = true;
}

Path TemporaryPathBeside(const Path& target) {
  Path temporary = target.Folder();
  Require(temporary.Append("###Temp###"), "io  "_code);
  return temporary;
}

std::optional<Path> ReadPathBlock(LUMStream& stream) {
  std::array<uint8_t, Path::kBlockSize> block;
  stream.Read(block);
  return Path::From(reinterpret_cast<const char*>(block.data()));
}

}  // namespace lum
