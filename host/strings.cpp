// String atoms: equal texts share one atom, and so one text pointer.
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "host_suites.h"

struct KORStringAtom : lum::host::Counted {
  const char* text = nullptr;
};

namespace lum::host::strings {
namespace {

struct AtomTable {
  std::mutex lock;
  std::map<std::string, KORStringAtom, std::less<>> atoms;
};

// Never destroyed: a library that was not terminated lets go of its errors as the process exits.
AtomTable& Table() {
  static auto* table = new AtomTable;
  return *table;
}

}  // namespace

KORStringAtom* NewStringAtom(const char* text) try {
  const std::lock_guard lock(Table().lock);
  const auto [entry, isNew] = Table().atoms.try_emplace(text);
  if (isNew) {
    entry->second.text = entry->first.c_str();
  } else {
    AddRef(&entry->second);
  }
  return &entry->second;
} catch (const std::bad_alloc&) {
  return nullptr;
}

void DeleteStringAtom(KORStringAtom* atom) {
  const std::lock_guard lock(Table().lock);
  if (atom && --atom->references == 0) Table().atoms.erase(Table().atoms.find(atom->text));
}

const char* GetCString(KORStringAtom* atom) { return atom ? atom->text : ""; }

void AddRef(KORStringAtom* atom) { ++atom->references; }

}  // namespace lum::host::strings
