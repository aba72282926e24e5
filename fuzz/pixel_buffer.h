#pragma once

#include <memory>
#include <vector>

#include "choices.h"
#include "support/icc_bytes.h"
#include "support/test_host.h"

namespace lum::test {

// One end of a transform.
struct PixelKind {
  Code space = 0;
  uint32_t channels = 0;
};

// Pixels in heap blocks that end where the pixels do, so that any access beyond them is reported. The layout
// mostly suits the kind of pixel; the memory always suits the layout.
class PixelBuffer {
 public:
  static PixelBuffer Packed(Choices& choices, PixelKind kind, uint32_t count);
  static PixelBuffer Any(Choices& choices, PixelKind kind, uint32_t rows, uint32_t columns);

  const LUMBufferDescriptor* Descriptor() const { return descriptor_.get(); }
  LUMPacking Packing() const { return descriptor_->packing; }
  uint8_t* Pixels() const { return descriptor_->channels[0].pointer; }
  const std::vector<Bytes>& Blocks() const { return blocks_; }

 private:
  PixelBuffer() = default;

  void ChooseEncoding(Choices& choices, PixelKind kind);
  // One block, in which the samples of these channels alternate.
  void Interleave(Choices& choices, std::span<LUMBufferChannel> channels, uint32_t rows, uint32_t columns);
  uint8_t* Allocate(Choices& choices, size_t size, uint32_t misalignment);

  std::unique_ptr<LUMBufferDescriptor> descriptor_ = std::make_unique<LUMBufferDescriptor>();
  std::vector<Bytes> blocks_;
};

}  // namespace lum::test
