/*
 * Fills the grids of the fast transforms by running a slower source transform over their nodes.
 * Each builder picks the input values of the nodes, converts them page by page in place, and
 * stores the encoded results. Some builders first measure a curve from the source and place the
 * nodes through its inverse, so that the grid, entered through that curve, finds them evenly
 * spaced. The curve stored in the record must therefore be the one that placed the nodes. Lab to
 * RGB instead takes the tone out of the results and leaves it to output tables.
 */
#include "optimized/grid_samplers.h"

#include <algorithm>
#include <cstdlib>

#include "optimized/curves.h"
#include "optimized/kernels/pixel_loop.h"
#include "transforms/apply.h"

namespace lum {
namespace {

// The slope of a curve stays within these factors of the identity's.
constexpr int32_t kToneSlope = 2;
// Allows entries of an ink curve to rise by 16 to 1032 a step, a far wider range than the 64 to
// 258 of tone curves.
constexpr int32_t kInkSlope = 8;

// Three-channel pixels carry padding in entry 0, so the colour starts at 1.
std::array<uint8_t, 3> EncodeRGB(Pixel16 rgb) {
  return {Scale15To8(rgb[1]), Scale15To8(rgb[2]), Scale15To8(rgb[3])};
}

std::array<uint8_t, 3> EncodeLab(Pixel16 lab) {
  return {Scale15To8(lab[1]), ScaleAB15To8(lab[2]), ScaleAB15To8(lab[3])};
}

Pixel8 EncodeCMYK(Pixel16 cmyk) {
  return {Scale15To8(cmyk[0]), Scale15To8(cmyk[1]), Scale15To8(cmyk[2]), Scale15To8(cmyk[3])};
}

// Source and result share one buffer, so the 16-bit packings of both spaces must fit the four
// words of a Pixel16.
void ConvertInPlace(LUMTransform& source, std::span<Pixel16> pixels) {
  ApplyPixels(source, pixels.data(), pixels.data(), pixels.size(),
              DefaultPacking(source.Input().space, NativeDepth::k16Bit),
              DefaultPacking(source.Output().space, NativeDepth::k16Bit));
}

template <class Grid, class Encode>
void Sample(GridRecord<Grid>& record, LUMTransform& source, Encode encode,
            const GridNodes<Grid>& nodes = UniformGrid<Grid>()) {
  // The nodes are overwritten by their results before the page is written, so encode sees output
  // colours and not inputs.
  record.ForEachPage(nodes, [&](int page, std::span<Pixel16> pixels) {
    ConvertInPlace(source, pixels);
    record.WritePage(page, [&](uint32_t node) { return encode(pixels[node]); });
  });
}

using Ramp = std::array<Pixel16, 256>;

// The results for pixelAt(value) at each 8-bit value, given on the scale of 32768.
template <class PixelAt>
Ramp ConvertRamp(LUMTransform& source, PixelAt pixelAt) {
  Ramp ramp;
  for (uint32_t i = 0; i < ramp.size(); ++i) ramp[i] = pixelAt(Scale8To15(i));
  ConvertInPlace(source, ramp);
  return ramp;
}

Pixel16 NeutralRGB(uint16_t value) { return {0, value, value, value}; }
Pixel16 NeutralLab(uint16_t value) { return {0, value, kHalf15, kHalf15}; }

// The weights add up to 16384, so white comes out at exactly 32768, and adding 8192 rounds to
// nearest.
uint16_t Luma(Pixel16 rgb) { return (rgb[1] * 4915 + rgb[2] * 9667 + rgb[3] * 1802 + 8192) >> 14; }
uint16_t Lightness(Pixel16 lab) { return lab[1]; }

// Makes a measured curve fit to be inverted.
Curve256 Tamed(Curve256 curve, int32_t slope) {
  // A curve that falls anywhere is given up whole and replaced by the identity. The slope limit
  // then removes flat runs, which have no single inverse.
  if (!IsCurveNonDecreasing(curve)) FillIdentityCurve256(curve);
  LimitCurveSlope(curve, slope);
  return curve;
}

// How the brightness of the result rises along the neutral axis.
Curve256 ToneCurve(LUMTransform& source, Pixel16 (*neutral)(uint16_t), uint16_t (*brightness)(Pixel16)) {
  // The 256 neutrals go through the source, and the brightness of each result becomes the curve
  // entry.
  Curve256 tone;
  std::ranges::transform(ConvertRamp(source, neutral), tone.begin(), brightness);
  return Tamed(tone, kToneSlope);
}

// How the colour of one ink alone approaches that of the paper.
Curve256 InkCurve(LUMTransform& source, int ink) {
  const Ramp ramp = ConvertRamp(source, [ink](uint16_t value) {
    // Full value means no ink here: the other three inks stay at 32768, the ramp starts with this
    // ink solid and ends at bare paper.
    Pixel16 cmyk{kOne15, kOne15, kOne15, kOne15};
    cmyk[ink] = value;
    return cmyk;
  });
  const auto fromPaper = [paper = ramp.back()](Pixel16 lab) -> uint32_t {
    return std::abs(lab[1] - paper[1]) + std::abs(lab[2] - paper[2]) + std::abs(lab[3] - paper[3]);
  };
  const uint32_t solid = fromPaper(ramp.front());
  Curve256 curve;
  // A solid that looks like paper would divide by zero, and a tint farther from paper than the
  // solid would take the subtraction below zero. Both cases fall back to the identity.
  if (solid == 0 || std::ranges::any_of(ramp, [&](Pixel16 lab) { return fromPaper(lab) > solid; })) {
    FillIdentityCurve256(curve);
  } else {
    std::ranges::transform(ramp, curve.begin(),
                           [&](Pixel16 lab) { return kOne15 - fromPaper(lab) * kOne15 / solid; });
  }
  return Tamed(curve, kInkSlope);
}

// The inputs that a curve takes to the uniform nodes.
template <class Grid>
AxisNodes<Grid> NodesBehind(const Curve256& curve) {
  // If the curve takes input x to a uniform node v, the inverse takes v back to x, and x is the
  // value to convert for that node.
  const Curve1025 inverse = ResampleAndInvertCurve(curve);
  AxisNodes<Grid> nodes = UniformNodes<Grid>();
  for (uint16_t& node : nodes) node = InterpolateCurve1025(inverse, node);
  return nodes;
}

template <class Grid, class Encode>
void SampleBehindTone(GridRecord<Grid>& record, LUMTransform& source, Encode encode, const Curve256& tone) {
  // The same curve serves each input axis and also places the nodes; changing one without the
  // other would shift the colours.
  record.grid.curves.fill(tone);
  Sample(record, source, encode, OnEveryAxis<Grid>(NodesBehind<Grid>(tone)));
}

// The inputs that the over-range curve takes to the uniform nodes.
AxisNodes<OverRangeRGBGrid, float> OverRangeNodes(const OverRangeRGBGrid& grid) {
  using Grid = OverRangeRGBGrid;
  constexpr int kSegments = Grid::kHighest - Grid::kLowest;
  AxisNodes<Grid, float> nodes;
  // Coordinates rise with k, so the segment is carried over from node to node. With 32 nodes, k =
  // 11 lies at 11/31, halfway between 3/31 and 19/31, and yields kLowest + 1.5.
  int segment = 0;
  for (int k = 0; k < Grid::kNodes; ++k) {
    const double coordinate = k / (Grid::kNodes - 1.0);
    while (segment < kSegments - 1 && coordinate >= grid.curve[segment + 1]) ++segment;
    const double start = grid.curve[segment];
    const double fraction = (coordinate - start) / (grid.curve[segment + 1] - start);
    const auto unit = static_cast<float>((segment + fraction) / kSegments);
    nodes[k] = static_cast<float>(double{unit} * kSegments + Grid::kLowest);
  }
  return nodes;
}

}  // namespace

void BuildRGBtoRGBGrid(GridRecord<RGBtoRGBGrid>& record, LUMTransform& source) {
  SampleBehindTone(record, source, EncodeRGB, ToneCurve(source, NeutralRGB, Luma));
}

void BuildRGBtoLabGrid(GridRecord<RGBtoLabGrid>& record, LUMTransform& source) {
  SampleBehindTone(record, source, EncodeLab, ToneCurve(source, NeutralRGB, Lightness));
}

void BuildRGBtoCMYKGrid(GridRecord<RGBtoCMYKGrid>& record, LUMTransform& source) {
  // No curve is measured here, so the nodes stay uniform.
  Sample(record, source, EncodeCMYK);
}

void BuildCMYKtoCMYKGrid(GridRecord<CMYKtoCMYKGrid>& record, LUMTransform& source) {
  Sample(record, source, EncodeCMYK);
}

void BuildCMYKtoRGBGrid(GridRecord<CMYKtoRGBGrid>& record, LUMTransform& source) {
  Sample(record, source, EncodeRGB);
}

void BuildCMYKtoLabGrid(GridRecord<CMYKtoLabGrid>& record, LUMTransform& source) {
  GridNodes<CMYKtoLabGrid> nodes;
  // Each ink has its own curve and its own node positions, since one ink may approach paper quite
  // differently from another.
  for (int ink = 0; ink < 4; ++ink) {
    record.grid.curves[ink] = InkCurve(source, ink);
    nodes[ink] = NodesBehind<CMYKtoLabGrid>(record.grid.curves[ink]);
  }
  Sample(record, source, EncodeLab, nodes);
}

// The nodes hold RGB with the tone taken out, which interpolates better; the output tables put it back.
void BuildLabToRGBGrid(GridRecord<LabToRGBGrid>& record, LUMTransform& source) {
  const Curve256 tone = ToneCurve(source, NeutralLab, Luma);
  // The tables are the tone curve itself in 8 bits, which undoes the inverse applied to the nodes
  // below.
  for (auto& table : record.grid.outputTables) std::ranges::transform(tone, table.begin(), Scale15To8);
  const Curve1025 inverse = ResampleAndInvertCurve(tone);
  Sample(record, source, [&](Pixel16 rgb) {
    // The loop also changes the padding word, which EncodeRGB then ignores.
    for (uint16_t& word : rgb) word = InterpolateCurve1025(inverse, word);
    return EncodeRGB(rgb);
  });
}

void BuildLabToLabGrid(GridRecord<LabToLabGrid>& record, LUMTransform& source) {
  Sample(record, source, EncodeLab);
}

void BuildLabToCMYKGrid(GridRecord<LabToCMYKGrid>& record, LUMTransform& source) {
  Sample(record, source, EncodeCMYK);
}

void BuildOverRangeRGBGrid(GridRecord<OverRangeRGBGrid>& record, LUMTransform& source) {
  // Half of the 31 cells lie between 0 and 1.
  static constexpr std::array kCurve = {0.f,       3 / 31.f,  19 / 31.f, 23 / 31.f, 25 / 31.f,
                                        27 / 31.f, 29 / 31.f, 1.f,       1.f};
  // The curve must be in the record before the next line, which derives the node positions from
  // it.
  record.grid.curve = kCurve;
  record.ForEachPage(OnEveryAxis<OverRangeRGBGrid>(OverRangeNodes(record.grid)), [&](int page, auto pixels) {
    ApplyPixels(source, pixels.data(), pixels.data(), pixels.size(), "fRGB"_code, "fRGB"_code);
    // The floats are stored without scaling or clamping, so results below 0 or above 1 survive in
    // the grid.
    record.WritePage(page, [&](uint32_t node) {
      return std::array{pixels[node][1], pixels[node][2], pixels[node][3]};
    });
  });
}

}  // namespace lum
