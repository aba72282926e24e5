#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <mutex>
#include <type_traits>

#include "frame/globals.h"
#include "frame/pooled.h"

namespace lum {

// An object argument of a procedure, which must be of the class that its type names.
struct ObjectArgument {
  template <class Object>
  ObjectArgument(const Object* argument, bool mayBeNull = false)
      : object(argument), isExpectedKind(&IsKindOf<Object>), optional(mayBeNull) {}

  const LUMRoot* object;
  KindTest isExpectedKind;
  bool optional;
};

template <class Object>
ObjectArgument Optional(const Object* object) {
  return {object, /*mayBeNull=*/true};
}

// Runs work and answers the code that it fails with, after `onFailure`; any other exception is "gen ".
template <class Work, class OnFailure>
LUMResult ResultOf(Work&& work, OnFailure&& onFailure) {
  try {
    work();
    return 0;
  } catch (const LUMException& failure) {
    onFailure();
    return failure.code;
  } catch (...) {
    return "gen "_code;
  }
}

template <class Work>
LUMResult ResultOf(Work&& work) {
  return ResultOf(work, [] {});
}

// The frame of every procedure. In order: a missing pointer is "parm" and nothing is written; the root is
// checked and locked; the objects are checked from left to right; the work runs. A failure with a code
// writes the procedure's failure value and answers the code.
//
//   return Procedure(root, source, Optional(destination)).Makes(out, [&] { return BuildLink(...); });
template <size_t kObjects>
class Procedure {
 public:
  template <class... Objects>
  explicit Procedure(LUMGlobals* root, Objects... objects) : root_(root), objects_{objects...} {}

  // Pointers that must not be null, or conditions on them, beyond the result's own.
  template <class... Pointers>
  Procedure& Needs(Pointers... pointers) {
    complete_ = complete_ && (static_cast<bool>(pointers) && ...);
    return *this;
  }

  template <class Work, class OnFailure>
  LUMResult Does(Work&& work, OnFailure&& onFailure) const {
    if (!complete_) return "parm"_code;
    return ResultOf(
        [&] {
          CheckRoot(root_);
          const std::lock_guard lock(root_->lock);
          for (const ObjectArgument& argument : objects_) {
            if (argument.object || !argument.optional) {
              ValidateObject(argument.object, root_, argument.isExpectedKind);
            }
          }
          work();
        },
        onFailure);
  }

  template <class Work>
  LUMResult Does(Work&& work) const {
    return Does(work, [] {});
  }

  // The work answers a value for `out`, which the host must supply.
  template <class T, class Work>
  LUMResult Yields(T* out, std::type_identity_t<T> onFailure, Work&& work) {
    return Needs(out).Offers(out, onFailure, work);
  }

  // The same where the host may leave `out` null.
  template <class T, class Work>
  LUMResult Offers(T* out, std::type_identity_t<T> onFailure, Work&& work) const {
    const auto store = [out](const T& value) {
      if (out) *out = value;
    };
    return Does([&] { store(work()); }, [&] { store(onFailure); });
  }

  // The work answers a PooledHolder, whose reference goes to the host.
  template <class T, class Work>
  LUMResult Makes(T** out, Work&& work) {
    return Yields(out, nullptr, [&]() -> T* { return work().Release(); });
  }

 private:
  LUMGlobals* root_;
  std::array<ObjectArgument, kObjects> objects_;
  bool complete_ = true;
};

template <class... Objects>
Procedure(LUMGlobals*, Objects...) -> Procedure<sizeof...(Objects)>;

// The Reference and UnReference procedures of every kind of object.
template <std::derived_from<LUMPooled> Object>
LUMResult ReferenceObject(LUMGlobals* root, const Object* object) {
  return Procedure(root, object).Does([&] { object->Reference(); });
}

template <std::derived_from<LUMPooled> Object>
LUMResult UnReferenceObject(LUMGlobals* root, const Object* object) {
  return Procedure(root, object).Does([&] { object->UnReference(); });
}

}  // namespace lum
