// Runs of equal pixels, which need to pass through the steps only once.
#include <cstring>

#include "pixels/kernels/families.h"

namespace lum {
namespace {

uint32_t CollapseRuns(float* tile, uint8_t* repeats, uint32_t count, uint32_t stride) {
  constexpr size_t kRecordBytes = 4 * sizeof(float);
  if (count < 2 || stride != 4) return count;
  uint32_t kept = 0;
  repeats[0] = 0;
  for (size_t i = 1; i < count; ++i) {
    if (std::memcmp(tile + i * 4, tile + (i - 1) * 4, kRecordBytes) == 0 && repeats[kept] < UINT8_MAX) {
      ++repeats[kept];
    } else {
      repeats[++kept] = 0;
      if (kept != i) std::memcpy(tile + size_t{kept} * 4, tile + i * 4, kRecordBytes);
    }
  }
  return kept + 1;
}

// From the end, so that no record is overwritten before it has been read.
void ExpandRuns(float* tile, const uint8_t* repeats, uint32_t distinct, uint32_t count, uint32_t stride) {
  // Once the two meet, the remaining records are single and already in place.
  while (distinct != count) {
    const float* record = tile + size_t{--distinct} * stride;
    for (uint32_t copies = repeats[distinct] + 1u; copies; --copies) {
      float* copy = tile + size_t{--count} * stride;
      for (uint32_t c = 0; c < stride; c += 4) std::memmove(copy + c, record + c, 4 * sizeof(float));
    }
  }
}

}  // namespace

void AddRunKernels(KernelTable& table) {
  table.collapseRuns = CollapseRuns;
  table.expandRuns = ExpandRuns;
}

}  // namespace lum
