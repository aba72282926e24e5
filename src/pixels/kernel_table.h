// The table through which all pixel work runs:
//
//   Require(Kernels().repackPixels(source, destination, count, from, to, dither, &context), "uPac"_code);
//
// Kernels keep no state, allocate nothing and trust their arguments. Counts are of pixels and may be 0; a
// tile's stride is in floats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/apply_context.h"
#include "pixels/buffer_descriptor.h"
#include "pixels/fast_path_slots.h"
#include "pixels/instruction_set.h"
#include "pixels/kernel_step.h"
#include "pixels/mixer_tables.h"
#include "pixels/tile_format.h"

namespace lum {

template <class... Block>
using StepKernel = void (*)(float* tile, uint32_t count, uint32_t stride, const Block&...);

template <class... Format>
using UnpackKernel = void (*)(const void* source, float* tile, uint32_t count, uint32_t stride,
                              const Format&...);

using PackKernel = void (*)(void* destination, const float* tile, uint32_t count, uint32_t stride);

using RepackKernel = void (*)(const void* source, void* destination, size_t count);

struct RepackTo8Kernels {
  void (*dithered)(const void* source, void* destination, size_t count, uint32_t& seed);
  RepackKernel plain;
};

// Where a code's kernel stands in its array: in the order of the codes, except that inverted CMYK follows
// the other four words. A code that names no such kernel gives an index beyond the array.
template <class TileCode>
constexpr size_t KernelIndex(TileCode code) {
  constexpr uint32_t kFourWords = 3;
  if (code == TileCode::k15CMYKInverted) return kFourWords + 1;
  const uint32_t index = static_cast<uint32_t>(code) - static_cast<uint32_t>(TileCode::k15x1);
  return index > kFourWords && index < kMaxChannels ? index + 1 : index;
}

// The order is fixed: each kernel has a slot number, which kernel_table.cpp pins.
struct KernelTable {
  void (*fillBytes)(void* destination, size_t count, uint8_t value);
  void (*copyBytes)(const void* source, void* destination, size_t count);
  void (*copyBytesInverted)(const void* source, void* destination, size_t count);

  StepKernel<MatrixBlock> stepMatrix3x4Unclamped;
  StepKernel<MatrixBlock> stepMatrix3x4;
  StepKernel<MatrixBlock> stepMatrix3x3;
  StepKernel<MatrixBlock> stepScale3;
  StepKernel<MatrixBlock> stepExpand1To3;
  StepKernel<MatrixBlock> stepReduce3To1;
  StepKernel<> stepScaledXYZToLab;
  StepKernel<> stepLabToScaledXYZ;
  StepKernel<CurveBlock> stepCurveTable2048;
  StepKernel<CurveBlock> stepCurveGamma;
  StepKernel<CurveBlock> stepCurveSqrt;
  StepKernel<CurveBlock> stepCurveParam4;
  StepKernel<CurveBlock> stepCurveParam7;
  StepKernel<CurveBlock> stepCurveHybrid2048;
  StepKernel<CurveBlock> stepCurveTableN;
  StepKernel<CurveBlock> stepCurveHybridN;

  // A digit is the number of outputs that a slot serves; the slot without one serves the rest.
  StepKernel<ClutRecord> clutTrilinear;
  StepKernel<ClutRecord> clutTrilinear3;
  StepKernel<ClutRecord> clutTrilinear4;
  StepKernel<ClutRecord> clutTetrahedral;
  StepKernel<ClutRecord> clutTetrahedral3;
  StepKernel<ClutRecord> clut4D;
  StepKernel<ClutRecord> clut4D3;
  StepKernel<ClutRecord> clutGeneric16;
  StepKernel<ClutRecord> stepClampClut;
  StepKernel<ClutRecord> stepClut;

  StepKernel<CopyBlock> stepCopyChannel0;
  StepKernel<SegmentedBlock> stepSegmentedCurve;
  StepKernel<QxPBlock> stepMatrixQxP;

  // Runs one step, not its chain.
  StepKernel<KernelStep> runTileStep;

  std::array<UnpackKernel<TileFormat>, kMaxChannels> unpack8;  // from one channel up
  std::array<UnpackKernel<>, 27> unpack;                       // by KernelIndex
  UnpackKernel<TileFormat> unpackToTile;
  std::array<PackKernel, 24> pack;  // by KernelIndex
  void (*packFromTile)(void* destination, const float* tile, uint32_t count, uint32_t stride,
                       EnginePackCode code);

