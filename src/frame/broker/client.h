// The library's side of the host's interface broker. Its state changes only at start-up and tear-down.
#pragma once

#include <span>

#include "lum/broker.h"

namespace lum {

// The procedures of the host's suites that the library calls. They stay bound after tear-down, for the
// objects that a host releases late.
struct KORMemorySuite {
  KORMemAllocProc alloc;
  KORMemFreeProc free;
};

struct KORErrorSuite {
  KORNewErrorProc newError;
  KORGetCoreErrorProc getCoreError;
  KORErrorAddRefProcV2 addRef;
  KORErrorReleaseProc release;
  KORErrorGetMessageProc getErrorMessage;
  KORErrorGetComponentProc getComponent;
  KORErrorGetIDProc getID;
};

struct KORStringSuite {
  KORNewStringAtomProc newStringAtom;
  KORDeleteStringAtomProc deleteStringAtom;
  KORGetCStringProc getCString;
  KORAddRefStringAtomProc addRef;
};

struct KORContainerSuite {
  KORNewFullContainerV5Proc newFullContainer;
  KORNGetInstanceProc nGetInstance;
  uint32_t primaryInstanceOffset;
};

struct KORSuites {
  KORMemorySuite memory;
  KORErrorSuite error;
  KORStringSuite string;
  KORContainerSuite container;
};

const KORSuites& HostSuites();

// False, and not started, when the broker lacks a procedure or a suite. True at once when already started.
bool KORStartClient(KORGetProcAddressProc lookup);
void KORTerminateClient();

struct KORRegistration {
  const char* method;
  const char* procType;
  KORProc procedure;
};

// Stops at the first refusal; what was registered before it stays registered.
bool KORRegisterProcTable(std::span<const KORRegistration> table, const char* interfaceName);

// Does nothing before the first start.
void KORReportErrorMessage(const char* message);

}  // namespace lum
