// Runs of steps that hold a batch of pixels in planes from the first step to the last, so that the tile is
// read and written once for the whole run rather than once for each step; or the pixels themselves, so that
// a conversion needs no tile at all.
#include <algorithm>
#include <cstring>
#include <variant>

#include "pixels/kernels/clut_avx2.h"
#include "pixels/kernels/curve_avx2.h"
#include "pixels/kernels/matrix_avx2.h"
#include "pixels/kernels/pack_avx2.h"
#include "pixels/kernels/unpack_avx2.h"

namespace lum::avx2 {
namespace {

constexpr uint32_t kBatchGroups = 32;
constexpr uint32_t kBatchPixels = kBatchGroups * kGroup;

bool TakesPlanes(const KernelStep& step) {
  switch (step.op) {
    case StepOp::kMatrix3x4Unclamped:
    case StepOp::kMatrix3x4:
    case StepOp::kMatrix3x3:
    case StepOp::kScale3:
    case StepOp::kScaledXYZToLab:
    case StepOp::kLabToScaledXYZ:
    case StepOp::kCurveTable2048:
    case StepOp::kCurveTableN: return true;
    case StepOp::kClut: return SuitsPlanes(std::get<ClutRecord>(step.block));
    default: return false;
  }
}

// The channels of a batch, a bit for each, whose every value is known to lie on 0..1 and not to be NaN.
using Bounded = uint32_t;
constexpr Bounded kFirstThree = 0b0111, kAllFour = 0b1111;

// Those that a step limits, and those that it leaves as they are.
Bounded BoundedAfter(const KernelStep& step, Bounded bounded) {
  switch (step.op) {
    case StepOp::kMatrix3x4Unclamped: return bounded & ~kFirstThree;
    case StepOp::kMatrix3x4:
    case StepOp::kMatrix3x3:
    case StepOp::kScale3: return bounded | kFirstThree;
    // Besides the two channels that each limits, L is Y scaled up and limited above, and Y is L scaled down.
    case StepOp::kScaledXYZToLab: return (bounded & 0b1000u) | 0b110u | (bounded >> 1 & 1u);
    case StepOp::kLabToScaledXYZ: return (bounded & 0b1000u) | 0b101u | (bounded & 1u) << 1;
    case StepOp::kCurveTable2048:
    case StepOp::kCurveTableN: return bounded | 1u << std::get<CurveBlock>(step.block).channel;
    // Fractions on 0..1 keep the outputs between the grid's words.
    case StepOp::kClut:
      return (bounded & kAllFour) == kAllFour ? bounded | kFirstThree : bounded & ~kFirstThree;
    default: return 0;
  }
}

LUM_BEGIN_AVX2

template <class Formula>
[[gnu::always_inline]] inline void OnGroups(Planes* groups, uint32_t count, const Formula& formula) {
  for (uint32_t i = 0; i < count; ++i) formula(groups[i]);
}

// A curve finds the intervals of a bounded channel in fewer operations.
void RunOnPlanes(const KernelStep& step, Planes* groups, uint32_t count, Bounded bounded) {
  const auto* matrix = std::get_if<MatrixBlock>(&step.block);
  const auto* curve = std::get_if<CurveBlock>(&step.block);
  switch (step.op) {
    case StepOp::kMatrix3x4Unclamped: return OnGroups(groups, count, Matrix<0, true>(*matrix));
    case StepOp::kMatrix3x4: return OnGroups(groups, count, Matrix<kAllChannels, true>(*matrix));
    case StepOp::kMatrix3x3: return OnGroups(groups, count, Matrix<kAllChannels, false>(*matrix));
    case StepOp::kScale3: return OnGroups(groups, count, Scale3(*matrix));
    case StepOp::kScaledXYZToLab: return OnGroups(groups, count, ScaledXYZToLab);
    case StepOp::kLabToScaledXYZ: return OnGroups(groups, count, LabToScaledXYZ);
    case StepOp::kCurveTable2048:
      return bounded >> curve->channel & 1
                 ? CurveOnPlanes<SmallTable, kBatchPixels, true>(groups, count, *curve)
                 : CurveOnPlanes<SmallTable, kBatchPixels>(groups, count, *curve);
    case StepOp::kCurveTableN: return CurveOnPlanes<AnyTable, kBatchPixels>(groups, count, *curve);
    case StepOp::kClut: return ClutOnPlanes(groups, count, std::get<ClutRecord>(step.block));
    default: return;
  }
}

// The groups of a batch from pixels or records, or back to them.
using LoadBatch = void (*)(const void* pixels, Planes* groups, uint32_t count);
using StoreBatch = void (*)(void* pixels, const Planes* groups, uint32_t count);

void LoadRecords(const void* records, Planes* groups, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) groups[i] = LoadPlanes(static_cast<const float*>(records) + 32 * i);
}

void StoreRecords(void* records, const Planes* groups, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) StorePlanes(static_cast<float*>(records) + 32 * i, groups[i]);
}

