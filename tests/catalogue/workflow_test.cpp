/*
 * Checks how applications share colour settings through one central file, in which each has a
 * record with a stamp, a settings path and two values. The fixture registers applications,
 * publishes for them on a clock it controls, and turns what the library reads back into short
 * strings. Some tests build the file by publishing, others write its bytes directly to reach
 * states that are hard to publish. The last ones cover damage, replacement during a read, several
 * processes writing at once and a full disk.
 */
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "catalogue/catalogue_fixture.h"
#include "support/processes.h"

namespace lum::test {
namespace {

constexpr uint64_t kSecond = 1'000'000'000;

// Registration comes before publishing or reading. Both settings files start with modification
// time 1, so a test can make one look edited by giving it a later time.
class SharedWorkflow : public FolderTest {
 protected:
  OwnedApplication Register(const std::string& name, uint32_t leads = 0) {
    // The path is set first because registration picks it up for the record. The file must exist
    // too, as an application whose file is missing is not counted and loses its record at the next
    // write.
    platform.applicationPath = WriteFile(platform / "bin" / name, {});
    OwnedApplication application;
    EXPECT_OK(lum.RegisterApplication(application.Out(), name.c_str(), leads));
    return application;
  }

  // Each call happens a second after the last.
  LUMResult Publish(LUMApplication* application, const char* settings, uint32_t value1 = 0,
                    uint32_t value2 = 0) {
    // The first call is stamped 101 seconds, the fifth 105. Refused calls move the clock as well.
    platform.currentStamp = ++now * kSecond;
    const LUMResult result = lum.SetColorWorkflow(application, settings, value1, value2);
    // The system would date the file by the real clock, so a successful write is redated to match
    // the stamp.
    if (result == 0) SetModificationTime(central, now);
    return result;
  }

  // As "file value1 value2", then " changed" if it has; or the code of a failure.
  static std::string WorkflowOf(LUMApplication* application) {
    char path[kLUMPathSize];
    uint32_t value1, value2, changed;
    // Reading has a side effect: a change is reported once, so a second call gives the same text
    // without " changed".
    if (const LUMResult result = lum.GetColorWorkflow(application, path, &value1, &value2, &changed))
      return CodeText(result);
    return fs::path(path).filename().string() + " " + std::to_string(value1) + " " + std::to_string(value2) +
           (changed ? " changed" : "");
  }

  static bool IsSynchronized(LUMApplication* application) {
    uint32_t synchronized = 0;
    EXPECT_OK(lum.GetCentralConfigState(application, &synchronized));
    return synchronized != 0;
  }

  // Each as "name file".
  static Names Applications(LUMApplication* application) {
    LUMApplicationList list;
    // Filled with ones so that the library must blank the entries it does not use. One left alone
    // would have a nonzero name, be collected below and break the match with the count.
    std::memset(&list, 0xFF, sizeof list);
    EXPECT_OK(lum.GetApplications(application, &list));
    Names names;
    for (const LUMApplicationInfo& info : list.applications) {
      if (info.name[0])
        names.push_back(std::string(info.name) + " " + fs::path(info.settingsPath).filename().string());
    }
    EXPECT_EQ(list.count, names.size());
    return names;
  }

