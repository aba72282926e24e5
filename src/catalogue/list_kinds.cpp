/*
 * Decides whether a catalogue entry belongs in a profile list of a given kind. Each kind is a row
 * of a constant table: a colour space, a set of qualities, perhaps a technology, and perhaps
 * another kind whose entries are left out. The traits and the folder of an entry are turned into a
 * set of bits, which has to cover those of the row. A kind that has no row is an error, not an
 * empty list.
 */
#include "catalogue/list_kinds.h"

#include <algorithm>

namespace lum {
namespace {

// A rule needs all of its bits, so adding one can only shorten a list. With kBothWays, which is 3,
// an entry that has kInput alone gives 1 & 3 = 1 and does not match.
enum Quality : uint32_t {
  kInput = 1 << 0,  // converts to XYZ or Lab
  kOutput = 1 << 1,
  kBothWays = kInput | kOutput,
  kVideo = 1 << 2,
  kStill = 1 << 3,
  kRecommended = 1 << 4,
  kAdmitted = 1 << 5,  // not kept out by lying in "MPProfiles"
  kPrinter = 1 << 6,
  kPhotoCD = 1 << 7,  // or of no stated technology
  kAbstract = 1 << 8,
  kLinkWithinSpace = 1 << 9,
};

// In a rule this lifts the restriction. In an entry's traits a technology of 0 means that none is
// stated.
constexpr Code kAny = 0;
constexpr Code kRGB = "RGB "_code;
constexpr Code kGray = "GRAY"_code;
constexpr Code kCMYK = "CMYK"_code;

struct ProfileListKind {
  Code kind;
  Code colorSpace;
  uint32_t qualities;
  // The kind named here needs a row of its own, and must not lead back to this one, since
  // MatchesKind calls itself with it.
  Code unlessIn = 0;  // another kind
  Code technology = kAny;
};

// Leaving out "rStd" is not the same as leaving out what is recommended: a recommended RGB profile
// that only serves as input is not in "rStd", so "rInp" can still take it.
constexpr ProfileListKind kKinds[] = {
    {"rStd"_code, kRGB, kBothWays | kRecommended},
    {"rSti"_code, kRGB, kBothWays | kRecommended | kVideo},
    {"rSto"_code, kRGB, kBothWays | kRecommended | kStill},
    {"rInp"_code, kRGB, kInput | kAdmitted, "rStd"_code},
    {"rIni"_code, kRGB, kInput | kAdmitted | kVideo, "rStd"_code},
    {"rIno"_code, kRGB, kInput | kAdmitted | kStill, "rStd"_code},
    {"rOut"_code, kRGB, kBothWays | kAdmitted, "rStd"_code},
    {"rOui"_code, kRGB, kBothWays | kAdmitted | kVideo, "rStd"_code},
    {"rOuo"_code, kRGB, kBothWays | kAdmitted | kStill, "rStd"_code},

    {"mfri"_code, kRGB, kInput, "rStd"_code, "mpfr"_code},
    {"mfsi"_code, kRGB, kInput, "rStd"_code, "mpfs"_code},
    {"mfso"_code, kRGB, kBothWays, "rStd"_code, "mpfs"_code},
    {"mpci"_code, kRGB, kInput, "rStd"_code, "dmpc"_code},
    {"mpco"_code, kRGB, kBothWays, "rStd"_code, "dmpc"_code},

    {"gStd"_code, kGray, kBothWays | kRecommended},
    {"gInp"_code, kGray, kInput | kAdmitted, "gStd"_code},
    {"gOut"_code, kGray, kBothWays | kAdmitted, "gStd"_code},
    {"dStd"_code, kGray, kBothWays | kPrinter | kRecommended},
    {"dOth"_code, kGray, kBothWays | kPrinter | kAdmitted, "dStd"_code},

    {"cSIn"_code, kCMYK, kInput | kRecommended},
    {"cInp"_code, kCMYK, kInput | kAdmitted, "cSIn"_code},
    {"cStd"_code, kCMYK, kBothWays | kRecommended},
    {"cOut"_code, kCMYK, kBothWays | kAdmitted, "cStd"_code},

    {"iYCC"_code, "3CLR"_code, kInput | kPhotoCD | kAdmitted},
    {"2Out"_code, "2CLR"_code, kBothWays | kAdmitted},
    {"3Out"_code, "3CLR"_code, kBothWays | kAdmitted},
    {"4Out"_code, "4CLR"_code, kBothWays | kAdmitted},
    {"5Out"_code, "5CLR"_code, kBothWays | kAdmitted},
    {"6Out"_code, "6CLR"_code, kBothWays | kAdmitted},
    {"7Out"_code, "7CLR"_code, kBothWays | kAdmitted},
    {"8Out"_code, "8CLR"_code, kBothWays | kAdmitted},

    {"abst"_code, kAny, kAbstract | kAdmitted},
    {"dlRR"_code, kRGB, kLinkWithinSpace | kAdmitted},
    {"dlCC"_code, kCMYK, kLinkWithinSpace | kAdmitted},
};

bool IsXYZOrLab(Code space) { return space == "XYZ "_code || space == "Lab "_code; }

uint32_t QualitiesOf(const LUMDatabaseEntry& entry, bool includeMPProfiles) {
  const ProfileTraits& traits = entry.traits;
  // One of these two bits is set and never both, so a rule that names neither takes video and
  // still profiles alike.
  uint32_t qualities = traits.video ? kVideo : kStill;
  if (IsXYZOrLab(traits.pcs)) {
    if (traits.inputCapable) qualities |= kInput;
    if (traits.outputCapable) qualities |= kOutput;
    if (traits.profileClass == "abst"_code && IsXYZOrLab(traits.colorSpace)) qualities |= kAbstract;
  }
  if (entry.file.recommended) qualities |= kRecommended;
  if (includeMPProfiles || !entry.file.inMPProfiles) qualities |= kAdmitted;
  if (traits.profileClass == "prtr"_code) qualities |= kPrinter;
  if (traits.technology == 0 || traits.technology == "KPCD"_code) qualities |= kPhotoCD;
  // The pcs field of a device link holds the space it converts to. A link from RGB to RGB gets
  // this bit, one from RGB to CMYK does not.
  if (traits.profileClass == "link"_code && traits.pcs == traits.colorSpace) qualities |= kLinkWithinSpace;
  return qualities;
}

}  // namespace

bool MatchesKind(const LUMDatabaseEntry& entry, Code kind, bool includeMPProfiles) {
  const ProfileListKind* rule = std::ranges::find(kKinds, kind, &ProfileListKind::kind);
  Require(rule != std::end(kKinds), "gen "_code);
  // The call for the excluded kind goes one level deep, as no kind named in unlessIn has an
  // exclusion itself.
  return !entry.duplicate && (rule->colorSpace == kAny || rule->colorSpace == entry.traits.colorSpace) &&
         (rule->technology == kAny || rule->technology == entry.traits.technology) &&
         (QualitiesOf(entry, includeMPProfiles) & rule->qualities) == rule->qualities &&
         !(rule->unlessIn && MatchesKind(entry, rule->unlessIn, includeMPProfiles));
}

}  // namespace lum
