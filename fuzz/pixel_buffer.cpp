/*
 * Makes pixel memory and a descriptor that points into it, either by a packing code or channel by
 * channel. Any chooses the form. For channels, ChooseEncoding has to come before Interleave, which
 * derives its distances from the component size. Memory comes from Allocate, which fills it and
 * keeps it in the buffer's blocks. Layouts may be unusual or fail to match the transform, but
 * their distances and block sizes are computed together.
 */
#include "pixel_buffer.h"

#include <algorithm>

#include "pixels/packing.h"

namespace lum::test {
namespace {

constexpr Code kSpaces[] = {"GRAY"_code,
                            "RGB "_code,
                            "Lab "_code,
                            "XYZ "_code,
                            "CMYK"_code,
                            "YCbr"_code,
                            "2CLR"_code,
                            "3CLR"_code,
                            "4CLR"_code,
                            "5CLR"_code,
                            "8CLR"_code,
                            "FCLR"_code,
                            0};

LUMPacking ChoosePacking(Choices& choices, PixelKind kind) {
  switch (kind.space) {
    case 0: return "null"_code;
    case "GRAY"_code: return choices.OneOf({"g8k0"_code, "g8w0"_code, "G15K"_code, "gfk0"_code, "CS01"_code});
    case "RGB "_code:
      return choices.OneOf({"prgb"_code, "rgb "_code, "PRGB"_code, "XRGB"_code, "fRGB"_code, "CS02"_code});
    case "Lab "_code: return choices.OneOf({"plab"_code, "lab "_code, "PLAB"_code, "CS04"_code, "CS05"_code});
    case "XYZ "_code: return choices.OneOf({"PXYZ"_code, "fXYZ"_code, "CS06"_code});
    case "CMYK"_code: return choices.OneOf({"cmyk"_code, "cmyw"_code, "CMYK"_code, "CS03"_code});
  }
  // Spaces without a case above, such as YCbr or 5CLR, are packed by their number of channels
  // alone.
  const Code bytes = CountedCode(kind.channels, "nclr"_code);
  const Code words = CountedCode(kind.channels, "nCLR"_code);
  switch (kind.channels) {
    case 3: return choices.OneOf({"pabc"_code, "abc "_code, "pABC"_code, "CS07"_code, bytes, words});
    case 4: return choices.OneOf({"abcd"_code, "ABCD"_code, "CS08"_code, bytes, words});
    default: return choices.OneOf({bytes, words, "CS09"_code, "CS0A"_code, "CS0B"_code, "CS0C"_code});
  }
}

PixelKind MostlyThe(Choices& choices, PixelKind kind) {
  // In 16 of 256 cases the space is drawn afresh and need not suit the transform.
  if (!choices.Rarely()) return kind;
  const Code space = choices.OneOf(kSpaces);
  return {space, ColorSpaceChannels(space)};
}

}  // namespace

PixelBuffer PixelBuffer::Packed(Choices& choices, PixelKind kind, uint32_t count) {
  PixelBuffer buffer;
  LUMPacking packing = ChoosePacking(choices, MostlyThe(choices, kind));
  // Any code but 0, which marks a descriptor that is not packed.
  if (choices.Rarely()) packing = std::max(choices.Word(), 1U);
  // A negative size per pixel counts as 0; converted to size_t it would become enormous.
  const size_t size = size_t{count} * std::max(PackingBytesPerPixel(packing), 0);
  const uint32_t misalignment = choices.OneOf({0, 0, 0, 1, 2, 3, 4, 8});
  buffer.descriptor_->packing = packing;
  buffer.descriptor_->channels[0].pointer = buffer.Allocate(choices, size, misalignment);
  return buffer;
}

PixelBuffer PixelBuffer::Any(Choices& choices, PixelKind kind, uint32_t rows, uint32_t columns) {
  // 0 is packed, 1 interleaved, and 2 and 3 give each channel a block of its own.
  const uint32_t layout = choices.Below(4);
  PixelBuffer buffer = layout == 0 ? Packed(choices, kind, rows * columns) : PixelBuffer();
  LUMBufferDescriptor& descriptor = *buffer.descriptor_;
  descriptor.rowOrigin = choices.WordNear(0);
  descriptor.columnOrigin = choices.WordNear(0);
  if (layout == 0) return buffer;

  buffer.ChooseEncoding(choices, MostlyThe(choices, kind));
  constexpr uint32_t kBitPacked = kLUMBufferPacked555 | kLUMBufferPacked565 | kLUMBufferPacked101010;
  // The channel count can be any number, so the span stops at the end of the descriptor's array.
  std::span channels(descriptor.channels, std::min<size_t>(descriptor.channelCount, kLUMMaxBufferChannels));
  if (channels.empty()) return buffer;
  const uint32_t inverted = choices.OneOf({0, 0, 0, 0, -1, 1, 6, 8});
  // Bit c inverts channel c: 6 inverts channels 1 and 2, -1 inverts all. The remainder keeps the
  // shift below 32.
  for (size_t c = 0; c < channels.size(); ++c) channels[c].inverted = inverted >> c % 32 & 1;
  if (layout == 1 && !(descriptor.flags & kBitPacked)) {
    buffer.Interleave(choices, channels, rows, columns);
  } else {
    for (LUMBufferChannel& channel : channels) buffer.Interleave(choices, {&channel, 1}, rows, columns);
  }
  return buffer;
}

void PixelBuffer::ChooseEncoding(Choices& choices, PixelKind kind) {
  descriptor_->colorSpace = kind.space;
  descriptor_->channelCount = choices.Rarely() ? choices.WordNear(kind.channels + 1) : kind.channels;
  descriptor_->bytesPerComponent = choices.Rarely() ? choices.Below(9) : choices.OneOf({1, 2, 4});
  // At first at most one of ten flags is set; the next line sometimes adds a mix of the lowest
  // nine.
  if (choices.Flag()) descriptor_->flags = 1U << choices.Below(10);
  if (descriptor_->flags != 0 && choices.Flag()) descriptor_->flags |= choices.Below(512);
}

void PixelBuffer::Interleave(Choices& choices, std::span<LUMBufferChannel> channels, uint32_t rows,
                             uint32_t columns) {
  const auto size = static_cast<int32_t>(descriptor_->bytesPerComponent);
  const auto count = static_cast<int32_t>(channels.size());
  const uint8_t shape = choices.Byte();
  const bool reversed = shape & 1, mirrored = shape & 2, upsideDown = shape & 4;
  // Bits 3 and 4 of the shape leave 0 to 3 unused components after each pixel, bits 5 and 6 as
  // many after each row. Three channels of 2 bytes with shape 0x28 step by 8 bytes, and 10 columns
  // make a stride of 82.
  const int32_t pixelStep = (count + (shape >> 3 & 3)) * size;
  const int32_t rowStride = static_cast<int32_t>(columns) * pixelStep + (shape >> 5 & 3) * size;
  const size_t lastColumn = size_t{std::max(columns, 1U) - 1} * pixelStep;
  const size_t lastRow = size_t{std::max(rows, 1U) - 1} * rowStride;

  uint8_t* const block =
      Allocate(choices, lastRow + lastColumn + count * size, /*misalignment=*/shape == 0xFF);
  for (int32_t c = 0; c < count; ++c) {
    // A negative step starts from the far end and so stays within the block: mirrored, the
    // example's channel 0 begins at byte 72 and reaches byte 0 in its tenth column.
    channels[c].pointer = block + (upsideDown ? lastRow : 0) + (mirrored ? lastColumn : 0) +
                          (reversed ? count - 1 - c : c) * size;
    channels[c].rowStride = upsideDown ? -rowStride : rowStride;
    channels[c].pixelStep = mirrored ? -pixelStep : pixelStep;
  }
}

uint8_t* PixelBuffer::Allocate(Choices& choices, size_t size, uint32_t misalignment) {
  // The extra bytes lie in front, so the pixels still end where the allocation ends.
  const std::span pixels = std::span(blocks_.emplace_back(misalignment + size)).subspan(misalignment);
  choices.Fill(pixels);
  return pixels.data();
}

}  // namespace lum::test
