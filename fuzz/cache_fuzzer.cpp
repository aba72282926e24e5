// The input is the cache file of three installed files. It is read once as current and once as outdated; no
// cache may make the catalogue fail.
#include <algorithm>
#include <array>
#include <string>

#include "harness.h"
#include "support/platform_hooks.h"

namespace lum::test {
namespace {

constexpr size_t kFingerprintOffset = 12;
constexpr size_t kHeaderSize = 20;

class Installation {
 public:
  Installation() {
    IccProfile large = MatrixProfile();
    large.Set("dscm"_code, MLUCTag({{"enUS"_code, u"Test RGB"}, {"frFR"_code, u"RVB d'essai"}}));
    large.Set("bulk"_code, TagOfType("data"_code).Zeros(9000));
    Install("Profiles/Recommended/gray.icc", GrayProfile().Build());
    Install("Profiles/large.icc", large.Build());
    Install("MPProfiles/empty.icc", {});
    CheckSuccess(lum.BuildDatabase(nullptr, nullptr));
    soundCache_ = ReadFile(cachePath_);
  }

  // The temporary folder differs from run to run, so inputs spell its name with a mark.
  Bytes PortableCache() const { return Replaced(soundCache_, folderName_, mark_); }
  void WriteCache(std::span<const uint8_t> portable, bool current) const {
    Bytes cache = Replaced({portable.begin(), portable.end()}, mark_, folderName_);
    if (cache.size() >= kHeaderSize && current) {
      std::copy(&soundCache_[kFingerprintOffset], &soundCache_[kHeaderSize], &cache[kFingerprintOffset]);
    }
    WriteFile(cachePath_, cache);
  }

 private:
  // The two texts are equally long.
  static Bytes Replaced(Bytes bytes, const std::string& from, const std::string& to) {
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end();) {
      at = std::ranges::copy(to, at).out;
    }
    return bytes;
  }

  void Install(const char* file, const Bytes& bytes) const {
    SetModificationTime(WriteFile(platform_ / "shared/Color" / file, bytes), 1'000'000'000);
  }

  TestPlatform platform_;
  std::filesystem::path cachePath_ = platform_ / "shared/Color/LUMCache10.lst";
  std::string folderName_ = (platform_ / "").parent_path().filename();
  std::string mark_ = std::string(folderName_.size(), '@');
  Bytes soundCache_;
};

const Installation& Installed() {
  static const Installation installation;
  return installation;
}

void UseCatalogue() {
  for (const Code kind : {"rInp"_code, "gStd"_code}) {
    OwnedProfileList list;
    OwnedString description;
    OwnedProfile profile;
    CheckSuccess(lum.MakeProfileList(list.Out(), kind));
    for (uint32_t i = 0; lum.ProfileListItemDescription(list, i, description.Out()) == 0; ++i) {
      lum.ProfileFromDescription(profile.Out(), description);
    }
  }
}

}  // namespace

std::vector<Bytes> Seeds() { return {Installed().PortableCache()}; }

void Fuzz(std::span<const uint8_t> input) {
  for (const bool current : {false, true}) {
    Installed().WriteCache(input, current);
    // Changing the range of versions releases the catalogue.
    CheckSuccess(lum.SetOption("maxV"_code, current ? 4 : 5));
    UseCatalogue();
  }
  // A miss has the cache read once more, for the IDs of all files.
  const std::array<uint8_t, 16> id = {1};
  OwnedProfile profile;
  lum.ProfileFromID(profile.Out(), id.data());
}

}  // namespace lum::test
