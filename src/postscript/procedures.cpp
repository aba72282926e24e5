/*
 * Checks a profile and an intent, then has a generator write the PostScript text of a colour-space
 * array or a rendering dictionary. Both calls pass through Extract and differ only in the
 * generator they give it. With a null buffer the writer stores nothing and only counts, so a
 * caller can ask for the size first.
 */
#include "postscript/procedures.h"

#include <algorithm>

#include "frame/procedure.h"
#include "pixels/packing.h"
#include "postscript/color_space_array.h"
#include "postscript/rendering_dictionary.h"

namespace lum {
namespace {

bool HasPostScriptForm(const LUMProfile& profile) {
  constexpr Code kClasses[] = {"prtr"_code, "mntr"_code, "scnr"_code, "spac"_code};
  const uint32_t channels = ColorSpaceChannels(profile.ColorSpace());
  return std::ranges::count(kClasses, profile.Class()) != 0 &&
         (channels == 1 || channels == 3 || channels == 4);
}

template <void (*Generate)(LUMProfile&, int32_t, PSWriter&)>
LUMResult Extract(LUMGlobals* root, LUMProfile* profile, int32_t intent, PSWriter writer, uint32_t* size) {
  return Procedure(root, profile).Does([&] {
    // Resolved before the range check, so that a stored intent out of range is refused as well.
    if (intent == kLUMProfileIntent) intent = static_cast<int32_t>(profile->Header().intent);
    Require(intent >= kLUMPerceptual && intent <= kLUMAbsoluteColorimetric, "bPro"_code);
    Require(HasPostScriptForm(*profile), "bPro"_code);
    Generate(*profile, intent, writer);
    // Reached only once the whole text has been written.
    if (size) *size = writer.Position();
  });
}

}  // namespace

LUMResult ExtractCSA(LUMGlobals* root, LUMProfile* profile, int32_t intent, char* buffer, uint32_t* size,
                     uint32_t capacity) {
  return Extract<GenerateCSA>(root, profile, intent, PSWriter(buffer, capacity), size);
}

LUMResult ExtractCRD(LUMGlobals* root, LUMProfile* profile, int32_t intent, char* buffer, uint32_t* size,
                     uint32_t capacity) {
  return Extract<GenerateCRD>(root, profile, intent, PSWriter(buffer, capacity), size);
}

}  // namespace lum
