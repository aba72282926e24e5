/*
 * Reads a lookup-table tag into steps, in the order in which colours pass through them. The older
 * two types lie in the tag in that same order and are read straight through; the newer two give
 * offsets, so the reader seeks to each element and skips absent ones. Whatever comes before the
 * grid must be in the list before the Lab input is adapted, because that probes the list. The
 * stream position, the grid shape and the steps so far are shared by all the methods, and one
 * reader serves for one tag.
 */
#include "engine/readers/lut_tag_reader.h"

#include <array>

#include "engine/readers/lab_encodings.h"
#include "engine/readers/table_readers.h"
#include "engine/steps/pcs_steps.h"
#include "profiles/header.h"

namespace lum {
namespace {

// Where the elements of an "mAB " or "mBA " lie in the tag; 0 for one that is absent.
struct ElementOffsets {
  uint32_t bCurves, matrix, mCurves, clut, aCurves;
};

// A matrix this close to taking (1, 1, 1) to the white differs from one that does by rounding alone.
constexpr double kWhiteTolerance = 0.001;

class LutTagReader {
 public:
  LutTagReader(const LUMProfile& profile, Code signature, TagEnd input, TagEnd output,
               const StepOptions& options)
      : root_(profile.Root()),
        stream_(profile, signature),
        input_(input),
        output_(output),
        white_(ToTileXYZ(profile.Illuminant())),
        options_(options),
        grid_{input.space, output.space, ICCSpaceChannelCount(input.space),
              ICCSpaceChannelCount(output.space)} {}

  ICCStepList Read() {
    type_ = stream_.ReadU32();
    stream_.Seek(kTagBodyOffset);
    // The reads happen from left to right, inputs first. The tag must have as many channels as the
    // two spaces, which lets later code take its counts from `grid_`.
    Require(stream_.ReadU8() == grid_.inputs && stream_.ReadU8() == grid_.outputs, "bPro"_code);
    // Has a meaning only in "mft1" and "mft2"; for the others it is read merely to get to the
    // offsets.
    const uint8_t gridPoints = stream_.ReadU8();
    stream_.ReadU8();  // reserved

    switch (type_) {
      case "mft1"_code: ReadVersion2(gridPoints, 1); break;
      case "mft2"_code: ReadVersion2(gridPoints, 2); break;
      case "mAB "_code: ReadAToB(ReadOffsets()); break;
      case "mBA "_code: ReadBToA(ReadOffsets()); break;
      default: Fail("bPro"_code);
    }
    // Comes after every element of the tag, and also applies to a Lab that is not a connection
    // space.
    if (output_.space == "Lab "_code) {
      steps_.Append(MakeLabOutputSteps(root_, EncodingAt(output_), options_.overRange));
    }
    return std::move(steps_);
  }

 private:
  void ReadVersion2(uint32_t gridPoints, uint32_t bytesPerEntry) {
    std::fill_n(grid_.sizes.begin(), grid_.inputs, gridPoints);
    // Read in any case, to move the stream past it, but it takes effect only on XYZ input.
    const Matrix3x4 matrix = ReadCoefficients(stream_);
    if (input_.space == "XYZ "_code) AppendMatrix(matrix);

    // "mft2" stores both counts before its tables, so the two must be read here in this order; the
    // tables of "mft1" have 256 entries each.
    const uint32_t inputEntries = bytesPerEntry == 2 ? stream_.ReadU16() : 256;
    const uint32_t outputEntries = bytesPerEntry == 2 ? stream_.ReadU16() : 256;
    ReadTables(grid_.inputs, inputEntries, bytesPerEntry);
    // Belongs exactly here, with the input tables in the list and the grid not yet: the probe must
    // show where a colour enters the grid.
    AdaptInput();
    steps_.Append(ReadClutSteps(root_, stream_, grid_, bytesPerEntry, options_));
    ReadTables(grid_.outputs, outputEntries, bytesPerEntry);
  }

  void ReadTables(uint32_t channels, uint32_t entries, uint32_t bytesPerEntry) {
    for (uint32_t channel = 0; channel < channels; ++channel) {
      steps_.Append(bytesPerEntry == 2 ? ReadCurveTable(root_, stream_, channel, entries, options_.overRange)
                                       : ReadLut8Curve(root_, stream_, channel, options_.overRange));
    }
  }

  ElementOffsets ReadOffsets() {
    // Braces guarantee evaluation from left to right, so the fields have to stay in the order of
    // the tag.
    return {stream_.ReadU32(), stream_.ReadU32(), stream_.ReadU32(), stream_.ReadU32(), stream_.ReadU32()};
  }

