// From packed pixels into the float tile.
#include <algorithm>

#include "pixels/kernels/families.h"
#include "pixels/kernels/pixel_layout.h"
#include "pixels/rounding_mode.h"
#include "pixels/sample_scale.h"

namespace lum {
namespace {

// The spare floats of a record become 0, except the last two of a narrow two-channel record.
template <class Layout, class Convert>
void UnpackPixels(const void* source, float* tile, uint32_t count, uint32_t stride, Convert convert) {
  // Within a record the loop clears up to this float. One channel gives 4, so floats 1 to 3 become
  // 0; two channels give 2 and fifteen give 15, which leaves the fill at the loop's end nothing to
  // do.
  constexpr uint32_t kWritten = Layout::kChannels == 2 ? 2 : std::max(Layout::kChannels, 4u);
  // Only this fill reaches the floats past kWritten, such as 4 to 15 of a three-channel record at
  // stride 16.
  if (stride != 4) std::fill_n(tile, size_t{count} * stride, 0.0f);
  for (uint32_t i = 0; i < count; ++i, tile += stride) {
    const auto samples = Layout::Load(source, i);
    for (uint32_t c = 0; c < Layout::kChannels; ++c) StoreUnaligned(tile + c, convert(samples[c], c));
    std::fill(tile + Layout::kChannels, tile + kWritten, 0.0f);
  }
}

template <class Layout>
void Unpack8Lut(const void* source, float* tile, uint32_t count, uint32_t stride, const TileFormat& format) {
  // The closure copies the table pointers, not the tables, so each channel of the layout needs 256
  // floats that stay alive for the call. Looking values up involves no arithmetic, hence no
  // rounding scope.
  UnpackPixels<Layout>(source, tile, count, stride,
                       [lut = format.lut](uint8_t byte, uint32_t channel) { return lut[channel][byte]; });
}

template <class Layout, auto kFirstChannel, auto kOtherChannels = kFirstChannel>
void Unpack(const void* source, float* tile, uint32_t count, uint32_t stride) {
  // Has to span the whole loop, since the last bit of each product depends on the mode.
  const DownwardRounding rounding;
  UnpackPixels<Layout>(source, tile, count, stride, [](auto sample, uint32_t channel) {
    if (channel == 0) return kFirstChannel(sample);
    return kOtherChannels(sample);
  });
}

// The limit comes before the subtraction: 40000 becomes 32768 and gives 0, while the bare
// difference would wrap to 58304 and end as 1.
float FromInverted15(uint16_t word) { return FloatFrom15(static_cast<uint16_t>(kOne15 - Limit15(word))); }
// Under downward rounding 65535 gives the float just below 1, as the exact product is 1 - 2^-32.
float From16(uint16_t word) { return word * kFrom16; }
float From16AB(uint16_t word) { return word * kFrom16AB; }
float FromXYZ(float value) { return value * kFromXYZ; }
// NaN fails both comparisons and gives 0.
float FromXYZClamped(float value) { return value > kMaxXYZ ? 1 : value > 0 ? FromXYZ(value) : 0; }

}  // namespace

void AddUnpackKernels(KernelTable& table) {
  using enum EngineUnpackCode;
  const auto add = [&](EngineUnpackCode code, UnpackKernel<> kernel) {
    table.unpack[KernelIndex(code)] = kernel;
  };
  ForChannelCounts<1>([&]<uint32_t kChannels>() {
    // These kernels also take the TileFormat with its tables, so they go into an array of their
    // own, indexed by channel count less one.
    table.unpack8[kChannels - 1] = Unpack8Lut<NativeLayout<uint8_t, kChannels>>;
    add(Unpack15Code(kChannels), Unpack<NativeLayout<uint16_t, kChannels>, FloatFrom15>);
  });
  add(k15CMYKInverted, Unpack<Words<4>, FromInverted15>);
  add(kXYZ16, Unpack<PaddedWords, From16>);
  add(kFloatGray, Unpack<PixelLayout<float, 1>, Clamp01<float>>);
  add(kFloatRGB, Unpack<PaddedFloats, Clamp01<float>>);
  add(kFloatXYZ, Unpack<PaddedFloats, FromXYZClamped>);
  add(kFloatGrayUnclamped, Unpack<PixelLayout<FloatBits, 1>, Unchanged<FloatBits>>);
  add(kFloatRGBUnclamped, Unpack<Padded<FloatBits>, Unchanged<FloatBits>>);
  add(kFloatXYZUnclamped, Unpack<PaddedFloats, FromXYZ>);
  add(kFull16x1, Unpack<External<uint16_t, 1>, From16>);
  add(kFull16x3, Unpack<External<uint16_t, 3>, From16>);
  add(kFull16x4, Unpack<External<uint16_t, 4>, From16>);
  // The first word, L*, scales by 1/65535 and the other two by 1/65792, which takes their neutral
  // 0x8080 to 0.5, less the rounding.
  add(kFull16Lab, Unpack<External<uint16_t, 3>, From16, From16AB>);
}

}  // namespace lum