// `kFromPair` takes two pixels of eight bytes to their two records, in the order in which a group's records
// come in pairs.
template <auto kFromPair>
void LoadWordPixels(const void* source, Planes* groups, uint32_t count) {
  const auto* pixels = static_cast<const uint8_t*>(source);
  for (uint32_t i = 0; i < count; ++i, pixels += 8 * kGroup)
    groups[i] =
        Transposed(kFromPair(pixels), kFromPair(pixels + 16), kFromPair(pixels + 32), kFromPair(pixels + 48));
}

// Stores a vector of pixels, or streams it past the caches, which asks only that `destination` is a multiple
// of 16 bytes.
template <bool kStreamed>
void Put(uint8_t* destination, __m256i pixels) {
  if constexpr (kStreamed) {
    auto* const halves = reinterpret_cast<__m128i*>(destination);
    _mm_stream_si128(halves, _mm256_castsi256_si128(pixels));
    _mm_stream_si128(halves + 1, _mm256_extracti128_si256(pixels, 1));
  } else {
    Store256(destination, pixels);
  }
}

// `kWords` takes four records, in two vectors, to four pixels of eight bytes.
template <auto kWords, bool kStreamed>
void StoreWordPixels(void* destination, const Planes* groups, uint32_t count) {
  auto* pixels = static_cast<uint8_t*>(destination);
  for (uint32_t i = 0; i < count; ++i, pixels += 8 * kGroup) {
    const Planes pairs =
        Transposed(groups[i].channel[0], groups[i].channel[1], groups[i].channel[2], groups[i].channel[3]);
    Put<kStreamed>(pixels, kWords(pairs.channel[0], pairs.channel[1]));
    Put<kStreamed>(pixels + 32, kWords(pairs.channel[2], pairs.channel[3]));
  }
}

// Pixels of floats, a filler and then three channels, are planes as they are loaded, one float of each pixel
// to a plane. `kFloats` takes a channel's floats to its records, whose fourth channel is 0.
template <auto kFloats>
void LoadFloatPixels(const void* source, Planes* groups, uint32_t count) {
  const auto* pixels = static_cast<const float*>(source);
  for (uint32_t i = 0; i < count; ++i, pixels += 4 * kGroup) {
    const Planes floats = LoadPlanes(pixels);
    groups[i] = {kFloats(floats.channel[1]), kFloats(floats.channel[2]), kFloats(floats.channel[3]),
                 _mm256_setzero_ps()};
  }
}

// The other way, with a filler of 0.
template <auto kFloats, bool kStreamed>
void StoreFloatPixels(void* destination, const Planes* groups, uint32_t count) {
  auto* pixels = static_cast<uint8_t*>(destination);
  for (uint32_t i = 0; i < count; ++i, pixels += 16 * kGroup) {
    const __m256* channels = groups[i].channel;
    const Planes floats =
        Transposed(_mm256_setzero_ps(), kFloats(channels[0]), kFloats(channels[1]), kFloats(channels[2]));
    for (int pair = 0; pair < 4; ++pair)
      Put<kStreamed>(pixels + 32 * pair, _mm256_castps_si256(floats.channel[pair]));
  }
}

// The same as the unpacking and packing kernels, group by group, for pixels of the size given; null where
// there is none.
template <class Code, class Batch>
struct Form {
  Code code;
  size_t pixelBytes;
  Batch batch;
};

template <class Code, class Batch, size_t kForms>
Batch Find(const Form<Code, Batch> (&forms)[kForms], Code code, size_t pixelBytes) {
  for (const auto& form : forms) {
    if (form.code == code && form.pixelBytes == pixelBytes) return form.batch;
  }
  return {};
}

struct Load {
  LoadBatch batch;
  Bounded bounded;  // all four channels, but for floats that are not limited only the fourth, which is 0
};

