// The table of procedures, and the broker's own five.
#include <array>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "host_suites.h"
#include "lum/host.h"

namespace lum::host {
namespace {

// Interface, method and type.
using Name = std::array<std::string, 3>;
using Procedures = std::map<Name, KORProc>;

// Guards the table and the increments of the count below.
std::mutex gLock;
uint32_t gUnregisterCount = 0;

// Declared ahead because the broker's procedures use the table, while its rows refer to those
// procedures.
Procedures& Table();

// An entry with the same three names is replaced. Building the key may run out of memory; the
// handler around the whole function turns that into a 0, so that no exception reaches the caller.
uint32_t RegisterProcAddress(const char* interfaceName, const char* method, const char* procType,
                             KORProc procedure) try {
  const std::lock_guard lock(gLock);
  Table()[{interfaceName, method, procType}] = procedure;
  return 1;
} catch (const std::bad_alloc&) {
  return 0;
}

void ReportError(const char* message) { std::fprintf(stderr, "%s\n", message); }

// Drops the rows of one interface, whatever their method or type. The count goes up even if there
// were none, and since its address is handed out, it can be watched without a call.
void UnregisterInterface(const char* interfaceName) {
  const std::lock_guard lock(gLock);
  std::erase_if(Table(), [&](const auto& entry) { return entry.first[0] == interfaceName; });
  ++gUnregisterCount;
}

uint32_t* GetUnregisterCountAddr() { return &gUnregisterCount; }
uint32_t IsMultiThreaded() { return 1; }

// The type's name becomes part of the key as text, so a lookup succeeds only if the caller spells
// interface, method and type exactly as here. The cast drops the real signature, which the caller
// has to restore from that type.
#define LUM_ROW(interfaceName, method, Type, function) \
  {{interfaceName, #method, #Type}, reinterpret_cast<KORProc>(function)},
// The prefix is pasted on before LUM_ROW turns the name into text: ReportError is found as
// KORReportError, in method and type alike.
#define LUM_BROKER_ROW(name) LUM_ROW("KOR", KOR##name, KOR##name, name)
#define LUM_MEMORY_ROW(method, Type) LUM_ROW(KOR_MEMORY_INTERFACE, method, Type, memory::method)
#define LUM_ERROR_ROW(method, Type) LUM_ROW(KOR_ERROR_INTERFACE, method, Type, errors::method)
#define LUM_STRING_ROW(method, Type) LUM_ROW(KOR_STRING_INTERFACE, method, Type, strings::method)
#define LUM_CONTAINER_ROW(method, Type) LUM_ROW(KOR_CONTAINER_INTERFACE, method, Type, containers::method)

// Built on the first call, so a lookup during static initialization finds it complete. Callers
// hold gLock, as the map itself has no protection.
Procedures& Table() {
  // clang-format off
  static Procedures table = {
      LUM_BROKER_ROW(RegisterProcAddress)
      LUM_BROKER_ROW(ReportError)
      LUM_BROKER_ROW(UnregisterInterface)
      LUM_BROKER_ROW(GetUnregisterCountAddr)
      LUM_BROKER_ROW(IsMultiThreaded)
      KOR_MEMORY_METHODS(LUM_MEMORY_ROW)
      KOR_ERROR_METHODS(LUM_ERROR_ROW)
      KOR_STRING_METHODS(LUM_STRING_ROW)
      KOR_CONTAINER_METHODS(LUM_CONTAINER_ROW)
  };
  // clang-format on
  return table;
}

// Casts the procedure back to the type of the slot, which must be the type that procType names. A
// missing procedure leaves the slot null.
template <class Proc>
bool Bind(Proc& slot, const char* interfaceName, const char* method, const char* procType) {
  slot = reinterpret_cast<Proc>(LUMHostGetProcAddress(interfaceName, method, procType));
  return slot != nullptr;
}

}  // namespace
}  // namespace lum::host

KORProc LUMHostGetProcAddress(const char* interfaceName, const char* method, const char* procType) try {
  using namespace lum::host;
  const std::lock_guard lock(gLock);
  const auto found = Table().find({interfaceName, method, procType});
  return found != Table().end() ? found->second : nullptr;
} catch (const std::bad_alloc&) {
  return nullptr;
}

int LUMHostBindSuites(LUMSuites* suites) {
  bool complete = true;
// The &= does not short-circuit, so binding goes on after a miss: the available slots are filled,
// the others are null, and the result is 0.
#define LUM_BIND(method, Type) complete &= lum::host::Bind(suites->method, interfaceName, #method, #Type);
  // The macro picks up this variable by name, so it has to be set anew before the methods of the
  // next interface.
  const char* interfaceName = LUM_INTERFACE;
  LUM_METHODS(LUM_BIND)
  interfaceName = LUM_CONVERTER_INTERFACE;
  LUM_CONVERTER_METHODS(LUM_BIND)
  return complete;
}

uint32_t LUMHostLiveObjects() { return lum::host::gLiveObjects; }
