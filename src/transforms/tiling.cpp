/*
 * Settles the packing in which a buffer's pixels are handled and fills a TileBuffer with them. A
 * descriptor that names its packing is copied byte for byte; for one that does not, the packing
 * follows from its space and sample size, and a kernel gathers the channels.
 */
#include "transforms/tiling.h"

#include "pixels/kernel_table.h"

namespace lum {
namespace {

PixelPacking PackingOfFourByteSamples(const BufferDescriptor& buffer) {
  switch (buffer.colorSpace) {
    case "GRAY"_code: return "gfk0"_code;
    case "RGB "_code: return "fRGB"_code;
    case "Lab "_code: return "PLAB"_code;
    case "XYZ "_code: return buffer.flags & kLUMBufferPacked101010 ? "PXYZ"_code : "fXYZ"_code;
    default: return kNoPacking;
  }
}

}  // namespace

PixelPacking PackingFromDescriptor(const BufferDescriptor& buffer) {
  if (buffer.packing != 0) return buffer.packing;
  // The channel count has to fit the space, because the choice below goes by space and sample size
  // alone.
  if (buffer.channelCount != ColorSpaceChannels(buffer.colorSpace)) return kNoPacking;
  if (buffer.colorSpace == 0) return "null"_code;
  switch (buffer.bytesPerComponent) {
    case 1: return DefaultPacking(buffer.colorSpace, NativeDepth::k8Bit);
    case 2: return DefaultPacking(buffer.colorSpace, NativeDepth::k16Bit);
    case 4: return PackingOfFourByteSamples(buffer);
    default: return kNoPacking;
  }
}

PackedPixels TileBuffer::CopyOf(const BufferDescriptor& original, const Tile& tile) {
  if (original.packing != 0) return CopyOf(PixelsOf(original), tile);
  Require(Kernels().gatherPixels(original, work_.data, packing_, tile.rows, tile.columns), "uPac"_code);
  return StandingFor(original);
}

}  // namespace lum
