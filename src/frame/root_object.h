#pragma once

#include <cstddef>

#include "frame/code.h"
#include "lum/library.h"

namespace lum {

class LUMRoot;

// Whether an object is of the class that a procedure names.
using KindTest = bool (*)(const LUMRoot& object);

// Base of every object that belongs to a root. Make one with `Make` (frame/memory.h).
class LUMRoot {
 public:
  // In front of each object lie the deallocator and its refcon, so that it frees itself without the root.
  static constexpr size_t kPrefixSize = 2 * sizeof(void*);

  LUMRoot(const LUMRoot&) = delete;
  LUMRoot& operator=(const LUMRoot&) = delete;
  virtual ~LUMRoot();

  static void* operator new(size_t size, const LUMCallbacks& allocator);
  static void operator delete(void* object, const LUMCallbacks& allocator);
  static void operator delete(void* object);

  LUMGlobals& Root() const { return *globals_; }

  // Containers run ValidateObject on what they hold.
  virtual void Validate(const LUMGlobals* /*root*/) const {}

 protected:
  explicit LUMRoot(LUMGlobals& root) : globals_(&root) {}

 private:
  friend class LUMGlobals;
  friend void ValidateObject(const LUMRoot* object, const LUMGlobals* root, KindTest isExpectedKind);

  LUMRoot() = default;

  LUMGlobals* globals_ = nullptr;  // null in the root itself
};

template <class T>
bool IsKindOf(const LUMRoot& object) {
  return dynamic_cast<const T*>(&object) != nullptr;
}

// "parm" for null; "gen " for an object of another root, a destroyed one or one of another kind; then the
// object's own Validate. The root must be locked, since Validate reads what a setter may change.
void ValidateObject(const LUMRoot* object, const LUMGlobals* root, KindTest isExpectedKind);

// The same for an object that must be a T: a host's pointer may name any object.
template <class T>
void ValidateObject(const T* object, const LUMGlobals* root) {
  ValidateObject(object, root, &IsKindOf<T>);
}

// The same answers for the root itself; needs no lock.
void CheckRoot(const LUMGlobals* root);

}  // namespace lum
