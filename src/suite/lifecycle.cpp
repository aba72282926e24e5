/*
 * Makes the library's root from a host's callback record and destroys it again. Initialize
 * completes the record, installs the kernel table and publishes the new root in gLUMGlobals;
 * Terminate withdraws it before deleting it. Failures inside ResultOf come back as result codes.
 */
#include "suite/lifecycle.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "frame/procedure.h"
#include "pixels/kernel_table.h"

namespace lum {
namespace {

// Hosts fill this record themselves, so its 32-bit layout is fixed: 40 bytes for version 1 and 44
// for version 2.
static_assert(sizeof(void*) != 4 ||
              (offsetof(LUMCallbacks, reserveMemory) == 40 && sizeof(LUMCallbacks) == 44));

// How much of a callback record a host of that version has.
size_t RecordSize(uint32_t version) {
  Require(version == 1 || version == 2, "ver "_code);
  return version == 1 ? offsetof(LUMCallbacks, reserveMemory) : sizeof(LUMCallbacks);
}

void* SystemAllocate(uint32_t size, void* /*refcon*/) { return std::malloc(size); }
void SystemFree(void* block, void* /*refcon*/) { std::free(block); }

LUMCallbacks CompleteRecord(const LUMCallbacks* given) {
  LUMCallbacks record{};
  // Only the part that the host's version has is read; for version 1, reserveMemory stays null.
  if (given) std::memcpy(&record, given, RecordSize(given->version));
  record.version = 2;
  // Both functions are replaced together, even if the host gave a free, so that a block from
  // malloc never reaches the host's function.
  if (!record.allocate) {
    record.allocate = SystemAllocate;
    record.free = SystemFree;
    record.refcon = nullptr;
  }
  Require(record.free && (record.lockScratch || !record.newScratch), "parm"_code);
  return record;
}

}  // namespace

LUMResult DefaultCallbacks(LUMGlobals* /*root*/, LUMCallbacks* callbacks, uint32_t version) {
  return ResultOf([&] {
    Require(callbacks != nullptr, "parm"_code);
    // RecordSize rejects an unknown version before any byte is cleared.
    std::memset(callbacks, 0, RecordSize(version));
    callbacks->version = version;
  });
}

LUMResult Initialize(LUMGlobals* /*root*/, const LUMCallbacks* callbacks) {
  // If a later step fails, callers find no root here.
  gLUMGlobals = nullptr;
  return ResultOf([&] {
    const LUMCallbacks record = CompleteRecord(callbacks);
    InstallKernelTable();
    gLUMGlobals = new (record) LUMGlobals(record);
  });
}

LUMResult Terminate(LUMGlobals* root) {
  return ResultOf([&] {
    CheckRoot(root);
    // Cleared first: a callback that calls in during the teardown must not find half a root.
    gLUMGlobals = nullptr;
    delete root;
  });
}

LUMResult GetLUMGlobals(LUMGlobals* root, LUMGlobals** out) {
  if (!out) return "parm"_code;
  *out = root;
  return root ? 0 : "gen "_code;
}

}  // namespace lum
