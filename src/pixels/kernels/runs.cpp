// Runs of equal pixels, which need to pass through the steps only once.
#include <array>
#include <cstring>

#include "frame/byte_order.h"
#include "pixels/kernels/families.h"

namespace lum {
namespace {

// Without branches on the pixels: where short runs fall cannot be predicted.
uint32_t CollapseRuns(float* tile, uint8_t* repeats, uint32_t count, uint32_t stride) {
  using Record = std::array<uint64_t, 2>;
  if (count < 2 || stride != 4) return count;
  auto previous = LoadUnaligned<Record>(tile);
  uint32_t kept = 0;
  uint8_t run = repeats[0] = 0;
  for (size_t i = 1; i < count; ++i) {
    const auto record = LoadUnaligned<Record>(tile + i * 4);
    const bool equal = ((record[0] ^ previous[0]) | (record[1] ^ previous[1])) == 0;
    run = static_cast<uint8_t>((run + 1) * equal);  // a full counter wraps, and starts a new record
    kept += run == 0;
    repeats[kept] = run;
    StoreUnaligned(tile + size_t{kept} * 4, previous = record);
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
