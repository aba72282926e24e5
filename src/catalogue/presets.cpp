/*
 * Builds the preset lists by reading the settings files in the colour folders. A scan picks the
 * folders for the kind of list, reads the files with the fitting extension and notes which group
 * each belongs to. The result is sorted by name to drop older namesakes, then sorted again for the
 * menu. The list of other settings also loses the names found in the recommended list, which takes
 * a second scan. No list is kept here, so each call goes back to the folders.
 */
#include "catalogue/presets.h"

#include <algorithm>
#include <compare>
#include <tuple>

#include "catalogue/folders.h"
#include "catalogue/settings_file.h"
#include "catalogue/settings_strings.h"
#include "catalogue/stable_sort.h"
#include "frame/platform_hooks.h"

namespace lum {
namespace {

using enum FolderScope;

constexpr Code kRecommendedSettings = "OvCR"_code;
constexpr Code kOtherSettings = "OvCO"_code;

constexpr std::string_view kColorSettingsExtension = "CSF";
constexpr std::string_view kProofSetupExtension = "PSF";

std::string_view NameOfFile(const Path& path) {
  constexpr size_t kSuffixLength = 4;
  std::string_view name = path.Name();
  // The suffix is the dot and three letters: "Web.CSF" becomes "Web". A name of just four
  // characters is kept whole, so that it does not become empty.
  if (name.size() > kSuffixLength &&
      (path.HasExtension(kColorSettingsExtension) || path.HasExtension(kProofSetupExtension))) {
    name.remove_suffix(kSuffixLength);
  }
  return name;
}

// Collects the presets of one list from its folders.
class PresetScan {
 public:
  PresetScan(LUMGlobals& root, Code listKind)
      : root_(root), listKind_(listKind), walk_(root), presets_(root) {}

  // Moves the presets out, so a scan object serves for one run.
  Vector<PresetEntry> Run() && {
    const bool separateFolders = PlatformHasSharedSettingsFolders();
    switch (listKind_) {
      case kColorSettings:
      case kProofSetup:
        ScanFolder(PresetFolderPath(listKind_, kUser));
        if (separateFolders) ScanFolder(PresetFolderPath(listKind_, kShared));
        break;
      case kRecommendedSettings:
        ScanFolder(recommendedFolder_);
        if (separateFolders) ScanFolder(userFolder_);
        break;
      case kOtherSettings:
        // "Recommended" lies inside this folder, so the walk has to be told to pass it by.
        ScanFolder(PresetFolderPath(kColorSettings, kShared), /*skipped=*/recommendedFolder_);
        break;
      default: Fail("parm"_code);
    }
    return std::move(presets_);
  }

 private:
  void ScanFolder(const std::optional<Path>& folder, const std::optional<Path>& skipped = std::nullopt) {
    walk_.ForEachFile(
        folder, [this](const DirectoryEntry& file) { AddFile(file.path); }, skipped);
  }

  void AddFile(const Path& path) {
    const bool proof = listKind_ == kProofSetup;
    if (!path.HasExtension(proof ? kProofSetupExtension : kColorSettingsExtension)) return;
    PresetEntry preset;
    // A file that cannot be read is left out, and the rest of the list is still made.
    if (!Attempt([&] { preset = ReadPreset(root_, path); })) return;
    preset.group = GroupOf(path.View());
    // The extension only preselects; the kind in the header decides. A proof setup renamed to
    // "CSF" appears in neither list.
    if (preset.kind == (proof ? kProofSetup : kColorSettings)) presets_.push_back(std::move(preset));
  }

  // The recommended folder is tested first, because its files would count as the user's if it lay
  // within the user's folder.
  PresetGroup GroupOf(std::string_view path) const {
    if (recommendedFolder_) {
      const std::string_view folder = recommendedFolder_->View();
      if (EqualIgnoringCase(path.substr(0, folder.size()), folder)) return PresetGroup::kRecommended;
    }
    return userFolder_ && path.starts_with(userFolder_->View()) ? PresetGroup::kUser : PresetGroup::kOther;
  }

  LUMGlobals& root_;
  Code listKind_;
  std::optional<Path> recommendedFolder_ = PresetFolderPath(kRecommendedSettings, kShared);
  std::optional<Path> userFolder_ = PresetFolderPath(kColorSettings, kUser);
  FolderWalk walk_;
  Vector<PresetEntry> presets_;
};

bool SameName(const PresetEntry& a, const PresetEntry& b) { return LUMString::EqualExact(*a.name, *b.name); }

void SortAndRemoveDuplicates(Vector<PresetEntry>& presets) {
  StableSort(presets, [](const PresetEntry& a, const PresetEntry& b) {
    const int order = LUMString::CompareExact(*a.name, *b.name);
    // Among equal names the newest comes first, and on equal dates the lower group. Of two presets
    // named "Web" from 2003 and 2005, the one from 2005 leads and is the one that stays.
    return order != 0 ? order <=> 0 : std::tie(b.date, a.group) <=> std::tie(a.date, b.group);
  });
  // This removes neighbours only and keeps the first of each run, so it depends on the sort above.
  presets.erase(std::unique(presets.begin(), presets.end(), SameName), presets.end());
  // Groups come first now. Names that Compare finds equal but EqualExact does not are both still
  // here, and keep their order from the first sort.
  StableSort(presets, [](const PresetEntry& a, const PresetEntry& b) {
    return a.group != b.group ? a.group <=> b.group : LUMString::Compare(*a.name, *b.name) <=> 0;
  });
}

}  // namespace

PresetEntry ReadPreset(LUMGlobals& root, const Path& path) {
  SettingsFile file(root, path);
  const auto nameTag = std::ranges::find(file.Tags(), kNameKey, &SettingsFile::Tag::key);
  // A name that is missing or decodes to null is replaced below by that of the file. The group is
  // left at its default for AddFile to set.
  LUMStringRef name = nameTag != file.Tags().end() ? DecodeString(root, file.ReadElement(*nameTag)) : nullptr;
  if (!name) name = LUMString::Create(root, NameOfFile(path));
  return {.path = path, .name = std::move(name), .kind = file.Kind(), .date = file.Date()};
}

Vector<PresetEntry> FindPresets(LUMGlobals& root, Code listKind) {
  Vector<PresetEntry> presets = PresetScan(root, listKind).Run();
  SortAndRemoveDuplicates(presets);
  if (listKind == kOtherSettings) {
    // Where shared folders are separate, the recommended list includes the user's own presets, so
    // those hide shared ones of the same name too.
    for (const PresetEntry& recommended : FindPresets(root, kRecommendedSettings)) {
      std::erase_if(presets, [&](const PresetEntry& preset) { return SameName(preset, recommended); });
    }
  }
  return presets;
}

}  // namespace lum
