/*
 * Runs pixels through a transform. ApplyTransform treats packed pixels as a single row and
 * ApplyGeneral takes whole buffer descriptors; both end in ApplyDescriptors. The public procedures
 * check the arguments, and the inner functions rely on that. The dither seed lives in the root's
 * applyContext, which the root's transforms share.
 */
#include "transforms/apply.h"

#include <algorithm>

#include "frame/procedure.h"
#include "transforms/procedures.h"

namespace lum {
namespace {

// The apply engine copes with a misaligned packed buffer, but not with a misaligned channel.
bool HasAlignedChannels(const BufferDescriptor& buffer) {
  if (buffer.packing != 0) return true;
  const uint32_t size = buffer.bytesPerComponent;
  // Sizes of 1, 2 and 4 need their own alignment, and other sizes need 8. With 2 bytes for each
  // component, a channel at 0x1001 leaves 1 and is refused.
  const uintptr_t alignment = size == 1 || size == 2 || size == 4 ? size : 8;
  return std::ranges::all_of(ChannelsOf(buffer), [&](const BufferChannel& channel) {
    return reinterpret_cast<uintptr_t>(channel.pointer) % alignment == 0;
  });
}

// Reads a call's options, restarts the noise if they ask for that, and answers whether to dither.
bool PrepareDither(LUMGlobals& root, const LUMOptionList* list) {
  const LUMOptions options = root.OptionsWith(list);
  // A fresh context supplies the starting seed, and only the seed is replaced. Without dithering,
  // a request to reset has no effect.
  if (options.dither8 && options.resetDither) root.applyContext.ditherSeed = ApplyContext().ditherSeed;
  return options.dither8;
}

void ApplyGeneralWithRootContext(LUMTransform& transform, const BufferDescriptor& source,
                                 const BufferDescriptor& destination, uint32_t rows, uint32_t columns,
                                 bool dither) {
  transform.ApplyGeneral(source, destination, rows, columns, dither, transform.Root().applyContext);
}

}  // namespace

void ApplyDescriptors(LUMTransform& transform, const BufferDescriptor& source,
                      const BufferDescriptor& destination, uint32_t rows, uint32_t columns, bool dither) {
  // An empty area is a success, and returns before the transform is put to use.
  if (rows == 0 || columns == 0) return;
  const ScopedUse use(transform);
  // Dithering is dropped for a transform whose depth is 8 bits, whatever the options say.
  ApplyGeneralWithRootContext(transform, source, destination, rows, columns,
                              dither && transform.Depth() != NativeDepth::k8Bit);
}

void ApplyPixels(LUMTransform& transform, const void* source, void* destination, uint32_t count,
                 PixelPacking sourcePacking, PixelPacking destinationPacking, bool dither) {
  ApplyDescriptors(transform, PackedDescriptor(sourcePacking, source),
                   PackedDescriptor(destinationPacking, destination), /*rows=*/1, count, dither);
}

LUMResult ApplyTransform(LUMGlobals* root, LUMTransform* transform, const void* source, void* destination,
                         uint32_t count, LUMPacking sourcePacking, LUMPacking destinationPacking,
                         const LUMOptionList* list) {
  return Procedure(root, transform).Does([&] {
    // The source may be null only with the "null" packing; a destination is needed even when count
    // is 0.
    Require(destination && (source || sourcePacking == "null"_code), "parm"_code);
    // The options are read before the count is looked at, so even an empty call can restart the
    // noise.
    ApplyPixels(*transform, source, destination, count, sourcePacking, destinationPacking,
                PrepareDither(*root, list));
  });
}

LUMResult ApplyGeneral(LUMGlobals* root, LUMTransform* transform, const LUMBufferDescriptor* source,
                       const LUMBufferDescriptor* destination, uint32_t rows, uint32_t columns,
                       const LUMOptionList* list) {
  return Procedure(root, transform).Does([&] {
    Require(source && destination, "parm"_code);
    // This follows the null check because it reads both descriptors, and precedes PrepareDither so
    // that a refused call leaves the seed alone.
    Require(HasAlignedChannels(*source) && HasAlignedChannels(*destination), "alig"_code);
    ApplyDescriptors(*transform, *source, *destination, rows, columns, PrepareDither(*root, list));
  });
}

}  // namespace lum
