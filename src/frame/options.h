#pragma once

#include <cstdint>
#include <optional>

#include "frame/code.h"
#include "lum/options.h"

namespace lum {

// Two letters of a language or country, the first in the high byte.
constexpr uint16_t TwoLetters(const char (&letters)[3]) {
  return static_cast<uint16_t>(letters[0] << 8 | letters[1]);
}

// The flags that shape a transform made from profiles.
struct LinkFlags {
  bool blackPointCompensation = false;  // "kptc"
  bool neutralBlack = false;            // "kprs"
  bool preserveBlack = false;           // "ppok"
  bool preservePrimaries = false;       // "pall"
  bool grayToBlack = false;             // "gr2k"
  bool overRange = false;               // "ovrn"
  bool floatTags = false;               // "fppf"
  bool renderScene = false;             // "rndr"
  bool collapseRuns = true;             // "RLE "

  bool operator==(const LinkFlags&) const = default;
};

// Which engine makes a transform; by default the built-in one.
struct EngineChoice {
  Code cms = 0;  // "CMS "
  Code cmm = 0;  // "CMM "

  bool operator==(const EngineChoice&) const = default;
};

// The root keeps one block; a procedure with an option list works on a copy (LUMGlobals::OptionsWith).
struct LUMOptions {
  uint16_t language = TwoLetters("en");
  uint16_t country = TwoLetters("US");
  LinkFlags link;
  bool dither8 = false;
  bool resetDither = false;
  uint32_t optimizationLevel = 0;
  EngineChoice engine;
  bool rebuildOnEngineChange = false;
  uint32_t cacheLimit = 524288;
  Code settingsCreator = "LUM "_code;
  uint8_t minVersion = 2;
  uint8_t maxVersion = 4;
  bool includeMPProfiles = false;
  bool validateMonitor = true;

  // "uOpt" for an unknown key, "parm" or "uCMS" for a bad value.
  void Set(LUMGlobals& root, Code key, uint32_t value);
  // Skips unknown keys.
  void SetList(LUMGlobals& root, const LUMOptionList* list);
  // Empty for the one key that can be read but has no value.
  std::optional<uint32_t> Get(Code key) const;
};

}  // namespace lum
