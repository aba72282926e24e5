/*
 * Makes descriptors for packed buffers and shifts any descriptor to a part of its buffer without
 * touching the pixels. A packing of zero means that each channel has its own pointer and steps;
 * otherwise only the first channel's pointer counts. The row and column origins move along with
 * the pointers.
 */
#include "pixels/buffer_descriptor.h"

#include <algorithm>
#include <cstddef>

namespace lum {
namespace {

// With 4-byte pointers the layout is fixed: 28 bytes of header and 64 channel records of 16 bytes
// make 1052.
static_assert(sizeof(void*) != 4 ||
              (sizeof(BufferChannel) == 16 && offsetof(BufferDescriptor, channels) == 28 &&
               sizeof(BufferDescriptor) == 1052));

// In unsigned arithmetic, because a descriptor is offset before it is known to be valid, and the channels
// that a bit-packed buffer does not use may hold anything.
uint8_t* Advanced(uint8_t* pointer, uint64_t bytes) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): pointer arithmetic might be undefined
  return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(pointer) + static_cast<uintptr_t>(bytes));
}

BufferDescriptor OffsetChannels(const BufferDescriptor& buffer, uint32_t row, uint32_t column) {
  BufferDescriptor part;
  part.packing = 0;
  part.colorSpace = buffer.colorSpace;
  part.channelCount = buffer.channelCount;
  part.bytesPerComponent = buffer.bytesPerComponent;
  part.flags = buffer.flags;
  part.rowOrigin = buffer.rowOrigin + row;
  part.columnOrigin = buffer.columnOrigin + column;
  // The count is not yet validated, so it is clamped to the array. Records past it stay unset.
  for (uint32_t c = 0; c < std::min<uint32_t>(buffer.channelCount, kLUMMaxBufferChannels); ++c) {
    // Each channel moves by its own steps: with a pixel step of 4 and a row stride of 100, row 3
    // and column 2 lie 308 bytes on.
    BufferChannel& channel = part.channels[c] = buffer.channels[c];
    channel.pointer =
        Advanced(channel.pointer, uint64_t{column} * channel.pixelStep + uint64_t{row} * channel.rowStride);
  }
  return part;
}

}  // namespace

BufferDescriptor PackedDescriptor(PixelPacking packing, const void* pixels, uint32_t rowOrigin,
                                  uint32_t columnOrigin) {
  BufferDescriptor buffer;
  buffer.packing = packing;
  buffer.colorSpace = buffer.channelCount = buffer.bytesPerComponent = buffer.flags = 0;
  buffer.rowOrigin = rowOrigin;
  buffer.columnOrigin = columnOrigin;
  // Descriptors for sources and destinations share one pointer type, hence the cast; pixels that
  // came in as const must not be written through it.
  buffer.channels[0] = {static_cast<uint8_t*>(const_cast<void*>(pixels))};
  return buffer;
}

BufferDescriptor OffsetBufferDescriptor(const BufferDescriptor& buffer, uint32_t row, uint32_t column,
                                        uint32_t rowPixels) {
  if (buffer.packing == 0) return OffsetChannels(buffer, row, column);
  // Widened before multiplying, so large rows cannot overflow 32 bits. Row 2, column 5 of
  // 100-pixel rows is pixel 205.
  const uint64_t pixels = column + uint64_t{row} * rowPixels;
  return PackedDescriptor(buffer.packing,
                          Advanced(buffer.channels[0].pointer, pixels * PackingBytesPerPixel(buffer.packing)),
                          buffer.rowOrigin + row, buffer.columnOrigin + column);
}

}  // namespace lum
