/*
 * Reads and rewrites the file of fixed-size application records. ReadRecords loads records from
 * the path found at construction, and Publish does a full cycle under a folder lock: read, put in
 * the new record, write a temporary file, replace the old one. ReadRecord and WriteRecord must
 * keep the same fields in the same order.
 */
#include "catalogue/central_file.h"

#include <algorithm>

#include "catalogue/native_order.h"
#include "frame/files/file.h"
#include "frame/platform_hooks.h"

namespace lum {
namespace {

// Must match the bytes that WriteRecord puts out, as the record count is derived from it: 1192
// bytes hold two records, 1200 are refused, and an empty file holds none.
constexpr uint32_t kRecordSize = 596;

Path ReadPath(LUMStream& input) {
  const std::optional<Path> path = ReadPathBlock(input);
  Require(path.has_value(), "iCfg"_code);
  return *path;
}

ApplicationRecord ReadRecord(LUMStream& input) {
  ApplicationRecord record;
  record.name = ReadNative<ApplicationName>(input);
  record.leads = input.ReadU32();
  record.workflow.value1 = input.ReadU32();
  record.workflow.value2 = input.ReadU32();
  record.applicationPath = ReadPath(input);
  record.workflow.settingsPath = ReadPath(input);
  record.stamp = ReadNative<uint64_t>(input);
  return record;
}

void WriteRecord(LUMStream& output, const ApplicationRecord& record) {
  WriteNative(output, record.name);
  output.WriteU32(record.leads);
  output.WriteU32(record.workflow.value1);
  output.WriteU32(record.workflow.value2);
  output.Write(record.applicationPath.Block());
  output.Write(record.workflow.settingsPath.Block());
  WriteNative(output, record.stamp);
}

}  // namespace

// Judged by whether a file is found at the application's path.
bool ApplicationRecord::IsInstalled() const { return CentralConfigFileInfo(applicationPath).has_value(); }

CentralFile::CentralFile(LUMGlobals& root)
    : root_(root), path_(PlatformCentralConfigFile().value_or(Path())) {
  const std::optional<FileStatus> status = CentralConfigFileInfo(path_);
  Require(status.has_value(), "fnf "_code);
  stamp_ = status->stamp;
}

ApplicationRecords CentralFile::ReadRecords(uint64_t maxCount) const {
  // Sized as opened: another program may replace the file at any moment, and each version holds whole
  // records. A replacement since the stamp was taken is read again at the next refresh.
  InputFile input(path_);
  Require(input.Size() % kRecordSize == 0, "iCfg"_code);
  ApplicationRecords records(root_);
  while (records.size() < std::min<uint64_t>(input.Size() / kRecordSize, maxCount))
    records.push_back(ReadRecord(input));
  return records;
}

void CentralFile::Publish(LUMGlobals& root, const ApplicationRecord& record) {
  const std::optional<Path> path = PlatformCentralConfigFile();
  Require(path.has_value(), "io  "_code);
  // Another program publishing in between would otherwise lose its record.
  const FolderLock lock(path->Folder());
  // The constructor fails without a file, so a missing one is treated as an empty list.
  ApplicationRecords records =
      CentralConfigFileInfo(*path) ? CentralFile(root).ReadRecords() : ApplicationRecords(root);
  // Noted before the new record joins the list. The first record is written even if its
  // application cannot be found; later on, the record being published can be dropped like the
  // others.
  const bool isFirst = records.empty();
  if (const auto own = std::ranges::find(records, record.name, &ApplicationRecord::name);
      own != records.end()) {
    *own = record;
  } else {
    records.push_back(record);
  }

  OutputFile output(*path, "###Temp###");
  for (const ApplicationRecord& kept : records) {
    if (isFirst || kept.IsInstalled()) WriteRecord(output, kept);
  }
  output.Replace();
}

}  // namespace lum