Load FindLoad(EngineUnpackCode code, size_t pixelBytes) {
  using enum EngineUnpackCode;
  constexpr Bounded kFourth = 0b1000;
  const Form<EngineUnpackCode, Load> forms[] = {
      {Unpack15Code(3), 8, {LoadWordPixels<From15Pad3>, kAllFour}},
      {Unpack15Code(4), 8, {LoadWordPixels<From15x4>, kAllFour}},
      {k15CMYKInverted, 8, {LoadWordPixels<From15Inverted>, kAllFour}},
      {kXYZ16, 8, {LoadWordPixels<FromXYZ16>, kAllFour}},
      {kFloatRGB, 16, {LoadFloatPixels<FromRGBFloats>, kAllFour}},
      {kFloatXYZ, 16, {LoadFloatPixels<FromXYZFloats>, kAllFour}},
      {kFloatRGBUnclamped, 16, {LoadFloatPixels<FromRGBFloatsUnclamped>, kFourth}},
      {kFloatXYZUnclamped, 16, {LoadFloatPixels<FromXYZFloatsUnclamped>, kFourth}}};
  return Find(forms, code, pixelBytes);
}

template <bool kStreamed = false>
StoreBatch FindStore(EnginePackCode code, size_t pixelBytes) {
  using enum EnginePackCode;
  const Form<EnginePackCode, StoreBatch> forms[] = {
      {Pack15Code(3), 8, StoreWordPixels<Words15Pad3, kStreamed>},
      {Pack15Code(4), 8, StoreWordPixels<Words15, kStreamed>},
      {k15CMYKInverted, 8, StoreWordPixels<Words15Inverted, kStreamed>},
      {kXYZ16, 8, StoreWordPixels<WordsXYZ16, kStreamed>},
      {kFloatRGB, 16, StoreFloatPixels<ToRGBFloats, kStreamed>},
      {kFloatXYZ, 16, StoreFloatPixels<ToXYZFloats, kStreamed>}};
  return Find(forms, code, pixelBytes);
}

struct Source {
  const uint8_t* pixels;
  size_t pixelBytes;
  LoadBatch load;
};

struct Destination {
  uint8_t* pixels;
  size_t pixelBytes;
  StoreBatch store;
};

// `bounded` gives the channels that the batch starts with on 0..1.
void RunOnBatch(Planes* batch, uint32_t groups, const KernelStep* first, const KernelStep* end,
                Bounded bounded) {
  for (const KernelStep* step = first; step != end; step = step->next) {
    RunOnPlanes(*step, batch, groups, bounded);
    bounded = BoundedAfter(*step, bounded);
  }
}

// Takes a multiple of the group, a batch at a time, through the steps from `first` up to `end`.
void RunInPlanes(const Source& from, const Destination& to, uint32_t count, const KernelStep* first,
                 const KernelStep* end) {
  for (uint32_t done = 0; done < count; done += kBatchPixels) {
    const uint32_t groups = std::min(count - done, kBatchPixels) / kGroup;
    Planes batch[kBatchGroups];
    from.load(from.pixels + from.pixelBytes * done, batch, groups);
    RunOnBatch(batch, groups, first, end, /*bounded=*/0);  // records may hold any values
    to.store(to.pixels + to.pixelBytes * done, batch, groups);
  }
}

constexpr size_t kRecordBytes = 4 * sizeof(float);

Source Records(const float* tile) {
  return {reinterpret_cast<const uint8_t*>(tile), kRecordBytes, LoadRecords};
}

bool AllTakePlanes(const KernelStep* first) {
  for (const KernelStep* step = first; step; step = step->next) {
    if (!TakesPlanes(*step)) return false;
  }
  return true;
}

bool RunStepsAndPack(float* tile, uint32_t count, uint32_t stride, const KernelStep& first, void* destination,
                     EnginePackCode code) {
  if (stride != 4 || !AllTakePlanes(&first)) return false;
  // Float pixels, which are twice as large, measured slower written from the planes than packed after them.
  if (code != Pack15Code(3)) return false;
  constexpr size_t kPixelBytes = 8;
  const DownwardRounding rounding;
  const uint32_t grouped = Grouped(count, stride);
  RunInPlanes(Records(tile), {static_cast<uint8_t*>(destination), kPixelBytes, FindStore(code, kPixelBytes)},
              grouped, &first, nullptr);
  if (grouped < count) {
    float* const rest = tile + size_t{4} * grouped;
    for (const KernelStep* step = &first; step; step = step->next)
      Portable().runTileStep(rest, count - grouped, stride, *step);
    Portable().pack[KernelIndex(code)](static_cast<uint8_t*>(destination) + kPixelBytes * grouped, rest,
                                       count - grouped, stride);
  }
  return true;
}

