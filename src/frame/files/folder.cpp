/*
 * Builds folder paths that end in a slash, so that a name can be appended directly, and lists what
 * lies in them. AppendFolder adds one level and passes an empty parent on as an empty result. Next
 * gives subfolders the same slash, ready for FolderWalk to descend into.
 */
#include "frame/files/folder.h"

#include <sys/stat.h>

#include <algorithm>

#include "frame/platform_hooks.h"

namespace lum {
namespace {

constexpr size_t kMaxFolders = 250;

// The process's umask narrows these.
constexpr mode_t kFolderPermissions = S_IRWXU | S_IRWXG | S_IRWXO;

bool IsDirectory(const Path& path) {
  struct stat status;
  return stat(path.CString(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::optional<Path> AppendFolder(const std::optional<Path>& parent, std::string_view name,
                                 IfMissing ifMissing) {
  std::optional<Path> folder = parent;
  if (!folder || !folder->Append(name) || !folder->Append("/")) return std::nullopt;
  // The result is ignored, since mkdir also fails for a folder that exists; the check below
  // decides.
  if (ifMissing == IfMissing::kCreate) mkdir(folder->CString(), kFolderPermissions);
  return IsDirectory(*folder) ? folder : std::nullopt;
}

std::optional<Path> FindColorFolder(FolderScope scope, IfMissing ifMissing) {
  return AppendFolder(PlatformVendorFolder(scope, ifMissing), "Color", ifMissing);
}

std::optional<DirectoryEntry> DirIterator::Next() {
  if (!directory_) return std::nullopt;
  while (const dirent* entry = readdir(directory_.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    Path path = folder_;
    struct stat status;
    // stat follows links, so a link to a folder counts as a folder.
    if (!path.Append(name) || stat(path.CString(), &status) != 0) continue;
    if (!S_ISDIR(status.st_mode)) return DirectoryEntry{.path = path, .date = TimeToDate(status.st_mtime)};
    if (path.Append("/")) return DirectoryEntry{.path = path, .isDirectory = true};
  }
  return std::nullopt;
}

bool FolderWalk::Enter(const Path& folder) {
  // Paths are compared, not the folders behind them: a cycle of links keeps giving longer, new
  // paths until this limit or the path's length stops it.
  if (visited_.size() == kMaxFolders || std::ranges::find(visited_, folder) != visited_.end()) return false;
  visited_.push_back(folder);
  return true;
}

}  // namespace lum
