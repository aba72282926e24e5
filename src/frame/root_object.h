#pragma once

#include <cstddef>

#include "frame/code.h"
#include "lum/library.h"

namespace lum {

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
  friend void ValidateObject(const LUMRoot* object, const LUMGlobals* root);

  LUMRoot() = default;

  LUMGlobals* globals_ = nullptr;  // null in the root itself
};

// "parm" for null, "gen " for an object of another root or a destroyed one; then the object's own Validate.
// The root must be locked, since Validate reads what a setter may change.
void ValidateObject(const LUMRoot* object, const LUMGlobals* root);

// The same answers for the root itself; needs no lock.
void CheckRoot(const LUMGlobals* root);

}  // namespace lum
