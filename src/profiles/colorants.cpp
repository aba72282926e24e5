// The names and colours of a profile's channels.
#include <array>
#include <cstdio>

#include "pixels/packing.h"
#include "profiles/built_in.h"
#include "profiles/profile.h"
#include "profiles/tag_stream.h"
#include "transforms/apply.h"
#include "transforms/link.h"

namespace lum {
namespace {

static_assert(sizeof(LUMColorant) == 36 && offsetof(LUMColorantList, colorants) == 4);

// A colorant table holds a count, and then for each colorant a name and three 16-bit values.
constexpr uint32_t kTableEntriesOffset = kTagBodyOffset + 4;
// The name is read with the full size of LUMColorant::name, so that array's length is part of the
// stored layout and cannot change on its own.
constexpr uint32_t kTableEntrySize = sizeof(LUMColorant::name) + 6;

// Used for the profile itself and, when a colorant table holds XYZ values, for the built-in XYZ
// profile.
TransformRef LinkToLab(LUMProfile& profile) {
  return BuildLink(profile, LabD50Profile(profile.Root()).Get(), kLUMRelativeColorimetric);
}

// False, with nothing written, unless there is a table that fits the profile's channels.
bool ReadColorantTable(const LUMProfile& profile, LUMColorantList& list) {
  LUMProfileTagStream table(profile, "clrt"_code);
  // The tag's own type must be right too, and the size must cover the count before it is read.
  if (profile.TagType("clrt"_code) != "clrt"_code || table.Size() < kTableEntriesOffset) return false;
  table.Seek(kTagBodyOffset);
  const uint32_t count = table.ReadU32();
  // The count is compared first, so the product is formed only for a count that equals the
  // profile's channels. A table with another count is ignored, and the caller then works the
  // colorants out itself.
  if (count != profile.ChannelCount() || table.Remaining() < count * kTableEntrySize) return false;

  list.count = count;
  // Table values are in the profile's connection space. XYZ needs a real conversion, whereas Lab
  // only has to be reduced to 8 bits, for which a null link stands.
  const TransformRef xyzToLab =
      profile.PCS() == "XYZ "_code ? LinkToLab(*PCSXYZProfile(profile.Root())) : nullptr;
  for (LUMColorant& colorant : std::span(list.colorants, count)) {
    table.Read({reinterpret_cast<uint8_t*>(colorant.name), sizeof colorant.name});
    // A stored name may fill its whole field, so its last byte is given up for the terminator.
    colorant.name[sizeof colorant.name - 1] = 0;
    alignas(8) std::array<uint16_t, 4> pixel{};  // a filler first
    table.ReadU16Array(std::span(pixel).subspan<1>());
    if (xyzToLab) {
      ApplyPixels(*xyzToLab, pixel.data(), colorant.lab, 1, "PXYZ"_code, "plab"_code);
    } else {
      // Divides by 257 to the nearest integer: 32896 gives 128 and 65535 gives 255. Element 0 is
      // the filler, so the loop starts at 1.
      for (size_t i = 1; i < pixel.size(); ++i)
        colorant.lab[i] = static_cast<uint8_t>((pixel[i] + 128) / 257);
    }
  }
  return true;
}

// Null for a channel that has only a number.
const char* ChannelName(Code space, uint32_t channel) {
  // The arrays are indexed without a check, so the channel must be below the channel count of the
  // space.
  switch (space) {
    case "GRAY"_code: return "Gray";
    case "RGB "_code: return std::array{"Red", "Green", "Blue"}[channel];
    case "CMYK"_code: return std::array{"Cyan", "Magenta", "Yellow", "Black"}[channel];
    default: return nullptr;
  }
}

void NameColorant(LUMColorant& colorant, Code space, uint32_t channel) {
  if (const char* name = ChannelName(space, channel)) {
    std::snprintf(colorant.name, sizeof colorant.name, "%s", name);
  } else {
    // Numbers shown to users start at 1: channel 4 becomes "Colorant 5".
    std::snprintf(colorant.name, sizeof colorant.name, "Colorant %u", channel + 1);
  }
}

// The 8-bit packing in which 255 is a channel's full strength.
Code StrengthPacking(Code space) {
  switch (space) {
    case "GRAY"_code: return "g8w0"_code;
    case "RGB "_code: return "rgb "_code;
    case "CMYK"_code: return "cmyw"_code;
  }
  const uint32_t channels = CountedChannels(space, "nCLR"_code);
  Require(channels != 0, "uSpc"_code);
  return CountedCode(channels, "nclr"_code);
}

}  // namespace

// Prefers the profile's own table. Without a usable one, it names each channel and finds its
// colour by sending a pixel with only that channel at full strength through the profile.
void LUMProfile::Colorants(LUMColorantList& list) {
  if (ReadColorantTable(*this, list)) return;
  // Abstract and link profiles are refused only here, so one that has a fitting table still gets
  // its answer.
  Require(Class() != "abst"_code && Class() != "link"_code, "bPro"_code);
  const uint32_t count = ChannelCount();
  list.count = count;
  for (uint32_t channel = 0; channel < count; ++channel)
    NameColorant(list.colorants[channel], ColorSpace(), channel);

  const TransformRef toLab = LinkToLab(*this);
  const Code packing = StrengthPacking(ColorSpace());
  for (uint32_t channel = 0; channel < count; ++channel) {
    // Sized for the longest possible list, so it holds a pixel of any channel count. For CMYK,
    // channel 2 gives 0, 0, 255, 0: pure yellow.
    alignas(4) std::array<uint8_t, std::size(LUMColorantList{}.colorants)> pixel{};
    pixel[channel] = UINT8_MAX;
    ApplyPixels(*toLab, pixel.data(), list.colorants[channel].lab, 1, packing, "plab"_code);
  }
}

}  // namespace lum