  void ReadAToB(const ElementOffsets& at) {
    ReadCurves(at.aCurves, grid_.inputs, /*repair=*/true);
    ReadClut(at.clut);
    ReadCurves(at.mCurves, grid_.outputs, /*repair=*/false);
    if (at.matrix != 0) {
      Matrix3x4 matrix = ReadMatrix(at.matrix);
      // Here (1, 1, 1) going into the matrix should come out as the white, so a matrix that misses
      // it by rounding alone is corrected.
      if (IsXYZPCS(output_)) matrix.ScaleToWhite(white_, kWhiteTolerance);
      AppendMatrix(matrix);
    }
    ReadCurves(at.bCurves, grid_.outputs, /*repair=*/true);
  }

  void ReadBToA(const ElementOffsets& at) {
    ReadCurves(at.bCurves, grid_.inputs, /*repair=*/true);
    if (at.matrix != 0) {
      const Matrix3x4 matrix = ReadMatrix(at.matrix);
      Matrix3x4 fitted = matrix;
      // This matrix leads away from the connection space, so it is inverted to see what it makes
      // of (1, 1, 1), scaled, and inverted back. If one of these fails, the chain stops and the
      // untouched `matrix` is used instead of the half-changed copy.
      const bool fits = IsXYZPCS(input_) && fitted.Invert() && fitted.ScaleToWhite(white_, kWhiteTolerance) &&
                        fitted.Invert();
      AppendMatrix(fits ? fitted : matrix);
    }
    ReadCurves(at.mCurves, grid_.inputs, /*repair=*/true);
    ReadClut(at.clut);
    ReadCurves(at.aCurves, grid_.outputs, /*repair=*/false);
  }

  void ReadCurves(uint32_t offset, uint32_t channels, bool repair) {
    if (offset == 0) return;
    for (uint32_t channel = 0; channel < channels; ++channel) {
      // Only the first curve's place is given. Each further one starts where the one before it
      // ended, rounded up to kTagAlignment; an offset that overflows in the rounding gives "bPro".
      stream_.Seek(offset);
      steps_.Append(ReadCurveTag(root_, stream_, channel, {options_.overRange, repair}));
      offset = CheckedSize(stream_.Position()).RoundedUpTo(kTagAlignment).Or("bPro"_code);
    }
  }

  void ReadClut(uint32_t offset) {
    if (offset == 0) {
      // Without a grid nothing can change the number of channels. The sizes in `grid_` stay 0, so
      // AdaptInput uses the fixed factors and probes nothing.
      Require(grid_.inputs == grid_.outputs, "bPro"_code);
      return AdaptInput();
    }
    std::array<uint8_t, 20> header;  // sixteen grid sizes, the bytes for each entry, and padding
    stream_.Seek(offset);
    stream_.Read(header);
    // Only as many sizes as there are inputs count; the rest of the sixteen are ignored. They must
    // be set before AdaptInput, which looks for nodes by them.
    std::copy_n(header.begin(), grid_.inputs, grid_.sizes.begin());
    const uint32_t bytesPerEntry = header[16];
    Require(bytesPerEntry == 1 || bytesPerEntry == 2, "bPro"_code);
    AdaptInput();
    steps_.Append(ReadClutSteps(root_, stream_, grid_, bytesPerEntry, options_));
  }

  Matrix3x4 ReadMatrix(uint32_t offset) {
    stream_.Seek(offset);
    Matrix3x4 matrix = ReadCoefficients(stream_);
    // The three offsets follow all nine coefficients. The matrix of "mft1" and "mft2" has none.
    for (auto& row : matrix.m) row[Matrix3x4::kOffset] = ReadS15Fixed16(stream_);
    return matrix;
  }

  void AppendMatrix(const Matrix3x4& matrix) {
    steps_.Append(MakeMatrixStep(root_, matrix, options_.overRange));
  }

  // Once the steps in front of the grid are there.
  void AdaptInput() {
    if (input_.space != "Lab "_code) return;
    AdaptLabInput(root_, steps_, EncodingAt(input_), grid_, options_.overRange);
  }

  // Only a connection space in the older types has an encoding of its own. Needs `type_`, which
  // Read sets first.
  LabEncoding EncodingAt(TagEnd end) const {
    if (end.isPCS && type_ == "mft1"_code) return LabEncoding::kLut8PCS;
    if (end.isPCS && type_ == "mft2"_code) return LabEncoding::kLut16PCS;
    return LabEncoding::kFullRange;
  }

  static bool IsXYZPCS(TagEnd end) { return end.isPCS && end.space == "XYZ "_code; }

  LUMGlobals& root_;
  LUMProfileTagStream stream_;
  TagEnd input_;
  TagEnd output_;
  Triple white_;
  StepOptions options_;
  GridShape grid_;
  Code type_ = 0;
  ICCStepList steps_;
};

}  // namespace

ICCStepList ReadLutTag(const LUMProfile& profile, Code signature, TagEnd input, TagEnd output,
                       const StepOptions& options) {
  return LutTagReader(profile, signature, input, output, options).Read();
}

}  // namespace lum
