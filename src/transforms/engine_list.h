// The colour engines among which the options "CMS " and "CMM " choose.
#pragma once

#include <span>

#include "frame/memory.h"
#include "frame/options.h"
#include "frame/string_object.h"

namespace lum {

struct LUMEngineListEntry {
  EngineChoice codes;
  LUMStringRef name;
};

// This platform has only the built-in engine.
class LUMEngineList final : public LUMRoot {
 public:
  explicit LUMEngineList(LUMGlobals& root);

  std::span<const LUMEngineListEntry> Entries() const { return entries_; }

 private:
  Vector<LUMEngineListEntry> entries_;
};

// The engine that serves a choice: an unknown CMM gives way to the default, an unknown CMS to the built-in.
EngineChoice CurrentEngineChoice(LUMGlobals& root, EngineChoice choice);

// Whether the engine finds black points for itself. None that is known does.
constexpr bool SkipBlackPointEstimation(EngineChoice /*engine*/) { return false; }

}  // namespace lum
