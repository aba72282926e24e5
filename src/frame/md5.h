#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lum {

// An ICC profile ID: an MD5 digest, or all zero for none.
using ProfileIdentifier = std::array<uint8_t, 16>;

inline bool IsProfileIDZero(const ProfileIdentifier& id) { return id == ProfileIdentifier{}; }

// MD5 as RFC 1321 defines it.
class MD5Context {
 public:
  void Update(std::span<const uint8_t> bytes);
  // The digest of the bytes so far.
  ProfileIdentifier Final() const;

 private:
  static constexpr size_t kBlockSize = 64;

  void AbsorbBuffer();

  std::array<uint32_t, 4> state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  uint64_t length_ = 0;  // in bytes; the last length_ % kBlockSize of them wait in buffer_
  std::array<uint8_t, kBlockSize> buffer_{};
};

}  // namespace lum
