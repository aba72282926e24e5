// The platform hooks of the test programs, and the temporary files that they name.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lum::test {

// A new, empty folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

// Makes the folders on the way, and answers the path.
std::filesystem::path WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);
void SetModificationTime(const std::filesystem::path& path, int64_t secondsSince1970);

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

// While it lives, no file of this process grows beyond `room` bytes.
class FullDisk {
 public:
  explicit FullDisk(uint32_t room);
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk();

 private:
  rlimit oldLimit_;
};

// The hooks name nothing, as the shipped ones do, except while one of these lives. Then the maker's folders
// are "user/" and "shared/" in a temporary folder, the system's the same two inside "system/", and the
// central workflow file "workflow"; none exists at first. Stamps are nanoseconds since 1970.
class TestPlatform : public TemporaryFolder {
 public:
  TestPlatform();
  ~TestPlatform();

  bool hasSharedFolders = true;
  std::map<uint32_t, std::filesystem::path> systemProfiles;  // by code
  std::filesystem::path mainDisplayProfile;
  std::map<uint32_t, std::filesystem::path> displayProfiles;  // by display number
  std::filesystem::path applicationPath;
  std::optional<uint64_t> currentStamp;  // in place of the clock
  // Called once the hooks have looked at a file, as though another program changed it then.
  std::function<void(const std::filesystem::path&)> afterFileInfo;
};

}  // namespace lum::test
