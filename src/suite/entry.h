#pragma once

#include <exception>

#include "frame/broker/client.h"
#include "frame/globals.h"

namespace lum {

// What the host calls: puts the root in front of the host's arguments.
template <auto kImplementation>
struct Entry;

// Procedures answer their own failures; this is the last barrier, for whatever still escapes.
template <class... Arguments, LUMResult (*kImplementation)(LUMGlobals*, Arguments...)>
struct Entry<kImplementation> {
  static LUMResult Call(Arguments... arguments) {
    try {
      return kImplementation(gLUMGlobals, arguments...);
    } catch (const std::exception& failure) {
      KORReportErrorMessage(failure.what());
    } catch (...) {
      KORReportErrorMessage("unknown KOR error");
    }
    return "gen "_code;
  }
};

// Procedures that answer in host errors have their barrier in HostErrorOf.
template <class... Arguments, KORError* (*kImplementation)(LUMGlobals*, Arguments...)>
struct Entry<kImplementation> {
  static KORError* Call(Arguments... arguments) { return kImplementation(gLUMGlobals, arguments...); }
};

}  // namespace lum
