#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "lum/pixels.h"
#include "pixels/packing.h"

namespace lum {

using BufferChannel = LUMBufferChannel;
using BufferDescriptor = LUMBufferDescriptor;

// The channel records that count, which for a packed buffer is only the first.
inline std::span<const BufferChannel> ChannelsOf(const BufferDescriptor& buffer) {
  return {buffer.channels, buffer.packing ? 1 : std::min<size_t>(buffer.channelCount, kLUMMaxBufferChannels)};
}

// Descriptors are made for every tile, so these two set only the fields that count for the kind of buffer.

BufferDescriptor PackedDescriptor(PixelPacking packing, const void* pixels, uint32_t rowOrigin = 0,
                                  uint32_t columnOrigin = 0);

// The part of a buffer that starts at (row, column). A packed buffer's rows are `rowPixels` long.
BufferDescriptor OffsetBufferDescriptor(const BufferDescriptor& buffer, uint32_t row, uint32_t column,
                                        uint32_t rowPixels);

}  // namespace lum
