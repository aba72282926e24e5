/*
 * Serves blocks from the C heap and counts each one as live until Free.
 */
#include <malloc.h>

#include <algorithm>
#include <cstdlib>

#include "host_suites.h"

namespace lum::host::memory {

void* Alloc(uint32_t size) { return Realloc(nullptr, size); }

void* Realloc(void* block, uint32_t size) {
  const bool isNew = block == nullptr;
  // Resizing to 0 could free the block and answer null, so 0 becomes 1.
  void* result = std::realloc(block, std::max(size, 1U));
  if (result && isNew) ++gLiveObjects;
  return result;
}

void Free(void* block) {
  if (block) --gLiveObjects;
  std::free(block);
}

// May exceed the size asked for.
uint32_t GetBlockSize(void* block) { return static_cast<uint32_t>(malloc_usable_size(block)); }

}  // namespace lum::host::memory
