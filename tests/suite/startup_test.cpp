#include <stdexcept>

#include "suite/entry.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

// The stand-in host, with one procedure hidden or one registration refused.
struct FaultyBroker {
  std::string hiddenType;
  // The number of registrations accepted before the refusals begin: with 4, the fifth is refused.
  // The default is never reached.
  size_t refusesAt = SIZE_MAX;
  std::vector<std::string> registered;
  std::vector<std::string> reports;
} broker;

uint32_t Register(const char* interfaceName, const char* method, const char* procType, KORProc procedure) {
  // A refused registration is not recorded, so the list holds just the accepted ones and its last
  // element is the one before the refusal.
  if (broker.registered.size() == broker.refusesAt) return 0;
  broker.registered.emplace_back(procType);
  const char* name = "KORRegisterProcAddress";
  // Accepted registrations are passed on to the host's own procedure, so that the library can
  // really be called afterwards.
  return reinterpret_cast<KORRegisterProcAddress>(LUMHostGetProcAddress("KOR", name, name))(
      interfaceName, method, procType, procedure);
}

void Report(const char* message) { broker.reports.emplace_back(message); }

KORProc Lookup(const char* interfaceName, const char* method, const char* procType) {
  const std::string_view type = procType;
  // Hiding is checked before the replacements below, so Register and Report can be hidden as well.
  if (type == broker.hiddenType) return nullptr;
  if (type == "KORRegisterProcAddress") return reinterpret_cast<KORProc>(Register);
  if (type == "KORReportError") return reinterpret_cast<KORProc>(Report);
  return LUMHostGetProcAddress(interfaceName, method, procType);
}

class Startup : public LibraryTest {
 protected:
  Startup() {
    host.Stop();
    broker = {};
  }
};

TEST_F(Startup, FailsCleanlyWithoutAnyOneOfTheHostsProcedures) {
  EXPECT_EQ(LUMInitialize(nullptr, nullptr), 0U);
  for (const char* type : {"KORRegisterProcAddress", "KORReportError", "KORUnregisterInterface",
                           "KORGetUnregisterCountAddr", "KORIsMultiThreaded", "KORCloneContainerProc",
                           "KORGetErrorInfoProc", "KORNewStringAtomProc", "KORMemReallocProc"}) {
    broker.hiddenType = type;
    // Both ways of starting must refuse, and neither may leave an object of the host alive.
    EXPECT_EQ(LUMInitialize(Lookup, nullptr), 0U) << type;
    EXPECT_EQ(LUMInitDelayed(Lookup), 0U) << type;
    EXPECT_EQ(LUMHostLiveObjects(), 0U) << type;
  }
  broker.hiddenType.clear();
  // The same lookup works once nothing is hidden, so the refusals came from the hidden procedures,
  // and the failed starts do not stand in the way of a later one.
  EXPECT_EQ(LUMInitialize(Lookup, nullptr), 1U);
}

TEST_F(Startup, RegistersInOrderAndStopsAtARefusal) {
  const struct {
    size_t refusesAt;
    const char* last;
  } cases[] = {{4, "LUM_GetOptionProc2"},
               {119, "LUM_RegisterApplicationProc"},
               {131, "LUM_MakeCineonProc2"},
               {133, "LUMNewBitDepthConverterProfileProc"}};
  for (const auto& c : cases) {
    // Assigning a whole new broker also empties the list of registrations from the case before.
    broker = {.refusesAt = c.refusesAt};
    LUMGlobals* cell = nullptr;
    EXPECT_EQ(LUMInitialize(Lookup, &cell), 0U);
    EXPECT_EQ(cell, nullptr);
    // ASSERT, because calling back() on an empty list would be undefined.
    ASSERT_EQ(broker.registered.size(), c.refusesAt);
    EXPECT_EQ(broker.registered.back(), c.last);
  }
}

