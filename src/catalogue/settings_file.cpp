#include "catalogue/settings_file.h"

#include <algorithm>

namespace lum {
namespace {

constexpr uint32_t kMajorVersion = 2;
constexpr uint32_t kVersionOffset = 8;
constexpr uint32_t kDateOffset = 24;
constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kTagTableOffset = kHeaderSize + 4;
constexpr uint32_t kTagSize = 12;
constexpr uint32_t kElementHeadSize = 8;
constexpr uint32_t kElementAlignment = 4;

constexpr uint32_t kLegacyVersion = 1;
constexpr uint32_t kMaxLegacyRecords = 32768;

// Tags may share an element, but not so often that loading a small file would fill the memory.
constexpr uint32_t kMaxExpansion = 16;

constexpr uint16_t DateTime::*kDateFields[] = {&DateTime::year, &DateTime::month,  &DateTime::day,
                                               &DateTime::hour, &DateTime::minute, &DateTime::second};

CheckedSize StoredSize(const SettingsElement& element) {
  return CheckedSize(element.payload.size()).RoundedUpTo(kElementAlignment) + kElementHeadSize;
}

void PadTo(LUMStream& output, uint32_t offset) { output.WriteZeros(offset - output.Position()); }

void WriteHeader(LUMStream& output, Code kind, uint32_t fileSize) {
  output.WriteU32(fileSize);
  PadTo(output, kVersionOffset);
  output.WriteU16(kMajorVersion);
  PadTo(output, kDateOffset);
  const DateTime now = CurrentDate();
  for (const auto field : kDateFields) output.WriteU16(now.*field);
  output.WriteU32(kind);
  PadTo(output, kHeaderSize);
}

}  // namespace

SettingsFile::SettingsFile(LUMGlobals& root, const Path& path) : root_(root), input_(path), tags_(root) {
  const uint32_t first = input_.ReadU32();
  const uint32_t second = input_.ReadU32();
  if (first == kColorSettings && second == kLegacyVersion) {
    ReadLegacyDirectory();
  } else {
    ReadDirectory();
  }
}

void SettingsFile::ReadDirectory() {
  Require(input_.Size() >= kHeaderSize, "eof "_code);
  input_.Seek(0);
  const uint32_t declaredSize = input_.ReadU32();
  input_.Seek(kVersionOffset);
  Require(input_.ReadU16() == kMajorVersion, "vSet"_code);
  input_.Seek(kDateOffset);
  for (const auto field : kDateFields) date_.*field = input_.ReadU16();
  kind_ = input_.ReadU32();

  // What the file says of itself is "iSet" when it does not hold together, and what it says lies beyond its
  // end is "eof ", as reading it would be; so a file cut short is "eof " wherever the cut.
  input_.Seek(kHeaderSize);
  const uint32_t count = input_.ReadU32();
  Require(count <= declaredSize / kTagSize, "iSet"_code);
  const uint32_t tableEnd =
      (CheckedSize(count) * kTagSize + kTagTableOffset).Within(input_.Size(), "eof "_code);
  uint64_t totalSize = 0;
  uint32_t lastEnd = tableEnd;
  tags_.resize(count);
  for (Tag& tag : tags_) {
    tag = {.key = input_.ReadU32(), .offset = input_.ReadU32(), .size = input_.ReadU32()};
    const uint32_t end = (CheckedSize(tag.offset) + tag.size).Within(declaredSize, "iSet"_code);
    Require(tag.offset >= tableEnd && tag.size >= kElementHeadSize, "iSet"_code);
    Require(end <= input_.Size(), "eof "_code);
    totalSize += tag.size;
    lastEnd = std::max(lastEnd, end);
  }
  // Every byte that loading reads is there. The zeros that pad the last element to a whole word are never
  // read, and a file may lack them; a stated size beyond them is wrong.
  const uint32_t padding = -lastEnd % kElementAlignment;
  Require(declaredSize <= input_.Size() || uint64_t{declaredSize} <= uint64_t{lastEnd} + padding,
          "iSet"_code);
  Require(totalSize <= uint64_t{declaredSize} * kMaxExpansion, "iSet"_code);
}

// Each record is a key, then an element whose second word is the length of its payload. Nothing states the
// file's size, so a record that runs past the end is taken for a file cut short.
void SettingsFile::ReadLegacyDirectory() {
  const uint32_t count = input_.ReadU32();
  Require(count <= kMaxLegacyRecords, "iSet"_code);
  const auto inFile = [&](CheckedSize offset) { return offset.Within(input_.Size(), "eof "_code); };
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t payloadOffset = inFile(CheckedSize(input_.Position()) + sizeof(Code) + kElementHeadSize);
    const Code key = input_.ReadU32();
    const uint32_t offset = input_.Position();
    input_.Seek(offset + sizeof(Code));
    const uint32_t end = inFile(CheckedSize(payloadOffset) + input_.ReadU32());
    tags_.push_back({.key = key, .offset = offset, .size = end - offset});
    input_.Seek(end);
  }
}

SettingsElement SettingsFile::ReadElement(const Tag& tag) {
  input_.Seek(tag.offset);
  SettingsElement element(input_.ReadU32(), Vector<uint8_t>(tag.size - kElementHeadSize, root_));
  input_.Seek(tag.offset + kElementHeadSize);
  input_.Read(element.payload);
  return element;
}

void WriteSettingsFile(const Path& path, Code kind, std::span<const KeyedElement> elements) {
  const CheckedSize tableEnd = CheckedSize(elements.size()) * kTagSize + kTagTableOffset;
  CheckedSize fileSize = tableEnd;
  for (const auto& [key, element] : elements) fileSize += StoredSize(element);

  OutputFile output(path, "###Temp###");
  WriteHeader(output, kind, fileSize.Or("io  "_code));
  output.WriteU32(static_cast<uint32_t>(elements.size()));
  CheckedSize offset = tableEnd;
  for (const auto& [key, element] : elements) {
    output.WriteU32(key);
    output.WriteU32(offset.Or("io  "_code));
    output.WriteU32(static_cast<uint32_t>(element.payload.size()) + kElementHeadSize);
    offset += StoredSize(element);
  }
  for (const auto& [key, element] : elements) {
    output.WriteU32(element.type);
    output.WriteU32(0);
    output.Write(element.payload);
    output.WriteZeros(-output.Position() % kElementAlignment);
  }
  output.Replace();
}

}  // namespace lum
