// Pieces of a host's work that between them reach every folder of the library. They are run with resources
// failing and from many threads, and must leave the same trace each time.
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "support/library_test.h"
#include "support/platform_hooks.h"

namespace lum::test {

// The pixels, texts and answers that a scenario got.
using Trace = Bytes;

struct Scenario {
  const char* name;
  void (*work)(Trace& trace);
  // For links that fall back to the plain transform on any failure: the work that gives that trace.
  void (*fallback)(Trace& trace) = nullptr;
};

inline void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

const std::vector<Scenario>& Scenarios();

struct Outcome {
  LUMResult result;  // of the first call that failed, at which the work stopped
  Trace trace;
};

Outcome Perform(void (*work)(Trace& trace));

// The folders, profiles and application that the scenarios expect to find installed.
struct ScenarioPlatform : TestPlatform {
  ScenarioPlatform();
};

}  // namespace lum::test
