// An application's handle on the shared colour workflow.
#include <algorithm>
#include <cstring>
#include <optional>

#include "catalogue/central_file.h"
#include "catalogue/procedures.h"
#include "catalogue/stable_sort.h"
#include "frame/platform_hooks.h"
#include "frame/procedure.h"

namespace lum {
namespace {

// The host reads these structures directly, so their layout must not shift; 5124 bytes fit 16
// entries of 320 and 4 bytes more.
static_assert(sizeof(LUMApplicationInfo) == 320 && sizeof(LUMApplicationList) == 5124);

// The first among equals; null when none matches.
template <class Predicate>
const ApplicationRecord* Newest(const ApplicationRecords& records, Predicate matches) {
  // The result points into `records`, which must outlive it.
  const ApplicationRecord* newest = nullptr;
  for (const ApplicationRecord& record : records) {
    if (matches(record) && (!newest || record.stamp > newest->stamp)) newest = &record;
  }
  return newest;
}

// The settings file that all applications follow, if they agree on one.
std::optional<Path> CommonSettings(const ApplicationRecords& records) {
  const ApplicationRecord* leader =
      Newest(records, [](const auto& record) { return record.leads && record.stamp != 0; });
  std::optional<Path> common;
  bool anyOverruled = false;
  for (const ApplicationRecord& record : records) {
    if (record.leads) continue;
    // A leader overrules only the records older than itself; one with an equal stamp still has its
    // say.
    if (leader && record.stamp < leader->stamp) {
      anyOverruled = true;
      continue;
    }
    if (!common) common = record.workflow.settingsPath;
    // Also ends the search when the first record that counts has no settings file, for `common`
    // was just taken from it.
    if (!record.workflow.FollowsSettingsFile() || record.workflow.settingsPath != common) return std::nullopt;
  }
  if (!leader) return common;
  if (!common) return leader->workflow.settingsPath;
  // With a leader at stamp 50 on file A, a record at 40 is overruled and follows A. If another at
  // 60 names C, the two differ and there is no common file; without the record at 40, C is common.
  return anyOverruled && common != leader->workflow.settingsPath ? std::nullopt : common;
}

// Where the applications disagree, each follows its own record unless a leader has spoken since.
const ApplicationRecord& RecordToFollow(const ApplicationRecords& records, const ApplicationName& name) {
  const ApplicationRecord* own = Newest(records, [&](const auto& record) { return record.name == name; });
  const ApplicationRecord* leader = Newest(records, [](const auto& record) { return record.leads != 0; });
  Require(own || leader, "fnf "_code);
  // On equal stamps the leader wins. The reference is to an element of `records`, so callers copy
  // what they keep.
  return own && (!leader || own->stamp > leader->stamp) ? *own : *leader;
}

// 0 for a workflow that has no settings file; "fnf " when it is missing.
uint64_t SettingsStamp(const Workflow& workflow) {
  if (!workflow.FollowsSettingsFile()) return 0;
  const std::optional<FileStatus> status = CentralConfigFileInfo(workflow.settingsPath);
  Require(status.has_value(), "fnf "_code);
  return status->stamp;
}

// Takes the records by value, to filter and sort its own copy. Expects a cleared list with room
// for all of them, as it does not check the index.
void ListApplications(ApplicationRecords records, LUMApplicationList& list) {
  std::erase_if(records, [](const ApplicationRecord& record) { return !record.IsInstalled(); });
  // Newest first, so that a leader is met before the older records, which are then shown with its
  // settings file instead of their own.
  StableSort(records, [](const auto& a, const auto& b) { return b.stamp <=> a.stamp; });
  const ApplicationRecord* leader = nullptr;
  for (const ApplicationRecord& record : records) {
    LUMApplicationInfo& info = list.applications[list.count++];
    std::ranges::copy(record.name, info.name);
    if (record.leads) leader = &record;
    if (leader) {
      leader->workflow.settingsPath.CopyTo(info.settingsPath);
    } else if (record.workflow.FollowsSettingsFile()) {
      record.workflow.settingsPath.CopyTo(info.settingsPath);
    }
  }
}

}  // namespace

// Remembers one application's workflow between calls. Publish writes it to the central file, and
// Refresh brings it up to date from there; registering alone writes no record.
class LUMApplication final : public LUMPooled {
 public:
  LUMApplication(LUMGlobals& root, const char* name, uint32_t leads)
      : LUMPooled(root), leads_(leads), applicationPath_(PlatformApplicationPath().value_or(Path())) {
    // A longer name is cut to the array's size, and records are matched by the cut name.
    std::copy_n(name, strnlen(name, name_.size()), name_.begin());
  }

  // As last published or refreshed.
  const Workflow& CurrentWorkflow() const { return workflow_; }
  void Publish(const Workflow& workflow);
  // Answers whether the settings have changed.
  bool Refresh();

 private:
  bool RefreshSettingsStamp();
  bool RefreshWorkflow(const ApplicationRecords& records);

