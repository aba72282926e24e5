// The container of a settings file: like an ICC profile, a header, a tag table and typed elements.
#pragma once

#include <cstdint>
#include <span>

#include "frame/date.h"
#include "frame/files/file.h"
#include "frame/memory.h"

namespace lum {

constexpr Code kColorSettings = "OvCs"_code;
constexpr Code kProofSetup = "OvPs"_code;

constexpr Code kNameKey = "name"_code;

struct SettingsElement {
  SettingsElement(Code elementType, Vector<uint8_t> bytes) : type(elementType), payload(std::move(bytes)) {}

  Code type;
  Vector<uint8_t> payload;
};

struct KeyedElement {
  Code key;
  SettingsElement element;
};

// A settings file, in the present form or the legacy one, open for reading.
class SettingsFile {
 public:
  struct Tag {
    Code key;
    uint32_t offset;
    uint32_t size;  // of the payload and the two words before it
  };

  // "vSet" for an unknown version, "eof " unless every element lies within the file, and "iSet" when the
  // header or the tag table does not hold together.
  SettingsFile(LUMGlobals& root, const Path& path);

  Code Kind() const { return kind_; }
  // Zero for the legacy form.
  DateTime Date() const { return date_; }
  std::span<const Tag> Tags() const { return tags_; }
  SettingsElement ReadElement(const Tag& tag);

 private:
  void ReadDirectory();
  void ReadLegacyDirectory();

  LUMGlobals& root_;
  InputFile input_;
  Code kind_ = kColorSettings;
  DateTime date_;
  Vector<Tag> tags_;
};

// On failure any old file at that path stays as it was.
void WriteSettingsFile(const Path& path, Code kind, std::span<const KeyedElement> elements);

}  // namespace lum
