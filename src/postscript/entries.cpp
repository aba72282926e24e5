/*
 * Turns matrices, curves and grids into PostScript dictionary entries of the form "dup /Key value
 * put", which leave the dictionary on the stack for the next one. Matrix entries carry
 * coefficients only, so a caller hands the offsets to the procedure writers, which also write a
 * Range entry wide enough for them. Those writers share one test that replaces a repeated
 * procedure by "dup", and a curve becomes a list of samples followed by one fixed piece of
 * interpolation code.
 */
#include "postscript/entries.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

#include "engine/steps/pcs_steps.h"
#include "frame/byte_order.h"

namespace lum {
namespace {

// Indexed by the intent itself, so the order must follow the intent values, and callers must have
// checked that the intent is 0 to 3.
constexpr std::string_view kIntentNames[] = {"Perceptual", "RelativeColorimetric", "Saturation",
                                             "AbsoluteColorimetric"};

// kInterpolation has this number written into it. Inside 0..1 it splits 256x into an index i and a
// remainder r and leaves a[i] + r * (a[i + 1] - a[i]): x = 0.252 gives 64.512, so entry 64 plus
// 0.512 of the step to entry 65. An x of 1 or more takes entry 256 directly, as i + 1 would lie
// past the end, and an x of 0 or less takes entry 0.
constexpr int32_t kCurveIntervals = 256;

// Finds x and the array of samples on the stack, and leaves the value at x.
constexpr std::string_view kInterpolation =
    "dup 3 -1 roll 0 1 3 copy 3 -1 roll exch ge\n"
    "{pop pop pop pop pop 256 get}\n"
    "{pop 3 copy pop le {pop pop pop pop 0 get}\n"
    "{exch dup 4 -1 roll exch sub 3 1 roll sub div 256 mul dup\n"
    "floor dup 3 1 roll sub exch cvi dup 1 add 4 -1 roll exch\n"
    "get 4 -1 roll 3 -1 roll get dup 4 1 roll sub mul add}\n"
    "ifelse} ifelse\n";

void WriteStringEntry(PSWriter& writer, std::string_view key, std::string_view text) {
  writer.Write("dup /", key, ' ');
  writer.WriteStringLiteral(text);
  writer.Write(" put\n");
}

// A text that the profile lacks, or has only in Unicode, is left out.
template <class ReadText>
void WriteTextEntry(PSWriter& writer, std::string_view key, ReadText readText) {
  LUMStringRef text;
  if (Attempt([&] { text = readText(); }) && text->ASCII()) WriteStringEntry(writer, key, *text->ASCII());
}

void WriteDateEntry(PSWriter& writer, const DateTime& date) {
  char text[6 * 5 + 1];  // a malformed field has up to five digits
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", date.year, date.month, date.day, date.hour,
                date.minute, date.second);
  WriteStringEntry(writer, "CreationDate", text);
}

// `limits(i)` answers the two values that must lie in the range of component i, beside 0 and 1.
template <class Limits>
void WriteRanges(PSWriter& writer, std::string_view suffix, Limits limits) {
  writer.Write("dup /Range", suffix, " [");
  for (size_t i = 0; i < suffix.size(); ++i) {
    const auto [low, high] = limits(i);
    writer.Write(i > 0 ? " " : "", std::min(low, 0.0), ' ', std::max(high, 1.0));
  }
  writer.Write("] put\n");
}

// A null curve stands for no change. Only as many slots as the suffix has letters are looked at,
// so "A" tests the first alone.
bool HasCurves(const CurveSet& curves, std::string_view suffix) {
  return std::any_of(curves.begin(), curves.begin() + suffix.size(), std::identity());
}

// PostScript's brackets collect what is left on the stack, so a "dup" after a procedure supplies
// the next element. Two absent curves count as equal.
bool RepeatsPrevious(const CurveSet& curves, const ComponentScaling& scaling, size_t i) {
  return i > 0 && scaling.offsets[i] == scaling.offsets[i - 1] &&
         scaling.scales[i] == scaling.scales[i - 1] &&
         (curves[i] ? curves[i]->Equals(curves[i - 1]) : !curves[i - 1]);
}

void WriteDecodeProcedure(PSWriter& writer, double offset, double scale, const ICCStep1DTable* curve) {
  const bool rescaled = offset != 0 || scale != 1;
  writer.Write('{');
  if (offset != 0) writer.Write(offset, " add");
  if (scale != 1) writer.Write(offset != 0 ? " " : "", scale, " mul");
  if (curve) {
    if (rescaled) writer.Write('\n');
    WritePostScript(writer, *curve);
  } else if (!rescaled) {
    writer.Write("0 pop");
  }
  writer.Write("} bind\n");
}

void WriteHexString(PSWriter& writer, std::span<const uint16_t> words) {
  constexpr size_t kBytesPerLine = 36;
  writer.Write('<');
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0 && i % kBytesPerLine == 0) writer.Write('\n');
    // Rounds to the nearest byte, as 65535 / 255 = 257: 128 gives 0, 129 gives 1 and 65535 gives
    // 255.
    writer.WriteHexByte(static_cast<uint8_t>((words[i] + 128) / 257));
  }
  writer.Write(">\n");
}

