// All library memory comes from the root's allocator; running out of it is "memF".
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "frame/checked_size.h"
#include "frame/globals.h"
#include "frame/pooled.h"

namespace lum {

// Constructs T(root, arguments...) and answers its owner: a PooledHolder or a std::unique_ptr.
template <std::derived_from<LUMRoot> T, class... Arguments>
auto Make(LUMGlobals& root, Arguments&&... arguments) {
  static_assert(alignof(T) <= LUMRoot::kPrefixSize);
  T* object = new (root.callbacks) T(root, std::forward<Arguments>(arguments)...);
  if constexpr (std::derived_from<T, LUMPooled>) {
    return PooledHolder<T>::Adopt(object);
  } else {
    return std::unique_ptr<T>(object);
  }
}

template <class T>
class RootAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  // Implicit, so that a container is made straight from the root: `Vector<float> samples(count, root)`.
  RootAllocator(LUMGlobals& root) : root_(&root) {}
  template <class U>
  RootAllocator(const RootAllocator<U>& other) : root_(&other.Root()) {}

  T* allocate(size_t count) {
    static_assert(alignof(T) <= LUMRoot::kPrefixSize);
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the elements may be pointers.
    return static_cast<T*>(root_->Allocate((CheckedSize(count) * sizeof(T)).Or("memF"_code)));
  }
  void deallocate(T* block, size_t /*count*/) { root_->Free(block); }

  LUMGlobals& Root() const { return *root_; }
  bool operator==(const RootAllocator&) const = default;

 private:
  LUMGlobals* root_;
};

template <class T>
using Vector = std::vector<T, RootAllocator<T>>;

// Uninitialised bytes for the length of a scope; small sizes cost no allocation.
class TempBuffer {
 public:
  TempBuffer(LUMGlobals& root, uint32_t size)
      : root_(root),
        data_(size <= inline_.size() ? inline_.data() : static_cast<uint8_t*>(root.Allocate(size))),
        size_(size) {}
  TempBuffer(const TempBuffer&) = delete;
  TempBuffer& operator=(const TempBuffer&) = delete;
  ~TempBuffer() {
    if (data_ != inline_.data()) root_.Free(data_);
  }

  uint8_t* Data() const { return data_; }
  std::span<uint8_t> Bytes() const { return {data_, size_}; }

 private:
  alignas(16) std::array<uint8_t, 256> inline_;
  LUMGlobals& root_;
  uint8_t* data_;
  uint32_t size_;
};

// Memory that the host has granted through its reserveMemory callback, given back with the record.
class MemoryReservation {
 public:
  explicit MemoryReservation(LUMGlobals& root) : root_(root) {}
  MemoryReservation(const MemoryReservation&) = delete;
  MemoryReservation& operator=(const MemoryReservation&) = delete;
  ~MemoryReservation() { Release(amount_); }

  void Reserve(uint32_t bytes) {
    Require(bytes <= INT32_MAX - amount_ && root_.MayReserveMemory(static_cast<int32_t>(bytes)), "memF"_code);
    amount_ += bytes;
  }
  void Release(uint32_t bytes) {
    root_.MayReserveMemory(-static_cast<int32_t>(bytes));
    amount_ -= bytes;
  }

 private:
  LUMGlobals& root_;
  uint32_t amount_ = 0;
};

}  // namespace lum
