/*
 * Decides whether a transform can be replaced by a faster one, and makes the replacement.
 * ChooseMaker turns the transform's kind and its two colour spaces into a maker function or null,
 * and both IsOptimizable and MakeOptimizedTransform go by its choice. Several makers first ask the
 * source for a matrix shaper, or test it against the standard Lab formula, and build a grid only
 * if that fails. OptimizeTransform applies the caller's options and leaves the work to the
 * transform's own Optimize.
 */
#include "optimized/optimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/procedure.h"
#include "optimized/direct_transforms.h"
#include "optimized/gamut_test.h"
#include "optimized/grid_transforms.h"
#include "optimized/over_range_transforms.h"
#include "optimized/procedures.h"
#include "pixels/packing.h"
#include "profiles/colour_maths.h"
#include "transforms/wrappers.h"

namespace lum {
namespace {

// A CMYK to XYZ grid holds Lab bytes, so the most saturated overprints must fit into them.
bool PrimariesFitLab(LUMTransform& source) {
  // Each of the first three inks alone and each pair of them, at full strength and with the fourth
  // at 0.
  alignas(4) constexpr std::array<Pixel8, 6> kInks = {
      {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 0, 0}, {255, 0, 255, 0}, {0, 255, 255, 0}}};
  std::array<Pixel16, kInks.size()> colors;
  ApplyPixels(source, kInks.data(), colors.data(), kInks.size(), "cmyw"_code, "PXYZ"_code);
  return std::ranges::all_of(colors, [](Pixel16 xyz) {
    // L* is 116 f - 16, so the difference of two L* times 500 / 116 is a*, and times 200 / 116 it
    // is b*. The divisors 0.9642 and 0.8249 are X and Z of the D50 white. An x - y of 29 makes an
    // a* of 125 and passes; 30 makes 129.3 and fails.
    const double x = YToLStar(xyz[1] / 32768.0 / 0.9642);
    const double y = YToLStar(xyz[2] / 32768.0);
    const double z = YToLStar(xyz[3] / 32768.0 / 0.8249);
    return y <= 100 && std::abs((x - y) * 500 / 116) <= 128 && std::abs((y - z) * 200 / 116) <= 128;
  });
}

// Whether the source keeps to the CIE formula on a lattice of 16 values an axis.
bool IsStandardLabToXYZ(LUMTransform& source) {
  // In units of 1 / 32768, so about 0.0003 of the white's luminance.
  constexpr int kTolerance = 10;
  // 15 steps of 17 make 255, so both ends of the byte range are on the lattice.
  constexpr int kStep = 17;
  const ScopedUse use(source);
  std::array<Pixel8, 256> slice;
  // Both results start at zero because 16-bit kernels read the destination's filler in order to
  // keep it. The comparison below skips that word.
  std::array<Pixel16, 256> actual{};
  std::array<Pixel16, 256> standard{};
  for (int lightness = 0; lightness <= 255; lightness += kStep) {
    for (size_t i = 0; i < slice.size(); ++i) {
      slice[i] = {0, static_cast<uint8_t>(lightness), static_cast<uint8_t>(i / 16 * kStep),
                  static_cast<uint8_t>(i % 16 * kStep)};
    }
    ApplyPixels(source, slice.data(), actual.data(), slice.size(), "plab"_code, "PXYZ"_code);
    Kernels().fastPath.optKernelStandardLabToXYZ(slice.data(), standard.data(), slice.size());
    if (!std::ranges::equal(actual, standard,
                            [](Pixel16 a, Pixel16 b) { return LargestDifference<3>(a, b) <= kTolerance; }))
      return false;
  }
  return true;
}

using Maker = TransformRef (*)(LUMTransform& source, bool simplex);

// The makers share one signature, simplex included, so that a choice among them is a plain
// function pointer.
template <class FastPath>
TransformRef MakeGray(LUMTransform& source, bool /*simplex*/) {
  return Make<FastPath>(source.Root(), source);
}

template <class FastPath>
TransformRef MakeGrid(LUMTransform& source, bool simplex) {
  return Make<FastPath>(source.Root(), source, simplex);
}

TransformRef MakeGamut(LUMTransform& source, bool /*simplex*/) { return MakeGamutTestFromTransform(source); }

TransformRef MakeRGBtoRGB(LUMTransform& source, bool simplex) {
  RGBToRGBMatrixShaper shaper;
  if (source.GetRGBToRGBMatrixShaper(shaper))
    return Make<LUMOptimizedMatrixRGBtoRGB>(source.Root(), source, shaper);
  return MakeGrid<LUMOptimizedRGBtoRGB>(source, simplex);
}

TransformRef MakeOverRange(LUMTransform& source, bool simplex) {
  // The record is too large for the stack, and only the answer matters.
  if (source.GetRGBToRGBOverRange(Vector<RGBToRGBOverRange>(1, source.Root()).front()))
    return Make<LUMOptimizedMatrixRGBtoRGBOverRange>(source.Root(), source);
  return MakeGrid<LUMOptimizedRGBtoRGBOverRange>(source, simplex);
}

// The grid here is for flat XYZ alone. ChooseColorMaker lets other XYZ through only if this same
// getter succeeds, so the two must go on asking for the same shaper. MakeXYZtoRGB depends on it in
// the same way.
TransformRef MakeRGBtoXYZ(LUMTransform& source, bool simplex) {
  RGBToXYZMatrixShaper shaper;
  if (source.GetRGBToXYZMatrixShaper(shaper))
    return Make<LUMOptimizedMatrixRGBtoXYZ>(source.Root(), source, shaper);
  return MakeGrid<LUMOptimizedRGBtoXYZ>(source, simplex);
}

TransformRef MakeXYZtoRGB(LUMTransform& source, bool simplex) {
  XYZToRGBMatrixShaper shaper;
  if (source.GetXYZToRGBMatrixShaper(shaper))
    return Make<LUMOptimizedXYZtoMatrixRGB>(source.Root(), source, shaper);
  return MakeGrid<LUMOptimizedXYZtoRGB>(source, simplex);
}

TransformRef MakeLabToXYZ(LUMTransform& source, bool simplex) {
  // The test runs 4096 colours through the source, so it waits until a transform is really made;
  // IsOptimizable does not pay for it. The standard transform is given no source, as the formula
  // is all it needs.
  if (IsStandardLabToXYZ(source)) return Make<LUMStandardLabToXYZ>(source.Root());
  return MakeGrid<LUMOptimizedLabToXYZ>(source, simplex);
}

template <class Shaper>
bool Exports(LUMTransform& source, bool (LUMTransform::*get)(Shaper&)) {
  Shaper shaper;
  return (source.*get)(shaper);
}

// Null where there is no fast path. Grids reach XYZ through Lab, which works for flat XYZ alone.
Maker ChooseColorMaker(LUMTransform& source) {
  // The pairs below that read this have XYZ at one end only, so it need not matter which end is
  // flat.
  const bool flat = source.Input().flatXYZ || source.Output().flatXYZ;
  switch (CodePair(source.Input().space, source.Output().space)) {
    case CodePair("GRAY"_code, "GRAY"_code): return MakeGray<LUMOptimizedGrayToGray>;
    case CodePair("GRAY"_code, "RGB "_code):
    case CodePair("GRAY"_code, "Lab "_code):
    case CodePair("GRAY"_code, "YCbr"_code):
    case CodePair("GRAY"_code, "CMYK"_code):
    case CodePair("GRAY"_code, "3CLR"_code):
    case CodePair("GRAY"_code, "4CLR"_code): return MakeGray<LUMOptimizedGrayTo32>;
    case CodePair("GRAY"_code, "XYZ "_code): return MakeGray<LUMOptimizedGrayToXYZ>;

    case CodePair("CMYK"_code, "CMYK"_code): return MakeGrid<LUMOptimizedCMYKtoCMYK>;
    case CodePair("CMYK"_code, "RGB "_code): return MakeGrid<LUMOptimizedCMYKtoRGB>;
    case CodePair("CMYK"_code, "Lab "_code): return MakeGrid<LUMOptimizedCMYKtoLab>;
    case CodePair("CMYK"_code, "XYZ "_code): return flat ? MakeGrid<LUMOptimizedCMYKtoXYZ> : nullptr;

    case CodePair("RGB "_code, "RGB "_code): return source.IsOverRange() ? MakeOverRange : MakeRGBtoRGB;
    case CodePair("RGB "_code, "Lab "_code): return MakeGrid<LUMOptimizedRGBtoLab>;
    case CodePair("RGB "_code, "CMYK"_code): return MakeGrid<LUMOptimizedRGBtoCMYK>;
    case CodePair("RGB "_code, "XYZ "_code):
      // The shaper is asked for only when XYZ is not flat, since flat XYZ can fall back on a grid.
      return flat || Exports(source, &LUMTransform::GetRGBToXYZMatrixShaper) ? MakeRGBtoXYZ : nullptr;

    case CodePair("XYZ "_code, "RGB "_code):
      return flat || Exports(source, &LUMTransform::GetXYZToRGBMatrixShaper) ? MakeXYZtoRGB : nullptr;
    case CodePair("XYZ "_code, "CMYK"_code): return flat ? MakeGrid<LUMOptimizedXYZtoCMYK> : nullptr;

    case CodePair("Lab "_code, "RGB "_code): return MakeGrid<LUMOptimizedLabToRGB>;
    case CodePair("Lab "_code, "Lab "_code): return MakeGrid<LUMOptimizedLabToLab>;
    case CodePair("Lab "_code, "XYZ "_code): return flat ? MakeLabToXYZ : nullptr;

    default: return nullptr;
  }
}

Maker ChooseMaker(LUMTransform& source) {
  if (source.Kind() == TransformKind::kColor) return ChooseColorMaker(source);
  const bool gridded = source.Input().space == "Lab "_code || source.Input().space == "RGB "_code;
  return source.Kind() == TransformKind::kGamutTest && gridded ? MakeGamut : nullptr;
}

}  // namespace