// The first start fills an empty cell with a new root, and a start with another cell gets a root
// of its own, which does not know the first one's string. Starting again with the filled cell
// brings the first root back, as the option set to 7 shows.
TEST_F(Startup, AdoptsTheRootInTheCell) {
  LUMGlobals* first = nullptr;
  LUMGlobals* second = nullptr;
  ASSERT_EQ(LUMInitialize(Lookup, &first), 1U);
  EXPECT_OK(lum.SetOption("CMM "_code, 7));
  OwnedString ofFirst = NewString("first");
  ASSERT_EQ(LUMInitialize(Lookup, &second), 1U);
  EXPECT_CODE(lum.ReferenceString(ofFirst), "gen ");
  EXPECT_OK(lum.Terminate());

  ASSERT_EQ(LUMInitialize(Lookup, &first), 1U);
  uint32_t value = 0;
  EXPECT_OK(lum.GetOption("CMM "_code, &value));
  EXPECT_EQ(value, 7U);
}

TEST_F(Startup, DefaultCallbacksClearsOnlyItsVersionsRecord) {
  const struct {
    uint32_t version;
    const char* result;
    size_t size;
  } cases[] = {{0, "ver ", 0}, {1, "0", 10 * sizeof(void*)}, {2, "0", 11 * sizeof(void*)}, {3, "ver ", 0}};
  // The record is one pointer larger than version 2 needs and filled with 0xFF, so writing too far
  // shows up. With 8-byte pointers, version 1 clears 80 of its 96 bytes and version 2 clears 88.
  // Other versions must leave it untouched.
  for (const auto& c : cases) {
    Bytes record(12 * sizeof(void*), 0xFF), expected = record;
    std::fill_n(expected.begin(), c.size, 0);
    // The version is the first field, and on a little-endian machine its low byte comes first.
    if (c.size != 0) expected[0] = static_cast<uint8_t>(c.version);
    EXPECT_CODE(lum.DefaultCallbacks(reinterpret_cast<LUMCallbacks*>(record.data()), c.version), c.result);
    EXPECT_EQ(record, expected) << c.version;
  }
  EXPECT_CODE(lum.DefaultCallbacks(nullptr, 2), "parm");
}

TEST_F(Startup, InitializeJudgesTheRecord) {
  ASSERT_EQ(LUMInitDelayed(Lookup), 1U);
  const LUMAllocateProc noMemory = [](uint32_t, void*) -> void* { return nullptr; };
  const LUMAllocateProc throws = [](uint32_t, void*) -> void* { throw std::bad_alloc(); };
  // Memory that did not come from the record's allocate must not go to its free, so a call here is
  // a failure in itself.
  const LUMFreeProc neverCalled = [](void*, void*) { ADD_FAILURE(); };
  const auto newScratch = [](void**, uint32_t, uint32_t, uint32_t*) -> LUMResult { return 0; };
  const struct {
    LUMCallbacks record;
    const char* result;
  } cases[] = {{{.version = 3}, "ver "},
               {{.version = 2, .allocate = noMemory}, "parm"},
               {{.version = 1, .newScratch = newScratch}, "parm"},
               {{.version = 2, .allocate = noMemory, .free = neverCalled}, "memF"},
               {{.version = 2, .allocate = throws, .free = neverCalled}, "gen "},
               {{.version = 2, .free = neverCalled}, "0"}};
  for (const auto& c : cases) {
    EXPECT_CODE(lum.Initialize(&c.record), c.result);
    // Terminate has something to end only if Initialize succeeded; after a refusal it must answer
    // "parm".
    EXPECT_CODE(lum.Terminate(), std::string(c.result) == "0" ? "0" : "parm");
  }

  // The callback would refuse any reservation, yet the root allows one, so reserveMemory is not
  // consulted in a version 1 record.
  const LUMCallbacks older{.version = 1, .reserveMemory = [](int32_t) { return 0U; }};
  ASSERT_OK(lum.Initialize(&older));
  EXPECT_TRUE(Root().MayReserveMemory(1));
}

// Entry supplies the root, and the test passes only the flag. The int thrown in the second case
// has no message to report, hence the general text expected below.
LUMResult Throws(LUMGlobals* /*root*/, bool standard) {
  if (standard) throw std::runtime_error("the message");
  throw 1;
}

TEST_F(Startup, AnEscapingExceptionIsReportedAndStopsAtTheEntry) {
  ASSERT_EQ(LUMInitDelayed(Lookup), 1U);
  EXPECT_CODE(Entry<Throws>::Call(true), "gen ");
  EXPECT_CODE(Entry<Throws>::Call(false), "gen ");
  EXPECT_EQ(broker.reports, (std::vector<std::string>{"the message", "unknown KOR error"}));
}

}  // namespace
}  // namespace lum::test
