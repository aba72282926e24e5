// The five exported functions. No exception leaves them.
#include <algorithm>
#include <array>

#include "frame/broker/client.h"
#include "frame/broker/objects.h"
#include "frame/globals.h"
#include "suite/lifecycle.h"
#include "suite/registration.h"

using lum::operator""_code;

uint32_t LUMGetVersion() { return 0x00020D36; }

uint32_t LUMHasFeature(uint32_t feature) {
  constexpr std::array kFeatures = {"dbas"_code, "extn"_code, "mism"_code, "mon "_code,
                                    "pres"_code, "sett"_code, "tran"_code, "xfrm"_code};
  return std::ranges::find(kFeatures, feature) != kFeatures.end();
}

uint32_t LUMInitDelayed(KORGetProcAddressProc lookup) {
  try {
    return lum::KORStartClient(lookup) && lum::RegisterLUMInterface2() &&
           lum::RegisterBitDepthConverterInterface();
  } catch (...) {
    return 0;
  }
}

uint32_t LUMInitialize(KORGetProcAddressProc lookup, LUMGlobals** rootCell) {
  if (!LUMInitDelayed(lookup)) return 0;
  if (rootCell && *rootCell) {
    lum::gLUMGlobals = *rootCell;
    return 1;
  }
  const LUMCallbacks callbacks{
      .version = 2, .allocate = lum::HostMemoryAllocate, .free = lum::HostMemoryFree};
  if (lum::Initialize(nullptr, &callbacks) != 0) return 0;
  if (rootCell) *rootCell = lum::gLUMGlobals;
  return 1;
}

void LUMTerminate() {
  lum::Terminate(lum::gLUMGlobals);
  lum::KORTerminateClient();
}
