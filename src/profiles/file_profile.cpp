// Profiles that are read from their file on demand.
#include "frame/files/file.h"
#include "profiles/factories.h"

namespace lum {
namespace {

// Pooled by path, not by content: two paths to equal files give two objects.
class LUMFileProfile final : public LUMProfile {
 public:
  static ProfileRef FindOrCreate(LUMGlobals& root, const Path& path) {
    auto* pooled = root.filePool.Find<LUMFileProfile>(
        [&](const LUMFileProfile& profile) { return profile.path_ == path; });
    return pooled ? NewReference(*pooled) : Make<LUMFileProfile>(root, path);
  }

  LUMFileProfile(LUMGlobals& root, const Path& path)
      : LUMProfile(root, root.filePool), path_(path), file_(path) {
    Parse();
    // Size() comes from the header, so this has to follow Parse. A file may be shorter than it
    // claims, within limits: one of 1000 bytes may claim up to 4202304.
    Require(Size() <= MaxExpandedSize(file_.Size()), "bPro"_code);
  }

  void ReadData(uint32_t offset, std::span<uint8_t> destination) const override {
    file_.Seek(offset);
    file_.ReadPadded(destination);
  }

  std::optional<std::string_view> GetFileName() const override { return path_.View(); }

 private:
  Path path_;
  // Mutable because the const ReadData moves the file position, which each read therefore sets for
  // itself.
  mutable InputFile file_;
};

}  // namespace

ProfileRef ProfileFromFile(LUMGlobals& root, const Path& path) {
  try {
    return LUMFileProfile::FindOrCreate(root, path);
  } catch (const LUMException& failure) {
    // Only a missing file is renamed; other failures keep their code.
    Fail(failure.code == "fnf "_code ? "misP"_code : failure.code);
  }
}

}  // namespace lum
