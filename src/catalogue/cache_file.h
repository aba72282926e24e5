// The cache file, which spares the catalogue from opening profile files that have not changed.
#pragma once

#include <cstdint>
#include <span>

#include "catalogue/database_entry.h"
#include "catalogue/folders.h"

namespace lum {

// Changes whenever a profile file is added, removed, renamed or modified.
struct FolderFingerprint {
  static FolderFingerprint Of(std::span<const ProfileFile> files);
  bool operator==(const FolderFingerprint&) const = default;

  uint32_t fileCount = 0;
  uint32_t checksum = 0;
};

// The host's callback, if there is one.
struct Progress {
  LUMProgressProc callback = nullptr;
  void* refcon = nullptr;
};

// Brings the cache file up to date, and answers the entries of those files that are usable profiles. Trouble
// with the cache file is never a failure.
Vector<LUMDatabaseEntry> BuildCache(LUMGlobals& root, std::span<const ProfileFile> files, Progress progress);

}  // namespace lum
