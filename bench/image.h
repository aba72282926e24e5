#pragma once

#include <cstdint>
#include <vector>

#include "lum/pixels.h"

namespace lum::bench {

enum class Content { kRandom, kSmooth };

// Interleaved pixels, named by a packing or else described channel by channel.
struct Layout {
  const char* name;
  LUMPacking packing;
  uint32_t space;
  uint32_t sampleBytes;
  uint32_t samples;  // of a pixel, with any filler or alpha
  uint32_t flags = 0;
};

// A square of pixels.
class Image {
 public:
  Image(const Layout& layout, uint32_t side, Content content);
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  uint8_t* Bytes() { return bytes_.data(); }
  const LUMBufferDescriptor& Descriptor() const { return descriptor_; }

 private:
  std::vector<uint8_t> bytes_;
  LUMBufferDescriptor descriptor_;
};

}  // namespace lum::bench