// Whether the first two pixels of some group have the same bytes, as they do in any flat stretch of more than
// a group. Shorter runs are not worth a look at every pixel.
template <size_t kPixelBytes>
bool ShowsRuns(const uint8_t* pixels, uint32_t count) {
  bool found = false;
  for (uint32_t i = 0; i + 1 < count; i += kGroup, pixels += kGroup * kPixelBytes)
    found |= std::memcmp(pixels, pixels + kPixelBytes, kPixelBytes) == 0;
  return found;
}

bool ConvertInOnePass(const void* source, void* destination, float* tile, uint32_t count,
                      const BufferConversion& conversion, bool streamed) {
  if (count > kBatchPixels) return false;
  const auto* from = static_cast<const uint8_t*>(source);
  auto* to = static_cast<uint8_t*>(destination);
  const size_t sourceBytes = conversion.sourceBytesPerPixel,
               destinationBytes = conversion.destinationBytesPerPixel;
  const DownwardRounding rounding;
  const uint32_t groups = count / kGroup, grouped = groups * kGroup, rest = count - grouped;
  Planes batch[kBatchGroups];
  const Load load = FindLoad(conversion.unpack.code, sourceBytes);
  load.batch(from, batch, groups);
  // Just read, the pixels are quickly searched.
  if (conversion.collapseRuns && (sourceBytes == 8 ? ShowsRuns<8>(from, count) : ShowsRuns<16>(from, count)))
    return false;
  // The last few go through the tile, and are read before any pixel is written, since the source may be the
  // destination.
  const KernelTable& portable = Portable();
  if (rest) portable.unpackToTile(from + sourceBytes * grouped, tile, rest, 4, conversion.unpack);
  RunOnBatch(batch, groups, conversion.steps, nullptr, load.bounded);
  // A group is 64 or 128 bytes, so where the first starts on a multiple of 16 so does every one.
  const bool streams = streamed && reinterpret_cast<uintptr_t>(to) % 16 == 0;
  (streams ? FindStore<true> : FindStore<false>)(conversion.pack, destinationBytes)(to, batch, groups);
  if (rest) {
    for (const KernelStep* step = conversion.steps; step; step = step->next)
      portable.runTileStep(tile, rest, 4, *step);
    portable.packFromTile(to + destinationBytes * grouped, tile, rest, 4, conversion.pack);
  }
  return true;
}

void FenceStreamedStores() { _mm_sfence(); }

LUM_END_AVX2

const KernelStep* RunSteps(float* tile, uint32_t count, uint32_t stride, const KernelStep& first) {
  const KernelStep* end = first.next;
  if (stride == 4 && TakesPlanes(first)) {
    while (end && TakesPlanes(*end)) end = end->next;
  }
  if (end == first.next) {
    Kernels(InstructionSet::kAVX2).runTileStep(tile, count, stride, first);
    return end;
  }
  const DownwardRounding rounding;
  const uint32_t grouped = Grouped(count, stride);
  auto* const records = reinterpret_cast<uint8_t*>(tile);
  RunInPlanes(Records(tile), {records, kRecordBytes, StoreRecords}, grouped, &first, end);
  if (grouped < count) {
    for (const KernelStep* step = &first; step != end; step = step->next)
      Portable().runTileStep(tile + size_t{4} * grouped, count - grouped, stride, *step);
  }
  return end;
}

// A tile's records have at most four channels, and the pass suits it where the packings have vector forms.
bool TakesInOnePass(const BufferConversion& conversion) {
  return conversion.channels <= 4 && AllTakePlanes(conversion.steps) &&
         FindLoad(conversion.unpack.code, conversion.sourceBytesPerPixel).batch &&
         FindStore(conversion.pack, conversion.destinationBytesPerPixel);
}

}  // namespace

void AddStepRunKernels(KernelTable& table) {
  table.runSteps = RunSteps;
  table.runStepsAndPack = RunStepsAndPack;
  table.takesInOnePass = TakesInOnePass;
  table.convertInOnePass = ConvertInOnePass;
  table.fenceStreamedStores = FenceStreamedStores;
}

}  // namespace lum::avx2
