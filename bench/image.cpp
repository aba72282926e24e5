/*
 * Fills a square image with random or smooth samples and describes it to the library. The
 * constructor sizes the buffer, points the descriptor's channels into it, then writes it sample by
 * sample through AppendSample, which scales values on 0..1 to the layout's sample type. The
 * descriptor holds raw pointers into the buffer, so the two must stay together.
 */
#include "image.h"

#include <cmath>
#include <cstring>
#include <random>

namespace lum::bench {
namespace {

template <class Sample>
uint8_t* Append(uint8_t* at, Sample sample) {
  std::memcpy(at, &sample, sizeof sample);
  return at + sizeof sample;
}

uint8_t* AppendSample(uint8_t* at, const Layout& layout, float value) {
  if (layout.sampleBytes == 1) return Append(at, static_cast<uint8_t>(value * 255 + 0.5f));
  if (layout.sampleBytes == 4) return Append(at, value);
  return Append(at,
                static_cast<uint16_t>(value * (layout.flags & kLUMBufferFullRange ? 65535 : 32768) + 0.5f));
}

// Ramps that run to and fro across the image, at another angle and pace for each sample.
float SmoothValue(float x, float y, uint32_t sample) {
  // For samples 0 to 3 the phase is never negative, so the cast rounds down. A phase of 1.75 gives
  // 2 * |0.75 - 0.5| = 0.5.
  const float phase = x * (0.7f + 0.4f * sample) + y * (1.9f - 0.5f * sample);
  return 2 * std::abs(phase - static_cast<int>(phase) - 0.5f);
}

}  // namespace

Image::Image(const Layout& layout, uint32_t side, Content content)
    : bytes_(size_t{side} * side * layout.samples * layout.sampleBytes),
      descriptor_{layout.packing, layout.space, layout.space == kLUMSpaceCMYK ? 4u : 3u, layout.sampleBytes,
                  layout.flags} {
  const auto step = static_cast<int32_t>(layout.samples * layout.sampleBytes);
  for (uint32_t c = 0; c < descriptor_.channelCount; ++c)
    descriptor_.channels[c] = {&bytes_[c * layout.sampleBytes], step * static_cast<int32_t>(side), step};

  // Default seeding gives the same samples in each run.
  std::mt19937 random;
  const float pace = 1.0f / side;
  uint8_t* at = bytes_.data();
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) {
      for (uint32_t sample = 0; sample < layout.samples; ++sample) {
        at = AppendSample(at, layout,
                          content == Content::kRandom ? static_cast<int32_t>(random() >> 8) * 0x1p-24f
                                                      : SmoothValue(x * pace, y * pace, sample));
      }
    }
  }
}

}  // namespace lum::bench
