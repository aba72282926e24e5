/*
 * Serializes the tags of fixed size, each as a type header followed by its body. A Write must
 * produce exactly the bytes its DataSize states, because ProfileWriter sizes the profile from
 * DataSize but places later tags by the bytes written.
 */
#include "profiles/tags/value_tags.h"

#include "profiles/tags/number_encoding.h"
#include "profiles/tags/text_tags.h"

namespace lum {

void CXYZTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, "XYZ "_code);
  for (const double component : xyz_) stream.WriteU32(EncodeFixedHalfAway(component));
}

void CChromaticAdaptationTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, "sf32"_code);
  for (const auto& row : matrix_.m) {
    for (int column = 0; column < 3; ++column) stream.WriteU32(EncodeFixedHalfUp(row[column]));
  }
}

void CSignatureTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, "sig "_code);
  stream.WriteU32(value_);
}

void CIDTag::Write(LUMStream& stream) const {
  WriteTypeHeader(stream, "data"_code);
  stream.Write(id_);
}

// The size of 116 is 8 bytes of header, 4 of count, and two profiles of 20 + 2 * 16.
void CProfileSequenceDescriptionTag::Write(LUMStream& stream) const {
  constexpr uint32_t kProfiles = 2;
  constexpr uint32_t kDeviceFieldsSize = 20;  // manufacturer, model, attributes and technology
  // An "mluc" with no records takes 16 bytes: the header, a zero count and the record size.
  const auto writeEmptyText = [&] {
    WriteTypeHeader(stream, "mluc"_code);
    stream.WriteU32(0);
    stream.WriteU32(CMLUCTag::kRecordSize);
  };

  WriteTypeHeader(stream, "pseq"_code);
  stream.WriteU32(kProfiles);
  for (uint32_t i = 0; i < kProfiles; ++i) {
    stream.WriteZeros(kDeviceFieldsSize);
    writeEmptyText();  // of the manufacturer
    writeEmptyText();  // of the model
  }
}

}  // namespace lum