  ApplicationName name_{};
  uint32_t leads_;
  Path applicationPath_;
  Workflow workflow_;
  uint64_t settingsStamp_ = 0;
  std::optional<uint64_t> centralStamp_;  // when the workflow was read from that file
};

void LUMApplication::Publish(const Workflow& workflow) {
  Require(!leads_ || workflow.FollowsSettingsFile(), "parm"_code);
  // Comes before the members change, so that a failure here leaves the remembered workflow as it
  // was.
  CentralFile::Publish(Root(), {.name = name_,
                                .leads = leads_,
                                .applicationPath = applicationPath_,
                                .workflow = workflow,
                                .stamp = PlatformCurrentStamp()});
  workflow_ = workflow;
  if (!workflow.FollowsSettingsFile()) settingsStamp_ = 0;
  // Makes the next Refresh read the records again, since this record may alter what the
  // applications agree on.
  centralStamp_.reset();
}

bool LUMApplication::Refresh() {
  const CentralFile central(Root());
  const bool changed =
      central.Stamp() == centralStamp_ ? RefreshSettingsStamp() : RefreshWorkflow(central.ReadRecords());
  // Set only after success: when a settings file is missing, the next call tries again.
  centralStamp_ = central.Stamp();
  return changed;
}

bool LUMApplication::RefreshSettingsStamp() {
  const uint64_t stamp = SettingsStamp(workflow_);
  // An older stamp is no change, nor is the 0 of a workflow without a settings file.
  if (stamp <= settingsStamp_) return false;
  settingsStamp_ = stamp;
  return true;
}

bool LUMApplication::RefreshWorkflow(const ApplicationRecords& records) {
  Workflow workflow;
  // With a common file, news is whatever is later than the stamp last seen, which is 0 at first.
  uint64_t knownStamp = settingsStamp_;
  if (const std::optional<Path> common = CommonSettings(records)) {
    workflow.settingsPath = *common;
  } else {
    const ApplicationRecord& record = RecordToFollow(records, name_);
    workflow = record.workflow;
    // With a record to follow, news is a settings file written after the record: for a record at
    // 100, a file at 120 counts and one at 90 does not.
    knownStamp = record.stamp;
  }
  // May fail, so it precedes the change of `workflow_`, whose old path the next line still needs.
  settingsStamp_ = SettingsStamp(workflow);
  const bool otherFile = !workflow_.settingsPath.IsEmpty() && workflow_.settingsPath != workflow.settingsPath;
  workflow_ = workflow;
  // Speaks only of the settings file: a workflow without one answers false, even if its two values
  // are new.
  return workflow.FollowsSettingsFile() && (otherFile || settingsStamp_ > knownStamp);
}

LUMResult RegisterApplication(LUMGlobals* root, LUMApplication** application, const char* name,
                              uint32_t leads) {
  return Procedure(root).Makes(application, [&] {
    Require(name && *name, "parm"_code);
    return Make<LUMApplication>(*root, name, leads);
  });
}

// Gives up a reference; the class has no destructor that withdraws the published record.
LUMResult UnRegisterApplication(LUMGlobals* root, LUMApplication* application) {
  return UnReferenceObject(root, application);
}

LUMResult SetColorWorkflow(LUMGlobals* root, LUMApplication* application, const char* settingsPath,
                           uint32_t value1, uint32_t value2) {
  return Procedure(root, application).Needs(settingsPath || value1 || value2).Does([&] {
    application->Publish({settingsPath ? HostPath(settingsPath) : Path(), value1, value2});
  });
}

LUMResult GetColorWorkflow(LUMGlobals* root, LUMApplication* application, char* settingsPath,
                           uint32_t* value1, uint32_t* value2, uint32_t* changed) {
  const auto report = [&](const Workflow& workflow, bool hasChanged) {
    workflow.settingsPath.CopyTo(settingsPath);
    *value1 = workflow.value1;
    *value2 = workflow.value2;
    *changed = hasChanged;
  };
  return Procedure(root, application)
      .Needs(settingsPath, value1, value2, changed)
      .Does(
          [&] {
            // Has to run first, as CurrentWorkflow only returns what is remembered.
            const bool hasChanged = application->Refresh();
            report(application->CurrentWorkflow(), hasChanged);
          },
          [&] { report({}, false); });
}

LUMResult GetCentralConfigState(LUMGlobals* root, LUMApplication* application, uint32_t* synchronized) {
  return Procedure(root, application).Yields(synchronized, 0, [&] {
    // Reads the records afresh and leaves the application's remembered state alone. Applications
    // that agree on the two values but have no settings file give 0.
    return CommonSettings(CentralFile(*root).ReadRecords()).has_value();
  });
}

LUMResult ApplicationCount(LUMGlobals* root, LUMApplication* application, uint32_t* count) {
  return Procedure(root, application).Yields(count, 0, [&] {
    // Leaders are left out here but not in GetApplications: three installed applications and an
    // installed leader count as 3, yet make four entries there.
    const auto counts = [](const ApplicationRecord& record) { return !record.leads && record.IsInstalled(); };
    return static_cast<uint32_t>(std::ranges::count_if(CentralFile(*root).ReadRecords(), counts));
  });
}

LUMResult GetApplications(LUMGlobals* root, LUMApplication* application, LUMApplicationList* list) {
  // Cleared before the checks, so the host gets an empty list even if the call is refused; hence
  // the separate test for null.
  if (list) *list = {};
  return Procedure(root, application).Needs(list).Does([&] {
    ListApplications(CentralFile(*root).ReadRecords(kLUMMaxListedApplications), *list);
  });
}

}  // namespace lum
