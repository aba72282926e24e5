/*
 * Gives three kinds of storage one locking interface: memory taken from the root, a caller's
 * read-only bytes, and regions that the host pages. NewScratch tries the host first and falls back
 * to memory when the host offers nothing. ScratchRead and ScratchWrite walk a range block by block
 * and hold one lock at a time. The two memory kinds just add the offset to a pointer and inherit
 * an empty Unlock, while the host's kind passes locks and unlocks on to callbacks.
 */
#include "frame/scratch.h"

#include <algorithm>

#include "frame/memory.h"

namespace lum {
namespace {

class LUMMemoryScratch final : public LUMScratch {
 public:
  LUMMemoryScratch(LUMGlobals& root, uint32_t size)
      : LUMScratch(root, size), block_(static_cast<uint8_t*>(root.Allocate(size))) {}
  // Runs before ~LUMRoot overwrites the root pointer, so Root() still works here.
  ~LUMMemoryScratch() override { Root().Free(block_); }

  uint8_t* Lock(uint32_t offset, uint32_t /*size*/, bool /*write*/) override { return block_ + offset; }

 private:
  uint8_t* block_;
};

class LUMROMScratch final : public LUMScratch {
 public:
  LUMROMScratch(LUMGlobals& root, std::span<const uint8_t> memory)
      : LUMScratch(root, static_cast<uint32_t>(memory.size())), memory_(memory.data()) {}

  uint8_t* Lock(uint32_t offset, uint32_t /*size*/, bool write) override {
    // The shared signature needs a mutable pointer, and the const_cast below relies on write locks
    // being refused first.
    Require(!write, "gen "_code);
    return const_cast<uint8_t*>(memory_) + offset;
  }

 private:
  const uint8_t* memory_;
};

// Carries the host's callback itself, so disposal does not go through the root. A host without the
// callback gets no call.
struct DisposeRegion {
  void operator()(void* handle) const {
    if (dispose) dispose(handle);
  }

  decltype(LUMCallbacks::disposeScratch) dispose;
};
using HostRegion = std::unique_ptr<void, DisposeRegion>;

class LUMClientScratch final : public LUMScratch {
 public:
  LUMClientScratch(LUMGlobals& root, uint32_t size, uint32_t blockSize, HostRegion region)
      : LUMScratch(root, size, blockSize), region_(std::move(region)) {}

  uint8_t* Lock(uint32_t offset, uint32_t size, bool write) override {
    void* pointer = nullptr;
    RequireSuccess(Root().callbacks.lockScratch(region_.get(), offset, size, write, &pointer));
    // ScratchLock is still being constructed at this point, so its destructor would not release
    // the range.
    if (!pointer) {
      // The host holds the range locked all the same, and is owed its unlock.
      Unlock(offset, size, write, nullptr);
      Fail("scrF"_code);
    }
    return static_cast<uint8_t*>(pointer);
  }

  void Unlock(uint32_t offset, uint32_t size, bool write, uint8_t* pointer) noexcept override {
    if (const auto unlock = Root().callbacks.unlockScratch)
      unlock(region_.get(), offset, size, write, pointer);
  }

 private:
  HostRegion region_;
};

// Calls `copy` with each locked piece of the range and the part of `bytes` that lies against it.
template <class Byte, class Copy>
void ForEachBlock(LUMScratch& scratch, uint32_t offset, std::span<Byte> bytes, Access access, Copy copy) {
  // With blocks of 100 bytes, 120 bytes at offset 250 go as 50 at 250 and then 70 at 300.
  while (!bytes.empty()) {
    const uint32_t leftInBlock = scratch.BlockSize() - offset % scratch.BlockSize();
    const auto count = static_cast<uint32_t>(std::min<size_t>(bytes.size(), leftInBlock));
    const ScratchLock lock(scratch, offset, count, access);
    copy(lock.Pointer(), bytes.first(count));
    offset += count;
    bytes = bytes.subspan(count);
  }
}

}  // namespace

// The floor of 1 keeps an empty region from causing a division by zero in `offset % BlockSize()`.
LUMScratch::LUMScratch(LUMGlobals& root, uint32_t size, uint32_t blockSize)
    : LUMRoot(root), size_(size), blockSize_(blockSize != 0 ? blockSize : std::max(size, 1U)) {}

std::unique_ptr<LUMScratch> NewScratch(LUMGlobals& root, uint32_t size, uint32_t granule) {
  if (auto paged = NewClientScratch(root, size, granule)) return paged;
  return Make<LUMMemoryScratch>(root, size);
}

std::unique_ptr<LUMScratch> NewClientScratch(LUMGlobals& root, uint32_t size, uint32_t granule) {
  if (!root.callbacks.newScratch) return nullptr;
  void* handle = nullptr;
  // Stays one whole block if the host leaves the value alone.
  uint32_t blockSize = size;
  RequireSuccess(root.callbacks.newScratch(&handle, size, granule, &blockSize));
  if (!handle) return nullptr;
  // The region has its owner before Make allocates, so it is disposed of if that fails.
  return Make<LUMClientScratch>(root, size, blockSize, HostRegion(handle, {root.callbacks.disposeScratch}));
}

std::unique_ptr<LUMScratch> NewROMScratch(LUMGlobals& root, std::span<const uint8_t> memory) {
  return Make<LUMROMScratch>(root, memory);
}

bool InOneBlock(const LUMScratch& scratch, uint32_t offset, uint32_t size) {
  return size <= scratch.BlockSize() - offset % scratch.BlockSize();
}

void ScratchRead(LUMScratch& scratch, uint32_t offset, std::span<uint8_t> destination) {
  ForEachBlock(scratch, offset, destination, Access::kRead,
               [](const uint8_t* locked, std::span<uint8_t> piece) {
                 std::copy_n(locked, piece.size(), piece.begin());
               });
}

void ScratchWrite(LUMScratch& scratch, uint32_t offset, std::span<const uint8_t> source) {
  ForEachBlock(scratch, offset, source, Access::kWrite,
               [](uint8_t* locked, std::span<const uint8_t> piece) { std::ranges::copy(piece, locked); });
}

}  // namespace lum