void WriteHexStrings(PSWriter& writer, std::span<const uint16_t> words, uint32_t strings) {
  // The words must divide evenly among the strings. A 33-point table with three inputs and three
  // outputs gives 33 strings of 33 * 33 * 3 = 3267 bytes.
  const size_t length = words.size() / strings;
  for (uint32_t i = 0; i < strings; ++i) WriteHexString(writer, words.subspan(i * length, length));
}

}  // namespace

void WritePSHeaderEntries(PSWriter& writer, const LUMProfile& profile, int32_t intent) {
  char space[sizeof(Code)];
  StoreBigEndian(space, profile.ColorSpace());

  WriteDateEntry(writer, profile.LatestDate());
  WriteStringEntry(writer, "RenderingIntent", kIntentNames[intent]);
  WriteTextEntry(writer, "Description", [&] { return profile.Description(); });
  WriteStringEntry(writer, "ColorSpace", {space, sizeof space});
  WriteTextEntry(writer, "Copyright", [&] { return profile.Copyright(); });
  writer.Write("dup /ProfileID <");
  for (const uint8_t byte : profile.GetID()) writer.WriteHexByte(byte);
  writer.Write("> put\n");
}

void WriteEndPoints(PSWriter& writer, const FixedXYZ& white, uint16_t blackL) {
  const Triple xyz = FromFixed(white);
  const double y = BlackLToY(blackL);
  writer.Write("dup /BlackPoint [", Triple{y * xyz[0], y * xyz[1], y * xyz[2]}, "] put\n");
  writer.Write("dup /WhitePoint [", xyz, "] put");
}

void WriteMatrixEntry(PSWriter& writer, std::string_view suffix, const Matrix3x4& matrix) {
  const std::string_view lineEnd = suffix.size() > 1 ? "\n" : "";
  writer.Write("dup /Matrix", suffix, " [", lineEnd);
  // PostScript lists a matrix by input component, so each triple is a column: what one input adds
  // to the three outputs.
  for (size_t column = 0; column < suffix.size(); ++column)
    writer.Write(Triple{matrix.m[0][column], matrix.m[1][column], matrix.m[2][column]}, lineEnd);
  writer.Write("] put\n");
}

void WriteMatrixLMNDiagonal(PSWriter& writer, double factor, const FixedXYZ& fromWhite,
                            const FixedXYZ& toWhite) {
  writer.Write("dup /MatrixLMN [");
  for (int i = 0; i < 3; ++i) {
    Require(fromWhite[i] != 0, "bPro"_code);
    // Three zeros between the values make a diagonal matrix of nine numbers. Equal whites cancel,
    // so the defaults leave just the factor.
    writer.Write(i > 0 ? " 0 0 0 " : "", toWhite[i] * factor / fromWhite[i]);
  }
  writer.Write("] put\n");
}

void WriteRangeEntry(PSWriter& writer, std::string_view suffix, const Triple& offsets) {
  WriteRanges(writer, suffix, [&](size_t i) { return std::pair(offsets[i], 1 + offsets[i]); });
}

