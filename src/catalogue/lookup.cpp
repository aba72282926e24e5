// Finding a profile by its description, its ID or its code.
#include "catalogue/lookup.h"

#include "catalogue/database.h"
#include "catalogue/procedures.h"
#include "frame/byte_order.h"
#include "frame/platform_hooks.h"
#include "frame/procedure.h"
#include "optimized/profile_queries.h"
#include "profiles/built_in.h"
#include "profiles/factories.h"

namespace lum {
namespace {

// Turns the null of a finder into the result code that suits the procedure calling it.
ProfileRef Found(ProfileRef profile, LUMResult otherwise) {
  Require(static_cast<bool>(profile), otherwise);
  return profile;
}

// A miss proves nothing while some entries have no ID, so the search is then repeated on a
// catalogue made with all IDs computed.
ProfileRef FindProfileByID(LUMGlobals& root, const ProfileIdentifier& id) {
  ProfileRef profile = root.Database().FindByID(id);
  if (profile || root.Database().AllEntriesHaveID()) return profile;
  // Large files are hashed only once somebody misses one.
  root.ReleaseDatabase();
  // Has to be set before Database() makes the catalogue again. It stays set, so a later miss does
  // not cause another rebuild by itself.
  root.computeProfileIDs = true;
  return root.Database().FindByID(id);
}

ProfileRef SystemProfileFromCode(LUMGlobals& root, Code code) {
  const std::optional<Path> path = PlatformSystemProfile(code);
  // Null when the platform names no such profile, which ProfileFromCode reports as "uPrC".
  return path ? ProfileFromFile(root, *path) : nullptr;
}

ProfileRef FindProfileByCode(LUMGlobals& root, Code code) {
  switch (code) {
    case "sysC"_code:
    case "sysG"_code:
    case "sysI"_code:
    case "sysO"_code:
    case "sysP"_code:
    case "sysR"_code: return SystemProfileFromCode(root, code);
    case "mRGB"_code: return MainDisplayProfile(root);
    case "wCMY"_code:
    case "wGry"_code:
    // These codes are refused as a bad parameter and never reach the built-in profiles.
    case "wRGB"_code: Fail("parm"_code);
    default: return ProfileFromBuiltInCode(root, code);
  }
}

}  // namespace

ProfileRef FindProfileByDescription(LUMGlobals& root, const LUMString& description) {
  return root.Database().FindByDescription(description);
}

// Makes the catalogue and the engine list at once, with progress reports, instead of leaving the
// catalogue to the first look-up.
LUMResult BuildDatabase(LUMGlobals* root, LUMProgressProc progress, void* refcon) {
  return Procedure(root).Does([&] {
    root->RebuildDatabase(progress, refcon);
    root->EnsureEngineList();
  });
}

LUMResult ProfileFromDescription(LUMGlobals* root, LUMProfile** profile, LUMString* description) {
  return Procedure(root, description).Makes(profile, [&] {
    return Found(FindProfileByDescription(*root, *description), "misP"_code);
  });
}

LUMResult ProfileFromID(LUMGlobals* root, LUMProfile** profile, const uint8_t* id) {
  // The bytes may lie at any address, hence the unaligned load. A null pointer becomes a zero ID,
  // so the one check below refuses both with "parm".
  const auto wanted = id ? LoadUnaligned<ProfileIdentifier>(id) : ProfileIdentifier{};
  return Procedure(root).Makes(profile, [&] {
    Require(!IsProfileIDZero(wanted), "parm"_code);
    return Found(FindProfileByID(*root, wanted), "misP"_code);
  });
}

LUMResult ProfileFromCode(LUMGlobals* root, LUMProfile** profile, uint32_t code) {
  return Procedure(root).Makes(profile, [&] { return Found(FindProfileByCode(*root, code), "uPrC"_code); });
}

// The code is left as the host passed it; only the pointer and the root are checked.
LUMResult OutputToInputCode(LUMGlobals* root, uint32_t* code) {
  if (!code) return "parm"_code;
  return ResultOf([&] { CheckRoot(root); });
}

}  // namespace lum
