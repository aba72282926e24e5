/*
 * Runs typical sequences of library calls and records what they return as bytes, so that two runs
 * can be compared without knowing the right answers. Each scenario makes its own objects through
 * the small helpers, sends pixels through the links and appends pixels, texts and numbers to the
 * trace it is given. A failing call ends the work at once, and Perform turns that into an Outcome
 * with the failure's code and the trace so far. The work has to be repeatable, since the same
 * functions run again after failures and on several threads at once. ScenarioPlatform must exist
 * first, because some scenarios look for the profile and application it installs.
 */
#include "suite/scenarios.h"

#include <memory>

#include "frame/procedure.h"
#include "support/conversion.h"
#include "support/lut_tags.h"

namespace lum::test {
namespace {

// Wraps the library calls in the scenarios: the first result other than success ends the work, and
// Perform reports it.
constexpr auto Ok = RequireSuccess;

// The converter calls report a KORError, where null means success, instead of an LUMResult. An ID
// is taken as a result code only if the error belongs to the LUM component, since the numbers of
// other components mean something else; those become "gen ".
void OkFromConverter(KORError* error) {
  if (!error) return;
  const LUMResult code =
      std::string_view(LUMHostErrorComponent(error)) == "LUM" ? LUMHostErrorID(error) : "gen "_code;
  // The code has been read by now, and the release comes before Fail because Fail does not come
  // back here.
  LUMHostReleaseError(error);
  Fail(code);
}

// Copies the object's bytes as they lie in memory, so T must be trivially copyable and its size is
// part of the trace.
template <class T>
void Note(Trace& trace, const T& value) {
  const auto bytes = std::bit_cast<std::array<uint8_t, sizeof value>>(value);
  trace.insert(trace.end(), bytes.begin(), bytes.end());
}

// The whole zero-filled buffer is noted, not just the text. Each text thus takes 100 bytes, and
// what follows in the trace stays at the same place.
void NoteText(Trace& trace, LUMString* string) {
  std::array<char, 100> text{};
  Ok(lum.StringASCII(string, text.data(), nullptr, text.size()));
  Note(trace, text);
}

// Sends a few pixels through. Every packing used here has its unused sample, if any, in first place.
void NotePixels(Trace& trace, LUMTransform* transform, LUMPacking from, LUMPacking to) {
  // Each pixel has 16 bytes of source and 8 bytes of result. A packing that needs more would run
  // past the arrays.
  constexpr uint32_t kCount = 20;
  std::array<uint16_t, 8 * kCount> source{};
  // The first eight samples stay zero, so the run starts with a pixel of zeros. The others are
  // spread over 0 to 32768: i = 8 gives 63352 % 32769 = 30583, and i = 9 gives 5733.
  for (size_t i = 8; i < source.size(); ++i) source[i] = static_cast<uint16_t>(i * 7919 % 32769);
  std::array<uint8_t, 8 * kCount> result{};
  Ok(lum.ApplyTransform(transform, source.data(), result.data(), kCount, from, to, nullptr));
  Note(trace, result);
}

OwnedProfile BuiltIn(Code code) {
  OwnedProfile profile;
  Ok(lum.ProfileFromCode(profile.Out(), code));
  return profile;
}

OwnedProfile Open(const Bytes& bytes) {
  OwnedProfile profile;
  Ok(lum.MakeBufferProfile(profile.Out(), bytes.data(), static_cast<uint32_t>(bytes.size())));
  return profile;
}

OwnedProfile Press() {
  // The profile is built on the first call and shared afterwards. Initialization of a local static
  // is guarded by the language, which matters when scenarios run on several threads.
  static const Bytes kBytes = PressProfile().Build();
  return Open(kBytes);
}

// Differs from Press in its B2A0 table, so that a link between the two has different profiles at
// its ends.
OwnedProfile OtherPress() {
  static const Bytes kBytes = PressProfile().Set("B2A0"_code, Lut16Tag(LabToPress(5))).Build();
  return Open(kBytes);
}

OwnedTransform Between(LUMProfile* source, LUMProfile* destination, const std::vector<Code>& flags = {}) {
  OwnedTransform link;
  // The temporary that FlagsOn returns lives until the end of this statement, so its data is valid
  // for the whole call.
  Ok(lum.MakeColorTransform(link.Out(), source, destination, kLUMRelativeColorimetric,
                            FlagsOn(flags).data()));
  return link;
}

OwnedTransform Optimized(LUMTransform* transform) {
  OwnedTransform optimized;
  Ok(lum.OptimizeTransform(optimized.Out(), transform, nullptr));
  return optimized;
}

// A built profile carries today's date, so it is known by its colours.
void NoteColors(Trace& trace, LUMProfile* profile, LUMPacking packing) {
  // Both the link and the built-in profile are temporaries that last until NotePixels has
  // returned.
  NotePixels(trace, Between(profile, BuiltIn("LD50"_code)), packing, "lab "_code);
}

void InspectAndEditProfiles(Trace& trace) {
  const OwnedProfile press = Press();
  OwnedString text;
  Ok(lum.ProfileDescription(BuiltIn("esRG"_code), text.Out()));
  NoteText(trace, text);
  Ok(lum.ProfileCopyright(BuiltIn("sRGB"_code), text.Out()));
  NoteText(trace, text);
  LUMColorantList colorants{};
  Ok(lum.ProfileColorants(press, &colorants));
  Note(trace, colorants);

  OwnedProfile withIntent, withTag;
  const Bytes tag = TextTag("No rights reserved");
  // The edits are chained: the second starts from the result of the first, so the ID noted below
  // depends on both. The comparison then sets the profiles before and after the second edit
  // against each other.
  Ok(lum.SetProfileIntent(withIntent.Out(), press, kLUMSaturation));
  Ok(lum.SetProfileTag(withTag.Out(), withIntent, "cprt"_code, static_cast<uint32_t>(tag.size()),
                       tag.data()));
  std::array<uint8_t, 16> id{};
  Ok(lum.ProfileID(withTag, id.data()));
  Note(trace, id);
  uint32_t equal = 0;
  Ok(lum.ProfilesEqual(withIntent, withTag, &equal));
  Note(trace, equal);
}

// These links are used as they were made, without OptimizeTransform, in contrast to UseFastPaths.
// The last one has the same ends, flag and packings there.
void ConvertThroughTheEngine(Trace& trace) {
  NotePixels(trace, Between(BuiltIn("sRGB"_code), Press(), {"kptc"_code}), "PRGB"_code, "CMYK"_code);
  NotePixels(trace, Between(BuiltIn("DG20"_code), BuiltIn("rRGB"_code)), "g8k0"_code, "rgb "_code);
  NotePixels(trace, Between(BuiltIn("scF4"_code), BuiltIn("OV98"_code), {"ovrn"_code}), "prgb"_code,
             "rgb "_code);
}

// The flag is a template argument because a Scenario holds a plain function pointer, which cannot
// carry a captured value. Each flag therefore gets a function of its own, and one can serve as the
// fallback of another.
template <Code kFlag>
void ConvertInksToInks(Trace& trace) {
  NotePixels(trace, Between(Press(), OtherPress(), {kFlag}), "cmyk"_code, "cmyk"_code);
}

template <Code kFlag>
void PrintRGB(Trace& trace) {
  NotePixels(trace, Between(BuiltIn("aRGB"_code), Press(), {kFlag}), "prgb"_code, "cmyk"_code);
}

void ComposeTransforms(Trace& trace) {
  // Two colours of four samples each, the unused one first, which matches the count of 2 passed to
  // MakeTableTransform. The spot mixer gets the same array.
  const uint16_t colors[] = {0, 9000, 8000, 2000, 0, 30000, 31000, 32000};
  const OwnedProfile xyz = BuiltIn("fXYZ"_code);
  OwnedTransform table, mixer, merged, whole;
  Ok(lum.MakeTableTransform(table.Out(), "XYZ "_code, 2, "PXYZ"_code, colors, 1));
  Ok(lum.MakeSpotMixerXYZ(mixer.Out(), colors, 0.5, BuiltIn("DG15"_code)));
  // The table and the mixer are first merged into one transform, and the link from XYZ is then put
  // behind it, so the pixels below pass through all three.
  Ok(lum.MergeTransforms(merged.Out(), table, mixer, 1));
  Ok(lum.ConcatTransforms(whole.Out(), merged, Between(xyz, BuiltIn("cmat"_code))));
  NotePixels(trace, whole, "g8k0"_code, "rgb "_code);

  const LUMToningParams toning = {.method = kLUMToneExposureGamma, .exposure = 1, .gamma = 0.8F};
  // The variable is used again for another transform, which is why the pixels of the first had to
  // be noted before this call.
  Ok(lum.MakeHDRTransform(whole.Out(), BuiltIn("OV98"_code), BuiltIn("sRGB"_code), kLUMPerceptual, &toning,
                          nullptr));
  NotePixels(trace, whole, "prgb"_code, "rgb "_code);
}

void ChangeEngines(Trace& trace) {
  // The optimized link is made before SetEngine and used after it, so the trace shows whether it
  // still converts once the engine has been set anew.
  const OwnedTransform fast = Optimized(Between(BuiltIn("cmat"_code), BuiltIn("lrRG"_code), {"SetE"_code}));
  OwnedString name;
  Ok(lum.EngineInfo(0, name.Out(), nullptr, nullptr));
  NoteText(trace, name);
  // The callback calls back into the library and purges its caches while SetEngine is still at
  // work. It returns 1 if the purge succeeded and 0 if not.
  Ok(lum.SetEngine(
      0, 0, [](uint32_t, uint32_t, void*) -> uint32_t { return lum.PurgeCaches(1, nullptr) == 0; }, nullptr));
  NotePixels(trace, fast, "prgb"_code, "rgb "_code);
}

void UseFastPaths(Trace& trace) {
  NotePixels(trace, Optimized(Between(BuiltIn("sRGB"_code), Press())), "prgb"_code, "cmyk"_code);
  NotePixels(trace, Optimized(Between(Press(), BuiltIn("sRGB"_code))), "cmyk"_code, "rgb "_code);
  NotePixels(trace, Optimized(Between(BuiltIn("scF4"_code), BuiltIn("OV98"_code), {"ovrn"_code})),
             "prgb"_code, "rgb "_code);
}

void TestGamut(Trace& trace) {
  OwnedTransform test;
  Ok(lum.MakeGamutTest(test.Out(), BuiltIn("sRGB"_code), Press(), kLUMRelativeColorimetric, nullptr));
  // The gamut test goes through OptimizeTransform too, and its answers are noted as single gray
  // samples.
  NotePixels(trace, Optimized(test), "prgb"_code, "g8k0"_code);
}

void CompareProfiles(Trace& trace) {
  const OwnedProfile matrix = Open(MatrixProfile().Build());
  uint32_t answer = 0;
  Ok(lum.ProfilesMatch(matrix, BuiltIn("OV98"_code), &answer));
  Note(trace, answer);
  // The answers are noted as they come. They are not judged here, but must be the same on each
  // run.
  for (const Code query : {kLUMQueryRaisedBlack, kLUMQueryValidMonitor}) {
    Ok(lum.QueryProfile(matrix, query, &answer));
    Note(trace, answer);
  }
}

void ConvertDepths(Trace& trace) {
  const uint8_t depths[] = {10, 10, 10};
  KORContainer* container = nullptr;
  OkFromConverter(lum.NewColorSpaceConverter(kLUMConverterExtendedSRGB, BuiltIn("OV98"_code), depths,
                                             kLUMRelativeColorimetric, nullptr, &container));
  // The container gets its owner right after the check, so it is released even if Convert fails
  // and ends the work.
  const std::unique_ptr<KORContainer, void (*)(KORContainer*)> converter(container, LUMHostReleaseContainer);
  // Ten-bit values sit in the upper bits of 16-bit samples: 500 << 6 is 32000, and the largest,
  // 1023 << 6, is 65472 and still fits.
  const uint16_t source[] = {500 << 6, 600 << 6, 700 << 6};
  std::array<uint8_t, 3> result{};
  OkFromConverter(lum.Convert(converter.get(), source, result.data(), 1));
  Note(trace, result);
}

void BuildProfiles(Trace& trace) {
  const LUMSimpleRGBParams primaries = {2.4, {0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, {0.3127, 0.329}};
  OwnedProfile profile;
  Ok(lum.MakeSimpleRGB(profile.Out(), &primaries, kLUMPerceptual, nullptr));
  NoteColors(trace, profile, "prgb"_code);

  LUMCallbackCMYKParams model = {.cmykGridPoints = 2, .white = {0.9642, 1, 0.8249}};
  // The model asks the library for an option while the library is building the profile, so the
  // callback must be allowed to call in. With version 4, bare paper gets a lightness of 100, full
  // cyan 90 and full black 0. If GetOption fails, version stays 0 and the colours differ from the
  // expected trace.
  model.cmykToLab = [](const double cmyk[4], double lab[3]) {
    uint32_t version = 0;
    lum.GetOption(kLUMOptionMaxVersion, &version);
    lab[0] = 25 * version * (1 - cmyk[3]) - 10 * cmyk[0] * (1 - cmyk[3]);
    lab[1] = 40 * cmyk[1];
    lab[2] = 40 * cmyk[2];
  };
  Ok(lum.MakeCallbackCMYK(profile.Out(), &model, kLUMPerceptual, nullptr));
  NoteColors(trace, profile, "cmyk"_code);

  const uint8_t bits[] = {8, 8, 8};
  Ok(lum.ProfileFromJPXLabParams(profile.Out(), bits, nullptr));
  NoteColors(trace, profile, "pabc"_code);
  NoteColors(trace, BuiltIn("r7hs"_code), "prgb"_code);
}

void DeriveProfiles(Trace& trace) {
  LUMCalRGBParams fit{};
  Ok(lum.ExtractCalRGB(BuiltIn("aRGB"_code), &fit, nullptr));
  Note(trace, fit);
  OwnedProfile copy;
  Ok(lum.RestrictJPEG2000(BuiltIn("rRGB"_code), copy.Out(), nullptr, nullptr));
  NoteColors(trace, copy, "prgb"_code);
  IccProfile newer = PressProfile();
  // The header now claims ICC version 4.2, which gives RestrictV2Profile a newer profile to work
  // on.
  newer.version = 0x04200000;
  Ok(lum.RestrictV2Profile(Open(newer.Build()), copy.Out(), nullptr, nullptr));
  NoteColors(trace, copy, "cmyk"_code);
}

void WritePostScript(Trace& trace) {
  for (const auto extract : {lum.ExtractCSA, lum.ExtractCRD}) {
    const OwnedProfile press = Press();
    uint32_t size = 0;
    // The first call has no buffer and only asks for the size. The second gets a buffer of exactly
    // that size, so the text must not grow between the two.
    Ok(extract(press, kLUMRelativeColorimetric, nullptr, &size, 0));
    std::string text(size, '\0');
    Ok(extract(press, kLUMRelativeColorimetric, text.data(), nullptr, size));
    trace.insert(trace.end(), text.begin(), text.end());
  }
}

void BrowseTheCatalogue(Trace& trace) {
  // The callback purges the caches while the catalogue is being built, so the build cannot count
  // on entries cached before the call.
  Ok(lum.BuildDatabase([](uint32_t, uint32_t, void*) -> uint32_t { return lum.PurgeCaches(1, nullptr) == 0; },
                       nullptr));
  Owned<LUMProfileList, &LUMSuites::UnReferenceProfileList> list;
  Ok(lum.MakeProfileList(list.Out(), kLUMListCMYKOutput));
  OwnedString description;
  // Item 0 exists because ScenarioPlatform installs a CMYK profile. From here each step uses the
  // result of the one before: description to profile, profile to ID, and ID to the profile whose
  // colours are noted.
  Ok(lum.ProfileListItemDescription(list, 0, description.Out()));
  OwnedProfile installed, sameID;
  Ok(lum.ProfileFromDescription(installed.Out(), description));
  std::array<uint8_t, 16> id{};
  Ok(lum.ProfileID(installed, id.data()));
  Ok(lum.ProfileFromID(sameID.Out(), id.data()));
  NoteColors(trace, sameID, "cmyk"_code);
}

void ShareSettings(Trace& trace) {
  Owned<LUMSettings, &LUMSuites::UnReferenceSettings> settings;
  OwnedString name;
  char folder[kLUMPathSize];
  Ok(lum.PresetDirectory(folder, kLUMColorSettings));
  // The name is appended directly, which relies on the folder ending with a separator.
  const std::string path = std::string(folder) + "Ours.csf";
  Ok(lum.MakeString(name.Out(), "Our settings", nullptr));
  Ok(lum.MakeSettings(settings.Out(), kLUMColorSettings));
  Ok(lum.SetSettingsString(settings, kLUMSettingsName, name));
  Ok(lum.SetSettingsProfile(settings, "wGry"_code, Open(GrayProfile().Build())));
  Ok(lum.SaveSettings(settings, path.c_str()));

  OwnedProfile gray;
  // A new settings object replaces the one that was saved, so the gray profile read below can only
  // have come from the file.
  Ok(lum.MakeSettings(settings.Out(), kLUMColorSettings));
  Ok(lum.LoadSettings(settings, path.c_str()));
  Ok(lum.GetSettingsProfile(settings, "wGry"_code, gray.Out()));
  NoteColors(trace, gray, "g8k0"_code);

  Owned<LUMPresetList, &LUMSuites::UnReferencePresetList> presets;
  char file[kLUMPathSize];
  Ok(lum.MakePresetList(presets.Out(), kLUMColorSettings));
  // The file saved above guarantees that the list has at least one item.
  Ok(lum.PresetListItemFile(presets, 0, file));
  Ok(lum.PresetFileToName(file, name.Out()));
  NoteText(trace, name);

  Owned<LUMApplication, &LUMSuites::UnRegisterApplication> application;
  uint32_t count = 0;
  Ok(lum.RegisterApplication(application.Out(), "Viewer", 0));
  // ApplicationCount answers "fnf " while no workflow is recorded, so this call has to come first.
  Ok(lum.SetColorWorkflow(application, file, 0, 0));
  Ok(lum.ApplicationCount(application, &count));
  Note(trace, count);
}

}  // namespace

// The names become parts of test names, so they must be unique and made of letters and digits. A
// third member belongs only to links that may give up their special path without an error. The
// list is built once and keeps its order, on which threads_test.cpp relies when it matches traces
// by index.
const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> kScenarios = {
      {"Profiles", InspectAndEditProfiles},
      {"Engine", ConvertThroughTheEngine},
      {"PureInks", ConvertInksToInks<"pall"_code>, ConvertInksToInks<"kptc"_code>},
      {"GrayToBlack", PrintRGB<"gr2k"_code>, PrintRGB<"RLE "_code>},
      {"Composition", ComposeTransforms},
      {"EngineChange", ChangeEngines},
      {"FastPaths", UseFastPaths},
      {"Gamut", TestGamut},
      {"Comparison", CompareProfiles},
      {"Converter", ConvertDepths},
      {"Construction", BuildProfiles},
      {"Derivation", DeriveProfiles},
      {"PostScript", WritePostScript},
      {"Catalogue", BrowseTheCatalogue},
      {"Settings", ShareSettings}};
  return kScenarios;
}

// On a failure the trace keeps what was noted before the failing call. The objects that the work
// owned are gone when this returns, but the library's caches are not.
Outcome Perform(void (*work)(Trace& trace)) {
  Outcome outcome;
  outcome.result = ResultOf([&] { work(outcome.trace); });
  return outcome;
}

// Gives the installed press profile a description of its own, by which it can be looked up, and
// puts it where the library searches for shared profiles. An empty file is enough for the
// application.
ScenarioPlatform::ScenarioPlatform() {
  WriteFile(*this / "shared/Color/Profiles/installed.icc",
            PressProfile().Set("desc"_code, DescriptionTag("Installed Press")).Build());
  applicationPath = WriteFile(*this / "viewer", {});
}

}  // namespace lum::test
