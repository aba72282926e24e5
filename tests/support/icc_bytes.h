// ICC profiles assembled by hand, so that what a test feeds the library owes nothing to the library.
//
//   Bytes gray = IccProfile{.space = "GRAY"_code, .tags = {{"kTRC"_code, GammaTag(2.2)}}}.Build();
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/code.h"

namespace lum::test {

using Bytes = std::vector<uint8_t>;

// Appends big-endian values: `Bytes tag = TagOfType("sig "_code).U32("CRT "_code);`
class ByteWriter {
 public:
  // Keeps only the low eight bits. U16 and U32 rely on this, passing shifted values without
  // masking them.
  ByteWriter& U8(uint32_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  ByteWriter& U16(uint32_t value) { return U8(value >> 8).U8(value); }
  ByteWriter& U32(uint32_t value) { return U16(value >> 16).U16(value); }
  // Signed 16.16 fixed point: 1 becomes 0x00010000, and -0.5 rounds to -32768 and wraps to
  // 0xFFFF8000.
  ByteWriter& Fixed(double value) { return U32(static_cast<uint32_t>(std::llround(value * 65536))); }
  // Writes the bit pattern of the float, not its rounded value.
  ByteWriter& Float(float value) { return U32(std::bit_cast<uint32_t>(value)); }
  ByteWriter& Append(const Bytes& bytes) {
    for (uint8_t byte : bytes) U8(byte);
    return *this;
  }
  ByteWriter& ASCII(std::string_view text) { return Append(Bytes(text.begin(), text.end())); }
  ByteWriter& UTF16(std::u16string_view text) {
    for (char16_t unit : text) U16(unit);
    return *this;
  }
  ByteWriter& Zeros(size_t count) { return Append(Bytes(count)); }
  // The unsigned negation wraps, which leaves the distance to the next multiple of four: 5 bytes
  // gain 3, 8 bytes gain none. It counts from the start of this writer, so the result is aligned
  // in a file only if it is appended at a multiple of four.
  ByteWriter& Align() { return Zeros(-bytes_.size() % 4); }

  uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
  operator Bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Reads a big-endian word. The caller must make sure that four bytes exist at `at`, since the span
// is indexed without a check.
inline uint32_t WordAt(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

// Works on its own copy and returns it, so the argument stays as it was. Unlike WordAt, it throws
// when the word does not fit inside the bytes.
inline Bytes Patched(Bytes bytes, size_t at, uint32_t word) {
  for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(word >> (24 - 8 * i));
  return bytes;
}

// The bytes of a profile's tag; none when it is absent.
inline Bytes TagBytes(const Bytes& profile, Code signature) {
  // The tag count lies at 128, and the table follows with 12 bytes per tag: signature, offset from
  // the start of the profile, and size. The first match wins, and the size leaves out any padding.
  for (size_t entry = 132; entry < 132 + 12 * WordAt(profile, 128); entry += 12) {
    if (WordAt(profile, entry) != signature) continue;
    const auto start = profile.begin() + WordAt(profile, entry + 4);
    return Bytes(start, start + WordAt(profile, entry + 8));
  }
  return {};
}

// The eight bytes with which every tag begins.
inline ByteWriter TagOfType(Code type) { return ByteWriter().U32(type).U32(0); }

inline Bytes XYZTag(double x, double y, double z) {
  return TagOfType("XYZ "_code).Fixed(x).Fixed(y).Fixed(z);
}
inline Bytes D50Tag() { return XYZTag(0.9642, 1, 0.8249); }

// No entries are the identity.
inline Bytes CurveTag(const std::vector<uint16_t>& entries) {
  // The count decides how a reader takes the entries: none is the identity, one is a gamma in 8.8
  // fixed point, and more are samples of the curve.
  ByteWriter tag = TagOfType("curv"_code).U32(static_cast<uint32_t>(entries.size()));
  for (uint16_t entry : entries) tag.U16(entry);
  return tag;
}
// A gamma of 2.2 is 563.2 in units of 1/256 and is stored as 563, or about 2.1992.
inline Bytes GammaTag(double gamma) { return CurveTag({static_cast<uint16_t>(std::lround(gamma * 256))}); }

// No parameter count is written; the function number implies it, so the caller must pass as many
// as that function takes.
inline Bytes ParametricTag(uint16_t function, const std::vector<double>& parameters) {
  ByteWriter tag = TagOfType("para"_code).U16(function).U16(0);
  for (double parameter : parameters) tag.Fixed(parameter);
  return tag;
}

inline Bytes SignatureTag(Code value) { return TagOfType("sig "_code).U32(value); }
inline Bytes TextTag(std::string_view text) { return TagOfType("text"_code).ASCII(text).U8(0); }

// Version 2, with empty Unicode and ScriptCode parts.
inline Bytes DescriptionTag(std::string_view text) {
  // The length counts the closing zero, so "Test Gray" is stored as 10.
  return TagOfType("desc"_code).U32(static_cast<uint32_t>(text.size() + 1)).ASCII(text).U8(0).Zeros(78);
}

// Each text with its language and country: `MLUCTag({{"enUS"_code, u"Gray"}})`.
inline Bytes MLUCTag(const std::vector<std::pair<Code, std::u16string_view>>& texts) {
  const auto count = static_cast<uint32_t>(texts.size());
  ByteWriter tag = TagOfType("mluc"_code).U32(count).U32(12);
  ByteWriter units;
  for (const auto& [locale, text] : texts) {
    // Lengths are in bytes, and offsets run from the start of the tag, past the 16-byte head and
    // the 12-byte records. A lone "Gray" has length 8 and offset 28. The texts have no closing
    // zeros.
    tag.U32(locale).U32(static_cast<uint32_t>(2 * text.size())).U32(16 + 12 * count + units.Size());
    units.UTF16(text);
  }
  return tag.Append(units);
}

// A profile as plain fields, which a test may change freely until Build turns them into bytes. The
// defaults describe a version 2.1 RGB display profile with XYZ as its connection space, but
// without tags.
struct IccProfile {
  uint32_t version = 0x02100000;
  Code profileClass = "mntr"_code;
  Code space = "RGB "_code;
  Code pcs = "XYZ "_code;
  uint32_t intent = 0;
  Code platform = "APPL"_code;
  std::vector<std::pair<Code, Bytes>> tags;  // in the order of the table and of the data

  // Replaces the tag, or else adds it at the end.
  IccProfile& Set(Code signature, Bytes data) {
    // A replaced tag keeps its place, so the order of the table and of the data does not change.
    for (auto& tag : tags) {
      if (tag.first != signature) continue;
      tag.second = std::move(data);
      return *this;
    }
    tags.emplace_back(signature, std::move(data));
    return *this;
  }

  // Drops every tag with this signature and does nothing if there is none.
  IccProfile& Remove(Code signature) {
    std::erase_if(tags, [&](const auto& tag) { return tag.first == signature; });
    return *this;
  }

  // Dated 2001-02-03 04:05:06, with the D50 illuminant and no ID.
  Bytes Build() const {
    const auto count = static_cast<uint32_t>(tags.size());
    ByteWriter out;
    // The first word is the size of the profile, known only at the end and patched in there. The
    // header fills 128 bytes, followed by the tag count.
    out.U32(0).U32(0).U32(version).U32(profileClass).U32(space).U32(pcs);
    out.U16(2001).U16(2).U16(3).U16(4).U16(5).U16(6).U32("acsp"_code).U32(platform).Zeros(20);
    out.U32(intent).U32(0xF6D6).U32(0x10000).U32(0xD32D).Zeros(48).U32(count);
    ByteWriter data;
    for (const auto& [signature, bytes] : tags) {
      // The table has a fixed length once the tags are counted, so each offset is known before the
      // data is joined on. GrayProfile has three tags: the 100-byte description lies at 132 + 36 =
      // 168, the 20-byte white point at 268 and the 14-byte curve at 288. Padding then brings the
      // profile to 304 bytes; the sizes in the table leave it out.
      out.U32(signature).U32(132 + 12 * count + data.Size()).U32(static_cast<uint32_t>(bytes.size()));
      data.Append(bytes).Align();
    }
    out.Append(data);
    return Patched(out, 0, out.Size());
  }
};

inline IccProfile GrayProfile(const Bytes& curve = GammaTag(2.2)) {
  return {
      .space = "GRAY"_code,
      .tags = {{"desc"_code, DescriptionTag("Test Gray")}, {"wtpt"_code, D50Tag()}, {"kTRC"_code, curve}}};
}

// With the primaries of sRGB.
inline IccProfile MatrixProfile(const Bytes& curve = GammaTag(2.2)) {
  // The columns are adapted to D50 and add up to about its white: the three X values give 0.96429,
  // against 0.9642 in D50Tag.
  return {.tags = {{"desc"_code, DescriptionTag("Test RGB")},
                   {"wtpt"_code, D50Tag()},
                   {"rXYZ"_code, XYZTag(0.43607, 0.22249, 0.01392)},
                   {"gXYZ"_code, XYZTag(0.38515, 0.71687, 0.09708)},
                   {"bXYZ"_code, XYZTag(0.14307, 0.06061, 0.71410)},
                   {"rTRC"_code, curve},
                   {"gTRC"_code, curve},
                   {"bTRC"_code, curve}}};
}

}  // namespace lum::test
