#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "frame/memory.h"
#include "frame/stream.h"
#include "profiles/header.h"

namespace lum {

// A tag of a profile under construction. Unless it says otherwise, it borrows whatever it is given.
class CProfileTag {
 public:
  virtual ~CProfileTag() = default;

  // Up to three signatures share one block of data. A curve inside a lookup table has none.
  std::span<const Code> Signatures() const { return std::span(signatures_).first(signatureCount_); }
  void AddSignature(Code signature) { signatures_.at(signatureCount_++) = signature; }

  // Without padding; "parm" when no profile could hold it.
  virtual uint32_t DataSize() const = 0;
  // Exactly DataSize bytes.
  virtual void Write(LUMStream& stream) const = 0;

  Vector<uint8_t> Serialize(LUMGlobals& root) const;

 protected:
  explicit CProfileTag(std::initializer_list<Code> signatures);

  static void WriteTypeHeader(LUMStream& stream, Code type);

 private:
  std::array<Code, 3> signatures_{};
  uint32_t signatureCount_ = 0;
};

// "parm" from 2 GB on, which is more than the 32-bit target can hold.
uint32_t SizeInProfile(CheckedSize size);

// Tags, and the elements of a lookup table, are followed by zeros up to a multiple of four bytes.
inline CheckedSize PaddedSize(CheckedSize size) { return size.RoundedUpTo(kTagAlignment); }
void WritePadded(LUMStream& stream, std::span<const uint8_t> bytes);

}  // namespace lum
