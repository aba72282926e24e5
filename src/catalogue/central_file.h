// The central file, in which each application that shares the colour workflow keeps one record.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "frame/files/path.h"
#include "frame/memory.h"
#include "lum/catalogue.h"

namespace lum {

// Padded with zeros; a name that fills it has no terminator.
using ApplicationName = std::array<char, kLUMApplicationNameSize>;

struct Workflow {
  // Otherwise the application has a workflow of its own, which the values describe.
  bool FollowsSettingsFile() const { return value1 == 0 && value2 == 0; }

  Path settingsPath;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
};

struct ApplicationRecord {
  bool IsInstalled() const;

  ApplicationName name{};
  uint32_t leads = 0;  // not 0: sets the workflow for the applications with older records
  Path applicationPath;
  Workflow workflow;
  uint64_t stamp = 0;  // of writing
};

using ApplicationRecords = Vector<ApplicationRecord>;

// The central file as it is at present.
class CentralFile {
 public:
  // "fnf " when there is none.
  explicit CentralFile(LUMGlobals& root);

  uint64_t Stamp() const { return stamp_; }
  // "iCfg" when the file is not a whole number of records or one is damaged.
  ApplicationRecords ReadRecords(uint64_t maxCount = UINT64_MAX) const;

  // Puts the record in place of the one with its name, and drops those of applications that have gone. "io  "
  // when the file cannot be created. On failure the old file stays as it was.
  static void Publish(LUMGlobals& root, const ApplicationRecord& record);

 private:
  LUMGlobals& root_;
  Path path_;
  uint64_t stamp_ = 0;
};

}  // namespace lum
