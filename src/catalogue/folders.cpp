/*
 * Finds the colour folders by scope or selector code, and lists the profile files in them. The
 * path helpers each append a subfolder to a base folder and pass on whether missing folders are
 * created. Scanning and preset lookup never ask for creation, while the two directory calls for
 * the host can.
 */
#include "catalogue/folders.h"

#include "catalogue/procedures.h"
#include "frame/platform_hooks.h"
#include "frame/procedure.h"

namespace lum {
namespace {

using enum FolderScope;

constexpr std::string_view kRecommended = "Recommended";

// A platform with only one set of folders keeps the user's profiles in the shared one.
std::optional<Path> ProfilesFolderPath(FolderScope scope, IfMissing ifMissing) {
  // Without shared folders both scopes give the same path, and the scan relies on its walk to
  // enter it once.
  return AppendFolder(FindColorFolder(PlatformHasSharedFolders() ? scope : kShared, ifMissing), "Profiles",
                      ifMissing);
}

std::optional<Path> SettingsFolderPath(FolderScope scope, IfMissing ifMissing) {
  return AppendFolder(FindColorFolder(scope, ifMissing), "Settings", ifMissing);
}

std::optional<Path> ProofingFolderPath(FolderScope scope, IfMissing ifMissing) {
  return AppendFolder(FindColorFolder(scope, ifMissing), "Proofing", ifMissing);
}

std::optional<Path> SelectedFolder(Code selector, IfMissing ifMissing) {
  static constexpr struct {
    Code user;
    Code shared;
    std::optional<Path> (*find)(FolderScope, IfMissing);
  } kFolders[] = {
      {"orvl"_code, "gOrv"_code, PlatformVendorFolder}, {"oCol"_code, "gOC "_code, FindColorFolder},
      {"oPro"_code, "gOP "_code, ProfilesFolderPath},   {"cSet"_code, "gCS "_code, SettingsFolderPath},
      {"proo"_code, "gPS "_code, ProofingFolderPath},   {"sPro"_code, "gSP "_code, SystemProfilesFolder},
  };
  // Each row pairs a user and a shared code with one finder, so a new folder needs only a new row.
  // A selector in no row fails with "parm".
  for (const auto& folder : kFolders) {
    if (selector == folder.user) return folder.find(kUser, ifMissing);
    if (selector == folder.shared) return folder.find(kShared, ifMissing);
  }
  Fail("parm"_code);
}

bool HasProfileExtension(const Path& path) {
  return path.HasExtension("ICC") || path.HasExtension("ICM") || path.HasExtension("PF");
}

}  // namespace

std::optional<Path> PresetFolderPath(Code kind, FolderScope scope) {
  if (kind == "OvPs"_code) return ProofingFolderPath(scope, IfMissing::kFail);
  const std::optional<Path> settings = SettingsFolderPath(scope, IfMissing::kFail);
  // Any kind other than the two named here gets the Settings folder itself.
  return kind == "OvCR"_code ? AppendFolder(settings, kRecommended, IfMissing::kFail) : settings;
}

Vector<ProfileFile> ScanProfileFolders(LUMGlobals& root) {
  Vector<ProfileFile> files(root);
  FolderWalk walk(root);
  // The file argument brings the flags for its folder; path and date are overwritten for each file
  // found.
  const auto scan = [&](const std::optional<Path>& folder, ProfileFile file) {
    walk.ForEachFile(folder, [&](const DirectoryEntry& entry) {
      if (!HasProfileExtension(entry.path)) return;
      file.path = entry.path;
      file.date = entry.date;
      files.push_back(file);
    });
  };

  // The walk enters no folder twice: neither "Recommended" again, nor the second of these if they are one.
  const std::optional<Path> folders[] = {ProfilesFolderPath(kUser, IfMissing::kFail),
                                         ProfilesFolderPath(kShared, IfMissing::kFail)};
  // These must come first, or a walk of the parent folders would list the same files without their
  // flag. The order also enters the fingerprint, whose checksum runs over the files in sequence.
  for (const auto& folder : folders)
    scan(AppendFolder(folder, kRecommended, IfMissing::kFail), {.recommended = true});
  for (const auto& folder : folders) scan(folder, {});
  scan(AppendFolder(FindColorFolder(kShared, IfMissing::kFail), "MPProfiles", IfMissing::kFail),
       {.inMPProfiles = true});
  return files;
}

LUMResult FindDirectory(LUMGlobals* root, char* path, uint32_t selector, uint32_t create) {
  // The second function leaves an empty path in the caller's buffer in place of stale text.
  return Procedure(root).Needs(path).Does(
      [&] {
        const std::optional<Path> folder =
            SelectedFolder(selector, create ? IfMissing::kCreate : IfMissing::kFail);
        Require(folder.has_value(), "fnf "_code);
        folder->CopyTo(path);
      },
      [&] { Path().CopyTo(path); });
}

LUMResult PresetDirectory(LUMGlobals* root, char* path, uint32_t kind) {
  constexpr Code kNoSelector = 0;
  // An unknown kind becomes 0, which matches no row of the folder table and so ends in "parm".
  // "OvCR" is among those unknown here, though PresetFolderPath accepts it.
  const Code selector = kind == "OvCs"_code ? "cSet"_code : kind == "OvPs"_code ? "proo"_code : kNoSelector;
  return FindDirectory(root, path, selector, /*create=*/1);
}

}  // namespace lum
