// Files as streams. Everything that the library reads from a disk or writes to one passes through here.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "frame/files/path.h"
#include "frame/stream.h"

namespace lum {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class InputFile final : public LUMStream {
 public:
  // "fnf " when the file cannot be opened.
  explicit InputFile(const Path& path);

  // Fills what lies beyond the end with zeros, and then fails with "eof ".
  void Read(std::span<uint8_t> destination) override;
  // The same, but answers false in place of failing.
  bool ReadPadded(std::span<uint8_t> destination);

  // As it was on opening. Positions have 32 bits, so a longer file counts as UINT32_MAX bytes.
  uint32_t Size() const { return size_; }

 private:
  std::unique_ptr<std::FILE, FileCloser> file_;
  uint32_t size_ = 0;
  uint32_t filePosition_ = 0;  // catches up with the stream's at the next read
};

// A new version of `target`, written beside it under a name that no other writer is using, and then moved
// over it in one step: the target holds one whole version at every moment, whoever else is writing it. The
// new file is removed again unless Replace succeeds.
class OutputFile final : public LUMStream {
 public:
  // The new file's name is `temporaryName` and a suffix of its own. "io  " when the target's folder and that
  // name do not fit in a path, or when the file cannot be created.
  OutputFile(const Path& target, std::string_view temporaryName);
  ~OutputFile() override;

  void Read(std::span<uint8_t> destination) override;
  // "eof " for a short write, though one may come to light only in Replace.
  void Write(std::span<const uint8_t> source) override;

  // Puts the file on the disk and moves it over the target: "eof " when the first fails, and "flck", with the
  // target as it was, when the second does.
  void Replace();

 private:
  // The folder, the temporary name and the suffix, which may take a path beyond its usual length.
  std::array<char, Path::kBlockSize + 32> temporaryPath_{};
  Path target_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  bool replaced_ = false;
};

// Any failure is ignored.
void RemoveFile(const Path& path);

// Keeps every other holder of a lock on the same folder waiting, in this process or another, for as long as
// it lives: the way to read a file that several programs share and write it anew without losing what another
// wrote in between. On a file system that has no such locks the folder is used unlocked.
class FolderLock {
 public:
  explicit FolderLock(const Path& folder);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  int descriptor_;
};

// Empty when the block holds no NUL.
std::optional<Path> ReadPathBlock(LUMStream& stream);

}  // namespace lum
