// Profiles that are another one with a range of bytes replaced, so that a new header costs no copy.
#include <algorithm>

#include "profiles/factories.h"

namespace lum {
namespace {

// Holds a reference to the base profile and only the replaced bytes; whatever lies outside them is
// read from the base.
class LUMDeltaProfile final : public LUMProfile {
 public:
  static ProfileRef FindOrCreate(LUMProfile& edited, uint32_t offset, std::span<const uint8_t> bytes) {
    LUMGlobals& root = edited.Root();
    // The base is settled before the pool is searched, so repeating an edit on top of one that it
    // hides finds the same pooled object.
    LUMProfile& base = WithoutEditsInside(edited, offset, bytes.size());

    auto* pooled = root.deltaPool.Find<LUMDeltaProfile>([&](const LUMDeltaProfile& delta) {
      return delta.base_.Get() == &base && delta.offset_ == offset && std::ranges::equal(delta.bytes_, bytes);
    });
    return pooled ? NewReference(*pooled) : Make<LUMDeltaProfile>(root, base, offset, bytes);
  }

  LUMDeltaProfile(LUMGlobals& root, LUMProfile& base, uint32_t offset, std::span<const uint8_t> bytes)
      : LUMProfile(root, root.deltaPool),
        base_(&base),
        offset_(offset),
        bytes_(bytes.begin(), bytes.end(), root) {
    // Parsing waits for this body because virtual calls reach this class's ReadData only once its
    // members exist.
    Parse();
  }

  void Validate(const LUMGlobals* root) const override { ValidateObject(base_.Get(), root); }

  void ReadData(uint32_t offset, std::span<uint8_t> destination) const override {
    // The base fills the whole destination first, and the edit is then laid over it. With 4 bytes
    // edited at 64, a read of 10 bytes at 66 starts the overlay at 66, skips 2 edited bytes and
    // copies the other 2.
    base_->ReadData(offset, destination);
    if (!Touches(offset, destination.size())) return;
    const uint32_t start = std::max(offset, offset_);
    const auto source = std::span(bytes_).subspan(start - offset_);
    const auto target = destination.subspan(start - offset);
    std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
  }

  ScratchLock MapData(uint32_t offset, uint32_t size) const override {
    // The base's memory still has the old bytes, so a range that meets the edit gets an empty lock
    // instead.
    return Touches(offset, size) ? ScratchLock() : base_->MapData(offset, size);
  }

 private:
  // An edit never builds on those that it hides, so that edits do not pile up.
  static LUMProfile& WithoutEditsInside(LUMProfile& profile, uint32_t offset, size_t size) {
    // Only an edit that lies wholly inside the new range is skipped. A new header at 0 to 128
    // drops an earlier intent at 64 to 68, but a partial overlap keeps the earlier edit as base.
    const auto* hidden = profile.Root().deltaPool.Find<LUMDeltaProfile>([&](const LUMDeltaProfile& delta) {
      return &delta == &profile && delta.offset_ >= offset &&
             delta.offset_ + delta.bytes_.size() <= offset + size;
    });
    return hidden ? WithoutEditsInside(*hidden->base_, offset, size) : profile;
  }

  void ReleaseReferences() noexcept override { base_.Reset(); }

  bool Touches(uint32_t offset, size_t size) const {
    // Comparing differences avoids the overflow that offset + size could have, and each branch
    // subtracts the smaller offset.
    return offset < offset_ ? offset_ - offset < size : offset - offset_ < bytes_.size();
  }

  ProfileRef base_;
  uint32_t offset_;
  Vector<uint8_t> bytes_;
};

}  // namespace

ProfileRef ProfileFromDelta(LUMProfile& base, uint32_t offset, std::span<const uint8_t> replacement) {
  return LUMDeltaProfile::FindOrCreate(base, offset, replacement);
}

}  // namespace lum