  // Answers the number of records left; `repeats` gets, for each, how many equal ones followed it.
  uint32_t (*collapseRuns)(float* tile, uint8_t* repeats, uint32_t count, uint32_t stride);
  void (*expandRuns)(float* tile, const uint8_t* repeats, uint32_t distinct, uint32_t count, uint32_t stride);
  void (*convertBuffer)(const void* source, void* destination, size_t count,
                        const BufferConversion& conversion);

  // These write a filler byte as 0, and leave a filler word or float alone.
  RepackTo8Kernels repack15To8Gray;
  RepackTo8Kernels repack15To8GrayToRGB;
  std::array<RepackTo8Kernels, kMaxChannels - 1> repack15To8;  // from two channels up; three are padded
  RepackTo8Kernels repack15LabTo8;
  RepackKernel repack8To15Pad3;
  RepackTo8Kernels repackFloatRGBTo8;
  RepackKernel repackFloatRGBTo15;
  RepackKernel repack8ToFloatRGB;
  RepackKernel repack15ToFloatRGB;

  // Changes the packing but not the colours. False when the pair cannot be converted. Dithering needs the
  // context, which may otherwise be null.
  bool (*repackPixels)(const void* source, void* destination, size_t count, PixelPacking from,
                       PixelPacking to, bool dither, ApplyContext* context);

  // Between a buffer that is described channel by channel and packed pixels. False, with nothing moved,
  // when the description does not suit the packing.
  bool (*gatherPixels)(const BufferDescriptor& source, void* pixels, PixelPacking packing, uint32_t rows,
                       uint32_t columns);
  bool (*scatterPixels)(const void* pixels, PixelPacking packing, const BufferDescriptor& destination,
                        uint32_t rows, uint32_t columns);

  FastPathSlots fastPath;

  // These blend into "PXYZ" pixels by a mask, which is "G15K" for mixSpot15 and otherwise "g8k0".
  void (*mixSpot8)(const void* mask, void* pixels, uint32_t count, const MixColor& spot, MixMode mode,
                   const MixWeights& ramp);
  void (*mixSpot15)(const void* mask, void* pixels, uint32_t count, const MixColor& spot, MixMode mode,
                    const MixWeights& ramp);
  void (*mixTint)(const void* mask, void* pixels, uint32_t count, const TintTable& tints, MixMode mode);
  void (*mixAlpha)(const void* mask, void* pixels, uint32_t count, const MixColor& color,
                   const MixWeights& weights);
  void (*mixChecker)(const void* mask, void* pixels, uint32_t rows, uint32_t columns, uint32_t rowOrigin,
                     uint32_t columnOrigin, const Checkerboard& board);

  // These two serve repackPixels alone, and have no slot number.
  RepackKernel repack3To4Bytes;
  RepackKernel repack4To3Bytes;

  // Runs `first` and as many of the steps after it as it can in the same pass over the tile, and answers the
  // step after the last that it ran. A kMatrixQxP step, which rounds as the caller does, runs alone. It has
  // no slot number either.
  const KernelStep* (*runSteps)(float* tile, uint32_t count, uint32_t stride, const KernelStep& first);

  // Runs `first` and every step after it, and packs the tile into `destination` as `code`, all in one pass
  // over the tile. False, with nothing done, where the table has no such pass for the chain or the packing.
  // No slot number.
  bool (*runStepsAndPack)(float* tile, uint32_t count, uint32_t stride, const KernelStep& first,
                          void* destination, EnginePackCode code);

  // Whether convertInOnePass serves a conversion: it takes at most a tile's pixels straight from the source
  // through every step to the destination, with the tile only for the last few, and reads them all before it
  // writes any. It answers false, with nothing done, where runs are to be collapsed and the first two pixels
  // of some group of eight have the same bytes. Where `streamed`, it may write the destination past the
  // caches, for a buffer too large to stay in them; such stores are ordered with later ones only once
  // fenceStreamedStores has run. None of the three has a slot number.
  bool (*takesInOnePass)(const BufferConversion& conversion);
  bool (*convertInOnePass)(const void* source, void* destination, float* tile, uint32_t count,
                           const BufferConversion& conversion, bool streamed);
  void (*fenceStreamedStores)();
};

// Chooses the process's table. Any thread may ask at any time; only the first call changes anything.
void InstallKernelTable();

// Makes the install take this table in place of the best one. Only a call before the first install
// counts; the digest test runs the portable kernels through the suite this way.
void ChooseKernelTable(InstructionSet set);

// The installed table.
const KernelTable& Kernels();

// The table for an instruction set that the processor has. All give the same bytes for every input, but for
// the sign and payload of a computed NaN.
const KernelTable& Kernels(InstructionSet set);

}  // namespace lum
