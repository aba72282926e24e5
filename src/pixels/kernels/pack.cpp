// From the float tile into packed pixels.
#include <algorithm>

#include "pixels/kernels/families.h"
#include "pixels/kernels/pixel_layout.h"
#include "pixels/rounding_mode.h"
#include "pixels/sample_scale.h"

namespace lum {
namespace {

// Channel 0 may have a converter of its own, as Lab needs for L; without a second converter the
// first serves all channels.
template <class Layout, auto kFirstChannel, auto kOtherChannels = kFirstChannel>
void Pack(void* destination, const float* tile, uint32_t count, uint32_t stride) {
  const DownwardRounding rounding;
  for (uint32_t i = 0; i < count; ++i, tile += stride) {
    typename Layout::Channels samples{kFirstChannel(tile[0])};
    for (uint32_t c = 1; c < Layout::kChannels; ++c) samples[c] = kOtherChannels(tile[c]);
    Layout::StoreWhole(destination, i, samples);
  }
}

// Inverting after rounding keeps the result the exact complement of the plain 15-bit word, as
// Words15Inverted in pack_avx2.h does.
uint16_t ToInverted15(float value) { return static_cast<uint16_t>(kOne15 - FloatTo15(value)); }
// The scale is 65792, so 0.5 becomes 32896, which is 128 * 257. A value of 1.0 would not fit in 16
// bits, hence the cap at 65535.
uint16_t To16AB(float value) { return static_cast<uint16_t>(std::min(Quantize(value, 256 * 257), 65535u)); }
float ToXYZ(float value) { return value * kMaxXYZ; }
// Taken by reference so that the bits are read from the tile itself, with no arithmetic on the
// float.
FloatBits ToBits(const float& value) { return LoadUnaligned<FloatBits>(&value); }

}  // namespace

void AddPackKernels(KernelTable& table) {
  using enum EnginePackCode;
  const auto add = [&](EnginePackCode code, PackKernel kernel) { table.pack[KernelIndex(code)] = kernel; };
  ForChannelCounts<1>([&]<uint32_t kChannels>() {
    add(Pack15Code(kChannels), Pack<NativeLayout<uint16_t, kChannels>, FloatTo15>);
  });
  add(k15CMYKInverted, Pack<Words<4>, ToInverted15>);
  add(kXYZ16, Pack<PaddedWords, FloatTo16>);
  add(kFloatGray, Pack<PixelLayout<FloatBits, 1>, ToBits>);
  add(kFloatRGB, Pack<Padded<FloatBits>, ToBits>);
  add(kFloatXYZ, Pack<PaddedFloats, ToXYZ>);
  add(kFull16x1, Pack<External<uint16_t, 1>, FloatTo16>);
  add(kFull16x3, Pack<External<uint16_t, 3>, FloatTo16>);
  add(kFull16x4, Pack<External<uint16_t, 4>, FloatTo16>);
  add(kFull16Lab, Pack<External<uint16_t, 3>, FloatTo16, To16AB>);
}

}  // namespace lum