  const fs::path central = platform / "workflow";
  const std::string print = Install("print", {}, /*time=*/1);
  const std::string web = Install("web", {}, /*time=*/1);
  uint32_t now = 100;
};

TEST_F(SharedWorkflow, TheCentralFileHasItsFixedLayout) {
  // Names are cut to 64 characters, so this one and the same with a 1 added become one name, and
  // the later record replaces the earlier.
  const std::string longName(70, 'n');
  const OwnedApplication leader = Register("Leader", 5);
  const OwnedApplication gone = Register("Gone");
  ASSERT_OK(Publish(leader, print.c_str()));
  ASSERT_OK(Publish(gone, print.c_str()));
  ASSERT_OK(Publish(Register(longName + "1"), print.c_str()));
  fs::remove(platform / "bin/Gone");
  ASSERT_OK(Publish(Register(longName), nullptr, 7, 8));
  ASSERT_OK(Publish(leader, web.c_str()));
  // Newest first: the leader's second publication was the fifth call, hence 105. Gone has no
  // record, since its file was removed before the later writes.
  EXPECT_EQ(
      ReadFile(central),
      WorkflowBytes({{"Leader", 105 * kSecond, web, 5, 0, 0, platform / "bin/Leader"},
                     {longName.substr(0, 64), 104 * kSecond, "", 0, 7, 8, platform / "bin" / longName}}));

  // Null settings need a nonzero value beside them, as 7 and 8 were above. A path of 256
  // characters leaves no room for its terminator, and a leader may not publish values.
  EXPECT_CODE(Publish(gone, nullptr), "parm");
  EXPECT_CODE(Publish(gone, std::string(256, 'p').c_str()), "parm");
  EXPECT_CODE(Publish(leader, print.c_str(), 0, 1), "parm");
}

TEST_F(SharedWorkflow, ApplicationsFollowALeaderUntilTheyChooseAgain) {
  const OwnedApplication editor = Register("Editor");
  const OwnedApplication viewer = Register("Viewer");
  ASSERT_OK(Publish(editor, print.c_str()));
  ASSERT_OK(Publish(viewer, web.c_str()));
  EXPECT_FALSE(IsSynchronized(editor));
  EXPECT_EQ(WorkflowOf(editor), "print 0 0");
  EXPECT_EQ(WorkflowOf(viewer), "web 0 0");

  // The temporary application is gone after this line, but its record stays. Its stamp is 103
  // against 101 for the editor, so the editor now follows it; the viewer already used web and sees
  // no change.
  ASSERT_OK(Publish(Register("Leader", 1), web.c_str()));
  EXPECT_TRUE(IsSynchronized(editor));
  EXPECT_EQ(WorkflowOf(editor), "web 0 0 changed");
  EXPECT_EQ(WorkflowOf(editor), "web 0 0");
  EXPECT_EQ(WorkflowOf(viewer), "web 0 0");

  // The path stays the same here; a new modification time on the settings file is enough to count
  // as a change.
  SetModificationTime(web, 2);
  EXPECT_EQ(WorkflowOf(viewer), "web 0 0 changed");
  EXPECT_EQ(WorkflowOf(viewer), "web 0 0");

  // Publishing after the leader takes the editor out of its lead, and its own choice is not
  // reported back to it as a change.
  ASSERT_OK(Publish(editor, print.c_str(), 3, 4));
  EXPECT_FALSE(IsSynchronized(editor));
  EXPECT_EQ(WorkflowOf(editor), "print 3 4");
  EXPECT_EQ(WorkflowOf(viewer), "web 0 0");
  EXPECT_EQ(Applications(editor), (Names{"Editor ", "Leader web", "Viewer web"}));

  fs::remove(web);
  EXPECT_EQ(WorkflowOf(viewer), "fnf ");
  EXPECT_EQ(WorkflowOf(editor), "print 3 4");
}

// Records older than the newest leader follow it; those with the same or a later stamp stand for
// themselves. In "all chose since", a and b have stamps 1 and 2 against the leader's 1, so their
// web counts and its print does not.
TEST_F(SharedWorkflow, AgreementDependsOnTheRecordsSinceTheLeaders) {
  const struct {
    const char* state;
    std::vector<WorkflowRecord> records;
    bool synchronized;
    const char* workflow;  // of "a"
  } cases[] = {
      {"empty", {}, false, "fnf "},
      {"alike", {{"b", 1, web}, {"c", 2, web}}, true, "web 0 0 changed"},
      {"others differ", {{"b", 1, web}, {"c", 2, print}}, false, "fnf "},
      {"own values", {{"a", 1, web, 0, 0, 9}}, false, "web 0 9"},
      {"leader without a stamp", {{"L", 0, print, 1}, {"a", 1, web}}, true, "web 0 0 changed"},
      {"the newer leader", {{"L", 2, print, 1}, {"M", 3, web, 1}, {"a", 1, print}}, true, "web 0 0 changed"},
      {"all chose since", {{"L", 1, print, 1}, {"a", 1, web}, {"b", 2, web}}, true, "web 0 0 changed"},
      {"one chose alike", {{"L", 2, web, 1}, {"a", 1, print}, {"b", 3, web}}, true, "web 0 0 changed"},
      {"one chose otherwise", {{"L", 2, web, 1}, {"a", 1, print}, {"b", 3, print}}, false, "web 0 0 changed"},
  };
  for (const auto& c : cases) {
    WriteFile(central, WorkflowBytes(c.records));
    const OwnedApplication application = Register("a");
    EXPECT_EQ(IsSynchronized(application), c.synchronized) << c.state;
    EXPECT_EQ(WorkflowOf(application), c.workflow) << c.state;
  }
}

TEST_F(SharedWorkflow, OnlyInstalledApplicationsCountAndOnly16AreListed) {
  std::vector<WorkflowRecord> records;
  // The stamps run from 1 to 20 in file order, so record 14 has stamp 15.
  for (uint32_t i = 0; i < 20; ++i) records.push_back({std::to_string(i), i + 1, print});
  records[15].applicationPath = platform / "missing";
  records[0].leads = 1;
  WriteFile(central, WorkflowBytes(records));

  const OwnedApplication application = Register("a");
  uint32_t count = 0;
  EXPECT_OK(lum.ApplicationCount(application, &count));
  // Of the 20, the missing application and the leader are not counted.
  EXPECT_EQ(count, 18U);
  const Names listed = Applications(application);
  // The listing takes the first 16 records of the file, 0 to 15, and drops the missing 15. That
  // leaves 15 entries, newest first, so 14 leads.
  ASSERT_EQ(listed.size(), 15U);
  EXPECT_EQ(listed.front(), "14 print");
}

TEST_F(SharedWorkflow, ADamagedFileIsRefusedAndLeftAlone) {
  const OwnedApplication application = Register("a");
  const std::string unterminated(256, '/');
  // Two files have a wrong size, and two have a path field filled to its end without a terminating
  // zero.
  for (const Bytes& bytes : {Bytes(595), Bytes(597), WorkflowBytes({{"b", 1, unterminated}}),
                             WorkflowBytes({{.name = "b", .applicationPath = unterminated}})}) {
    WriteFile(central, bytes);
    EXPECT_EQ(WorkflowOf(application), "iCfg");
    EXPECT_CODE(Publish(application, web.c_str()), "iCfg");
    EXPECT_EQ(ReadFile(central), bytes);
  }
}

TEST_F(SharedWorkflow, AFileReplacedAsItIsOpenedIsReadAsItWasOpened) {
  const OwnedApplication first = Register("a");
  ASSERT_OK(Publish(first, web.c_str()));
  const Bytes one = ReadFile(central);
  ASSERT_OK(Publish(Register("b"), print.c_str()));
  // Another program puts back the version with one record, after the file was looked at.
  bool replaced = false;
  platform.afterFileInfo = [&](const fs::path& file) {
    // The exchange lets the swap happen once, at the first look at the central file; other files
    // pass without using it up.
    if (file != central || std::exchange(replaced, true)) return;
    rename(WriteFile(platform / "older", one).c_str(), central.c_str());
  };
  EXPECT_EQ(Applications(first), Names{"a web"});
}

TEST_F(SharedWorkflow, ApplicationsPublishingAtOnceLoseNoRecord) {
  const auto publishOften = [&](int process) {
    const std::string name = "app" + std::to_string(process);
    const OwnedApplication application = Register(name);
    for (int i = 0; i < 100; ++i) {
      LUMApplicationList list;
      // Calls the library directly, without the fixture's clock. A failed publication skips the
      // listing, and either failure ends this process's run.
      if (lum.SetColorWorkflow(application, (i % 2 ? print : web).c_str(), 0, 0) ||
          lum.GetApplications(application, &list))
        return false;
      // Once in the file, a record stays: every later writer has read it.
      const std::span listed(list.applications, list.count);
      if (std::ranges::none_of(listed, [&](const LUMApplicationInfo& info) { return info.name == name; }))
        return false;
    }
    return true;
  };
  EXPECT_EQ(FailuresInProcesses(4, publishOften), 0);
  uint32_t count = 0;
  EXPECT_OK(lum.ApplicationCount(Register("a"), &count));
  // 400 publications leave four records, one for each name, and the application that asks has
  // none.
  EXPECT_EQ(count, 4U);
  EXPECT_EQ(NamesIn(platform / ""), (Names{"bin", "shared", "workflow"}));
}

TEST_F(SharedWorkflow, AFailedWriteLeavesTheOldFile) {
  const OwnedApplication application = Register("a");
  ASSERT_OK(Publish(application, web.c_str()));
  const Bytes old = ReadFile(central);
  // The comma puts the disk limit in force before Publish runs, and the extra parentheses keep
  // both in one macro argument.
  EXPECT_CODE((FullDisk(100), Publish(application, print.c_str())), "eof ");
  EXPECT_EQ(ReadFile(central), old);
  // Nothing half-written may stay beside the central file.
  EXPECT_EQ(NamesIn(platform / ""), (Names{"bin", "shared", "workflow"}));
}

}  // namespace
}  // namespace lum::test