bool IsOptimizable(LUMTransform& source) {
  // The makers are chosen by colour space alone and would not notice a source whose channel count
  // differs from that of its space.
  if (source.InputChannels() != ColorSpaceChannels(source.Input().space)) return false;
  const Maker maker = ChooseMaker(source);
  // The maker's address tells the CMYK to XYZ pair apart, the one that has to run the source here.
  // A null maker matches nothing and gives false.
  return maker == MakeGrid<LUMOptimizedCMYKtoXYZ> ? PrimariesFitLab(source) : maker != nullptr;
}

// Does not repeat the channel and overprint tests of IsOptimizable, so that is to be asked first.
// Without a maker the result is a new reference to the source, not null.
TransformRef MakeOptimizedTransform(LUMTransform& source, bool simplex) {
  const Maker maker = ChooseMaker(source);
  return maker ? maker(source, simplex) : NewReference(source);
}

LUMResult OptimizeTransform(LUMGlobals* root, LUMTransform** optimized, LUMTransform* transform,
                            const LUMOptionList* options) {
  return Procedure(root, transform).Makes(optimized, [&] {
    const LUMOptions chosen = root->OptionsWith(options);
    // The caller gets a reference of its own even when the transform comes back unchanged.
    if (!transform->ShouldOptimize()) return NewReference(*transform);
    // The level is cut down to a yes or no: 99 is still low, 100 is high.
    const bool highLevel = chosen.optimizationLevel >= 100;
    const TransformRef fast = transform->Optimize(highLevel);
    return chosen.rebuildOnEngineChange ? FindOrMakeOptimizedWrapper(*fast, *transform, highLevel) : fast;
  });
}

}  // namespace lum
