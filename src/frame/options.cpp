/*
 * Reads and writes a block of options by four-character key, and purges the resource cache. Set
 * and Get handle the keys with values themselves and leave the on/off ones to FindFlag. The
 * procedures at the end offer this to the host, with the root locked while they work.
 */
#include "frame/options.h"

#include <algorithm>

#include "frame/procedure.h"
#include "frame/procedures.h"

namespace lum {
namespace {

// The flag that a key names in a block, const or not; null for the other keys.
auto FindFlag(auto& options, Code key) -> decltype(&options.dither8) {
  switch (key) {
    case "kptc"_code: return &options.link.blackPointCompensation;
    case "kprs"_code: return &options.link.neutralBlack;
    case "ppok"_code: return &options.link.preserveBlack;
    case "pall"_code: return &options.link.preservePrimaries;
    case "gr2k"_code: return &options.link.grayToBlack;
    case "ovrn"_code: return &options.link.overRange;
    case "fppf"_code: return &options.link.floatTags;
    case "rndr"_code: return &options.link.renderScene;
    case "RLE "_code: return &options.link.collapseRuns;
    case "dth8"_code: return &options.dither8;
    case "RstD"_code: return &options.resetDither;
    case "SetE"_code: return &options.rebuildOnEngineChange;
    case "impp"_code: return &options.includeMPProfiles;
    case "vMon"_code: return &options.validateMonitor;
    default: return nullptr;
  }
}

uint16_t LettersBetween(uint8_t first, uint8_t last, uint32_t value) {
  const auto isLetter = [&](uint8_t byte) { return first <= byte && byte <= last; };
  // The test takes one byte at a time, so only the low sixteen bits count: 0x656E passes as "en"
  // between 'a' and 'z'.
  Require(isLetter(value >> 8) && isLetter(value), "parm"_code);
  return static_cast<uint16_t>(value);
}

void SetVersionBound(LUMGlobals& root, uint8_t& bound, uint32_t value) {
  // Fails before the catalogue is touched, and keeps the narrowing to a byte below lossless.
  Require(2 <= value && value <= 255, "parm"_code);
  // The catalogue holds only the versions that were admitted when it was filled.
  if (value != bound) root.ReleaseDatabase();
  bound = static_cast<uint8_t>(value);
}

}  // namespace

void LUMOptions::Set(LUMGlobals& root, Code key, uint32_t value) {
  switch (key) {
    case "lang"_code: language = LettersBetween('a', 'z', value); break;
    case "ctry"_code: country = LettersBetween('A', 'Z', value); break;
    case "optL"_code:
      Require(value == 0 || value == 100, "parm"_code);
      optimizationLevel = value;
      break;
    case "CMS "_code:
      Require(root.HasEngine(value), "uCMS"_code);
      engine.cms = value;
      break;
    case "CMM "_code: engine.cmm = value; break;
    case "LCL "_code: cacheLimit = value; break;
    case "StFC"_code: settingsCreator = value; break;
    case "minV"_code: SetVersionBound(root, minVersion, value); break;
    case "maxV"_code: SetVersionBound(root, maxVersion, value); break;
    // Installing the kernels again would choose the same ones, so only the condition is left.
    case "pOpt"_code: Require(root.engineTransforms.IsEmpty(), "parm"_code); break;
    // Accepted without effect, so that setting them is no "uOpt" failure. Get answers empty for
    // "xCMM" but fails with "uOpt" for "aLev".
    case "aLev"_code:
    case "xCMM"_code: break;
    default:
      bool* flag = FindFlag(*this, key);
      Require(flag != nullptr, "uOpt"_code);
      *flag = value != 0;
  }
}

void LUMOptions::SetList(LUMGlobals& root, const LUMOptionList* list) {
  if (!list) return;
  // The first element counts the pairs after it: {2, "dth8", 1, "optL", 100} sets two options.
  const uint32_t* pair = list + 1;
  for (uint32_t left = list[0]; left != 0; --left, pair += 2) {
    try {
      Set(root, pair[0], pair[1]);
    } catch (const LUMException& failure) {
      // A bad value does end the list, with the pairs before it already applied.
      if (failure.code != "uOpt"_code) throw;
    }
  }
}

std::optional<uint32_t> LUMOptions::Get(Code key) const {
  switch (key) {
    case "lang"_code: return language;
    case "ctry"_code: return country;
    case "optL"_code: return optimizationLevel;
    case "CMS "_code: return engine.cms;
    case "CMM "_code: return engine.cmm;
    case "LCL "_code: return cacheLimit;
    case "StFC"_code: return settingsCreator;
    case "minV"_code: return minVersion;
    case "maxV"_code: return maxVersion;
    case "xCMM"_code: return std::nullopt;
    default:
      const bool* flag = FindFlag(*this, key);
      Require(flag != nullptr, "uOpt"_code);
      return *flag;
  }
}

LUMResult GetOption(LUMGlobals* root, uint32_t key, uint32_t* value) {
  const auto store = [value](std::optional<uint32_t> option) {
    // With a null `value` the call merely tells whether the key is known. An option without a
    // value leaves *value as it was, though the call succeeds.
    if (value && option) *value = *option;
  };
  return Procedure(root).Does([&] { store(root->options.Get(key)); }, [&] { store(0); });
}

LUMResult SetOption(LUMGlobals* root, uint32_t key, uint32_t value) {
  return Procedure(root).Does([&] { root->options.Set(*root, key, value); });
}

LUMResult PurgeCaches(LUMGlobals* root, uint32_t amount, uint32_t* purged) {
  return Procedure(root).Offers(purged, 0, [&] {
    uint64_t total = 0;
    // An amount of 0 empties the cache. Otherwise whole objects go until the sum reaches the
    // amount: for 100, cached sizes of 60 and 70 release 130.
    while (amount == 0 || total < amount) {
      const uint32_t released = LUMPooled::EvictOldest(*root);
      // Objects of size 0 are never cached, so 0 can only mean that the cache is empty; objects in
      // use stay loaded.
      if (released == 0) break;
      total += released;
    }
    // The sum is kept in 64 bits and capped here, so a huge total cannot wrap to a small one.
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
  });
}

}  // namespace lum
