// From any packing to any other of the same channels: directly, or by way of a canonical packing.
#include <algorithm>

#include "pixels/kernels/families.h"
#include "pixels/kernels/repack.h"
#include "pixels/sample_scale.h"

namespace lum {
namespace {

using GrayFloat = PixelLayout<float, 1>;
template <uint32_t kChannels>
using ExternalWords = External<uint16_t, kChannels>;

// "XRGB" truncates both ways, where the other full-range packings round.
uint16_t Truncate15To16(uint16_t word) { return static_cast<uint16_t>(Limit15(word) * 65535u >> 15); }
// The largest product, 65535 * 32768, still fits in 31 bits. Truncating both ways can lose a step:
// 16384 goes out as 32767 and comes back as 16383.
uint16_t Truncate16To15(uint16_t word) { return static_cast<uint16_t>(word * kOne15 / 65535); }

float XYZToFloat(uint16_t word) { return word * kFrom15; }
// A NaN fails the comparison and gives 0, as negative values do. The upper limit is applied before
// the cast, which is undefined for a value out of range. Working in double keeps the added half
// from being rounded at float precision.
uint16_t FloatToXYZ(float value) {
  return value > 0 ? static_cast<uint16_t>(double{std::min(value, kMaxXYZ)} * kOne15 + 0.5) : 0;
}

// Limiting first keeps the difference from going negative: 40000 counts as 32768 and gives 0.
uint16_t Inverted15To16(uint16_t word) { return Scale15To16(kOne15 - Limit15(word)); }
uint16_t Inverted16To15(uint16_t word) { return static_cast<uint16_t>(kOne15 - Scale16To15(word)); }

// Here 65280, not 65535, stands for full L: 65280 * 128 / 255 is exactly 32768. Words above that
// overshoot, 65535 reaching 32896, and are limited. The 127 rounds to nearest.
uint16_t LFromV2(uint16_t word) { return Limit15((word * 128u + 127) / 255); }

// Pixels grow from six bytes to eight, so the buffers must not overlap: storing pixel 0 in place
// would overwrite the start of pixel 1 before it is read.
void PadWords(const void* source, void* destination, size_t count) {
  for (size_t i = 0; i < count; ++i) PaddedWords::StoreWhole(destination, i, Words<3>::Load(source, i));
}

// Inverting bytes undoes itself, so this serves both directions. A RepackKernel is not handed a
// table, so the byte kernel comes from Kernels().
void InvertCMYK(const void* source, void* destination, size_t count) {
  Kernels().copyBytesInverted(source, destination, count * 4);
}

void CopyFourWords(const void* source, void* destination, size_t count) {
  Kernels().copyBytes(source, destination, count * 8);
}

// A conversion in one pass, or none.
struct Route : RepackTo8Kernels {
  // A null plain kernel means that there is no route. The constructors are implicit so that
  // DirectRoute can return a bare function, which has no dithered form, or a pair from the table.
  Route(RepackKernel kernel = nullptr) : RepackTo8Kernels{nullptr, kernel} {}
  Route(const RepackTo8Kernels& kernels) : RepackTo8Kernels(kernels) {}
};

// "nCLR", "nclr" and the external packings of five to eight bytes.
Route CountedRoute(const KernelTable& kernels, uint64_t pair) {
  // Two channels are handled here because the loop below starts at five. The table is indexed by
  // channels less 2, so three channels use entry 1 and four use entry 2.
  if (pair == CodePair("2CLR"_code, "2clr"_code)) return kernels.repack15To8[0];
  Route route;
  ForChannelCounts<5>([&]<uint32_t kChannels>() {
    constexpr PixelPacking kBytes = CountedCode(kChannels, "nclr"_code);
    constexpr PixelPacking kWords = CountedCode(kChannels, "nCLR"_code);
    if (pair == CodePair(kWords, kBytes)) route = kernels.repack15To8[kChannels - 2];
    if (pair == CodePair(kBytes, kWords)) route = Repack<Bytes<kChannels>, Words<kChannels>, Scale8To15>;
    if constexpr (kChannels <= 8) {
      // In ASCII the letter A does not follow 9, so five channels need a separate code. Six to
      // eight then step the last character: CS0A, CS0B, CS0C.
      constexpr PixelPacking kExternal = kChannels == 5 ? "CS09"_code : "CS0A"_code + (kChannels - 6);
      if (pair == CodePair(kBytes, kExternal)) route = Repack<Bytes<kChannels>, External<uint8_t, kChannels>>;
      if (pair == CodePair(kExternal, kBytes)) route = Repack<External<uint8_t, kChannels>, Bytes<kChannels>>;
    }
  });
  return route;
}

// Every packing that is not canonical must have a route to its canonical form and back.
Route DirectRoute(const KernelTable& kernels, uint64_t pair) {
  // Each case is one ordered pair, so the way back needs its own case. Listing a pair twice does
  // not compile.
  switch (pair) {
    case CodePair("G15K"_code, "g8k0"_code): return kernels.repack15To8Gray;
    case CodePair("G15K"_code, "prgb"_code): return kernels.repack15To8GrayToRGB;
    case CodePair("G15K"_code, "gfk0"_code): return Repack<Words<1>, GrayFloat, FloatFrom15>;
    case CodePair("G15K"_code, "PRGB"_code): return Repack<Words<1>, PaddedWords>;
    case CodePair("gfk0"_code, "g8k0"_code):
      return RepackTo8Kernels{RepackDithered<GrayFloat, Bytes<1>, FloatTo15>,
                              Repack<GrayFloat, Bytes<1>, FloatTo8>};
    case CodePair("gfk0"_code, "G15K"_code): return Repack<GrayFloat, Words<1>, FloatTo15>;
    case CodePair("g8k0"_code, "gfk0"_code): return Repack<Bytes<1>, GrayFloat, FloatFrom8>;
    case CodePair("g8k0"_code, "G15K"_code): return Repack<Bytes<1>, Words<1>, Scale8To15>;
    case CodePair("g8k0"_code, "PRGB"_code): return Repack<Bytes<1>, PaddedWords, Scale8To15>;
    case CodePair("g8k0"_code, "prgb"_code): return Repack<Bytes<1>, PaddedBytes>;
    case CodePair("g8k0"_code, "g8w0"_code):
    case CodePair("g8w0"_code, "g8k0"_code): return kernels.copyBytesInverted;

    case CodePair("PRGB"_code, "prgb"_code):
    case CodePair("pABC"_code, "pabc"_code): return kernels.repack15To8[3 - 2];
    case CodePair("prgb"_code, "PRGB"_code):
    case CodePair("pabc"_code, "pABC"_code): return kernels.repack8To15Pad3;
    case CodePair("fRGB"_code, "prgb"_code):
    case CodePair("fRGB"_code, "pabc"_code): return kernels.repackFloatRGBTo8;
    case CodePair("fRGB"_code, "PRGB"_code):
    case CodePair("fRGB"_code, "pABC"_code): return kernels.repackFloatRGBTo15;
    case CodePair("prgb"_code, "fRGB"_code): return kernels.repack8ToFloatRGB;
    case CodePair("PRGB"_code, "fRGB"_code): return kernels.repack15ToFloatRGB;
    case CodePair("rgb "_code, "prgb"_code):
    case CodePair("abc "_code, "pabc"_code):
    case CodePair("3clr"_code, "pabc"_code):
    case CodePair("lab "_code, "plab"_code): return kernels.repack3To4Bytes;
    case CodePair("prgb"_code, "rgb "_code):
    case CodePair("pabc"_code, "abc "_code):
    case CodePair("pabc"_code, "3clr"_code):
    case CodePair("plab"_code, "lab "_code): return kernels.repack4To3Bytes;
    case CodePair("pABC"_code, "3CLR"_code): return Repack<PaddedWords, Words<3>>;
    case CodePair("3CLR"_code, "PRGB"_code):
    case CodePair("3CLR"_code, "pABC"_code): return PadWords;
    case CodePair("PRGB"_code, "XRGB"_code): return Repack<PaddedWords, PaddedWords, Truncate15To16>;
    case CodePair("XRGB"_code, "PRGB"_code):
    case CodePair("XRGB"_code, "pABC"_code): return Repack<PaddedWords, PaddedWords, Truncate16To15>;

    case CodePair("PLAB"_code, "plab"_code): return kernels.repack15LabTo8;
    case CodePair("plab"_code, "PLAB"_code):
      // The second converter is for a and b, which are scaled differently from L.
      return Repack<PaddedBytes, PaddedWords, Scale8To15, ScaleAB8To15>;
    case CodePair("PXYZ"_code, "fXYZ"_code): return Repack<PaddedWords, PaddedFloats, XYZToFloat>;
    case CodePair("fXYZ"_code, "PXYZ"_code): return Repack<PaddedFloats, PaddedWords, FloatToXYZ>;

    case CodePair("ABCD"_code, "abcd"_code):
    case CodePair("ABCD"_code, "4clr"_code):
    case CodePair("CMYK"_code, "cmyk"_code): return kernels.repack15To8[4 - 2];
    case CodePair("abcd"_code, "ABCD"_code):
    case CodePair("cmyk"_code, "CMYK"_code): return Repack<Bytes<4>, Words<4>, Scale8To15>;
    case CodePair("cmyk"_code, "cmyw"_code):
    case CodePair("cmyw"_code, "cmyk"_code): return InvertCMYK;
    case CodePair("ABCD"_code, "4CLR"_code):
    case CodePair("4CLR"_code, "ABCD"_code):
    case CodePair("4CLR"_code, "CMYK"_code): return CopyFourWords;

    case CodePair("G15K"_code, "CS01"_code): return Repack<Words<1>, ExternalWords<1>, Scale15To16>;
    case CodePair("CS01"_code, "G15K"_code): return Repack<ExternalWords<1>, Words<1>, Scale16To15>;
    case CodePair("PRGB"_code, "CS02"_code):
    case CodePair("pABC"_code, "CS07"_code): return Repack<PaddedWords, ExternalWords<3>, Scale15To16>;
    case CodePair("CS02"_code, "PRGB"_code):
    case CodePair("CS07"_code, "pABC"_code): return Repack<ExternalWords<3>, PaddedWords, Scale16To15>;
    case CodePair("CMYK"_code, "CS03"_code): return Repack<Words<4>, Words<4>, Inverted15To16>;
    case CodePair("CS03"_code, "CMYK"_code): return Repack<Words<4>, Words<4>, Inverted16To15>;
    case CodePair("PLAB"_code, "CS04"_code):
      return Repack<PaddedWords, ExternalWords<3>, Scale15To16, ScaleAB15To16>;
    case CodePair("CS04"_code, "PLAB"_code):
      return Repack<ExternalWords<3>, PaddedWords, Scale16To15, ScaleAB16To15>;
    case CodePair("PLAB"_code, "CS05"_code):
      return Repack<PaddedWords, ExternalWords<3>, ScaleL15ToV2, ScaleAB15ToV2>;
    case CodePair("CS05"_code, "PLAB"_code):
      return Repack<ExternalWords<3>, PaddedWords, LFromV2, ScaleABV2To15>;
    case CodePair("PXYZ"_code, "CS06"_code): return Repack<PaddedWords, ExternalWords<3>>;
    case CodePair("CS06"_code, "PXYZ"_code): return Repack<ExternalWords<3>, PaddedWords>;
    case CodePair("ABCD"_code, "CS08"_code): return Repack<Words<4>, Words<4>, Scale15To16>;
    case CodePair("CS08"_code, "ABCD"_code): return Repack<Words<4>, Words<4>, Scale16To15>;

    default: return CountedRoute(kernels, pair);
  }
}

bool CopyPixels(const KernelTable& kernels, const void* source, void* destination, size_t count,
                PixelPacking packing) {
  // Tested first, so converting a buffer onto itself in the same packing succeeds whatever the
  // packing or count.
  if (source == destination) return true;
  const int32_t bytesPerPixel = PackingBytesPerPixel(packing);
  if (bytesPerPixel <= 0 || count == 0) return false;
  kernels.copyBytes(source, destination, count * static_cast<size_t>(bytesPerPixel));
  return true;
}

// Not inlined, so that only this route pays for the work buffer's stack.
[[gnu::noinline]] bool RepackViaCanonical(const KernelTable& kernels, const void* source, void* destination,
                                          size_t count, PixelPacking from, PixelPacking middle,
                                          PixelPacking to, bool dither, ApplyContext* context) {
  StackWorkBuffer work(context);
  const auto sizeOf = [](PixelPacking packing) { return static_cast<size_t>(PackingBytesPerPixel(packing)); };
  // Counted in pixels of the middle packing, since only those pass through the buffer. It must be
  // at least 1 or the loop would not advance.
  const size_t capacity = StackWorkBuffer::kSize / sizeOf(middle);
  for (size_t done = 0; done < count; done += capacity) {
    const size_t chunk = std::min(capacity, count - done);
    const void* chunkSource = static_cast<const uint8_t*>(source) + done * sizeOf(from);
    void* chunkDestination = static_cast<uint8_t*>(destination) + done * sizeOf(to);
    // Either pass may itself take more than one hop, since both go back through RepackPixels.
    if (!RepackPixels(kernels, chunkSource, work.data, chunk, from, middle, dither, context) ||
        !RepackPixels(kernels, work.data, chunkDestination, chunk, middle, to, dither, context))
      return false;
  }
  return true;
}

}  // namespace

bool RepackPixels(const KernelTable& kernels, const void* source, void* destination, size_t count,
                  PixelPacking from, PixelPacking to, bool dither, ApplyContext* context) {
  if (from == to) return CopyPixels(kernels, source, destination, count, from);

  if (const Route route = DirectRoute(kernels, CodePair(from, to)); route.plain) {
    // Dithering is a request: a route without a dithered kernel uses the plain one. The context is
    // read here only when dithering.
    if (dither && route.dithered)
      route.dithered(source, destination, count, context->ditherSeed);
    else
      route.plain(source, destination, count);
    return true;
  }

  // The canonical form of the source comes first; if the source is already canonical, that of the
  // destination is used. Two packings with different canonical forms therefore take three hops:
  // the second pass below starts from a canonical packing and so picks the destination's form.
  const PixelPacking middle = CanonicalPacking(CanonicalPacking(from) != from ? from : to);
  // The pair has no direct route by now. With the middle equal to either end, one of the two
  // passes would be this same call again, without end.
  if (middle == from || middle == to) return false;
  // The destination can hold the middle form only if the pixel sizes match. From g8w0 to prgb by
  // way of g8k0 they do not, one byte against four, so the work buffer is needed.
  if (PackingBytesPerPixel(middle) != PackingBytesPerPixel(to))
    return RepackViaCanonical(kernels, source, destination, count, from, middle, to, dither, context);
  // With equal sizes the second pass converts the destination in place. CS02 to XRGB, for example,
  // goes through PRGB, and both of the latter take eight bytes a pixel. If the first pass fails
  // the second is not run.
  return RepackPixels(kernels, source, destination, count, from, middle, dither, context) &&
         RepackPixels(kernels, destination, destination, count, middle, to, dither, context);
}

}  // namespace lum
