// Tags of a fixed size. They copy their values.
#pragma once

#include <cstdint>

#include "frame/md5.h"
#include "profiles/matrix.h"
#include "profiles/tags/profile_tag.h"

namespace lum {

class CXYZTag final : public CProfileTag {
 public:
  CXYZTag(Code signature, const Triple& xyz) : CProfileTag({signature}), xyz_(xyz) {}

  uint32_t DataSize() const override { return 20; }
  void Write(LUMStream& stream) const override;

 private:
  Triple xyz_;
};

// The "chad" tag; the matrix's offsets are not written.
class CChromaticAdaptationTag final : public CProfileTag {
 public:
  explicit CChromaticAdaptationTag(const Matrix3x4& matrix) : CProfileTag({"chad"_code}), matrix_(matrix) {}

  uint32_t DataSize() const override { return 44; }
  void Write(LUMStream& stream) const override;

 private:
  Matrix3x4 matrix_;
};

// A "sig ", such as the technology ("tech") or the image state ("ciis").
class CSignatureTag final : public CProfileTag {
 public:
  CSignatureTag(Code signature, Code value) : CProfileTag({signature}), value_(value) {}

  uint32_t DataSize() const override { return 12; }
  void Write(LUMStream& stream) const override;

 private:
  Code value_;
};

// A profile ID as a "data", without the flag word that the type usually has.
class CIDTag final : public CProfileTag {
 public:
  CIDTag(Code signature, const ProfileIdentifier& id) : CProfileTag({signature}), id_(id) {}

  uint32_t DataSize() const override { return 24; }
  void Write(LUMStream& stream) const override;

 private:
  ProfileIdentifier id_;
};

// The "pseq" tag that a device link must have: two profiles about which nothing is known.
class CProfileSequenceDescriptionTag final : public CProfileTag {
 public:
  CProfileSequenceDescriptionTag() : CProfileTag({"pseq"_code}) {}

  uint32_t DataSize() const override { return 116; }
  void Write(LUMStream& stream) const override;
};

}  // namespace lum
