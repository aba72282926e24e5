// The input is the central workflow file. Applications read it, write to it, and read it again.
#include <cstring>

#include "harness.h"
#include "support/catalogue_bytes.h"
#include "support/platform_hooks.h"

namespace lum::test {
namespace {

// Paths that exist everywhere, and so can stand in a seed.
constexpr const char* kExisting = "/";
constexpr const char* kAlsoExisting = "/.";

bool IsTerminated(const char (&path)[kLUMPathSize]) { return std::memchr(path, 0, sizeof path) != nullptr; }

// Answers whether the file is sound.
bool Read(LUMApplication* application) {
  LUMApplicationList list;
  lum.GetApplications(application, &list);
  Check(list.count <= kLUMMaxListedApplications, "a list that fits");
  for (const LUMApplicationInfo& info : list.applications)
    Check(IsTerminated(info.settingsPath), "a terminated path");

  uint32_t word;
  char path[kLUMPathSize];
  // The second answer comes from the handle's memory.
  for (int round = 0; round < 2; ++round) lum.GetColorWorkflow(application, path, &word, &word, &word);
  Check(IsTerminated(path), "a terminated path");

  const LUMResult result = lum.ApplicationCount(application, &word);
  Check(result == 0 || result == "iCfg"_code, "a count, or a damaged file");
  Check(lum.GetCentralConfigState(application, &word) == result, "one verdict on the file");
  return result == 0;
}

}  // namespace

std::vector<Bytes> Seeds() {
  const WorkflowRecord leader = {"Leader", 2, kExisting, 1};
  return {WorkflowBytes({{"Editor", 1, kExisting}}),
          WorkflowBytes({{"Editor", 1, kAlsoExisting}, leader, {"Viewer", 3, kExisting}}),
          WorkflowBytes({leader, {"Editor", 3, "", 0, 7, 8}, {"Gone", 4, kExisting, 0, 0, 0, ""}}),
          WorkflowBytes(std::vector(17, leader))};
}

void Fuzz(std::span<const uint8_t> input) {
  static TestPlatform platform;
  platform.applicationPath = kExisting;
  platform.currentStamp = 3;
  for (const uint32_t leads : {0, 1}) {
    WriteFile(platform / "workflow", input);
    OwnedApplication application;
    CheckSuccess(lum.RegisterApplication(application.Out(), leads ? "Leader" : "Editor", leads));
    const bool sound = Read(application);
    const bool written = lum.SetColorWorkflow(application, kExisting, 0, 0) == 0;
    Check(written == sound && Read(application) == sound,
          "a sound file stays sound, and a damaged one is refused");
  }
}

}  // namespace lum::test
