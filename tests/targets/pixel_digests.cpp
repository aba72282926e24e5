// Prints a digest of the pixels of many conversions, one line each. Both targets must print the same.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "frame/code.h"
#include "lum/host.h"
#include "support/lut_tags.h"

namespace {

using namespace lum;
using test::Bytes;

LUMSuites suites;

struct Packings {
  LUMPacking narrow;
  LUMPacking wide;
};

const std::map<Code, Packings> kPackings = {
    {"GRAY"_code, {"g8k0"_code, "G15K"_code}}, {"RGB "_code, {"prgb"_code, "PRGB"_code}},
    {"Lab "_code, {"plab"_code, "PLAB"_code}}, {"XYZ "_code, {"PXYZ"_code, "PXYZ"_code}},
    {"YCbr"_code, {"pabc"_code, "pABC"_code}}, {"3CLR"_code, {"pabc"_code, "pABC"_code}},
    {"CMYK"_code, {"cmyk"_code, "CMYK"_code}}};

// FNV-1a of the answer and the pixels. The 8-bit source has every byte value, the 16-bit one valid words.
uint32_t Digest(LUMTransform* transform, LUMPacking Packings::*depth) {
  constexpr uint32_t kCount = 1024;
  uint32_t from = 0, to = 0;
  suites.TransformColorSpaces(transform, &from, &to);
  std::mt19937 random(1);
  std::vector<uint16_t> source(4 * kCount);
  for (uint16_t& word : source)
    word = static_cast<uint16_t>(random() % (depth == &Packings::wide ? 32769 : 65536));
  Bytes result(8 * kCount);
  uint32_t digest = suites.ApplyTransform(transform, source.data(), result.data(), kCount,
                                          kPackings.at(from).*depth, kPackings.at(to).*depth, nullptr);
  for (const uint8_t byte : result) digest = (digest ^ byte) * 16777619;
  return digest;
}

void PrintLink(const std::string& name, LUMProfile* source, LUMProfile* destination) {
  const struct {
    int32_t intent;
    LUMOptionList options[3];
    bool optimize;
  } variants[] = {{kLUMPerceptual, {}, true},
                  {kLUMRelativeColorimetric, {1, "kptc"_code, 1}},
                  {kLUMAbsoluteColorimetric},
                  {kLUMSaturation, {1, "ovrn"_code, 1}}};
  std::printf("%s:", name.c_str());
  for (const auto& variant : variants) {
    LUMTransform* link = nullptr;
    LUMTransform* fast = nullptr;
    if (const LUMResult refusal =
            suites.MakeColorTransform(&link, source, destination, variant.intent, variant.options)) {
      std::printf(" refused(%08X)", refusal);
      continue;
    }
    std::printf(" %08X %08X", Digest(link, &Packings::narrow), Digest(link, &Packings::wide));
    if (variant.optimize && suites.OptimizeTransform(&fast, link, nullptr) == 0) {
      std::printf(" %08X", Digest(fast, &Packings::narrow));
      suites.UnReferenceTransform(fast);
    }
    suites.UnReferenceTransform(link);
  }
  std::printf("\n");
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

}  // namespace

int main(int count, char** arguments) {
  if (!LUMInitialize(LUMHostGetProcAddress, nullptr) || !LUMHostBindSuites(&suites)) return 1;
  const auto profiles = Profiles(count > 1 ? arguments[1] : "");
  for (const auto& [name, profile] : profiles) {
    if (!profile) return 1;
    PrintLink(name, profile, nullptr);
    for (const std::string partner : {"sRGB", "LD50", "fXYZ", "press"}) {
      PrintLink(name + " to " + partner, profile, profiles.at(partner));
      PrintLink(partner + " to " + name, profiles.at(partner), profile);
    }
  }
  LUMTerminate();
}
