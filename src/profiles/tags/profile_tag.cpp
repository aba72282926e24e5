/*
 * Gives the tag classes their common parts: recording signatures, serializing into a buffer sized
 * by DataSize, writing the type header, and holding sizes to what a profile can contain.
 */
#include "profiles/tags/profile_tag.h"

namespace lum {

CProfileTag::CProfileTag(std::initializer_list<Code> signatures) {
  for (const Code signature : signatures) AddSignature(signature);
}

Vector<uint8_t> CProfileTag::Serialize(LUMGlobals& root) const {
  Vector<uint8_t> bytes(DataSize(), root);
  LUMPtrStream stream{std::span(bytes)};
  Write(stream);
  return bytes;
}

void CProfileTag::WriteTypeHeader(LUMStream& stream, Code type) {
  stream.WriteU32(type);
  stream.WriteU32(0);
}

uint32_t SizeInProfile(CheckedSize size) { return size.Within(INT32_MAX, "parm"_code); }

void WritePadded(LUMStream& stream, std::span<const uint8_t> bytes) {
  stream.Write(bytes);
  // 5 bytes are followed by 3 zeros, and 8 by none.
  stream.WriteZeros(SizeInProfile(PaddedSize(bytes.size())) - static_cast<uint32_t>(bytes.size()));
}

}  // namespace lum
