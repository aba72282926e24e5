// A transform that looks gray values up in a host's table of colours.

#include <algorithm>
#include <cstring>
#include <memory>

#include "frame/memory.h"
#include "frame/procedure.h"
#include "frame/scratch.h"
#include "pixels/kernel_table.h"
#include "pixels/sample_scale.h"
#include "transforms/procedures.h"
#include "transforms/simple.h"

namespace lum {
namespace {

// Converts the host's entries once, on construction, to the native packing of the output and keeps
// them in scratch memory. The lock through which Convert reads them is held only between load and
// unload, so converting needs a use of the transform.
class LUMTableTransform final : public LUMTransform {
 public:
  LUMTableTransform(LUMGlobals& root, TransformEnd output, uint32_t count, PixelPacking packing,
                    const void* entries, bool interpolate)
      : LUMTransform(root, TransformKind::kColor, kGrayEnd, output),
        count_(count),
        interpolate_(interpolate || count == 1) {
    // With 256 entries a gray byte is itself an index, so 8-bit gray becomes the preferred input;
    // other counts take 15-bit gray alone.
    if (count == UINT8_MAX + 1) inputPackings_ = {"g8k0"_code, "G15K"_code};

    const PixelPacking native = outputPackings_.first;
    const uint32_t size =
        (CheckedSize(count) * static_cast<uint32_t>(PackingBytesPerPixel(native))).Or("parm"_code);
    scratch_ = NewScratch(root, size, /*granule=*/size);
    const ScratchLock table(*scratch_, 0, size, Access::kWrite);
    std::memset(table.Pointer(), 0, size);  // for the fillers
    Require(Kernels().repackPixels(entries, table.Pointer(), count, packing, native, /*dither=*/false,
                                   &root.applyContext),
            "uPac"_code);
  }

  bool CanSample() const override { return interpolate_; }

  void Convert(const void* source, void* destination, uint32_t count, PixelPacking sourcePacking,
               PixelPacking destinationPacking) override {
    if (destinationPacking == "G15K"_code) {
      LookUp<1>(source, sourcePacking, destination, count);
    } else {
      LookUp<4>(source, sourcePacking, destination, count);
    }
  }

 private:
  static constexpr int kFractionBits = 15;

  template <size_t kWords>
  using Entry = std::array<uint16_t, kWords>;

  template <size_t kWords>
  void LookUp(const void* source, PixelPacking sourcePacking, void* destination, uint32_t count) const {
    const auto* table = reinterpret_cast<const Entry<kWords>*>(table_.Pointer());
    auto* colors = static_cast<Entry<kWords>*>(destination);
    // This packing is accepted only for a table of 256 entries, so no byte can index past its end.
    if (sourcePacking == "g8k0"_code) {
      const auto* grays = static_cast<const uint8_t*>(source);
      std::transform(grays, grays + count, colors, [&](uint8_t gray) { return table[gray]; });
    } else {
      const auto* grays = static_cast<const uint16_t*>(source);
      std::transform(grays, grays + count, colors, [&](uint16_t gray) { return ColorAt(table, gray); });
    }
  }

  // Spreads the grays over count_ equal steps. With 4 entries and interpolation, gray 12288 gives
  // position 49152, hence index 1 and fraction 16384, halfway from entry 1 to entry 2.
  template <size_t kWords>
  Entry<kWords> ColorAt(const Entry<kWords>* table, uint16_t gray) const {
    const uint32_t lightest = interpolate_ ? kOne15 : kOne15 - 1;
    // Widened to 64 bits, because a gray times a large count can exceed 32.
    const uint64_t position = std::min<uint64_t>(gray, lightest) * count_;
    const uint64_t index = position >> kFractionBits;
    // The last entry has no successor to blend with and is returned as it is; past this test,
    // index + 1 is inside the table.
    if (index >= count_ - 1) return table[count_ - 1];

    Entry<kWords> color = table[index];
    if (interpolate_) {
      const auto fraction = static_cast<int32_t>(position % kOne15);
      for (size_t word = 0; word < kWords; ++word) {
        const int32_t rise = table[index + 1][word] - color[word];
        // A rise of at most 65535 times a fraction of at most 32767, plus the half that rounds,
        // fits in 32 bits.
        color[word] = static_cast<uint16_t>(color[word] + ((rise * fraction + kOne15 / 2) >> kFractionBits));
      }
    }
    return color;
  }

  void LoadResources() override { table_ = ScratchLock(*scratch_, 0, scratch_->Size(), Access::kRead); }
  void UnloadResources() noexcept override { table_ = {}; }

  uint32_t count_;
  bool interpolate_;
  std::unique_ptr<LUMScratch> scratch_;
  // Declared after scratch_, so that it is destroyed first and the lock does not outlive its
  // memory.
  ScratchLock table_;  // while the transform is in use
};

}  // namespace

LUMResult MakeTableTransform(LUMGlobals* root, LUMTransform** out, Code space, uint32_t count,
                             LUMPacking packing, const void* entries, uint32_t interpolate) {
  return Procedure(root).Makes(out, [&] {
    // ColorAt relies on a count above zero, since count_ - 1 would otherwise wrap round.
    Require(entries && count != 0, "parm"_code);
    return Make<LUMTableTransform>(*root, EndForSpace(space), count, packing, entries, interpolate != 0);
  });
}

}  // namespace lum