void WriteRangeValues(PSWriter& writer, std::string_view suffix, const ComponentScaling& scaling) {
  WriteRanges(writer, suffix, [&](size_t i) {
    // These are the x that (x + offset) * scale takes to 0 and 1: offset 128 with scale 1 / 256
    // gives -128 and 256 - 128 = 128. No scale may be 0.
    return std::pair(-scaling.offsets[i], 1 / scaling.scales[i] - scaling.offsets[i]);
  });
}

void WriteEncodeProcedures(PSWriter& writer, std::string_view suffix, const CurveSet& curves,
                           const Triple& offsets) {
  const bool hasOffsets = offsets != Triple{};
  if (!hasOffsets && !HasCurves(curves, suffix)) return;
  // Without this entry the range is 0..1, and values moved by the offsets would be clipped to it.
  if (hasOffsets) WriteRangeEntry(writer, suffix, offsets);

  writer.Write("dup /Encode", suffix, " [\n");
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (RepeatsPrevious(curves, ComponentScaling::Offsets(offsets), i)) {
      writer.Write("dup\n");
      continue;
    }
    writer.Write('{');
    if (curves[i]) WritePostScript(writer, *curves[i]);
    if (offsets[i] != 0) {
      writer.Write(' ', offsets[i], " add");
    } else if (!curves[i]) {
      writer.Write("0 pop");
    }
    writer.Write("} bind\n");
  }
  writer.Write("] put\n");
}

void WriteDecodeProcedures(PSWriter& writer, std::string_view suffix, const ComponentScaling& scaling,
                           const CurveSet& curves) {
  const bool rescaled = scaling != ComponentScaling{};
  if (!rescaled && !HasCurves(curves, suffix)) return;
  if (rescaled) WriteRangeValues(writer, suffix, scaling);

  // DecodeA is a single procedure, while the longer suffixes need an array of them.
  const bool isArray = suffix.size() > 1;
  writer.Write("dup /Decode", suffix, isArray ? " [\n" : "\n");
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (RepeatsPrevious(curves, scaling, i)) {
      writer.Write("dup\n");
    } else {
      WriteDecodeProcedure(writer, scaling.offsets[i], scaling.scales[i], curves[i]);
    }
  }
  writer.Write(isArray ? "] put\n" : "put\n");
}

void WritePostScript(PSWriter& writer, const ICCStep1DTable& curve) {
  constexpr int32_t kUnit = ICCStep1DTable::kFixedUnit;
  writer.Write('{');
  for (int32_t i = 0; i <= kCurveIntervals; ++i) {
    if (i > 0) writer.Write(i % 10 == 0 ? '\n' : ' ');
    // Picks the nearest entry: with a last index of 1023, sample 1 takes (1023 + 128) / 256 = 4
    // and sample 256 takes 1023.
    const int32_t index = (i * curve.LastIndex() + kCurveIntervals / 2) / kCurveIntervals;
    writer.WriteNumber(std::clamp(curve.GetEntryFixed(index), 0, kUnit) / double{kUnit}, 5);
  }
  writer.Write("}\n", kInterpolation);
}

void WriteRenderTable(PSWriter& writer, const ICCStepMDTable& table) {
  const GridShape& shape = table.Shape();
  for (uint32_t axis = 0; axis < shape.inputs; ++axis) writer.Write(shape.sizes[axis], ' ');
  writer.Write("[\n");
  // A string spans the last two inputs.
  if (shape.inputs == 3) {
    WriteHexStrings(writer, table.Words(), shape.sizes[0]);
  } else {
    // With four inputs, each grid point of the first has its own bracketed array, with a string
    // for each point of the second.
    const size_t length = table.Words().size() / shape.sizes[0];
    for (uint32_t group = 0; group < shape.sizes[0]; ++group) {
      writer.Write('[');
      WriteHexStrings(writer, table.Words().subspan(group * length, length), shape.sizes[1]);
      writer.Write(']');
    }
  }
  writer.Write(']');
}

}  // namespace lum
