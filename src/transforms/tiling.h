// Walking a rectangle of pixels in pieces that are small enough for the stack.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/apply_context.h"
#include "transforms/transform.h"

namespace lum {

// A piece of a rectangle: whole rows, or part of one row, so that in a packed buffer it has no gaps.
struct Tile {
  uint32_t row;
  uint32_t column;
  uint32_t rows;
  uint32_t columns;
  uint32_t width;  // of the whole rectangle

  uint32_t Count() const { return rows * columns; }

  BufferDescriptor Of(const BufferDescriptor& buffer) const {
    return OffsetBufferDescriptor(buffer, row, column, width);
  }

  PackedPixels Of(const PackedPixels& pixels) const {
    const size_t offset =
        (size_t{row} * width + column) * static_cast<size_t>(PackingBytesPerPixel(pixels.packing));
    return {pixels.data + offset, pixels.packing, pixels.rowOrigin + row, pixels.columnOrigin + column};
  }
};

// Visits the largest tiles of at most `capacity` pixels, in the order of the pixels.
template <class Step>
void ForEachTile(uint32_t rows, uint32_t columns, uint32_t capacity, Step&& step) {
  if (columns == 0) return;
  const uint32_t tileColumns = std::min(capacity, columns);
  const uint32_t tileRows = capacity / tileColumns;
  Tile tile = {.row = 0, .column = 0, .rows = 0, .columns = 0, .width = columns};
  for (; tile.row < rows; tile.row += tile.rows) {
    tile.rows = std::min(tileRows, rows - tile.row);
    for (tile.column = 0; tile.column < columns; tile.column += tile.columns) {
      tile.columns = std::min(tileColumns, columns - tile.column);
      step(tile);
    }
  }
}

// Room for one tile of a rectangle in a given packing; "uPac" for a packing that has no pixels.
class TileBuffer {
 public:
  TileBuffer(PixelPacking packing, uint32_t rows, uint32_t columns, const ApplyContext& context)
      : work_(&context), packing_(packing), rows_(rows), columns_(columns) {
    const int32_t pixelSize = PackingBytesPerPixel(packing);
    Require(pixelSize > 0, "uPac"_code);
    pixelSize_ = static_cast<uint32_t>(pixelSize);
  }

  // For a buffer that a transform will read: few kernels write a pixel's filler, but some pass it on.
  void Clear() {
    const uint64_t count = std::min<uint64_t>(uint64_t{rows_} * columns_, Capacity());
    std::memset(work_.data, 0, static_cast<size_t>(count) * pixelSize_);
  }

  template <class Step>
  void ForEachTile(Step&& step) {
    lum::ForEachTile(rows_, columns_, Capacity(), step);
  }

  uint32_t SizeOf(const Tile& tile) const { return tile.Count() * pixelSize_; }

  // The buffer in the place of a tile, as packed pixels or a descriptor, whose origins it takes.
  template <class Pixels>
  PackedPixels StandingFor(const Pixels& original) {
    return {work_.data, packing_, original.rowOrigin, original.columnOrigin};
  }

  // The same, holding the tile's pixels, which must be in the buffer's packing or gather into it.
  PackedPixels CopyOf(const BufferDescriptor& original, const Tile& tile);
  PackedPixels CopyOf(const PackedPixels& original, const Tile& tile) {
    std::memcpy(work_.data, original.data, SizeOf(tile));
    return StandingFor(original);
  }

 private:
  uint32_t Capacity() const { return StackWorkBuffer::kSize / pixelSize_; }

  StackWorkBuffer work_;
  PixelPacking packing_;
  uint32_t rows_;
  uint32_t columns_;
  uint32_t pixelSize_;
};

// A buffer's packing, or the one into which its channels are gathered; kNoPacking if there is none.
PixelPacking PackingFromDescriptor(const BufferDescriptor& buffer);

// Between the two forms of a packed buffer.
inline PackedPixels PixelsOf(const BufferDescriptor& packed) {
  return {packed.channels[0].pointer, packed.packing, packed.rowOrigin, packed.columnOrigin};
}

inline BufferDescriptor DescriptorOf(const PackedPixels& pixels) {
  return PackedDescriptor(pixels.packing, pixels.data, pixels.rowOrigin, pixels.columnOrigin);
}

}  // namespace lum
