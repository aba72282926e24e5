#pragma once

#include <cstdint>

#include "lum/pixels.h"
#include "pixels/packing.h"

namespace lum {

using BufferChannel = LUMBufferChannel;
using BufferDescriptor = LUMBufferDescriptor;

// Descriptors are made for every tile, so these two set only the fields that count for the kind of buffer.

BufferDescriptor PackedDescriptor(PixelPacking packing, const void* pixels, uint32_t rowOrigin = 0,
                                  uint32_t columnOrigin = 0);

// The part of a buffer that starts at (row, column). A packed buffer's rows are `rowPixels` long.
BufferDescriptor OffsetBufferDescriptor(const BufferDescriptor& buffer, uint32_t row, uint32_t column,
                                        uint32_t rowPixels);

}  // namespace lum
