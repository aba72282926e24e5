// Storage for large tables, which a host may page. It is reached only through locks of sub-ranges.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "frame/root_object.h"

namespace lum {

class LUMScratch : public LUMRoot {
 public:
  uint32_t Size() const { return size_; }
  // At least 1. Only ranges within one block are sure to be lockable.
  uint32_t BlockSize() const { return blockSize_; }

  // The range must lie inside the region. Prefer ScratchLock.
  virtual uint8_t* Lock(uint32_t offset, uint32_t size, bool write) = 0;
  virtual void Unlock(uint32_t /*offset*/, uint32_t /*size*/, bool /*write*/, uint8_t* /*pointer*/) noexcept {
  }

 protected:
  // A block size of 0 means one block.
  LUMScratch(LUMGlobals& root, uint32_t size, uint32_t blockSize = 0);

 private:
  uint32_t size_;
  uint32_t blockSize_;
};

// The host's storage if it offers any, else the root's memory. `granule` is the unit that will be locked
// as a whole. The contents are undefined.
std::unique_ptr<LUMScratch> NewScratch(LUMGlobals& root, uint32_t size, uint32_t granule);
// The host's storage, or null.
std::unique_ptr<LUMScratch> NewClientScratch(LUMGlobals& root, uint32_t size, uint32_t granule);
// A read-only view of memory that outlives it.
std::unique_ptr<LUMScratch> NewROMScratch(LUMGlobals& root, std::span<const uint8_t> memory);

enum class Access : uint8_t { kRead, kWrite };

// One locked range; or, made by default, none.
class ScratchLock {
 public:
  ScratchLock() = default;
  ScratchLock(LUMScratch& scratch, uint32_t offset, uint32_t size, Access access)
      : range_{&scratch, offset, size, access == Access::kWrite,
               scratch.Lock(offset, size, access == Access::kWrite)} {}
  ScratchLock(ScratchLock&& other) noexcept : range_(std::exchange(other.range_, {})) {}
  ScratchLock& operator=(ScratchLock other) noexcept {
    std::swap(range_, other.range_);
    return *this;
  }
  ~ScratchLock() {
    if (range_.scratch) range_.scratch->Unlock(range_.offset, range_.size, range_.write, range_.pointer);
  }

  uint8_t* Pointer() const { return range_.pointer; }

 private:
  struct Range {
    LUMScratch* scratch;
    uint32_t offset;
    uint32_t size;
    bool write;
    uint8_t* pointer;
  } range_{};
};

// For a size of at least 1.
bool InOneBlock(const LUMScratch& scratch, uint32_t offset, uint32_t size);

// Copies block by block, so the range may cross blocks.
void ScratchRead(LUMScratch& scratch, uint32_t offset, std::span<uint8_t> destination);
void ScratchWrite(LUMScratch& scratch, uint32_t offset, std::span<const uint8_t> source);

}  // namespace lum
