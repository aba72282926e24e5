// The five exported functions. No exception leaves them.
#include <algorithm>
#include <array>

#include "frame/broker/client.h"
#include "frame/broker/objects.h"
#include "frame/globals.h"
#include "suite/lifecycle.h"
#include "suite/registration.h"

using namespace lum;

uint32_t LUMGetVersion() { return 0x00020D36; }

uint32_t LUMHasFeature(uint32_t feature) {
  constexpr std::array kFeatures = {"dbas"_code, "extn"_code, "mism"_code, "mon "_code,
                                    "pres"_code, "sett"_code, "tran"_code, "xfrm"_code};
  return std::ranges::find(kFeatures, feature) != kFeatures.end();
}

uint32_t LUMInitDelayed(KORGetProcAddressProc lookup) {
  try {
    // The order matters: the client has to be started before anything can be registered, and the
    // first failure skips the rest.
    return KORStartClient(lookup) && RegisterLUMInterface2() && RegisterBitDepthConverterInterface();
  } catch (...) {
    return 0;
  }
}

uint32_t LUMInitialize(KORGetProcAddressProc lookup, LUMGlobals** rootCell) {
  if (!LUMInitDelayed(lookup)) return 0;
  // A root that the caller already holds is adopted, and no second one is made.
  if (rootCell && *rootCell) {
    gLUMGlobals = *rootCell;
    return 1;
  }
  const LUMCallbacks callbacks{.version = 2, .allocate = HostMemoryAllocate, .free = HostMemoryFree};
  // On success Initialize has set gLUMGlobals, which is then handed back through the cell.
  if (Initialize(nullptr, &callbacks) != 0) return 0;
  if (rootCell) *rootCell = gLUMGlobals;
  return 1;
}

void LUMTerminate() {
  // The root goes first, since its teardown may still call back into the host.
  Terminate(gLUMGlobals);
  KORTerminateClient();
}
