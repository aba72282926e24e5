/*
 * Plays the host to the library: it hands over callbacks for blocks and scratch storage, and
 * counts what they give out and get back. The callbacks reach the counters and failure points of
 * the running TestHost through one global pointer, which Start sets before it makes a root.
 * Scratch regions are plain vectors, but a lock hands out a separate copy, which the matching
 * unlock writes back and deletes. Complaints then turns the counters that are not 0 into words.
 */
#include "support/test_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "frame/globals.h"

namespace lum::test {
namespace {

// The scratch callbacks have no refcon.
TestHost* gHost = nullptr;
// MakeRoot sets this from the settings before the library can ask for scratch storage.
uint32_t gScratchBlockSize = 0;

// Fresh storage holds this, so that whoever relies on zeros is found out.
constexpr uint8_t kGarbage = 0xA5;

void* Allocate(uint32_t size, void* /*refcon*/) {
  // A planned failure and a real lack of memory look the same to the library, and neither counts
  // as a live block.
  void* block = gHost->allocations.Strikes() ? nullptr : std::malloc(size);
  if (!block) return nullptr;
  ++gHost->liveBlocks;
  return std::memset(block, kGarbage, size);
}

void Free(void* block, void* /*refcon*/) {
  --gHost->liveBlocks;
  std::free(block);
}

struct Region {
  std::vector<uint8_t> bytes;
  uint32_t blockSize;
  std::map<void*, std::tuple<uint32_t, uint32_t, uint8_t>> locks;
};

LUMResult NewScratch(void** handle, uint32_t size, uint32_t granule, uint32_t* blockSize) {
  if (gHost->scratchCalls.Strikes()) return "scrF"_code;
  // A granule of 0 would divide by zero below. The block size is rounded down to whole granules,
  // but is at least one granule and at most the region: 1000 with granules of 300 gives 900.
  granule = std::max(granule, 1U);
  *blockSize = std::min(size, std::max(gScratchBlockSize / granule, 1U) * granule);
  *handle = new Region{std::vector<uint8_t>(size, kGarbage), std::max(*blockSize, 1U)};
  ++gHost->liveScratchRegions;
  return 0;
}

void DisposeScratch(void* handle) {
  delete static_cast<Region*>(handle);
  --gHost->liveScratchRegions;
}

LUMResult LockScratch(void* handle, uint32_t offset, uint32_t size, uint8_t write, void** pointer) {
  Region& region = *static_cast<Region*>(handle);
  // The sum is taken in 64 bits so that it cannot wrap. A lock must also end within its block:
  // with blocks of 900, offset 800 leaves room for 100 bytes.
  if (uint64_t{offset} + size > region.bytes.size() || size > region.blockSize - offset % region.blockSize) {
    ++gHost->scratchMisuses;
    return "parm"_code;
  }
  if (gHost->scratchCalls.Strikes()) return "scrF"_code;
  // Even a lock without memory is one to be unlocked.
  auto* page = gHost->emptyLocks.Strikes() ? nullptr : new uint8_t[size];
  if (page) std::copy_n(region.bytes.data() + offset, size, page);
  region.locks[page] = {offset, size, write};
  ++gHost->openScratchLocks;
  *pointer = page;
  return 0;
}

void UnlockScratch(void* handle, uint32_t offset, uint32_t size, uint8_t write, void* pointer) {
  Region& region = *static_cast<Region*>(handle);
  // Taking the entry out makes a second unlock of the same pointer a misuse. Offset, size and
  // write flag must repeat those of the lock.
  const auto lock = region.locks.extract(pointer);
  if (!lock || lock.mapped() != std::tuple(offset, size, write)) {
    ++gHost->scratchMisuses;
    return;
  }
  auto* page = static_cast<uint8_t*>(pointer);
  // What was written under a lock for reading is dropped here, so the library cannot rely on it.
  if (write && page) std::copy_n(page, size, region.bytes.data() + offset);
  delete[] page;
  --gHost->openScratchLocks;
}

}  // namespace

std::string CodeText(Code code) {
  if (code == 0) return "0";
  // The highest byte is the first letter.
  return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
          static_cast<char>(code)};
}

void TestHost::Start(const HostSettings& settings) {
  gHost = this;
  if (!LUMInitDelayed(LUMHostGetProcAddress) || !LUMHostBindSuites(&lum)) {
    throw std::runtime_error("the library does not start");
  }
  // Counted before there is a root, so that Complaints can subtract what the library itself holds.
  brokerClientObjects_ = LUMHostLiveObjects();
  MakeRoot(settings);
}

void TestHost::MakeRoot(const HostSettings& settings) {
  gScratchBlockSize = settings.scratchBlockSize;
  LUMCallbacks callbacks{.version = 2,
                         .allocate = Allocate,
                         .free = Free,
                         .localize = settings.localize,
                         .compare = settings.compare,
                         .reserveMemory = settings.reserveMemory};
  // With a size of 0 the scratch callbacks stay null.
  if (settings.scratchBlockSize != 0) {
    callbacks.newScratch = NewScratch;
    callbacks.disposeScratch = DisposeScratch;
    callbacks.lockScratch = LockScratch;
    callbacks.unlockScratch = UnlockScratch;
  }
  if (lum.Initialize(&callbacks) != 0) throw std::runtime_error("the library makes no root");
}

void TestHost::Stop() {
  LUMTerminate();
  brokerClientObjects_ = 0;
}

uint32_t TestHost::ReferencedObjects() const {
  if (!gLUMGlobals) return 0;
  // Both must go before the walk, or it would also count what only they keep alive.
  gLUMGlobals->ReleaseDatabase();
  gLUMGlobals->ReleaseEngineList();
  uint32_t count = 0;
  for ([[maybe_unused]] const LUMPooled& object : gLUMGlobals->pooled) ++count;
  return count;
}

std::string TestHost::Complaints() const {
  const std::pair<uint32_t, const char*> counts[] = {
      {liveBlocks, "blocks leaked"},
      {liveScratchRegions, "scratch regions leaked"},
      {openScratchLocks, "scratch locks left open"},
      {scratchMisuses, "misuses of scratch"},
      {LUMHostLiveObjects() - brokerClientObjects_, "host objects leaked"}};
  std::string complaints;
  for (const auto& [count, what] : counts) {
    if (count != 0) complaints += std::to_string(count) + " " + what + "; ";
  }
  return complaints;
}

}  // namespace lum::test
