// What the tests of profile objects share.
#pragma once

#include <algorithm>
#include <string>

#include "frame/md5.h"
#include "profiles/factories.h"
#include "profiles/profile.h"
#include "support/icc_bytes.h"
#include "support/library_test.h"

namespace lum::test {

// Where the nth entry of a tag table keeps its offset and its size.
constexpr size_t OffsetField(size_t entry) { return 132 + 12 * entry + 4; }
constexpr size_t SizeField(size_t entry) { return OffsetField(entry) + 4; }

// Bytes in which a misplaced range shows.
inline Bytes Noise(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i % 251 + 1);
  return bytes;
}

// The profile ID as ICC.1 defines it.
inline ProfileIdentifier DigestOf(Bytes profile) {
  for (size_t at : {44, 64, 84, 88, 92, 96}) profile = Patched(profile, at, 0);
  MD5Context digest;
  digest.Update(profile);
  return digest.Final();
}

inline ProfileIdentifier IDField(const Bytes& profile) {
  ProfileIdentifier id;
  std::copy_n(&profile.at(84), id.size(), id.begin());
  return id;
}

inline ProfileIdentifier IDOf(LUMProfile* profile) {
  ProfileIdentifier id;
  EXPECT_OK(lum.ProfileID(profile, id.data()));
  return id;
}

inline LUMProfileHeader HeaderOf(LUMProfile* profile) {
  LUMProfileHeader header;
  EXPECT_OK(lum.ProfileHeader(profile, &header));
  return header;
}

// The ASCII text, or the code of the failure.
inline std::string DescriptionOf(LUMProfile* profile) {
  OwnedString description;
  const LUMResult result = lum.ProfileDescription(profile, description.Out());
  return result == 0 ? ASCIIOf(description) : CodeText(result);
}

// "in", "out", "in out" or nothing.
inline std::string CapabilitiesOf(LUMProfile* profile) {
  uint32_t input = 2;
  uint32_t output = 2;
  EXPECT_OK(lum.ProfileInputCapable(profile, &input));
  EXPECT_OK(lum.ProfileOutputCapable(profile, &output));
  return std::string(input == 1 ? "in" : "") + (input && output ? " " : "") + (output == 1 ? "out" : "");
}

// Runs each test over the root's memory, and over host scratch in blocks smaller than a header.
class EitherStorageTest : public LibraryTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  EitherStorageTest() : LibraryTest({.scratchBlockSize = GetParam()}) {}
};

#define RUN_OVER_EITHER_STORAGE(suite)                          \
  INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(0u, 50u), \
                           [](const auto& run) { return run.param == 0 ? "InMemory" : "Paged"; })

}  // namespace lum::test
