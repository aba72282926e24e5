// Prints a digest of the pixels of many conversions, one line each, or checks them against a file of them.
//
//   pixel_digests [--portable] [--check FILE] [FOLDER]
//
// Both targets, and both kernel tables, must print the same. FOLDER holds more profiles (*.icc) to convert.
// With --check, every line printed must be the file's line of that name, and the file's lines that need no
// profile of the folder must all be printed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frame/code.h"
#include "lum/host.h"
#include "pixels/kernel_table.h"
#include "support/lut_tags.h"

namespace {

using namespace lum;
using test::Bytes;

LUMSuites suites;

constexpr uint32_t kCount = 1024;

// How a colour space's pixels are laid out at each depth; 0 where the space has no such packing.
struct Packings {
  LUMPacking narrow;
  LUMPacking wide;
  LUMPacking interleaved;  // three bytes
  LUMPacking real;         // floats
};

const std::map<Code, Packings> kPackings = {
    {"GRAY"_code, {"g8k0"_code, "G15K"_code, 0, "gfk0"_code}},
    {"RGB "_code, {"prgb"_code, "PRGB"_code, "rgb "_code, "fRGB"_code}},
    {"Lab "_code, {"plab"_code, "PLAB"_code, "lab "_code, 0}},
    {"XYZ "_code, {"PXYZ"_code, "PXYZ"_code, 0, "fXYZ"_code}},
    {"YCbr"_code, {"pabc"_code, "pABC"_code, "abc "_code, 0}},
    {"3CLR"_code, {"pabc"_code, "pABC"_code, "abc "_code, 0}},
    {"CMYK"_code, {"cmyk"_code, "CMYK"_code, 0, 0}}};

bool IsFloat(LUMPacking packing) {
  return packing == "fRGB"_code || packing == "fXYZ"_code || packing == "gfk0"_code;
}

bool IsWord(LUMPacking packing) {
  for (const LUMPacking words :
       {"G15K"_code, "PRGB"_code, "PLAB"_code, "PXYZ"_code, "pABC"_code, "CMYK"_code})
    if (packing == words) return true;
  return false;
}

size_t BytesPerPixel(LUMPacking packing) {
  if (packing == "fRGB"_code || packing == "fXYZ"_code) return 16;
  if (packing == "g8k0"_code) return 1;
  if (packing == "G15K"_code) return 2;
  if (packing == "rgb "_code || packing == "lab "_code || packing == "abc "_code) return 3;
  return IsWord(packing) ? 8 : 4;
}

// The source of a packing: every byte value for bytes, words up to 32768 on the 16-bit scale, and floats
// from a little below 0 to a little above 1 with exact ends among them.
Bytes Source(LUMPacking packing) {
  std::mt19937 random(1);
  Bytes bytes(BytesPerPixel(packing) * kCount);
  if (IsFloat(packing)) {
    for (size_t at = 0; at < bytes.size(); at += sizeof(float)) {
      const uint32_t pick = random() % 1100;
      const float value = pick < 1000 ? static_cast<float>(random() >> 8) * 0x1p-24f * 1.5f - 0.25f
                                      : static_cast<float>(pick % 2);
      std::memcpy(&bytes[at], &value, sizeof value);
    }
  } else if (IsWord(packing)) {
    for (size_t at = 0; at < bytes.size(); at += 2) {
      const auto word = static_cast<uint16_t>(random() % 32769);
      std::memcpy(&bytes[at], &word, sizeof word);
    }
  } else {
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  }
  return bytes;
}

// FNV-1a of the answer and the pixels. Every NaN counts as one: the two kernel tables may give a computed NaN
// another sign or payload.
uint32_t Digest(LUMTransform* transform, LUMPacking Packings::*from, LUMPacking Packings::*to,
                const LUMOptionList* options = nullptr) {
  uint32_t fromSpace = 0, toSpace = 0;
  suites.TransformColorSpaces(transform, &fromSpace, &toSpace);
  const LUMPacking source = kPackings.at(fromSpace).*from, destination = kPackings.at(toSpace).*to;
  if (!source || !destination) return 0;
  const Bytes pixels = Source(source);
  Bytes result(BytesPerPixel(destination) * kCount);
  uint32_t digest =
      suites.ApplyTransform(transform, pixels.data(), result.data(), kCount, source, destination, options);
  for (size_t at = 0; IsFloat(destination) && at < result.size(); at += sizeof(float)) {
    float value;
    std::memcpy(&value, &result[at], sizeof value);
    if (std::isnan(value)) std::memset(&result[at], 0xFF, sizeof value);
  }
  for (const uint8_t byte : result) digest = (digest ^ byte) * 16777619;
  return digest;
}

std::string PrintLink(LUMProfile* source, LUMProfile* destination) {
  const LUMOptionList dither[5] = {2, "dth8"_code, 1, "RstD"_code, 1};
  const LUMOptionList coarse[3] = {1, "optL"_code, 100};
  const struct {
    int32_t intent;
    LUMOptionList options[3];
  } variants[] = {{kLUMPerceptual, {}},
                  {kLUMRelativeColorimetric, {1, "kptc"_code, 1}},
                  {kLUMAbsoluteColorimetric},
                  {kLUMSaturation, {1, "ovrn"_code, 1}}};
  std::ostringstream line;
  line << std::hex << std::uppercase;
  for (const auto& variant : variants) {
    LUMTransform* link = nullptr;
    if (const LUMResult refusal =
            suites.MakeColorTransform(&link, source, destination, variant.intent, variant.options)) {
      line << " refused(" << refusal << ")";
      continue;
    }
    using P = Packings;
    line << ' ' << Digest(link, &P::narrow, &P::narrow) << ' ' << Digest(link, &P::wide, &P::wide) << ' '
         << Digest(link, &P::wide, &P::narrow, dither) << ' '
         << Digest(link, &P::interleaved, &P::interleaved) << ' ' << Digest(link, &P::real, &P::real) << ' '
         << Digest(link, &P::real, &P::wide);
    for (const LUMOptionList* options : {static_cast<const LUMOptionList*>(nullptr), coarse}) {
      LUMTransform* fast = nullptr;
      if (const LUMResult refusal = suites.OptimizeTransform(&fast, link, options)) {
        line << " -(" << refusal << ")";
        continue;
      }
      line << " /" << Digest(fast, &P::narrow, &P::narrow) << ' '
           << Digest(fast, &P::interleaved, &P::narrow);
      suites.UnReferenceTransform(fast);
    }
    suites.UnReferenceTransform(link);
  }
  return line.str();
}

// The built-in profiles, some built ones, and those in the folder if one is named.
std::map<std::string, LUMProfile*> Profiles(const std::filesystem::path& folder) {
  std::map<std::string, LUMProfile*> profiles;
  for (const char* code : {"sRGB", "OV98", "GG18", "DG20", "sGra", "esRG", "rRGB", "scF4", "sYC8", "esY8",
                           "cbpr", "fXYZ", "LD50", "r7hs", "r6nf"}) {
    suites.ProfileFromCode(&profiles[code], LUM_CODE(code[0], code[1], code[2], code[3]));
  }
  const LUMSimpleRGBParams primaries = {2.4, {0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, {0.3127, 0.329}};
  const uint8_t bits[] = {10, 9, 9};
  suites.MakeSimpleRGB(&profiles["simple"], &primaries, kLUMPerceptual, nullptr);
  suites.ProfileFromJPXLabParams(&profiles["JPX"], bits, nullptr);
  suites.MakeDPX(&profiles["film"], kLUMFilmPrintingDensity);
  suites.RestrictV2Profile(profiles["esRG"], &profiles["restricted"], nullptr, nullptr);
  suites.MakeRAMProfile(&profiles["press"], test::PressProfile().Build().data());

  std::error_code noFolder;
  for (const auto& entry : std::filesystem::directory_iterator(folder, noFolder)) {
    if (entry.path().extension() != ".icc") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const Bytes bytes(std::istreambuf_iterator<char>(file), {});
    suites.MakeBufferProfile(&profiles[entry.path().filename()], bytes.data(),
                             static_cast<uint32_t>(bytes.size()));
  }
  return profiles;
}

// Name to digests, of every conversion.
std::map<std::string, std::string> Digests(const std::map<std::string, LUMProfile*>& profiles) {
  std::map<std::string, std::string> lines;
  for (const auto& [name, profile] : profiles) {
    lines[name] = PrintLink(profile, nullptr);
    for (const std::string partner : {"sRGB", "LD50", "fXYZ", "press"}) {
      lines[name + " to " + partner] = PrintLink(profile, profiles.at(partner));
      lines[partner + " to " + name] = PrintLink(profiles.at(partner), profile);
    }
  }
  return lines;
}

// Answers whether the digests agree with the file's, and says where they do not.
bool Check(const std::map<std::string, std::string>& lines, const char* path) {
  std::ifstream file(path);
  std::map<std::string, std::string> expected;
  for (std::string line; std::getline(file, line);) {
    const size_t colon = line.find(':');
    if (colon != std::string::npos) expected[line.substr(0, colon)] = line.substr(colon + 1);
  }
  size_t faults = 0;
  for (const auto& [name, digests] : lines) {
    const auto found = expected.find(name);
    if (found == expected.end() || found->second != digests) {
      std::printf("differs: %s:%s\n", name.c_str(), digests.c_str());
      ++faults;
    }
  }
  for (const auto& [name, digests] : expected) {
    if (!lines.contains(name) && name.find(".icc") == std::string::npos) {
      std::printf("missing: %s\n", name.c_str());
      ++faults;
    }
  }
  std::printf("%zu conversions agree, %zu do not\n", lines.size() - std::min(faults, lines.size()), faults);
  return faults == 0 && !expected.empty();
}

}  // namespace

int main(int count, char** arguments) {
  const char* expected = nullptr;
  const char* folder = "";
  for (int at = 1; at < count; ++at) {
    if (std::strcmp(arguments[at], "--portable") == 0)
      ChooseKernelTable(InstructionSet::kPortable);
    else if (std::strcmp(arguments[at], "--check") == 0 && at + 1 < count)
      expected = arguments[++at];
    else
      folder = arguments[at];
  }
  if (!LUMInitialize(LUMHostGetProcAddress, nullptr) || !LUMHostBindSuites(&suites)) return 1;
  const auto profiles = Profiles(folder);
  if (std::any_of(profiles.begin(), profiles.end(), [](const auto& entry) { return !entry.second; }))
    return 1;
  const auto lines = Digests(profiles);
  LUMTerminate();
  if (expected) return Check(lines, expected) ? 0 : 1;
  for (const auto& [name, digests] : lines) std::printf("%s:%s\n", name.c_str(), digests.c_str());
  return 0;
}
