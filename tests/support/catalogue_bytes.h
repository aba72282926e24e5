// Settings files and records of the central workflow file, assembled by hand.
#pragma once

#include <string>
#include <vector>

#include "support/icc_bytes.h"

namespace lum::test {

// One entry of a settings file. The payload leaves out the type and the reserved word, since each
// of the two file layouts below frames it differently.
struct Setting {
  Code key;
  Code type;
  Bytes payload;
};

inline Setting NumberSetting(Code key, uint32_t number) {
  return {key, "ui32"_code, ByteWriter().U32(number)};
}

// The length counts the closing zero, so "Ink" is stored as 4, a zero word, three letters and a
// zero byte.
inline Setting StringSetting(Code key, std::string_view ascii) {
  return {key, "stri"_code,
          ByteWriter().U32(static_cast<uint32_t>(ascii.size() + 1)).U32(0).ASCII(ascii).U8(0)};
}

// "Ink" in ASCII and in two languages.
inline Setting LocalizedSetting(Code key) {
  ByteWriter payload = ByteWriter().U32(2).U32(4).ASCII("Ink").U8(0);
  // Lengths count UTF-16 units with the closing zero, not bytes: "Ink" has 4 and "Encre" has 6.
  payload.U32("enUS"_code).U32(4).UTF16(u"Ink").U16(0);
  payload.U32("frFR"_code).U32(6).UTF16(u"Encre").U16(0);
  return {key, "mloc"_code, payload};
}

// Dated the first moment of `year`.
inline Bytes SettingsBytes(const std::vector<Setting>& settings, Code kind = "OvCs"_code,
                           uint16_t year = 2001) {
  const auto count = static_cast<uint32_t>(settings.size());
  ByteWriter out;
  // The fields before the count fill 128 bytes, so the count lies at 128 and the table starts at
  // 132. The leading size stays zero until the end.
  out.Zeros(8).U32(0x00020000).Zeros(12).U16(year).U16(1).U16(1).Zeros(6).U32(kind).Zeros(88).U32(count);
  ByteWriter elements;
  for (const auto& [key, type, payload] : settings) {
    // Offsets run from the start of the file, and sizes include the eight bytes of type and
    // reserved word but no padding. A lone number setting lies at 132 + 12 = 144 with size 12.
    out.U32(key).U32(132 + 12 * count + elements.Size()).U32(static_cast<uint32_t>(payload.size() + 8));
    elements.U32(type).U32(0).Append(payload).Align();
  }
  out.Append(elements);
  return Patched(out, 0, out.Size());
}

inline Bytes LegacySettingsBytes(const std::vector<Setting>& settings) {
  // This layout has no offsets: each payload directly follows its key, type and bare size, without
  // padding.
  ByteWriter out = ByteWriter().U32("OvCs"_code).U32(1).U32(static_cast<uint32_t>(settings.size()));
  for (const auto& [key, type, payload] : settings) {
    out.U32(key).U32(type).U32(static_cast<uint32_t>(payload.size())).Append(payload);
  }
  return out;
}

// The text may be at most `size` bytes long, because the unsigned subtraction would wrap. A text
// that fills the field gets no closing zero.
inline ByteWriter& Padded(ByteWriter& out, std::string_view text, size_t size) {
  return out.ASCII(text).Zeros(size - text.size());
}

// ByteWriter itself puts the high byte first. Here 0x0102 in four bytes becomes 02 01 00 00;
// `size` may not exceed 8, the width of the value.
inline ByteWriter& LittleEndian(ByteWriter& out, uint64_t value, size_t size = 4) {
  for (size_t i = 0; i < size; ++i) out.U8(static_cast<uint32_t>(value >> 8 * i));
  return out;
}

struct WorkflowRecord {
  std::string name;
  uint64_t stamp = 0;
  std::string settingsPath;
  uint32_t leads = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  std::string applicationPath = "/";  // always installed
};

inline Bytes WorkflowBytes(const std::vector<WorkflowRecord>& records) {
  ByteWriter out;
  for (const WorkflowRecord& record : records) {
    // A record takes 64 + 12 + 256 + 256 + 8 = 596 bytes. The three numbers are big-endian, while
    // the stamp is little-endian.
    Padded(out, record.name, 64).U32(record.leads).U32(record.value1).U32(record.value2);
    Padded(out, record.applicationPath, 256);
    Padded(out, record.settingsPath, 256);
    LittleEndian(out, record.stamp, 8);
  }
  return out;
}

}  // namespace lum::test
