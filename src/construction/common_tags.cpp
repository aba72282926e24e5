#include "construction/common_tags.h"

#include "construction/connection_space.h"
#include "profiles/tags/text_tags.h"
#include "profiles/tags/value_tags.h"

namespace lum {

void AddCopyright(ProfileWriter& writer) {
  // The year is taken from the header, so that the line agrees with the profile's own creation
  // date.
  const Text line = CopyrightLine(writer.Root(), CreationDate(writer.Header()).year);
  if (MajorVersion(writer.Header()) >= 4) {
    writer.AddTag(CMLUCTag("cprt"_code, line));
  } else {
    writer.AddTag(CTextTag("cprt"_code, line));
  }
}

void AddCalibratedTags(ProfileWriter& writer, const LUMString* description, std::string_view defaultText,
                       const LUMXYZ& white) {
  AddCopyright(writer);
  writer.AddTag(CDescriptionTag(description, defaultText));

  // A white that the 16-bit XYZ encoding can hold exactly.
  Triple rounded = ToTriple(white);
  // An X of 0.9642 is 31594.9 steps of 1 / 32768, so it is stored as 31595 / 32768, about
  // 0.964203.
  for (double& component : rounded) component = RoundHalfAway(component * 32768) / 32768.0;
  writer.AddTag(CXYZTag("wtpt"_code, rounded));
}

void AddVersion4Tags(ProfileWriter& writer, std::string_view description, const Triple& white) {
  AddCopyright(writer);
  writer.AddTag(CMLUCTag("desc"_code, description));
  writer.AddTag(CXYZTag("wtpt"_code, white));
}

// Taken by value, so the rounding does not reach the caller's matrix. Each column is one primary.
void AddColorants(ProfileWriter& writer, Matrix3x4 colorants) {
  colorants.RoundToGrid(kFixedOne);
  const auto& m = colorants.m;
  int column = 0;
  for (const Code signature : {"rXYZ"_code, "gXYZ"_code, "bXYZ"_code}) {
    writer.AddTag(CXYZTag(signature, {m[0][column], m[1][column], m[2][column]}));
    ++column;
  }
}

}  // namespace lum
