// The fixture of every test that runs the library.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/platform_hooks.h"
#include "support/test_host.h"

// Result codes compared as they read: EXPECT_CODE(lum.SetOption("optL"_code, 50), "parm").
#define EXPECT_CODE(call, code) EXPECT_EQ(::lum::test::CodeText(call), code)
#define EXPECT_OK(call) EXPECT_CODE(call, "0")
#define ASSERT_OK(call) ASSERT_EQ(::lum::test::CodeText(call), "0")

// Opens a test that reads profiles written by other software.
#define REQUIRE_SAMPLE_PROFILES() \
  if (::lum::test::SampleFolder().empty()) GTEST_SKIP() << "LUM_SAMPLE_PROFILES names no folder"

namespace lum::test {

using Bytes = std::vector<uint8_t>;

// Starts the library, and at the end proves that every reference, block and lock was given back. A test
// that means to leave objects to the root's teardown calls host.Stop() itself.
class LibraryTest : public ::testing::Test {
 protected:
  explicit LibraryTest(const HostSettings& settings = {}) : host(settings) {}
  ~LibraryTest() override { Finish(); }

  // A fresh root; the test must hold nothing of the old one.
  void Restart(const HostSettings& settings = {});

  // For tests that go below the suite.
  static LUMGlobals& Root();

  TestHost host;

 private:
  void Finish();
};

// Empty when the build names none.
std::filesystem::path SampleFolder();

// These fail the running test, and answer nothing, if the library refuses.
OwnedString NewString(const char* ascii);
std::string ASCIIOf(LUMString* string);
OwnedProfile BuiltInProfile(Code code);
OwnedProfile OpenProfile(const Bytes& bytes);
OwnedProfile SampleProfile(const std::string& fileName);
Bytes BytesOf(LUMProfile* profile);

}  // namespace lum::test
