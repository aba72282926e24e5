// The changes of sample depth that have slots of their own.
#include "pixels/kernels/repack.h"

#include "pixels/kernels/families.h"
#include "pixels/sample_scale.h"

namespace lum {
namespace {

template <class From, class To>
constexpr RepackTo8Kernels k15To8 = {RepackDithered<From, To>, Repack<From, To, Scale15To8>};

// Here each channel has a draw of its own.
void Repack15LabTo8Dither(const void* source, void* destination, size_t count, uint32_t& seed) {
  uint32_t state = seed;
  for (size_t i = 0; i < count; ++i) {
    const auto [l, a, b] = PaddedWords::Load(source, i);
    // Braces evaluate their elements from left to right, so l, a and b take three successive draws
    // in that order. As plain function arguments the calls could run in another order and change
    // the output.
    PaddedBytes::StoreWhole(destination, i,
                            {Dither15To8(l, DrawDither(state)), DitherAB15To8(a, DrawDither(state)),
                             DitherAB15To8(b, DrawDither(state))});
  }
  seed = state;
}

}  // namespace

void AddRepackKernels(KernelTable& table) {
  table.repack15To8Gray = k15To8<Words<1>, Bytes<1>>;
  table.repack15To8GrayToRGB = k15To8<Words<1>, PaddedBytes>;
  ForChannelCounts<2>([&]<uint32_t kChannels>() {
    // The index is the channel count less 2, so three channels use slot 1, with a filler on both
    // sides.
    table.repack15To8[kChannels - 2] =
        k15To8<NativeLayout<uint16_t, kChannels>, NativeLayout<uint8_t, kChannels>>;
  });
  table.repack15LabTo8 = {Repack15LabTo8Dither, Repack<PaddedWords, PaddedBytes, Scale15To8, ScaleAB15To8>};
  table.repack8To15Pad3 = Repack<PaddedBytes, PaddedWords, Scale8To15>;
  // With dither a float first becomes a 15-bit word, the scale on which the noise is added;
  // without it, FloatTo8 takes it directly.
  table.repackFloatRGBTo8 = {RepackDithered<PaddedFloats, PaddedBytes, FloatTo15>,
                             Repack<PaddedFloats, PaddedBytes, FloatTo8>};
  table.repackFloatRGBTo15 = Repack<PaddedFloats, PaddedWords, FloatTo15>;
  table.repack8ToFloatRGB = Repack<PaddedBytes, PaddedFloats, FloatFrom8>;
  table.repack15ToFloatRGB = Repack<PaddedWords, PaddedFloats, FloatFrom15>;
  // These pixels grow, so the buffers must be apart: storing pixel 0 fills bytes 0 to 3, and byte
  // 3 begins pixel 1 of the source.
  table.repack3To4Bytes = Repack<Bytes<3>, PaddedBytes>;
  table.repack4To3Bytes = Repack<PaddedBytes, Bytes<3>>;
}

}  // namespace lum
