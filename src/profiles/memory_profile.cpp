// Profiles whose bytes lie in scratch storage: a copy of their own, or memory that outlives them.
#include <algorithm>
#include <memory>
#include <utility>

#include "frame/byte_order.h"
#include "frame/checked_size.h"
#include "frame/crc32.h"
#include "profiles/factories.h"

namespace lum {
namespace {

// kCopied gives the profile its own bytes; the other two read the caller's memory in place and
// differ in who may share the pooled profile.
enum class Storage : uint8_t { kCopied, kStatic, kBorrowed };

std::unique_ptr<LUMScratch> NewStorage(LUMGlobals& root, std::span<const uint8_t> bytes, Storage storage) {
  if (storage != Storage::kCopied) return NewROMScratch(root, bytes);
  auto scratch = NewScratch(root, static_cast<uint32_t>(bytes.size()), /*granule=*/1);
  ScratchWrite(*scratch, 0, bytes);
  return scratch;
}

class LUMMemoryProfile final : public LUMProfile {
 public:
  static ProfileRef FindOrCreate(LUMGlobals& root, std::span<const uint8_t> available, Storage storage) {
    const auto bytes = ProfileBytes(available.data(), available.size());
    // Taken over the length that the header declares, so surplus bytes after the profile do not
    // affect sharing.
    const uint32_t key = Crc32(bytes);
    // Stays null for copied and static bytes, whose profiles serve any request with equal content.
    // A borrowed request may be answered by one of those, or by a profile borrowed from the same
    // address.
    const uint8_t* lender = storage == Storage::kBorrowed ? bytes.data() : nullptr;
    auto* pooled = root.memoryPool.Find<LUMMemoryProfile>([&](const LUMMemoryProfile& profile) {
      // Borrowed bytes may be freed once their lender has let go, so nobody else may come to rely on them.
      return profile.key_ == key && (!profile.lender_ || profile.lender_ == lender) && profile.Holds(bytes);
    });
    if (pooled) return NewReference(*pooled);
    return Make<LUMMemoryProfile>(root, NewStorage(root, bytes, storage), key, lender);
  }

  LUMMemoryProfile(LUMGlobals& root, std::unique_ptr<LUMScratch> scratch, uint32_t key, const uint8_t* lender)
      : LUMProfile(root, root.memoryPool), scratch_(std::move(scratch)), key_(key), lender_(lender) {
    // Parse reads through the virtual ReadData and MapData, which need scratch_. It therefore runs
    // here, when the members exist and the calls reach this class, and not in the base
    // constructor.
    Parse();
  }

  void ReadData(uint32_t offset, std::span<uint8_t> destination) const override {
    CheckRange(offset, destination.size());
    ScratchRead(*scratch_, offset, destination);
  }

  ScratchLock MapData(uint32_t offset, uint32_t size) const override {
    CheckRange(offset, size);
    // A range that crosses a block boundary has no single address; the empty lock makes
    // ProfileDataLock copy it instead.
    if (!InOneBlock(*scratch_, offset, size)) return {};
    return {*scratch_, offset, size, Access::kRead};
  }

 private:
  void CheckRange(uint32_t offset, size_t size) const {
    // Measured against the storage and not Size(), which is still 0 while Parse reads the header.
    Require(size != 0 && (CheckedSize(offset) + size).Fits(scratch_->Size()), "bPro"_code);
  }

  bool Holds(std::span<const uint8_t> bytes) const {
    // Equal lengths are what keep the subspan calls below in range.
    if (bytes.size() != Size()) return false;
    for (uint32_t offset = 0; offset < Size();) {
      // Steps from block start to block start, so each piece lies in one block and can be compared
      // in place: 10 bytes in blocks of 4 go as 4, 4 and 2.
      const uint32_t size = std::min(scratch_->BlockSize(), Size() - offset);
      if (!std::ranges::equal(ProfileDataLock(*this, offset, size).Bytes(), bytes.subspan(offset, size))) {
        return false;
      }
      offset += size;
    }
    return true;
  }

  std::unique_ptr<LUMScratch> scratch_;
  uint32_t key_;           // the CRC of the bytes
  const uint8_t* lender_;  // the address of borrowed bytes, else null
};

}  // namespace

std::span<const uint8_t> ProfileBytes(const void* bytes, size_t available) {
  Require(available >= kHeaderSize, "bPro"_code);
  const auto* start = static_cast<const uint8_t*>(bytes);
  // Read only after the length check above. The declared size then sets the result: 1000 available
  // bytes with a header that says 600 give a span of 600.
  const auto size = LoadBigEndian<uint32_t>(start);
  Require(size >= kHeaderSize && size <= available, "bPro"_code);
  Require(LoadBigEndian<Code>(start + offsetof(LUMProfileHeader, signature)) == "acsp"_code, "bPro"_code);
  return {start, size};
}

ProfileRef ProfileFromMemoryCopy(LUMGlobals& root, std::span<const uint8_t> bytes) {
  return LUMMemoryProfile::FindOrCreate(root, bytes, Storage::kCopied);
}

// The bytes are not copied, so they must stay in place and unchanged for as long as the profile is
// in use.
ProfileRef ProfileFromReadOnlyMemory(LUMGlobals& root, std::span<const uint8_t> bytes) {
  return LUMMemoryProfile::FindOrCreate(root, bytes, Storage::kBorrowed);
}

ProfileRef ProfileFromStaticMemory(LUMGlobals& root, std::span<const uint8_t> bytes) {
  return LUMMemoryProfile::FindOrCreate(root, bytes, Storage::kStatic);
}

}  // namespace lum
