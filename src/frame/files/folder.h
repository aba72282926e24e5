// Finding, making and walking folders.
#pragma once

#include <dirent.h>

#include <memory>
#include <optional>
#include <string_view>

#include "frame/date.h"
#include "frame/files/path.h"
#include "frame/memory.h"

namespace lum {

// Whose folder is meant: the current user's, or the one for all users.
enum class FolderScope { kShared, kUser };

enum class IfMissing { kFail, kCreate };

// The folder `name` inside `parent`; empty when there is no parent, the path is too long or the folder is
// missing and cannot be created.
std::optional<Path> AppendFolder(const std::optional<Path>& parent, std::string_view name,
                                 IfMissing ifMissing);

// The folder "Color" inside the maker's, under which all the library's files lie.
std::optional<Path> FindColorFolder(FolderScope scope, IfMissing ifMissing);

struct DirectoryEntry {
  Path path;
  bool isDirectory = false;
  DateTime date;  // of a file's last change; zero for a folder
};

// A folder's entries in the order of the file system; none when it cannot be opened.
class DirIterator {
 public:
  explicit DirIterator(const Path& folder) : folder_(folder), directory_(opendir(folder.CString())) {}

  // Passes over ".", "..", dangling links and entries whose paths are too long.
  std::optional<DirectoryEntry> Next();

 private:
  struct Closer {
    void operator()(DIR* directory) const { closedir(directory); }
  };

  Path folder_;
  std::unique_ptr<DIR, Closer> directory_;
};

// Walks folder trees, entering no path twice and at most 250 folders, which also ends any cycle of links.
class FolderWalk {
 public:
  explicit FolderWalk(LUMGlobals& root) : visited_(root) {}

  // Calls visit(DirectoryEntry) for each file in or below the folder, if there is one, leaving out `skipped`.
  template <class Visit>
  void ForEachFile(const std::optional<Path>& folder, const Visit& visit,
                   const std::optional<Path>& skipped = std::nullopt) {
    if (!folder || folder == skipped || !Enter(*folder)) return;
    DirIterator entries(*folder);
    while (const std::optional<DirectoryEntry> entry = entries.Next()) {
      if (entry->isDirectory) {
        ForEachFile(entry->path, visit, skipped);
      } else {
        visit(*entry);
      }
    }
  }

 private:
  bool Enter(const Path& folder);

  Vector<Path> visited_;
};

}  // namespace lum
