#pragma once

#include <span>

#include "catalogue/cache_file.h"
#include "catalogue/database_entry.h"
#include "frame/root_object.h"

namespace lum {

// The catalogue of the built-in profiles and those in the colour folders. It never changes: the root gets a
// new one only once that is complete, so the host's callbacks cannot meet or release a half-made one.
class LUMDatabase final : public LUMRoot {
 public:
  LUMDatabase(LUMGlobals& root, std::span<const ProfileFile> files, Progress progress);

  FolderFingerprint Fingerprint() const { return fingerprint_; }
  // In the order of a menu.
  std::span<const LUMDatabaseEntry> Entries() const { return entries_; }

  // Both answer null when there is no such profile.
  ProfileRef FindByID(const ProfileIdentifier& id) const;
  ProfileRef FindByDescription(const LUMString& description) const;

  bool AllEntriesHaveID() const;

 private:
  void SortAndMarkDuplicates();

  FolderFingerprint fingerprint_;
  Vector<LUMDatabaseEntry> entries_;
};

}  // namespace lum
