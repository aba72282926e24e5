// A platform that names no folder and no file.
#include "frame/platform_hooks.h"

namespace lum {

std::optional<Path> PlatformVendorFolder(FolderScope, IfMissing) { return std::nullopt; }

// With no folder named at all, there is no second place to search, for profiles or for presets.
bool PlatformHasSharedFolders() { return false; }

bool PlatformHasSharedSettingsFolders() { return false; }

std::optional<Path> SystemProfilesFolder(FolderScope, IfMissing) { return std::nullopt; }

std::optional<Path> PlatformSystemProfile(Code) { return std::nullopt; }

std::optional<Path> PlatformDisplayProfile(std::optional<uint32_t>) { return std::nullopt; }

std::optional<Path> PlatformCentralConfigFile() { return std::nullopt; }

std::optional<Path> PlatformApplicationPath() { return std::nullopt; }

std::optional<FileStatus> CentralConfigFileInfo(const Path&) { return std::nullopt; }

// A constant is enough here: CentralConfigFileInfo reports every file as missing, so it supplies
// no stamp to compare with this one.
uint64_t PlatformCurrentStamp() { return 0; }

}  // namespace lum
