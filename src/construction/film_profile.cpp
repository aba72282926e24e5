// The profiles of motion-picture film, which are looked up and not built.
#include "catalogue/lookup.h"
#include "construction/procedures.h"
#include "frame/procedure.h"
#include "profiles/built_in_blocks.h"
#include "profiles/factories.h"

namespace lum {
namespace {

ProfileRef FindFilm(LUMGlobals& root, std::string_view description) {
  // The reference that Create returns is a temporary, which keeps the string alive until the
  // lookup has returned.
  return FindProfileByDescription(root, *LUMString::Create(root, description));
}

// The two films differ when the lookup finds nothing: the theater preview fails with "misP", while
// the printing density falls back to the block built into the library. Any other film code is
// "parm".
ProfileRef MakeDPXProfile(LUMGlobals& root, Code film) {
  if (film == kLUMFilmTheaterPreview) {
    ProfileRef profile = FindFilm(root, "Kodak 2383 Theater Preview (by Orvel)");
    Require(static_cast<bool>(profile), "misP"_code);
    return profile;
  }
  Require(film == kLUMFilmPrintingDensity, "parm"_code);
  const ProfileRef profile = FindFilm(root, "Kodak 5218/7218 Printing Density (by Orvel)");
  return profile ? profile : ProfileFromStaticMemory(root, kFilmBlock);
}

}  // namespace

LUMResult MakeDPX(LUMGlobals* root, LUMProfile** profile, uint32_t film) {
  return Procedure(root).Makes(profile, [&] { return MakeDPXProfile(*root, film); });
}

// The lambda names its return type because a body without a return statement would otherwise
// deduce void.
LUMResult MakeCDMP(LUMGlobals* root, LUMProfile** profile, uint32_t /*code*/) {
  return Procedure(root).Makes(profile, []() -> ProfileRef { Fail("uPro"_code); });
}

LUMResult MakeCineon(LUMGlobals* /*root*/) { return "nImp"_code; }

}  // namespace lum
