// The lists of profiles from which a host fills its menus.
#include "catalogue/database.h"
#include "catalogue/list_kinds.h"
#include "catalogue/procedures.h"
#include "frame/procedure.h"

namespace lum {

// Holds its own reference to the description, which is what lets a list live on after the
// catalogue is released or rebuilt.
struct ProfileListItem {
  LUMStringRef description;
  Code builtInCode;  // 0 for a file
};

// A snapshot, which outlives the catalogue that it was drawn from.
class LUMProfileList final : public LUMPooled {
 public:
  // Makes an empty list, which is also what MakePrinterProfileList hands out.
  explicit LUMProfileList(LUMGlobals& root) : LUMPooled(root), items_(root) {}
  LUMProfileList(LUMGlobals& root, Code kind) : LUMProfileList(root) {
    // Items keep the order of the catalogue, as nothing is sorted here. An unknown kind fails with
    // "gen " at the first entry tested.
    for (const LUMDatabaseEntry& entry : root.Database().Entries()) {
      if (MatchesKind(entry, kind, root.options.includeMPProfiles))
        items_.push_back({entry.description, entry.builtInCode});
    }
  }

  uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }
  const ProfileListItem& At(uint32_t index) const {
    Require(index < items_.size(), "parm"_code);
    return items_[index];
  }

  // The descriptions are objects in their own right, so they are checked along with the list that
  // holds them.
  void Validate(const LUMGlobals* root) const override {
    for (const ProfileListItem& item : items_) ValidateObject(item.description.Get(), root);
  }

 private:
  void ReleaseReferences() noexcept override { items_.clear(); }

  Vector<ProfileListItem> items_;
};

LUMResult MakeProfileList(LUMGlobals* root, LUMProfileList** list, uint32_t kind) {
  return Procedure(root).Makes(list, [&] { return Make<LUMProfileList>(*root, kind); });
}

LUMResult MakePrinterProfileList(LUMGlobals* root, LUMProfileList** list, int32_t* defaultIndex,
                                 const void* /*printer*/) {
  // Written before the root is checked, so the host finds -1 even when the call fails. With a null
  // list nothing is written.
  if (list && defaultIndex) *defaultIndex = -1;
  return Procedure(root).Needs(defaultIndex).Makes(list, [&] {
    // Called only for its effect: it makes the catalogue if there is none, and a failure to do so
    // becomes the result of this call.
    root->Database();
    return Make<LUMProfileList>(*root);
  });
}

LUMResult ReferenceProfileList(LUMGlobals* root, LUMProfileList* list) { return ReferenceObject(root, list); }

LUMResult UnReferenceProfileList(LUMGlobals* root, LUMProfileList* list) {
  return UnReferenceObject(root, list);
}

LUMResult ProfileListCount(LUMGlobals* root, LUMProfileList* list, uint32_t* count) {
  return Procedure(root, list).Yields(count, 0, [&] { return list->Count(); });
}

LUMResult ProfileListItemDescription(LUMGlobals* root, LUMProfileList* list, uint32_t index,
                                     LUMString** description) {
  return Procedure(root, list).Makes(description, [&] { return list->At(index).description; });
}

// The index is checked by At, so one that is out of range is "parm", whereas 0 with success stands
// for a file.
LUMResult ProfileListItemCode(LUMGlobals* root, LUMProfileList* list, uint32_t index, uint32_t* code) {
  return Procedure(root, list).Yields(code, 0, [&] { return list->At(index).builtInCode; });
}

}  // namespace lum
