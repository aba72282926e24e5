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

// Owns a file descriptor, if it holds one.
class Descriptor {
 public:
  explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&& other) noexcept;
  ~Descriptor();

  bool IsOpen() const { return descriptor_ >= 0; }
  int Get() const { return descriptor_; }

 private:
  int descriptor_;
};

// A new version of `target`, written beside it under a name that no other writer is using, and then moved
// over it in one step: the target holds one whole version at every moment, whoever else is writing it. The
// new file is removed again unless Replace succeeds. It has the permissions of the file that it replaces.
class OutputFile final : public LUMStream {
 public:
  // The new file's name is `temporaryName` and a suffix of its own, which names this process. Files of that
  // name whose writers have stopped, unlocked and unchanged for an hour, are removed from the folder first,
  // if it can be listed. "io  " when the target's folder and that name do not fit in a path, or when the
  // folder cannot be opened or the file created.
  OutputFile(const Path& target, std::string_view temporaryName);
  ~OutputFile() override;

  void Read(std::span<uint8_t> destination) override;
  // "eof " for a short write, though one may come to light only in Replace.
  void Write(std::span<const uint8_t> source) override;

  // Puts the file on the disk, moves it over the target and then puts the move itself on the disk, where the
  // folder can be read: "eof " when the first or the last fails, and "flck", with the target as it was, when
  // the move does.
  void Replace();

 private:
  Path target_;
  Descriptor folder_;
  bool folderReadable_ = false;  // or open for its path only
  // Within the folder; the temporary name and the suffix may take it beyond a path's usual length.
  std::array<char, Path::kBlockSize + 32> temporaryName_{};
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

 private:
  Descriptor folder_;  // closing it lets go of the lock
};

// Empty when the block holds no NUL.
std::optional<Path> ReadPathBlock(LUMStream& stream);

}  // namespace lum
