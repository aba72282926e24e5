/*
 * Builds a lookup-table tag from up to five elements, each encoded into its own padded buffer as
 * it is supplied. Sizing and writing then only add up and copy those buffers, so everything must
 * be set before either. Curves accumulate from call to call, whereas a second matrix or CLUT
 * replaces the first.
 */
#include "profiles/tags/lut_tag.h"

#include "profiles/tags/number_encoding.h"

namespace lum {
namespace {

constexpr uint32_t kLutHeaderSize = 32;
constexpr uint32_t kMatrixSize = 12 * 4;
constexpr uint32_t kGridFieldSize = 16;
constexpr uint32_t kCLUTHeaderSize = kGridFieldSize + 4;

// Adds `size` bytes and their padding to an element, and answers a stream over them.
LUMPtrStream Extend(Vector<uint8_t>& element, CheckedSize size) {
  const size_t start = element.size();
  element.resize(SizeInProfile(PaddedSize(size) + start));
  return LUMPtrStream(std::span(element).subspan(start));
}

}  // namespace

CLutTag::CLutTag(LUMGlobals& root, Code type, std::initializer_list<Code> signatures, uint32_t channels)
    : CProfileTag(signatures),
      type_(type),
      channels_(static_cast<uint8_t>(channels)),
      bCurves_(root),
      matrix_(root),
      mCurves_(root),
      clut_(root),
      aCurves_(root) {}

void CLutTag::AddCurve(Element& curves, const CProfileTag& curve) {
  LUMPtrStream stream = Extend(curves, curve.DataSize());
  curve.Write(stream);
}

void CLutTag::SetMatrix(const Matrix3x4& matrix) {
  matrix_.clear();
  LUMPtrStream stream = Extend(matrix_, kMatrixSize);
  for (const auto& row : matrix.m) {
    for (int column = 0; column < 3; ++column) stream.WriteU32(EncodeFixedHalfUp(row[column]));
  }
  // The three offsets follow all nine coefficients instead of ending their rows.
  for (const auto& row : matrix.m) stream.WriteU32(EncodeFixedHalfUp(row[Matrix3x4::kOffset]));
}

void CLutTag::SetCLUT(std::span<const uint8_t> gridPoints, std::span<const uint16_t> entries) {
  clut_.clear();
  LUMPtrStream stream = Extend(clut_, CheckedSize(entries.size_bytes()) + kCLUTHeaderSize);
  // One byte for each input at the front of a 16-byte field, so there may be at most 16; the seek
  // passes over the rest.
  stream.Write(gridPoints);
  stream.Seek(kGridFieldSize);
  stream.WriteU8(sizeof(uint16_t));
  stream.Seek(kCLUTHeaderSize);
  for (const uint16_t entry : entries) stream.WriteU16(entry);
}

uint32_t CLutTag::DataSize() const {
  CheckedSize size = kLutHeaderSize;
  for (const auto element : Elements()) size += element.size();
  return SizeInProfile(size);
}

void CLutTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, type_);
  stream.WriteU8(channels_);
  stream.WriteU8(channels_);
  stream.WriteU16(0);

  uint32_t offset = kLutHeaderSize;
  // Both loops must walk the elements in the same order. An absent element gets offset 0 and takes
  // no room: after 36 bytes of B curves and no matrix, the next element starts at 32 + 36 = 68.
  for (const auto element : Elements()) {
    stream.WriteU32(element.empty() ? 0 : offset);
    offset += static_cast<uint32_t>(element.size());
  }
  for (const auto element : Elements()) {
    if (!element.empty()) stream.Write(element);
  }
}

}  // namespace lum
