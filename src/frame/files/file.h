// Files as streams. Everything that the library reads from a disk or writes to one passes through here.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>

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

// A new file, written from start to end. It is removed again unless Close or CloseAndReplace succeeds.
class OutputFile final : public LUMStream {
 public:
  // Removes any file of that name first. "io  " when the file cannot be created.
  explicit OutputFile(const Path& path);
  ~OutputFile() override;

  void Read(std::span<uint8_t> destination) override;
  // "eof " for a short write, though one may come to light only on closing.
  void Write(std::span<const uint8_t> source) override;

  void Close();
  // Moves the finished file over `target` in one step; "flck", with the target as it was, when that fails.
  void CloseAndReplace(const Path& target);

 private:
  void Flush();

  Path path_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  bool keep_ = false;
};

// Where to write the file that is to replace `target`; "io  " when that path would be too long.
Path TemporaryPathBeside(const Path& target);

// Empty when the block holds no NUL.
std::optional<Path> ReadPathBlock(LUMStream& stream);

}  // namespace lum
