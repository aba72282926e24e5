// How the files of this folder put their kernels into a table.
#pragma once

#include "pixels/kernel_table.h"

namespace lum {

inline constexpr size_t kCacheLine = 64;

// A destination this large would mostly have left the caches before the caller could read it.
inline constexpr size_t kStreamedBytes = size_t{16} << 20;

void AddByteKernels(KernelTable& table);
void AddMatrixKernels(KernelTable& table);
void AddCurveKernels(KernelTable& table);
void AddClutKernels(KernelTable& table);
void AddUnpackKernels(KernelTable& table);
void AddPackKernels(KernelTable& table);
void AddRunKernels(KernelTable& table);
void AddRepackKernels(KernelTable& table);
void AddGeneralBufferKernels(KernelTable& table);
void AddMixerKernels(KernelTable& table);

// Each of these replaces the hot kernels of a family that is already in the table.
namespace avx2 {
void AddMatrixKernels(KernelTable& table);
void AddCurveKernels(KernelTable& table);
void AddClutKernels(KernelTable& table);
void AddUnpackKernels(KernelTable& table);
void AddPackKernels(KernelTable& table);
void AddRunKernels(KernelTable& table);
void AddRepackKernels(KernelTable& table);
void AddGeneralBufferKernels(KernelTable& table);
// Replaces the kernel that runs one step at a time, which the others' table holds.
void AddStepRunKernels(KernelTable& table);
}  // namespace avx2

// The kernels that call others, with the table that those are taken from.
void StepClut(const KernelTable& kernels, float* tile, uint32_t count, uint32_t stride,
              const ClutRecord& clut);
void StepClampClut(const KernelTable& kernels, float* tile, uint32_t count, uint32_t stride,
                   const ClutRecord& clut);
void RunTileStep(const KernelTable& kernels, float* tile, uint32_t count, uint32_t stride,
                 const KernelStep& step);
const KernelStep* RunSteps(const KernelTable& kernels, float* tile, uint32_t count, uint32_t stride,
                           const KernelStep& first);
// The portable table has no pass that packs as well.
bool RunStepsAndPack(float* tile, uint32_t count, uint32_t stride, const KernelStep& first, void* destination,
                     EnginePackCode code);
// Nor one for the whole conversion.
bool TakesInOnePass(const BufferConversion& conversion);
bool ConvertInOnePass(const void* source, void* destination, float* tile, uint32_t count,
                      const BufferConversion& conversion, bool streamed);
void FenceStreamedStores();
void UnpackToTile(const KernelTable& kernels, const void* source, float* tile, uint32_t count,
                  uint32_t stride, const TileFormat& format);
void PackFromTile(const KernelTable& kernels, void* destination, const float* tile, uint32_t count,
                  uint32_t stride, EnginePackCode code);
void ConvertBuffer(const KernelTable& kernels, const void* source, void* destination, size_t count,
                   const BufferConversion& conversion);
bool RepackPixels(const KernelTable& kernels, const void* source, void* destination, size_t count,
                  PixelPacking from, PixelPacking to, bool dither, ApplyContext* context);

}  // namespace lum
