/*
 * Settles which colour engine serves a choice, from a list that is made on first use and kept by
 * the globals. Lookups take an exact match or else the same CMS with its default CMM, and the two
 * procedures at the end let a host count the entries and read one by its index.
 */
#include "transforms/engine_list.h"

#include <optional>

#include "frame/procedure.h"
#include "transforms/procedures.h"

namespace lum {
namespace {

// Empty when the list has no engine of that CMS.
std::optional<EngineChoice> NormalizeEngineChoice(const LUMEngineList& list, EngineChoice choice) {
  std::optional<EngineChoice> nearest;
  for (const LUMEngineListEntry& entry : list.Entries()) {
    if (entry.codes == choice) return choice;
    // Only remembered, since an exact match may still follow. If the list has just CMM 1 of a CMS,
    // a choice of its CMM 2 ends with CMM 0.
    if (entry.codes.cms == choice.cms) nearest = {.cms = choice.cms};
  }
  return nearest;
}

}  // namespace

LUMEngineList::LUMEngineList(LUMGlobals& root) : LUMRoot(root), entries_(root) {
  entries_.push_back({EngineChoice{}, LocalizedString(root, "$$$/LUM/OrvelLUM=Orvel (LUM)")});
}

LUMEngineList& LUMGlobals::EnsureEngineList() {
  if (!engineList_) engineList_ = Make<LUMEngineList>(*this);
  return static_cast<LUMEngineList&>(*engineList_);
}

bool LUMGlobals::HasEngine(Code cms) {
  return NormalizeEngineChoice(EnsureEngineList(), {.cms = cms}).has_value();
}

EngineChoice CurrentEngineChoice(LUMGlobals& root, EngineChoice choice) {
  if (choice.cms == 0) return {};
  return NormalizeEngineChoice(root.EnsureEngineList(), choice).value_or(EngineChoice{});
}

LUMResult EngineCount(LUMGlobals* root, uint32_t* count) {
  return Procedure(root).Yields(count, /*onFailure=*/0, [&] {
    return static_cast<uint32_t>(root->EnsureEngineList().Entries().size());
  });
}

LUMResult EngineInfo(LUMGlobals* root, uint32_t index, LUMString** name, Code* cms, Code* cmm) {
  // Takes the entry by value, so that Release gives up the copy's reference and the list keeps its
  // own. On failure an empty entry clears the outputs.
  const auto store = [&](LUMEngineListEntry entry) {
    if (name) *name = entry.name.Release();
    if (cms) *cms = entry.codes.cms;
    if (cmm) *cmm = entry.codes.cmm;
  };
  return Procedure(root).Does(
      [&] {
        const auto entries = root->EnsureEngineList().Entries();
        Require(index < entries.size(), "parm"_code);
        store(entries[index]);
      },
      [&] { store({}); });
}

}  // namespace lum
