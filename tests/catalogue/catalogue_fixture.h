/*
 * Gives the catalogue tests real folders of profiles and reads back what the library makes of
 * them. Named and Large shape a profile before it is built into bytes, Install puts such bytes
 * into the shared folder, and Listed and DescriptionOf ask the running library for descriptions.
 * Files get one fixed time unless a test gives another.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/catalogue_bytes.h"
#include "support/library_test.h"

namespace lum::test {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// 2001-09-09 01:46:40.
constexpr int64_t kFileTime = 1'000'000'000;

inline IccProfile Named(std::string_view description, IccProfile profile = MatrixProfile()) {
  return profile.Set("desc"_code, DescriptionTag(description));
}

// Too large to be hashed unasked.
inline IccProfile Large(IccProfile profile) {
  return profile.Set("bulk"_code, TagOfType("data"_code).Zeros(9000));
}

inline std::string DescriptionOf(LUMProfile* profile) {
  OwnedString description;
  EXPECT_OK(lum.ProfileDescription(profile, description.Out()));
  return ASCIIOf(description);
}

// The descriptions in a profile list.
inline Names Listed(Code kind) {
  OwnedProfileList list;
  uint32_t count = 0;
  EXPECT_OK(lum.MakeProfileList(list.Out(), kind));
  EXPECT_OK(lum.ProfileListCount(list, &count));
  Names names;
  for (uint32_t i = 0; i < count; ++i) {
    OwnedString description;
    EXPECT_OK(lum.ProfileListItemDescription(list, i, description.Out()));
    names.push_back(ASCIIOf(description));
  }
  return names;
}

// A library whose platform names real folders.
class FolderTest : public LibraryTest {
 protected:
  // Puts a file into the shared colour folder.
  fs::path Install(const fs::path& relative, const Bytes& bytes, int64_t time = kFileTime) const {
    const fs::path path = WriteFile(platform / "shared/Color" / relative, bytes);
    // This must follow the writing, which stamps the file with the present time. The cache tells a
    // changed file by its time.
    SetModificationTime(path, time);
    return path;
  }

  TestPlatform platform;
};

}  // namespace lum::test
