// Presets: the settings files in the colour folders, under the names that a menu shows.
#pragma once

#include "frame/date.h"
#include "frame/files/path.h"
#include "frame/string_object.h"

namespace lum {

// In the order of a menu.
enum class PresetGroup { kRecommended, kUser, kOther };

struct PresetEntry {
  Path path;
  LUMStringRef name;  // the one stored in the file, else the file's own
  Code kind = 0;
  DateTime date;  // of writing, from the file's header
  PresetGroup group = PresetGroup::kOther;
};

// Fails as reading a settings file does.
PresetEntry ReadPreset(LUMGlobals& root, const Path& path);

// The presets of "OvCs", "OvCR", "OvCO" or "OvPs", sorted, the newest of each name; "parm" for another kind.
Vector<PresetEntry> FindPresets(LUMGlobals& root, Code listKind);

}  // namespace lum
