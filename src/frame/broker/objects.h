// The host's memory, string atoms and containers.
#pragma once

#include <cstdint>

#include "lum/broker.h"

namespace lum {

// Blocks of the host's memory suite, in the shape of a root's allocator. No memory is std::bad_alloc.
void* HostMemoryAllocate(uint32_t size, void* refcon = nullptr);
void HostMemoryFree(void* block, void* refcon = nullptr);

// Owns one reference to a string atom.
class KORAtomString {
 public:
  explicit KORAtomString(const char* text);
  // Takes a new reference to the atom, which may be null.
  explicit KORAtomString(KORStringAtom* atom);
  KORAtomString(const KORAtomString&) = delete;
  KORAtomString& operator=(const KORAtomString&) = delete;
  ~KORAtomString();

  KORStringAtom* Atom() const { return atom_; }
  // Null for a null atom.
  const char* Text() const;

 private:
  KORStringAtom* atom_;
};

// Wraps an instance, which the container owns only once this has succeeded.
KORContainer* KORNewContainer(void* instance, KORDeleterProc deleter, const char* interfaceName,
                              const char* implementation);

// The container's instance of that implementation; the host's error when it has none.
void* KORGetInstance(KORContainer* container, const KORAtomString& implementation);

}  // namespace lum
