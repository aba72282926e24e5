#pragma once

#include <cstdint>

#include "frame/memory.h"
#include "profiles/header.h"
#include "profiles/profile.h"
#include "profiles/tags/profile_tag.h"

namespace lum {

// What differs between the headers of the profiles that the library makes.
struct ProfileKind {
  uint32_t version;
  Code profileClass;
  Code colorSpace;
  Code pcs;
  uint32_t intent;
  DateTime date;
  Code platform = "APPL"_code;
};

LUMProfileHeader NewHeader(const ProfileKind& kind);

// Lays out a profile from a header and tags, in the order in which they are added.
class ProfileWriter {
 public:
  // The header's size is ignored.
  ProfileWriter(LUMGlobals& root, const LUMProfileHeader& header)
      : root_(root), header_(header), tags_(root) {}
  // Version 2.1, dated now.
  static ProfileWriter NewV2Header(LUMGlobals& root, Code profileClass, Code colorSpace, Code pcs,
                                   uint32_t intent);

  LUMGlobals& Root() const { return root_; }
  const LUMProfileHeader& Header() const { return header_; }

  // Takes the tag's bytes at once, so neither the tag nor what it borrows has to outlive the call.
  void AddTag(const CProfileTag& tag);

  // From version 4 on, the profile carries its ID.
  Vector<uint8_t> Serialize() const;
  ProfileRef MakeProfile() const;

 private:
  struct WrittenTag {
    Vector<Code> signatures;
    Vector<uint8_t> data;
  };

  void Write(LUMStream& stream) const;

  LUMGlobals& root_;
  LUMProfileHeader header_;
  Vector<WrittenTag> tags_;
  uint32_t signatureCount_ = 0;
  uint32_t size_ = kTagTableOffset;
};

}  // namespace lum
