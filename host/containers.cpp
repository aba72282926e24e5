/*
 * Wraps an instance in a reference-counted container that knows its implementation and how to
 * delete the instance. NewFullContainer ties them together, NGetInstance hands the instance out to
 * those who name the right implementation, and the last Release deletes it. Failures are reported
 * as error objects, and null means success.
 */
#include <cstddef>
#include <new>

#include "host_suites.h"
#include "lum/host.h"

struct KORContainer {
  lum::host::Counted count;
  KORStringAtom* implementation;
  KORDeleterProc deleter;
  KORPrimaryInstance primary;
};

namespace lum::host::containers {

KORError* NewFullContainer(KORContainer** container, void* instance, KORStringAtom* implementation,
                           KORDeleterProc deleter, KORStringAtom* /*interfaceName*/, void*, void*, void*) {
  *container = new (std::nothrow)
      KORContainer{{}, implementation, deleter, {strings::GetCString(implementation), nullptr, instance}};
  // On this path the deleter has not run and no reference to the string was taken, so the instance
  // is still the caller's.
  if (!*container) return errors::GetCoreError(kKOROutOfMemoryError);
  strings::AddRef(implementation);
  return nullptr;
}

KORContainer* AddRef(KORContainer* container) {
  ++container->count.references;
  return container;
}

void Release(KORContainer* container) {
  if (!container || --container->count.references != 0) return;
  // The instance goes first, then the string, whose characters the primary instance refers to
  // until the end.
  if (container->deleter) container->deleter(container->primary.instance);
  strings::DeleteStringAtom(container->implementation);
  delete container;
}

KORError* NGetInstance(void** instance, KORContainer* container, KORStringAtom* implementation) {
  // Atoms are compared by address and not by text, so the caller must pass the very atom that the
  // container was made with.
  const bool found = container && container->implementation == implementation;
  *instance = found ? container->primary.instance : nullptr;
  return found ? nullptr : errors::NewError("no such instance", "KOR", 0, 0, 0);
}

// Lets callers get from a container to its primary instance without knowing the struct.
uint32_t GetOffsetToPrimaryInstance() { return offsetof(KORContainer, primary); }

KORError* Unsupported() { return errors::NewError("not supported by this host", "KOR", 0, 0, 0); }

}  // namespace lum::host::containers

void LUMHostReleaseContainer(KORContainer* container) { lum::host::containers::Release(container); }
