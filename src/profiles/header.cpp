/*
 * Translates headers between their stored form and the host's struct by reversing each field's
 * bytes, and computes the profile ID. The digest runs over the header in stored form, with some
 * fields cleared, and then over the rest of the profile.
 */
#include "profiles/header.h"

#include <algorithm>

#include "pixels/packing.h"

namespace lum {
namespace {

// Reverses the bytes of each field of `width` bytes in [begin, end).
void SwapFields(std::span<uint8_t> bytes, size_t begin, size_t end, size_t width) {
  // The range must be a whole number of fields, or the last subspan would reach past its end.
  for (size_t at = begin; at < end; at += width) std::ranges::reverse(bytes.subspan(at, width));
}

}  // namespace

// Swapping twice restores the original, so decoding and encoding share this. The bytes from the ID
// on have no byte order and stay as they are.
void SwapProfileHeader(std::span<uint8_t, kHeaderSize> header) {
  SwapFields(header, 0, offsetof(LUMProfileHeader, date), sizeof(uint32_t));
  SwapFields(header, offsetof(LUMProfileHeader, date), offsetof(LUMProfileHeader, signature),
             sizeof(uint16_t));
  SwapFields(header, offsetof(LUMProfileHeader, signature), offsetof(LUMProfileHeader, id), sizeof(uint32_t));
}

LUMProfileHeader DecodeHeader(std::span<const uint8_t, kHeaderSize> stored) {
  StoredHeader bytes;
  std::ranges::copy(stored, bytes.begin());
  SwapProfileHeader(bytes);
  return std::bit_cast<LUMProfileHeader>(bytes);
}

StoredHeader EncodeHeader(const LUMProfileHeader& header) {
  auto bytes = std::bit_cast<StoredHeader>(header);
  SwapProfileHeader(bytes);
  return bytes;
}

void SetCreationDate(LUMProfileHeader& header, const DateTime& date) {
  std::ranges::copy(std::array{date.year, date.month, date.day, date.hour, date.minute, date.second},
                    header.date);
}

// Takes a copy, so clearing the flags, intent and ID leaves the caller's header alone.
MD5Context BeginProfileID(LUMProfileHeader header) {
  header.flags = 0;
  header.intent = 0;
  std::ranges::fill(header.id, 0);
  MD5Context digest;
  digest.Update(EncodeHeader(header));
  return digest;
}

// An ID already in the bytes does not affect the result, so stamping again gives the same one.
void StampProfileID(std::span<uint8_t> profile) {
  MD5Context digest = BeginProfileID(DecodeHeader(profile.first<kHeaderSize>()));
  digest.Update(profile.subspan(kHeaderSize));
  std::ranges::copy(digest.Final(), &profile[offsetof(LUMProfileHeader, id)]);
}

uint32_t ICCSpaceChannelCount(Code space) {
  const uint32_t channels = ColorSpaceChannels(space);
  Require(channels != 0, "bPro"_code);
  return channels;
}

}  // namespace lum
