// What the broker needs of the four suites.
#pragma once

#include <atomic>
#include <cstdint>

#include "lum/broker.h"

namespace lum::host {

// Blocks, atoms, errors and containers.
inline std::atomic<uint32_t> gLiveObjects = 0;

// Counts an object as alive, and its references.
struct Counted {
  Counted() { ++gLiveObjects; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() { --gLiveObjects; }

  std::atomic<uint32_t> references = 1;
};

// Each suite has one function for each method of its list in lum/broker.h, under the method's name.
namespace memory {
void* Alloc(uint32_t size);
void* Realloc(void* block, uint32_t size);
void Free(void* block);
uint32_t GetBlockSize(void* block);
}  // namespace memory

namespace strings {
KORStringAtom* NewStringAtom(const char* text);
void DeleteStringAtom(KORStringAtom* atom);
const char* GetCString(KORStringAtom* atom);
void AddRef(KORStringAtom* atom);
}  // namespace strings

namespace errors {
KORError* NewError(const char* message, const char* component, uint32_t id, uint32_t info1, uint32_t info2);
KORError* GetCoreError(uint32_t which);
KORError* AddRef(KORError* error);
void Release(KORError* error);
KORStringAtom* GetErrorMessage(KORError* error);
KORStringAtom* GetComponent(KORError* error);
uint32_t GetID(KORError* error);
void GetErrorInfo(KORError* error, uint32_t* info1, uint32_t* info2);
}  // namespace errors

namespace containers {
KORError* NewFullContainer(KORContainer** container, void* instance, KORStringAtom* implementation,
                           KORDeleterProc deleter, KORStringAtom* interfaceName, void*, void*, void*);
KORContainer* AddRef(KORContainer* container);
void Release(KORContainer* container);
KORError* NGetInstance(void** instance, KORContainer* container, KORStringAtom* implementation);
uint32_t GetOffsetToPrimaryInstance();

// A container here holds one instance and no methods. The rest of the suite only has to be present.
KORError* Unsupported();
inline constexpr auto NewContainer = Unsupported, CloneContainer = Unsupported,
                      DecrementWithoutDelete = Unsupported, DeleteUnownedContainer = Unsupported,
                      RegisterInterface = Unsupported, RegisterInstance = Unsupported,
                      GetMethod = Unsupported, GetParentMethod = Unsupported, GetInstance = Unsupported,
                      GetSignature = Unsupported, DebugGetRefCountAddr = Unsupported;
}  // namespace containers

}  // namespace lum::host
