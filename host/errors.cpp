/*
 * Keeps errors as reference-counted objects with a message, a component and three numbers.
 * NewError makes them, GetCoreError does so for the standard failures, and the last Release frees
 * them with their strings. The functions at the end give the host program the same access.
 */
#include <new>

#include "host_suites.h"
#include "lum/host.h"

struct KORError {
  lum::host::Counted count;
  // Both strings are made for this error and given up in Release.
  KORStringAtom* message;
  KORStringAtom* component;
  uint32_t id;
  uint32_t info1;
  uint32_t info2;
};

namespace lum::host::errors {

KORError* NewError(const char* message, const char* component, uint32_t id, uint32_t info1, uint32_t info2) {
  return new (std::nothrow)
      KORError{{}, strings::NewStringAtom(message), strings::NewStringAtom(component), id, info1, info2};
}

// Codes other than out of memory share one message, but the error's ID still tells them apart.
KORError* GetCoreError(uint32_t which) {
  return NewError(which == kKOROutOfMemoryError ? "out of memory" : "general failure", "WEL", which, 0, 0);
}

KORError* AddRef(KORError* error) {
  ++error->count.references;
  return error;
}

void Release(KORError* error) {
  // Null is accepted, so a result can be released without asking whether there was an error.
  if (!error || --error->count.references != 0) return;
  strings::DeleteStringAtom(error->message);
  strings::DeleteStringAtom(error->component);
  delete error;
}

// No reference is added for the caller, so the atom is to be used only while the error is held, or
// after taking a reference of one's own.
KORStringAtom* GetErrorMessage(KORError* error) { return error->message; }
KORStringAtom* GetComponent(KORError* error) { return error->component; }
uint32_t GetID(KORError* error) { return error->id; }

void GetErrorInfo(KORError* error, uint32_t* info1, uint32_t* info2) {
  *info1 = error->info1;
  *info2 = error->info2;
}

}  // namespace lum::host::errors

// The characters belong to the error's string, so they must be copied if they are needed after the
// error is released.
const char* LUMHostErrorMessage(KORError* error) { return lum::host::strings::GetCString(error->message); }
const char* LUMHostErrorComponent(KORError* error) {
  return lum::host::strings::GetCString(error->component);
}
uint32_t LUMHostErrorID(KORError* error) { return error->id; }
void LUMHostReleaseError(KORError* error) { lum::host::errors::Release(error); }
