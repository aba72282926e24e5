#include "construction/derived/restricted_profiles.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "construction/common_tags.h"
#include "construction/derived/gamut_tag.h"
#include "construction/derived/profile_models.h"
#include "profiles/tags/clone_tag.h"
#include "profiles/tags/curve_tags.h"
#include "profiles/tags/text_tags.h"
#include "profiles/tags/transform_tag.h"
#include "profiles/tags/value_tags.h"
#include "profiles/writer.h"

namespace lum {
namespace {

// Version 2.4 in the header's packed form, the ceiling for the version of a copy.
constexpr uint32_t kLatestVersion2 = 0x02400000;

// The tags that a copy takes over, each with the type that version 2 gives it.
constexpr std::array<std::pair<Code, Code>, 16> kClonedTags = {{
    {"calt"_code, "dtim"_code},
    {"targ"_code, "text"_code},
    {"chad"_code, "sf32"_code},
    {"chrm"_code, "chrm"_code},
    {"dmnd"_code, "desc"_code},
    {"dmdd"_code, "desc"_code},
    {"lumi"_code, "XYZ "_code},
    {"meas"_code, "meas"_code},
    {"bkpt"_code, "XYZ "_code},
    {"wtpt"_code, "XYZ "_code},
    {"scrd"_code, "desc"_code},
    {"scrn"_code, "scrn"_code},
    {"tech"_code, "sig "_code},
    {"bfd "_code, "bfd "_code},
    {"vued"_code, "desc"_code},
    {"view"_code, "view"_code},
}};

// Unwraps what a model reader returns, and turns an empty result into the error "uPro".
template <class Model>
Model Modelled(std::optional<Model> model) {
  Require(model.has_value(), "uPro"_code);
  return *std::move(model);
}

// Lowers the version but never raises it: 0x04200000 becomes 0x02400000, while 0x02100000 stays.
// The ID is cleared because it belongs to the source's bytes, which the copy does not share.
void SanitizeDerivedHeader(LUMProfileHeader& header) {
  header.version = std::min(header.version, kLatestVersion2);
  std::ranges::fill(header.id, 0);
  std::ranges::fill(header.reserved, 0);
}

// Header fields that are not set here carry over from the source.
ProfileWriter BeginCopy(const LUMProfile& source, Code profileClass, Code pcs) {
  LUMProfileHeader header = source.Header();
  SanitizeDerivedHeader(header);
  header.profileClass = profileClass;
  header.pcs = pcs;
  return {source.Root(), header};
}

// Adds what identifies and describes the source behind the transform tags.
ProfileRef MakeModifiedProfile(ProfileWriter& writer, LUMProfile& source) {
  writer.AddTag(CDescriptionTag(source.Description().Get()).SetPrefix("Modified "));
  LUMStringRef copyright;
  if (Attempt([&] { copyright = source.Copyright(); }) && !copyright->ASCII().value_or("").empty()) {
    writer.AddTag(CTextTag("cprt"_code, *copyright->ASCII()).SetSuffix(" - Modified by LUM"));
  }
  // A tag whose clone is not usable in the listed type is skipped, so the copy may hold fewer tags
  // than the list.
  for (const auto& [signature, type] : kClonedTags) {
    const CCloneTag clone(source, signature, type);
    if (clone.IsUsable()) writer.AddTag(clone);
  }
  writer.AddTag(CIDTag("OV01"_code, source.OriginalID()));
  return writer.MakeProfile();
}

// The model is read before the writer is opened, so an unreadable gray curve fails before any tag
// is made. The connection space becomes XYZ whatever the source used.
ProfileRef MakeModifiedGrayProfile(LUMProfile& source, Code profileClass) {
  const GrayCurveModel model = Modelled(ReadGrayCurveModel(source, kLUMRelativeColorimetric));
  ProfileWriter writer = BeginCopy(source, profileClass, "XYZ "_code);
  writer.AddTag(CTRCTag({"kTRC"_code}).SetTable(CurveTable::Of(model.curve)));
  return MakeModifiedProfile(writer, source);
}

void AddToneCurves(ProfileWriter& writer, const RGBCurvesModel& model) {
  const auto& [red, green, blue] = model.curves;
  const auto add = [&](std::initializer_list<Code> signatures, const ModelTable& curve) {
    writer.AddTag(CTRCTag(signatures).SetTable(CurveTable::Of(curve)));
  };
  // One shared tag serves only when all three curves agree. If just red and green are equal, three
  // separate tags are still written.
  if (red == green && red == blue) return add({"rTRC"_code, "gTRC"_code, "bTRC"_code}, red);
  add({"rTRC"_code}, red);
  add({"gTRC"_code}, green);
  add({"bTRC"_code}, blue);
}

// The tables of the three intents, whose signatures count up from `first`. Equal ones share a tag.
void AddIntentTables(ProfileWriter& writer, LUMProfile& source, Direction direction, Code first) {
  // Any one intent without a model fails the whole copy.
  const auto read = [&](int32_t intent) { return Modelled(ReadV2LutModel(source, intent, direction)); };
  const std::array models = {read(kLUMPerceptual), read(kLUMRelativeColorimetric), read(kLUMSaturation)};
  for (uint32_t intent = 0; intent < models.size(); ++intent) {
    // A model that equals an earlier one already had its signature added in that earlier round. If
    // perceptual and saturation match, round 0 writes one tag for "A2B0" and "A2B2", round 1
    // writes "A2B1", and round 2 is skipped here.
    if (std::ranges::find(models, models[intent]) < models.begin() + intent) continue;
    CTransformTag tag({first + intent});
    for (uint32_t later = intent + 1; later < models.size(); ++later) {
      if (models[later] == models[intent]) tag.AddSignature(first + later);
    }
    writer.AddTag(tag.SetFromModelRecord(models[intent]));
  }
}

// A source that cannot serve as output keeps a single table, the one for relative colorimetric,
// under the signature "A2B0".
ProfileRef RestrictInputOnlyToV2(LUMProfile& source) {
  const LutModel model = Modelled(ReadV2LutModel(source, kLUMRelativeColorimetric, Direction::kDeviceToPCS));
  ProfileWriter writer = BeginCopy(source, "scnr"_code, source.PCS());
  writer.AddTag(CTransformTag({"A2B0"_code}).SetFromModelRecord(model));
  return MakeModifiedProfile(writer, source);
}

}  // namespace

bool CanRestrictProfile(const LUMProfile& profile) {
  constexpr std::array kClasses = {"prtr"_code, "mntr"_code, "scnr"_code, "spac"_code};
  constexpr std::array kSpaces = {"GRAY"_code, "Lab "_code, "RGB "_code, "CMYK"_code};
  return profile.MajorVersion() >= 2 && profile.MajorVersion() <= 4 &&
         std::ranges::count(kClasses, profile.Class()) && std::ranges::count(kSpaces, profile.ColorSpace()) &&
         profile.IsInputCapable();
}

// Gray keeps the class "mntr" and otherwise becomes "prtr". A source with both directions becomes
// a "prtr" profile with tables for three intents each way and a gamut tag, whatever its class was.
ProfileRef RestrictToV2(LUMProfile& source) {
  if (source.ColorSpace() == "GRAY"_code) {
    return MakeModifiedGrayProfile(source, source.Class() == "mntr"_code ? "mntr"_code : "prtr"_code);
  }
  if (!source.IsOutputCapable()) return RestrictInputOnlyToV2(source);

  ProfileWriter writer = BeginCopy(source, "prtr"_code, source.PCS());
  AddIntentTables(writer, source, Direction::kDeviceToPCS, "A2B0"_code);
  AddIntentTables(writer, source, Direction::kPCSToDevice, "B2A0"_code);
  writer.AddTag(CTransformTag({"gamt"_code}).SetFromModelRecord(SampleGamut(source)));
  return MakeModifiedProfile(writer, source);
}

// Any source but gray must yield a matrix and three curves, so one that is described only by
// tables ends in "uPro".
ProfileRef RestrictToJPEG2000(LUMProfile& source) {
  if (source.ColorSpace() == "GRAY"_code) return MakeModifiedGrayProfile(source, "scnr"_code);

  const RGBCurvesModel model = Modelled(ReadRGBMatrixShaperModel(source, kLUMRelativeColorimetric));
  ProfileWriter writer = BeginCopy(source, "scnr"_code, "XYZ "_code);
  AddColorants(writer, model.colorants);
  AddToneCurves(writer, model);
  return MakeModifiedProfile(writer, source);
}

}  // namespace lum
