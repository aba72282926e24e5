/*
 * Holds what transforms share: the choice of native packings, the default steps from contiguous
 * pixels down to ConvertNative, and the procedures that a host calls on a transform. The
 * constructor gives the ends their first packings, to which derived classes may add. By default
 * ApplyContiguous passes a plain pixel count to Convert, which passes it on to ConvertNative.
 * LoadTransform and UnloadTransform begin and end the use that conversion needs.
 */
#include "transforms/transform.h"

#include "frame/procedure.h"
#include "optimized/optimizer.h"
#include "transforms/procedures.h"

namespace lum {
namespace {

// The frame of a procedure that tells something of both ends, of which the host may want only one.
template <class Query>
LUMResult QueryEnds(LUMGlobals* root, LUMTransform* transform, uint32_t* input, uint32_t* output,
                    Query query) {
  const auto store = [&](std::pair<uint32_t, uint32_t> answers) {
    if (input) *input = answers.first;
    if (output) *output = answers.second;
  };
  // Either pointer may be null, but not both. The empty braces make a pair of zeros, which the
  // second function stores in place of answers.
  return Procedure(root, transform).Needs(input || output).Does([&] { store(query()); }, [&] { store({}); });
}

}  // namespace

PixelPacking DefaultPacking(Code space, NativeDepth depth) {
  const bool bytes = depth == NativeDepth::k8Bit;
  switch (space) {
    case 0: return "null"_code;
    case "GRAY"_code: return bytes ? "g8k0"_code : "G15K"_code;
    case "RGB "_code: return bytes ? "prgb"_code : "PRGB"_code;
    case "Lab "_code: return bytes ? "plab"_code : "PLAB"_code;
    // The same at both depths, so an XYZ end works in this packing even when 8-bit samples are
    // asked for.
    case "XYZ "_code: return "PXYZ"_code;
    case "CMYK"_code: return bytes ? "cmyk"_code : "CMYK"_code;
    case "YCbr"_code:
    case "3CLR"_code: return bytes ? "pabc"_code : "pABC"_code;
    case "4CLR"_code: return bytes ? "abcd"_code : "ABCD"_code;
    default:
      const uint32_t channels = ColorSpaceChannels(space);
      // Spaces without a case of their own are told apart by their channel count alone.
      return channels == 0 ? kNoPacking : CountedCode(channels, bytes ? "nclr"_code : "nCLR"_code);
  }
}

LUMTransform::LUMTransform(LUMGlobals& root, TransformKind kind, TransformEnd input, TransformEnd output,
                           NativeDepth depth, PooledList* owner)
    : LUMPooled(root, owner), kind_(kind), input_(input), output_(output), depth_(depth) {
  inputPackings_.first = DefaultPacking(input.space, depth);
  // A gamut test answers in 8-bit gray whatever its output space and depth are. For other kinds an
  // output space of 0 leaves kNoPacking, while an input space of 0 gets "null".
  if (kind == TransformKind::kGamutTest) {
    outputPackings_.first = "g8k0"_code;
  } else if (output.space != 0) {
    outputPackings_.first = DefaultPacking(output.space, depth);
  }
}

uint32_t LUMTransform::InputChannels() const { return ColorSpaceChannels(input_.space); }

uint32_t LUMTransform::OutputChannels() const { return ColorSpaceChannels(output_.space); }

void LUMTransform::ApplyContiguous(const PackedPixels& source, const PackedPixels& destination, uint32_t rows,
                                   uint32_t columns) {
  // Without gaps between rows the rectangle is a single run of pixels. The origins are dropped
  // here, so a class that depends on position has to override this level or a higher one.
  Convert(source.data, destination.data, rows * columns, source.packing, destination.packing);
}

void LUMTransform::Convert(const void* source, void* destination, uint32_t count,
                           PixelPacking /*sourcePacking*/, PixelPacking /*destinationPacking*/) {
  // Suits a class with one native packing at each end, since ConvertNative is not told which
  // packing it was given.
  ConvertNative(source, destination, count);
}

TransformRef LUMTransform::Optimize(bool highLevel) {
  return ShouldOptimize() ? MakeOptimizedTransform(*this, highLevel) : NewReference(*this);
}

LUMResult ReferenceTransform(LUMGlobals* root, LUMTransform* transform) {
  return ReferenceObject(root, transform);
}

LUMResult UnReferenceTransform(LUMGlobals* root, LUMTransform* transform) {
  return UnReferenceObject(root, transform);
}

LUMResult LoadTransform(LUMGlobals* root, LUMTransform* transform) {
  return Procedure(root, transform).Does([&] { transform->BeginUse(); });
}

LUMResult UnloadTransform(LUMGlobals* root, LUMTransform* transform) {
  return Procedure(root, transform).Does([&] { transform->EndUse(); });
}

LUMResult TransformColorSpaces(LUMGlobals* root, LUMTransform* transform, uint32_t* input, uint32_t* output) {
  return QueryEnds(root, transform, input, output,
                   [&] { return std::pair(transform->Input().space, transform->Output().space); });
}

LUMResult TransformComponents(LUMGlobals* root, LUMTransform* transform, uint32_t* input, uint32_t* output) {
  return QueryEnds(root, transform, input, output,
                   [&] { return std::pair(transform->InputChannels(), transform->OutputChannels()); });
}

LUMResult QueryTransform(LUMGlobals* root, LUMTransform* transform, Code selector, uint32_t* answer) {
  return Procedure(root, transform).Needs(answer).Does([&] {
    Require(selector == kLUMQueryNeedsLoad, "uQry"_code);
    *answer = transform->NeedsLoad();
  });
}

}  // namespace lum
