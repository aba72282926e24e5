// The entries that colour-space arrays and rendering dictionaries share. Each finds the dictionary on top
// of the interpreter's stack and leaves it there. A suffix, such as "ABC", has a letter for each component.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/decomposed_pipeline.h"
#include "postscript/writer.h"
#include "profiles/profile.h"

namespace lum {

// What is done to each component beside its curve.
struct ComponentScaling {
  static ComponentScaling Offsets(const Triple& offsets) { return {{offsets[0], offsets[1], offsets[2]}}; }

  bool operator==(const ComponentScaling&) const = default;

  std::array<double, 4> offsets{};
  std::array<double, 4> scales = {1, 1, 1, 1};
};

// The Lab matrices work on L*/160, and the procedures on L*/100.
constexpr double kFFormPerLightness = 0.625;

// The date, intent, description, colour space, copyright and ID.
void WritePSHeaderEntries(PSWriter& writer, const LUMProfile& profile, int32_t intent);
// BlackPoint, then WhitePoint, whose line is left open.
void WriteEndPoints(PSWriter& writer, const FixedXYZ& white, uint16_t blackL);

// The coefficients only; offsets go into the procedures before or behind the matrix.
void WriteMatrixEntry(PSWriter& writer, std::string_view suffix, const Matrix3x4& matrix);
// Scales each component by `factor` and by the ratio of the whites.
void WriteMatrixLMNDiagonal(PSWriter& writer, double factor, const FixedXYZ& fromWhite = {1, 1, 1},
                            const FixedXYZ& toWhite = {1, 1, 1});

// The ranges that hold 0..1 both before and after the offsets of an Encode entry.
void WriteRangeEntry(PSWriter& writer, std::string_view suffix, const Triple& offsets);
// The same for the scaling of a Decode entry.
void WriteRangeValues(PSWriter& writer, std::string_view suffix, const ComponentScaling& scaling);

// curve(x) + offset. Nothing is written if no component changes.
void WriteEncodeProcedures(PSWriter& writer, std::string_view suffix, const CurveSet& curves,
                           const Triple& offsets = {});
// curve((x + offset) * scale), likewise.
void WriteDecodeProcedures(PSWriter& writer, std::string_view suffix, const ComponentScaling& scaling,
                           const CurveSet& curves);

// The body of a procedure that interpolates between 257 samples of the curve.
void WritePostScript(PSWriter& writer, const ICCStep1DTable& curve);
// The grid sizes and the array of strings, for a table of three or four inputs.
void WriteRenderTable(PSWriter& writer, const ICCStepMDTable& table);

}  // namespace lum
