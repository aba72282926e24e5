#pragma once

#include <cstdint>

#include "profiles/tags/profile_tag.h"

namespace lum {

// A tag of another profile, if it has the wanted type. Any text can stand in for a "desc", and is converted.
class CCloneTag final : public CProfileTag {
 public:
  CCloneTag(LUMProfile& source, Code signature, Code wantedType);

  bool IsUsable() const { return size_ != 0; }

  uint32_t DataSize() const override { return size_; }
  void Write(LUMStream& stream) const override;

 private:
  LUMProfile& source_;
  uint32_t offset_ = 0;
  uint32_t size_ = 0;
  Vector<uint8_t> converted_;
};

}  // namespace lum
