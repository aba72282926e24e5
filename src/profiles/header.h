// The fixed front of an ICC profile: its header and the layout of its tag table.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/code.h"
#include "frame/date.h"
#include "frame/md5.h"
#include "lum/profiles.h"

namespace lum {

constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kTagTableOffset = kHeaderSize + 4;  // behind the tag count
constexpr uint32_t kTagEntrySize = 12;                 // signature, offset, size
constexpr uint32_t kTagAlignment = 4;
constexpr uint32_t kTagBodyOffset = 8;  // in every tag, behind the type and a reserved word

static_assert(sizeof(LUMProfileHeader) == kHeaderSize && offsetof(LUMProfileHeader, intent) == 64 &&
              offsetof(LUMProfileHeader, id) == 84);

// The most bytes that `size` stored ones may stand for. Tags, texts and elements can share their data and a
// file can lack its tail, so without a limit a small profile could ask for any amount of memory or time.
constexpr uint64_t MaxExpandedSize(uint32_t size) { return uint64_t{8} * size + (4 << 20); }

// A header as it is stored, big-endian.
using StoredHeader = std::array<uint8_t, kHeaderSize>;

// Turns a stored header into host order, and back.
void SwapProfileHeader(std::span<uint8_t, kHeaderSize> header);
LUMProfileHeader DecodeHeader(std::span<const uint8_t, kHeaderSize> stored);
StoredHeader EncodeHeader(const LUMProfileHeader& header);

inline bool SameHeader(const LUMProfileHeader& a, const LUMProfileHeader& b) {
  return std::bit_cast<StoredHeader>(a) == std::bit_cast<StoredHeader>(b);
}

inline uint32_t MajorVersion(const LUMProfileHeader& header) { return header.version >> 24; }
inline DateTime CreationDate(const LUMProfileHeader& header) { return std::bit_cast<DateTime>(header.date); }
void SetCreationDate(LUMProfileHeader& header, const DateTime& date);
inline ProfileIdentifier StoredID(const LUMProfileHeader& header) { return std::to_array(header.id); }

// Whether an edited profile gets a fresh ID. Version 2 has no such field, so it does only if it had one.
inline bool CarriesID(const LUMProfileHeader& header) {
  return MajorVersion(header) >= 3 || !IsProfileIDZero(StoredID(header));
}

// The digest of what the profile ID covers of a header; the bytes behind the header come next.
MD5Context BeginProfileID(LUMProfileHeader header);
// Writes the ID into the bytes of a whole profile.
void StampProfileID(std::span<uint8_t> profile);

// "bPro" for a space that the library does not know.
uint32_t ICCSpaceChannelCount(Code space);

}  // namespace lum
