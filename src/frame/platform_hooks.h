// Everything that the library asks a platform about where things are. platform_hooks.cpp names nothing; a
// port replaces that one file. The hooks are called with the root locked.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/code.h"
#include "frame/files/folder.h"
#include "frame/files/path.h"

namespace lum {

// The maker's top folder, in which the library keeps its folder "Color".
std::optional<Path> PlatformVendorFolder(FolderScope scope, IfMissing ifMissing);

// Whether the user's folders and the shared ones are two places to search: for profiles, and for presets.
bool PlatformHasSharedFolders();
bool PlatformHasSharedSettingsFolders();

// Where the operating system keeps its own profiles.
std::optional<Path> SystemProfilesFolder(FolderScope scope, IfMissing ifMissing);

// The file of the system's profile for "sysC", "sysG", "sysI", "sysO", "sysP" or "sysR".
std::optional<Path> PlatformSystemProfile(Code code);

// The file of a display's profile; without a number, the main display's. Where there is none, sRGB serves.
std::optional<Path> PlatformDisplayProfile(std::optional<uint32_t> display);

// The file through which applications share their colour workflow. It need not exist yet.
std::optional<Path> PlatformCentralConfigFile();

// A file of the running application, which counts as installed for as long as the file exists.
std::optional<Path> PlatformApplicationPath();

struct FileStatus {
  uint64_t stamp = 0;  // of the last change, in a unit of the platform's choosing; larger is newer
  uint64_t size = 0;
};

// Asked about the central file and the files that it names; empty for one that does not exist.
std::optional<FileStatus> CentralConfigFileInfo(const Path& path);

// The present moment, comparable with the stamps of files.
uint64_t PlatformCurrentStamp();

}  // namespace lum
