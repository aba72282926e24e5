// The input is a settings file. Whatever loads must save, and load and save again as the same bytes.
#include <algorithm>

#include "harness.h"
#include "support/catalogue_bytes.h"
#include "support/platform_hooks.h"

namespace lum::test {
namespace {

constexpr Code kKeys[] = {"name"_code, "text"_code, "code"_code, "prof"_code, "blob"_code};

// Asks for each key as each of three types, so most requests meet a value of another type or none
// at all. The results are ignored, since refusing is a valid answer.
void ReadValues(LUMSettings* settings) {
  for (const Code key : kKeys) {
    uint32_t number;
    OwnedString string;
    OwnedProfile profile;
    lum.GetSettingsUnsigned32(settings, key, &number);
    lum.GetSettingsString(settings, key, string.Out());
    lum.GetSettingsProfile(settings, key, profile.Out());
  }
}

Bytes SaveUndated(LUMSettings* settings, const std::filesystem::path& path) {
  CheckSuccess(lum.SaveSettings(settings, path.c_str()));
  Bytes bytes = ReadFile(path);
  // The date takes the 12 bytes from 24 to 35. Two saves may fall into different seconds, so it is
  // cleared before they are compared.
  std::fill_n(bytes.begin() + 24, 12, 0);
  return bytes;
}

}  // namespace

std::vector<Bytes> Seeds() {
  const std::vector<Setting> settings = {
      LocalizedSetting("name"_code),
      LocalizedSetting("inks"_code),
      StringSetting("text"_code, "sGray"),
      {"wide"_code, "stri"_code, ByteWriter().U32(0).U32(2).U16(0x3A9).U16(0)},
      NumberSetting("code"_code, "sRGB"_code),
      {"prof"_code, "prof"_code, GrayProfile().Build()},
      {"blob"_code, "blob"_code, {1, 2, 3}}};
  return {SettingsBytes(settings), SettingsBytes(settings, "OvPs"_code), LegacySettingsBytes(settings),
          SettingsBytes({})};
}

void Fuzz(std::span<const uint8_t> input) {
  // Shared by the inputs of a run; each one overwrites the files of the last.
  static const TemporaryFolder folder;
  const std::filesystem::path path = WriteFile(folder / "input.csf", input);
  const std::filesystem::path copy = folder / "copy.csf";
  OwnedString name;
  lum.PresetFileToName(path.c_str(), name.Out());

  for (const Code kind : {"OvCs"_code, "OvPs"_code}) {
    OwnedSettings settings;
    CheckSuccess(lum.MakeSettings(settings.Out(), kind));
    const LUMResult result = lum.LoadSettings(settings, path.c_str());
    // Refusing a file is fine, but not with the general error code.
    Check(result != "gen "_code, "a code that names the fault");
    // Done even after a failed load, which must leave the settings readable.
    ReadValues(settings);
    if (result != 0) continue;

    const Bytes saved = SaveUndated(settings, copy);
    // Fresh settings, so that nothing left from the first load can hide what the copy lacks. The
    // copy is compared with the first save, not with the input, which may be written differently.
    CheckSuccess(lum.MakeSettings(settings.Out(), kind));
    CheckSuccess(lum.LoadSettings(settings, copy.c_str()));
    Check(SaveUndated(settings, copy) == saved, "the same file after another round");
  }
}

}  // namespace lum::test
