/*
 * Turns the stored forms of curves and grids into pipeline steps. A curve tag branches on its type
 * code into a parametric or a table curve, while a grid is widened to words and becomes one table
 * step, or a copy step with curves when it has a single input. Counts that come from the profile
 * are held against the bytes left in the stream before memory is taken for them.
 */
#include "engine/readers/table_readers.h"

#include <algorithm>
#include <array>

namespace lum {
namespace {

constexpr uint32_t kMaxCurveEntries = 65536;

// Widens bytes to words on 0..65535.
void ReadEntries(LUMGlobals& root, LUMStream& stream, uint32_t bytesPerEntry, std::span<uint16_t> entries) {
  if (bytesPerEntry == 2) return stream.ReadU16Array(entries);
  const TempBuffer bytes(root, static_cast<uint32_t>(entries.size()));
  stream.Read(bytes.Bytes());
  // 255 * 257 is 65535, so full stays full and 0 stays 0; a shift by 8 would stop at 65280.
  std::ranges::transform(bytes.Bytes(), entries.begin(),
                         [](uint8_t byte) { return static_cast<uint16_t>(byte * 257); });
}

CurveStep ReadParametricCurve(LUMGlobals& root, LUMStream& stream, uint32_t channel, CurveForm form) {
  constexpr std::array<uint32_t, 5> kParameterCounts = {1, 3, 4, 5, 7};
  const uint16_t function = stream.ReadU16();
  stream.ReadU16();  // reserved
  Require(function < kParameterCounts.size(), "bPro"_code);

  CurveParameters p;
  const std::array inFileOrder = {&p.g, &p.a, &p.b, &p.c, &p.d, &p.e, &p.f};
  // The function number picks how many leading fields are stored: function 2 reads g, a, b and c,
  // function 4 all seven. The rest keep the values that CurveParameters starts with.
  for (double* parameter : std::span(inFileOrder).first(kParameterCounts[function])) {
    *parameter = ReadS15Fixed16(stream);
  }
  if (function == 0) return MakeGammaCurveStep(root, channel, p.g, form);
  return (function <= 2 ? MakeParametric4CurveStep : MakeParametric7CurveStep)(root, channel, p, form);
}

ICCStepList ColumnsAsCurves(LUMGlobals& root, const ICCStepMDTable& table) {
  const GridShape& shape = table.Shape();
  // The copy goes first, since it spreads channel 0 over the outputs and each curve then works on
  // its own channel.
  ICCStepList steps = MakeCopyStep(root, shape.outputs);
  Vector<uint16_t> column(shape.sizes[0], root);
  for (uint32_t channel = 0; channel < shape.outputs; ++channel) {
    for (size_t node = 0; node < column.size(); ++node) {
      column[node] = table.Words()[node * shape.outputs + channel];
    }
    steps.Append(MakeTableCurveStep(root, channel, column, /*analytic=*/false));
  }
  return steps;
}

// Makes every colour with full black ink a neutral just below `blackL`, which compensation then takes to
// the destination's own black.
void NeutralizeFullBlack(ICCStepMDTable& table, uint16_t blackL) {
  const std::span<uint16_t> lab = table.Words();
  const size_t run = size_t{table.Shape().sizes[3]} * 3;  // the entries from no black ink to full
  // Black ink varies fastest, so the first run has no other ink: with 9 black points it is 27
  // words long and full black starts at word 24. A grid whose full black is not darker than its
  // first node is left as it is.
  if (lab[run - 3] >= lab[0]) return;

  // Goes from a scale that ends at 32768 to one that ends at 65535: a `blackL` of 3277 gives 6488,
  // about 1% below the 6554 it stands for.
  const auto lightness = static_cast<uint16_t>(Truncate(blackL * 0.99 * 65535 / 32768 + 0.5));
  const std::array<uint16_t, 3> black = {lightness, 32768, 32768};
  for (size_t node = run - 3; node < lab.size(); node += run) std::ranges::copy(black, &lab[node]);
}

}  // namespace

Matrix3x4 ReadCoefficients(LUMStream& stream) {
  Matrix3x4 matrix;
  for (auto& row : matrix.m) {
    for (double& coefficient : std::span(row).first<3>()) coefficient = ReadS15Fixed16(stream);
  }
  return matrix;
}

CurveStep ReadCurveTag(LUMGlobals& root, LUMProfileTagStream& stream, uint32_t channel, CurveForm form) {
  const Code type = stream.ReadU32();
  stream.ReadU32();  // reserved
  if (type == "para"_code) return ReadParametricCurve(root, stream, channel, form);
  Require(type == "curv"_code, "bPro"_code);
  const uint32_t count = stream.ReadU32();
  return ReadCurveTable(root, stream, channel, count, form.analytic);
}

CurveStep ReadCurveTable(LUMGlobals& root, LUMProfileTagStream& stream, uint32_t channel, uint32_t count,
                         bool analytic) {
  // The limit is tested first so that count * 2 cannot wrap: 0x80000000 would double to 0 and
  // pass.
  Require(count <= kMaxCurveEntries && count * 2 <= stream.Remaining(), "bPro"_code);
  Vector<uint16_t> table(count, root);
  if (count != 0) stream.ReadU16Array(table);
  return MakeCurveFromTable(root, channel, table, analytic);
}

CurveStep ReadLut8Curve(LUMGlobals& root, LUMProfileTagStream& stream, uint32_t channel, bool analytic) {
  std::array<uint16_t, 256> table;
  ReadEntries(root, stream, 1, table);
  SmallCurveStep curve = MakeTableCurveStep(root, channel, table, analytic);
  curve->Smooth(/*radius=*/8, /*passes=*/3);
  return curve;
}

ICCStepList ReadClutSteps(LUMGlobals& root, LUMProfileTagStream& stream, const GridShape& shape,
                          uint32_t bytesPerEntry, const StepOptions& options) {
  Require((shape.EntryCount() * bytesPerEntry).Fits(stream.Remaining()), "bPro"_code);
  const GridFormat format = options.overRange ? GridFormat::kWordsClampedInput : GridFormat::kWords;
  TableStep table = Make<ICCStepMDTable>(root, shape, format);
  ReadEntries(root, stream, bytesPerEntry, table->Words());

  if (shape.inputs == 1) return ColumnsAsCurves(root, *table);
  if (options.neutralBlackL && bytesPerEntry == 2 && shape.inputSpace == "CMYK"_code && shape.outputs == 3) {
    NeutralizeFullBlack(*table, *options.neutralBlackL);
  }
  return table;
}

}  // namespace lum
