// Reference-counted objects, and the cache that keeps their resources loaded between uses.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "frame/root_object.h"

namespace lum {

class LUMPooled;
class PooledList;

// An object's place in a list of pooled objects, for as long as the link lives.
class PooledLink {
 public:
  PooledLink(LUMPooled& object, PooledList* list);
  PooledLink(const PooledLink&) = delete;
  PooledLink& operator=(const PooledLink&) = delete;
  ~PooledLink();

 private:
  friend class PooledList;

  LUMPooled& object_;
  PooledLink* next_ = nullptr;
  PooledLink** referrer_ = nullptr;
};

// Pooled objects from the newest to the oldest. The list holds no references.
class PooledList {
 public:
  class Iterator {
   public:
    explicit Iterator(PooledLink* link) : link_(link) {}
    LUMPooled& operator*() const { return link_->object_; }
    void operator++() { link_ = link_->next_; }
    bool operator==(const Iterator&) const = default;

   private:
    PooledLink* link_;
  };

  Iterator begin() const { return Iterator(head_); }
  static Iterator end() { return Iterator(nullptr); }
  bool IsEmpty() const { return head_ == nullptr; }

  // The newest object that matches, or null, in a list that holds only objects of class T.
  template <class T, class Predicate>
  T* Find(Predicate matches) const {
    for (LUMPooled& object : *this) {
      if (matches(static_cast<T&>(object))) return &static_cast<T&>(object);
    }
    return nullptr;
  }

 private:
  friend class PooledLink;

  PooledLink* head_ = nullptr;
};

// Base of every object that the host can hold. It is idle, in use, or cached: loaded but not in use.
class LUMPooled : public LUMRoot {
 public:
  void Reference() const { ++refCount_; }
  void UnReference() const;

  // The first use loads the resources unless they are still cached. Prefer ScopedUse.
  void BeginUse();
  // The last one leaves them in the cache, if they fit, or unloads them. "gen " when no use is open.
  void EndUse();
  void EndUseIfOpen() noexcept;
  bool IsInUse() const { return useCount_ != 0; }
  bool IsLoaded() const { return IsInUse() || lastUse_ != 0; }

  // The cost in the cache; the same whether or not the resources are loaded. 0 is never cached.
  virtual uint32_t ResourceSize() const { return 0; }

  static uint64_t CachedTotal(const LUMGlobals& root);
  // Unloads the least recently used object of the cache and answers its size; 0 when nothing is cached.
  static uint32_t EvictOldest(LUMGlobals& root);
  // The first half of a root's teardown, after which its objects can be deleted in any order.
  static void ReleaseAllReferences(LUMGlobals& root);

 protected:
  // `owner` is the list of the root in which objects of this class are found again, if there is one.
  explicit LUMPooled(LUMGlobals& root, PooledList* owner = nullptr);

  // A class that holds other pooled objects ends its uses of them and lets go of them here.
  virtual void ReleaseReferences() noexcept {}
  virtual void LoadResources() {}
  virtual void UnloadResources() noexcept {}

 private:
  PooledLink inOwner_;
  PooledLink inRoot_;
  mutable uint32_t refCount_ = 1;
  uint32_t useCount_ = 0;
  uint64_t lastUse_ = 0;  // the cache clock when the object entered the cache; 0 outside it
};

// Owns one reference to a pooled object, or nothing.
template <class T>
class PooledHolder {
 public:
  PooledHolder() = default;
  PooledHolder(std::nullptr_t) {}
  // Takes a new reference.
  explicit PooledHolder(T* object) : object_(object) {
    if (object_) object_->Reference();
  }
  // Takes over the caller's reference.
  static PooledHolder Adopt(T* object) {
    PooledHolder holder;
    holder.object_ = object;
    return holder;
  }

  PooledHolder(const PooledHolder& other) : PooledHolder(other.object_) {}
  PooledHolder(PooledHolder&& other) noexcept : object_(other.Release()) {}
  template <std::derived_from<T> Derived>
  PooledHolder(PooledHolder<Derived> other) : object_(other.Release()) {}
  PooledHolder& operator=(PooledHolder other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~PooledHolder() {
    if (object_) object_->UnReference();
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void Reset() { *this = nullptr; }
  // Hands the reference to the caller.
  [[nodiscard]] T* Release() { return std::exchange(object_, nullptr); }

 private:
  T* object_ = nullptr;
};

template <std::derived_from<LUMPooled> T>
PooledHolder<T> NewReference(T& object) {
  return PooledHolder<T>(&object);
}

// One use of a pooled object, which someone else keeps alive; or, made by default, none.
class ScopedUse {
 public:
  ScopedUse() = default;
  explicit ScopedUse(LUMPooled& object) : object_(&object) { object.BeginUse(); }
  ScopedUse(ScopedUse&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ScopedUse& operator=(ScopedUse other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  // A host that unloads more often than it loads may have ended this use already.
  ~ScopedUse() {
    if (object_) object_->EndUseIfOpen();
  }

 private:
  LUMPooled* object_ = nullptr;
};

}  // namespace lum
