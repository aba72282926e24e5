/*
 * Connects the library to the host's broker: it looks up the host's procedures by name and keeps
 * them in one global client. KORStartClient binds the broker's own procedures first and then the
 * four suites, and sets `started` only when all of that has succeeded. The rest of the library
 * reaches the suites through HostSuites, while registration and error reports go through the two
 * broker procedures kept beside them.
 */
#include "frame/broker/client.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "frame/broker/error.h"

namespace lum {
namespace {

struct Method {
  const char* name;
  const char* procType;
};

// Each list macro applies this to its methods, so the arrays get their names, types and length
// from the lists alone.
#define LUM_METHOD(name, procType) Method{#name, #procType},
constexpr std::array kMemoryMethods = {KOR_MEMORY_METHODS(LUM_METHOD)};
constexpr std::array kErrorMethods = {KOR_ERROR_METHODS(LUM_METHOD)};
constexpr std::array kStringMethods = {KOR_STRING_METHODS(LUM_METHOD)};
constexpr std::array kContainerMethods = {KOR_CONTAINER_METHODS(LUM_METHOD)};
#undef LUM_METHOD

// Every procedure of one host suite. The suite counts only if none is missing, called or not.
template <const auto& kMethods>
class ProcTable {
 public:
  ProcTable(KORGetProcAddressProc lookup, const char* interfaceName) {
    // Going backwards and stopping at the first gap leaves the front entry null whenever any is
    // missing. If the second of three is absent, the third is filled and the first is never looked
    // up, so IsComplete needs to test only the front.
    for (size_t i = kMethods.size(); i-- > 0;) {
      procedures_[i] = lookup(interfaceName, kMethods[i].name, kMethods[i].procType);
      if (!procedures_[i]) break;
    }
  }

  bool IsComplete() const { return procedures_.front() != nullptr; }

  template <class Proc>
  void Bind(Proc& slot, std::string_view name) const {
    // A name that is not in the list gives an index past the end, and at() throws. The type of the
    // slot must match the procedure type listed under that name, as the cast checks nothing.
    slot = reinterpret_cast<Proc>(
        procedures_.at(std::ranges::find(kMethods, name, &Method::name) - kMethods.begin()));
  }

 private:
  std::array<KORProc, kMethods.size()> procedures_{};
};

struct Client {
  bool started = false;
  KORRegisterProcAddress registerProc = nullptr;
  KORReportError reportError = nullptr;
  KORSuites suites{};
  // Held while started, so that the host has them at hand when memory runs out.
  KOR_T_MT::CKORError genericError;
  KOR_T_MT::CKORError outOfMemoryError;
} gClient;

bool BindBroker(KORGetProcAddressProc lookup) {
  const auto find = [&](const char* name) { return lookup("KOR", name, name); };
  // All five must exist for the broker to count, though only the first two are kept. These are
  // stored before the count, so even a failed start can leave KORReportErrorMessage something to
  // call.
  const std::array procedures = {find("KORRegisterProcAddress"), find("KORReportError"),
                                 find("KORUnregisterInterface"), find("KORGetUnregisterCountAddr"),
                                 find("KORIsMultiThreaded")};
  gClient.registerProc = reinterpret_cast<KORRegisterProcAddress>(procedures[0]);
  gClient.reportError = reinterpret_cast<KORReportError>(procedures[1]);
  return std::ranges::count(procedures, nullptr) == 0;
}

bool Bind(KORContainerSuite& suite, KORGetProcAddressProc lookup) {
  // As in the other overloads, the suite is written only after the table proves complete, so a
  // failure leaves it as it was.
  const ProcTable<kContainerMethods> table(lookup, KOR_CONTAINER_INTERFACE);
  if (!table.IsComplete()) return false;
  table.Bind(suite.newFullContainer, "NewFullContainer");
  table.Bind(suite.nGetInstance, "NGetInstance");
  KORGetOffsetToPrimaryInstProc getOffset = nullptr;
  table.Bind(getOffset, "GetOffsetToPrimaryInstance");
  // Asked for once here, so that KORGetInstance can find the primary instance without a call to
  // the host.
  suite.primaryInstanceOffset = getOffset();
  return true;
}

bool Bind(KORErrorSuite& suite, KORGetProcAddressProc lookup) {
  const ProcTable<kErrorMethods> table(lookup, KOR_ERROR_INTERFACE);
  if (!table.IsComplete()) return false;
  table.Bind(suite.newError, "NewError");
  table.Bind(suite.getCoreError, "GetCoreError");
  table.Bind(suite.addRef, "AddRef");
  table.Bind(suite.release, "Release");
  table.Bind(suite.getErrorMessage, "GetErrorMessage");
  table.Bind(suite.getComponent, "GetComponent");
  table.Bind(suite.getID, "GetID");
  return true;
}

bool Bind(KORStringSuite& suite, KORGetProcAddressProc lookup) {
  const ProcTable<kStringMethods> table(lookup, KOR_STRING_INTERFACE);
  if (!table.IsComplete()) return false;
  table.Bind(suite.newStringAtom, "NewStringAtom");
  table.Bind(suite.deleteStringAtom, "DeleteStringAtom");
  table.Bind(suite.getCString, "GetCString");
  table.Bind(suite.addRef, "AddRef");
  return true;
}

bool Bind(KORMemorySuite& suite, KORGetProcAddressProc lookup) {
  const ProcTable<kMemoryMethods> table(lookup, KOR_MEMORY_INTERFACE);
  if (!table.IsComplete()) return false;
  table.Bind(suite.alloc, "Alloc");
  table.Bind(suite.free, "Free");
  return true;
}

}  // namespace

const KORSuites& HostSuites() { return gClient.suites; }

bool KORStartClient(KORGetProcAddressProc lookup) {
  if (gClient.started) return true;
  KORSuites& suites = gClient.suites;
  // The error suite has to be bound before the core errors below are fetched, because both
  // fetching and releasing them go through it.
  if (!lookup || !BindBroker(lookup) || !Bind(suites.container, lookup) || !Bind(suites.error, lookup)) {
    return false;
  }
  const auto genericError = KOR_T_MT::CKORError::Core(kKORGenericError);
  const auto outOfMemoryError = KOR_T_MT::CKORError::Core(kKOROutOfMemoryError);
  // On failure the two local errors release their references on return, and `started` stays false,
  // so a later call tries everything again.
  if (!genericError.Get() || !Bind(suites.string, lookup) || !Bind(suites.memory, lookup)) return false;

  gClient.genericError = genericError;
  gClient.outOfMemoryError = outOfMemoryError;
  gClient.started = true;
  return true;
}

void KORTerminateClient() {
  // Assigning an empty error releases the held reference through the error suite, which stays
  // bound. Since `started` is cleared, the next start looks everything up afresh.
  gClient.genericError = {};
  gClient.outOfMemoryError = {};
  gClient.started = false;
}

bool KORRegisterProcTable(std::span<const KORRegistration> table, const char* interfaceName) {
  // Needs a start beforehand, which sets `registerProc`. An empty table counts as registered.
  return std::ranges::all_of(table, [&](const KORRegistration& row) {
    return gClient.registerProc(interfaceName, row.method, row.procType, row.procedure) != 0;
  });
}

void KORReportErrorMessage(const char* message) {
  if (gClient.reportError) gClient.reportError(message);
}

}  // namespace lum
