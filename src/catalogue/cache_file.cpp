#include "catalogue/cache_file.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "catalogue/native_order.h"
#include "frame/crc32.h"

namespace lum {
namespace {

constexpr std::string_view kCacheName = "LUMCache10.lst";
constexpr std::string_view kTemporaryName = "LUMCache10tmp.lst";

constexpr Code kCacheMagic = "OVPC"_code;
constexpr uint32_t kCacheVersion = 4;

// Followed by one record for each file of the fingerprint.
struct CacheHeader {
  Code magic = kCacheMagic;
  uint32_t version = kCacheVersion;
  uint32_t reserved = 0;
  FolderFingerprint fingerprint;
};

std::optional<Path> ProfileCacheFilePath(std::string_view name) {
  const std::optional<Path> folder = FindColorFolder(FolderScope::kShared, IfMissing::kCreate);
  return folder ? folder->With(name) : std::nullopt;
}

// Gathers the entries of a set of files: from old records where they are current, else from the files.
class EntryCollector {
 public:
  EntryCollector(LUMGlobals& root, std::span<const ProfileFile> files, Progress progress)
      : root_(root),
        files_(files),
        header_{.fingerprint = FolderFingerprint::Of(files)},
        progress_(progress),
        entries_(root) {}

  // Fails when the cache file is of no use.
  void UseCache(const Path& cachePath);
  // Starts afresh, and writes a new cache file if that is possible.
  void Rebuild(const std::optional<Path>& cachePath);

  Vector<LUMDatabaseEntry> TakeEntries() { return std::move(entries_); }

 private:
  void Update(InputFile& oldCache, uint32_t recordCount, const Path& cachePath);
  // Answers which of the files have been dealt with.
  Vector<bool> CarryOver(InputFile& oldCache, uint32_t recordCount, OutputFile& output);
  void ReportProgress(uint32_t index) const;
  void AddFile(const ProfileFile& file, OutputFile* output);
  // False when the record describes no usable profile.
  bool AppendEntry(const ProfileCacheRecord& record);

  LUMGlobals& root_;
  std::span<const ProfileFile> files_;
  CacheHeader header_;
  Progress progress_;
  Vector<LUMDatabaseEntry> entries_;
};

void EntryCollector::UseCache(const Path& cachePath) {
  InputFile cache(cachePath);
  const auto [magic, version, reserved, fingerprint] = ReadNative<CacheHeader>(cache);
  Require(magic == kCacheMagic && version == kCacheVersion, "io  "_code);
  if (fingerprint != header_.fingerprint) return Update(cache, fingerprint.fileCount, cachePath);
  for (uint32_t i = 0; i < fingerprint.fileCount; ++i) {
    if (const auto record = ProfileCacheRecord::Read(root_, cache)) AppendEntry(*record);
  }
}

void EntryCollector::Update(InputFile& oldCache, uint32_t recordCount, const Path& cachePath) {
  OutputFile output(cachePath, kTemporaryName);
  WriteNative(output, header_);
  const Vector<bool> carried = CarryOver(oldCache, recordCount, output);
  for (uint32_t i = 0; i < files_.size(); ++i) {
    ReportProgress(i);
    if (!carried[i]) AddFile(files_[i], &output);
  }
  output.Replace();
}

Vector<bool> EntryCollector::CarryOver(InputFile& oldCache, uint32_t recordCount, OutputFile& output) {
  const auto pathOf = [this](uint32_t index) -> const Path& { return files_[index].path; };
  Vector<uint32_t> byPath(files_.size(), root_);
  std::iota(byPath.begin(), byPath.end(), 0);
  std::ranges::sort(byPath, {}, pathOf);

  // Only records of the files in hand are kept, each once, so that the new cache has one record a file.
  Vector<bool> carried(files_.size(), false, root_);
  for (uint32_t i = 0; i < recordCount; ++i) {
    const auto record = ProfileCacheRecord::Read(root_, oldCache);
    if (!record) continue;
    const auto found = std::ranges::lower_bound(byPath, record->file.path, {}, pathOf);
    if (found == byPath.end() || files_[*found] != record->file || carried[*found] || !AppendEntry(*record))
      continue;
    record->Write(output);
    carried[*found] = true;
  }
  return carried;
}

void EntryCollector::Rebuild(const std::optional<Path>& cachePath) {
  entries_.clear();
  std::optional<OutputFile> output;
  // The new file takes the old one's mode before the old one goes.
  if (cachePath && !Attempt([&] { WriteNative(output.emplace(*cachePath, kTemporaryName), header_); }))
    output.reset();
  if (cachePath) RemoveFile(*cachePath);
  for (uint32_t i = 0; i < files_.size(); ++i) {
    ReportProgress(i);
    AddFile(files_[i], output ? &*output : nullptr);
  }
  if (output) std::ignore = Attempt([&] { output->Replace(); });
}

void EntryCollector::ReportProgress(uint32_t index) const {
  if (!progress_.callback) return;
  Require(progress_.callback(index, header_.fingerprint.fileCount, progress_.refcon) != 0, "abrt"_code);
}

void EntryCollector::AddFile(const ProfileFile& file, OutputFile* output) {
  std::optional<ProfileCacheRecord> record;
  if (Attempt([&] { record = ProfileCacheRecord::Describe(root_, file); })) AppendEntry(*record);
  if (!output) return;
  // A full disk must not cost the catalogue a profile. The output remembers, and fails on closing.
  std::ignore = Attempt([&] { record ? record->Write(*output) : ProfileCacheRecord::WriteNull(*output); });
}

bool EntryCollector::AppendEntry(const ProfileCacheRecord& record) {
  return Attempt([&] { entries_.push_back(LUMDatabaseEntry::FromRecord(root_, record)); });
}

}  // namespace

FolderFingerprint FolderFingerprint::Of(std::span<const ProfileFile> files) {
  Crc32Context crc;
  for (const ProfileFile& file : files) {
    crc.Update(file.path.Block().first(file.path.View().size()));
    crc.Update(ToNativeBytes(file.date));
  }
  return {.fileCount = static_cast<uint32_t>(files.size()), .checksum = crc.Final()};
}

Vector<LUMDatabaseEntry> BuildCache(LUMGlobals& root, std::span<const ProfileFile> files, Progress progress) {
  EntryCollector collector(root, files, progress);
  const std::optional<Path> cachePath = ProfileCacheFilePath(kCacheName);
  if (!cachePath || !Attempt([&] { collector.UseCache(*cachePath); })) collector.Rebuild(cachePath);
  return collector.TakeEntries();
}

}  // namespace lum
