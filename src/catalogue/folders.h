// The layout of the colour folders, and the profile files in them.
#pragma once

#include <optional>

#include "frame/code.h"
#include "frame/files/folder.h"
#include "frame/memory.h"

namespace lum {

// "Settings" for "OvCs" and "OvCO", its "Recommended" for "OvCR", and "Proofing" for "OvPs".
std::optional<Path> PresetFolderPath(Code kind, FolderScope scope);

struct ProfileFile {
  bool operator==(const ProfileFile&) const = default;

  Path path;
  DateTime date;
  bool recommended = false;
  bool inMPProfiles = false;
};

// The files with a profile's extension, none of which is opened. Those of "Recommended" come first.
Vector<ProfileFile> ScanProfileFolders(LUMGlobals& root);

}  // namespace lum
