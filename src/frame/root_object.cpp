#include "frame/root_object.h"

#include <bit>
#include <cstdint>

#include "frame/checked_size.h"
#include "frame/globals.h"

namespace lum {
namespace {

struct AllocationHeader {
  LUMFreeProc free;
  void* refcon;
};
static_assert(sizeof(AllocationHeader) == LUMRoot::kPrefixSize);

// Lets a check recognise a destroyed object for as long as its block is not used again.
constexpr uintptr_t kPoison = 0xDEADBEEF;

}  // namespace

LUMRoot::~LUMRoot() {
  // Volatile, or the store would be dropped as dead.
  static_cast<LUMGlobals* volatile&>(globals_) = std::bit_cast<LUMGlobals*>(kPoison);
}

void* LUMRoot::operator new(size_t size, const LUMCallbacks& allocator) {
  void* block = allocator.allocate((CheckedSize(size) + kPrefixSize).Or("memF"_code), allocator.refcon);
  Require(block != nullptr, "memF"_code);
  return ::new (block) AllocationHeader{allocator.free, allocator.refcon} + 1;
}

void LUMRoot::operator delete(void* object, const LUMCallbacks& /*allocator*/) { operator delete(object); }

void LUMRoot::operator delete(void* object) {
  if (!object) return;
  AllocationHeader* header = static_cast<AllocationHeader*>(object) - 1;
  header->free(header, header->refcon);
}

void ValidateObject(const LUMRoot* object, const LUMGlobals* root, KindTest isExpectedKind) {
  Require(object != nullptr, "parm"_code);
  Require(object->globals_ == root, "gen "_code);
  Require(isExpectedKind(*object), "gen "_code);
  object->Validate(root);
}

void CheckRoot(const LUMGlobals* root) { ValidateObject(root, nullptr); }

}  // namespace lum
