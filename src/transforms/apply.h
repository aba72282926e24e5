// The ways in which pixels are sent through a transform. A buffer that no kernel can handle is "uPac".
#pragma once

#include <cstdint>

#include "transforms/transform.h"

namespace lum {

// These two load the transform for the call, and dither only if it works in 16 bits.
void ApplyDescriptors(LUMTransform& transform, const BufferDescriptor& source,
                      const BufferDescriptor& destination, uint32_t rows, uint32_t columns,
                      bool dither = false);
void ApplyPixels(LUMTransform& transform, const void* source, void* destination, uint32_t count,
                 PixelPacking sourcePacking, PixelPacking destinationPacking, bool dither = false);

}  // namespace lum
