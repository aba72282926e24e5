#pragma once

#include <cstdint>

#include "pixels/float_tile.h"

namespace lum {

// Takes `count` colours through `run`, a tileful at a time. `load` and `store` get the tile, a pixel of it
// and the number of the colour; a channel that `load` does not set is 0.
template <class Load, class Run, class Store>
void SampleInTiles(uint32_t channels, uint32_t count, Load load, Run run, Store store) {
  for (uint32_t first = 0; first < count;) {
    FloatTile tile(channels, count - first);
    for (uint32_t pixel = 0; pixel < tile.Capacity(); ++pixel) load(tile, pixel, first + pixel);
    run(tile);
    for (uint32_t pixel = 0; pixel < tile.Capacity(); ++pixel) store(tile, pixel, first + pixel);
    first += tile.Capacity();
  }
}

}  // namespace lum
