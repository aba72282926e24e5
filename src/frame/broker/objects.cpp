/*
 * Wraps the host's memory, string atoms and containers so that failures arrive as exceptions and
 * atoms are released by scope. The calls go through the suites bound by KORStartClient, which must
 * have run before.
 */
#include "frame/broker/objects.h"

#include <new>

#include "frame/broker/client.h"
#include "frame/broker/error.h"
#include "frame/byte_order.h"

namespace lum {

void* HostMemoryAllocate(uint32_t size, void* /*refcon*/) {
  void* block = HostSuites().memory.alloc(size);
  if (!block) throw std::bad_alloc();
  return block;
}

void HostMemoryFree(void* block, void* /*refcon*/) { HostSuites().memory.free(block); }

// A new atom already carries the reference that the destructor gives back, so none is added here.
KORAtomString::KORAtomString(const char* text) : atom_(HostSuites().string.newStringAtom(text)) {
  if (!atom_) throw std::bad_alloc();
}

KORAtomString::KORAtomString(KORStringAtom* atom) : atom_(atom) {
  // The caller keeps its own reference, and this one balances the destructor's.
  if (atom_) HostSuites().string.addRef(atom_);
}

KORAtomString::~KORAtomString() {
  if (atom_) HostSuites().string.deleteStringAtom(atom_);
}

const char* KORAtomString::Text() const { return atom_ ? HostSuites().string.getCString(atom_) : nullptr; }

KORContainer* KORNewContainer(void* instance, KORDeleterProc deleter, const char* interfaceName,
                              const char* implementation) {
  // Both atoms live until the function is left, so they are released even when the host's error is
  // thrown.
  const KORAtomString interfaceAtom(interfaceName);
  const KORAtomString implementationAtom(implementation);
  KORContainer* container = nullptr;
  if (KORError* error =
          HostSuites().container.newFullContainer(&container, instance, implementationAtom.Atom(), deleter,
                                                  interfaceAtom.Atom(), nullptr, nullptr, nullptr)) {
    KORThrowHostError(error);
  }
  return container;
}

void* KORGetInstance(KORContainer* container, const KORAtomString& implementation) {
  const KORContainerSuite& suite = HostSuites().container;
  if (container) {
    // The shortcut reads the primary instance straight from the container's memory, at the host's
    // offset, which need not be aligned for the type. It compares the address of the name, not its
    // characters. A mismatch or a null container only means that the host is asked below.
    const auto primary = LoadUnaligned<KORPrimaryInstance>(reinterpret_cast<const char*>(container) +
                                                           suite.primaryInstanceOffset);
    if (primary.implementation == implementation.Text()) return primary.instance;
  }
  void* instance = nullptr;
  if (KORError* error = suite.nGetInstance(&instance, container, implementation.Atom()))
    KORThrowHostError(error);
  return instance;
}

}  // namespace lum
