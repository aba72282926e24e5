// The lists of presets from which a host fills its menus.
#include "catalogue/presets.h"
#include "catalogue/procedures.h"
#include "frame/procedure.h"

namespace lum {

// A snapshot of the folders. The names have done their work once the files are in order.
class LUMPresetList final : public LUMPooled {
 public:
  // Keeps the order of FindPresets. An unknown kind fails there with "parm", so no list comes into
  // being.
  LUMPresetList(LUMGlobals& root, Code kind) : LUMPooled(root), files_(root) {
    for (const PresetEntry& preset : FindPresets(root, kind)) files_.push_back(preset.path);
  }

  uint32_t Count() const { return static_cast<uint32_t>(files_.size()); }
  // Indexes start at 0, so a list of three takes 0 to 2 and an empty one takes none. The reference
  // points into the list and is good only while that lives.
  const Path& At(uint32_t index) const {
    Require(index < files_.size(), "parm"_code);
    return files_[index];
  }

 private:
  Vector<Path> files_;
};

LUMResult MakePresetList(LUMGlobals* root, LUMPresetList** list, uint32_t kind) {
  return Procedure(root).Makes(list, [&] { return Make<LUMPresetList>(*root, kind); });
}

LUMResult ReferencePresetList(LUMGlobals* root, LUMPresetList* list) { return ReferenceObject(root, list); }

LUMResult UnReferencePresetList(LUMGlobals* root, LUMPresetList* list) {
  return UnReferenceObject(root, list);
}

LUMResult PresetListCount(LUMGlobals* root, LUMPresetList* list, uint32_t* count) {
  return Procedure(root, list).Yields(count, 0, [&] { return list->Count(); });
}

// A bad index fails inside At, before the path of an item is copied.
LUMResult PresetListItemFile(LUMGlobals* root, LUMPresetList* list, uint32_t index, char* path) {
  return Procedure(root, list)
      .Needs(path)
      .Does([&] { list->At(index).CopyTo(path); }, [&] { Path().CopyTo(path); });
}

// Works on the file alone, which need not be in a list or in a colour folder. It is opened and
// read on each call.
LUMResult PresetFileToName(LUMGlobals* root, const char* path, LUMString** name) {
  return Procedure(root).Needs(path).Makes(name, [&] { return ReadPreset(*root, HostPath(path)).name; });
}

}  // namespace lum
