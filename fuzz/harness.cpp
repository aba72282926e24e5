/*
 * Connects libFuzzer to a fuzzer's Seeds and Fuzz, around a single host that lives as long as the
 * process. Each input runs on the current root, which is then tried out, checked for leaks,
 * terminated and replaced. A failed check aborts, which libFuzzer reports as a crash.
 */
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/platform_hooks.h"

namespace lum::test {
namespace {

TestHost& Host() {
  static TestHost host;
  return host;
}

void WriteSeeds(const std::filesystem::path& folder) {
  // Makes the host first, as Seeds may already call the library.
  Host();
  int number = 0;
  for (const Bytes& seed : Seeds()) WriteFile(folder / std::to_string(++number), seed);
}

void CheckThatTheRootWorks() {
  OwnedProfile profile;
  OwnedString description;
  char text[32];
  CheckSuccess(lum.ProfileFromCode(profile.Out(), "GG22"_code));
  CheckSuccess(lum.ProfileDescription(profile, description.Out()));
  CheckSuccess(lum.StringASCII(description, text, nullptr, sizeof text));
  Check(text == std::string_view("Gray Gamma 2.2"), "the root still works");
}

// A root of its own for each input, so that a finding never depends on the inputs before it.
void FuzzAndRenewRoot(std::span<const uint8_t> input) {
  TestHost& host = Host();
  Fuzz(input);
  CheckThatTheRootWorks();
  // Counted while the root still exists, and after the owners in the check above have let go.
  Check(host.ReferencedObjects() == 0, "every reference was given back");
  CheckSuccess(lum.Terminate());
  const std::string complaints = host.Complaints();
  Check(complaints.empty(), ("no " + complaints).c_str());
  host.MakeRoot();
}

}  // namespace

void PageScratch(uint32_t blockSize) {
  CheckSuccess(lum.Terminate());
  // Lasts for one input, since FuzzAndRenewRoot ends with a root of default settings.
  Host().MakeRoot({.scratchBlockSize = blockSize});
}

void Check(bool condition, const char* expectation) {
  if (condition) return;
  std::fprintf(stderr, "expected: %s\n", expectation);
  std::abort();
}

void CheckSuccess(LUMResult result) {
  if (result != 0) Check(false, ("success, not " + CodeText(result)).c_str());
}

}  // namespace lum::test

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (*argc == 3 && (*argv)[1] == std::string_view("--write-seeds")) {
    lum::test::WriteSeeds((*argv)[2]);
    // Leaves before any fuzzing starts.
    std::exit(EXIT_SUCCESS);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lum::test::FuzzAndRenewRoot({data, size});
  return 0;
}
