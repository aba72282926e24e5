/*
 * Restarts and shuts down the library for the test fixture, and wraps common calls so that tests
 * get owned objects, strings and bytes. Failures are recorded as expectations, so a helper still
 * returns and the test goes on. Calls that fill a buffer first ask for the size.
 */
#include "support/library_test.h"

#include "frame/globals.h"

namespace lum::test {

void LibraryTest::Restart(const HostSettings& settings) {
  Finish();
  host.Start(settings);
}

LUMGlobals& LibraryTest::Root() { return *gLUMGlobals; }

void LibraryTest::Finish() {
  // References must be counted before Stop tears the root down, while complaints are read
  // afterwards so that they include those of the shutdown.
  EXPECT_EQ(host.ReferencedObjects(), 0U) << "references leaked";
  host.Stop();
  EXPECT_EQ(host.Complaints(), "");
}

std::filesystem::path SampleFolder() { return LUM_SAMPLE_PROFILES; }

OwnedString NewString(const char* ascii) {
  OwnedString string;
  EXPECT_OK(lum.MakeString(string.Out(), ascii, nullptr));
  return string;
}

std::string ASCIIOf(LUMString* string) {
  uint32_t length = 0;
  EXPECT_OK(lum.StringASCII(string, nullptr, &length, UINT32_MAX));
  if (length == 0) return {};
  // The reported length counts the closing zero, which the second call writes over the string's
  // own terminator.
  std::string text(length - 1, '?');
  EXPECT_OK(lum.StringASCII(string, text.data(), nullptr, length));
  return text;
}

OwnedProfile BuiltInProfile(Code code) {
  OwnedProfile profile;
  EXPECT_OK(lum.ProfileFromCode(profile.Out(), code)) << CodeText(code);
  return profile;
}

OwnedProfile OpenProfile(const Bytes& bytes) {
  OwnedProfile profile;
  EXPECT_OK(lum.MakeBufferProfile(profile.Out(), bytes.data(), static_cast<uint32_t>(bytes.size())));
  return profile;
}

OwnedProfile SampleProfile(const std::string& fileName) {
  return OpenProfile(ReadFile(SampleFolder() / fileName));
}

Bytes BytesOf(LUMProfile* profile) {
  uint32_t size = 0;
  EXPECT_OK(lum.ProfileSize(profile, &size));
  Bytes bytes(size);
  EXPECT_OK(lum.ProfileData(profile, bytes.data()));
  return bytes;
}

}  // namespace lum::test
