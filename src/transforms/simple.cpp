/*
 * Gives the transforms whose work is one small formula for each pixel, or none at all, and the
 * procedures through which a host makes them. A procedure checks or limits its arguments inside a
 * Procedure frame and then makes one object. That object passes its ends and depth to the
 * LUMTransform constructor, which settles the pixel layout, so ConvertNative can cast its pointers
 * to a fixed pixel type.
 */
#include "transforms/simple.h"

#include <algorithm>
#include <array>
#include <bit>

#include "frame/memory.h"
#include "frame/procedure.h"
#include "pixels/sample_scale.h"
#include "profiles/colour_maths.h"
#include "transforms/procedures.h"

namespace lum {
namespace {

constexpr uint32_t kAllInks = kLUMCyanChannel | kLUMMagentaChannel | kLUMYellowChannel | kLUMBlackChannel;

using WordPixel = std::array<uint16_t, 4>;
using BytePixel = std::array<uint8_t, 4>;

// Source and destination may be the same memory: a result is computed before it is written, and To
// is nowhere larger than From, so writing cannot overtake reading.
template <class From, class To, class Function>
void MapPixels(const void* source, void* destination, uint32_t count, Function function) {
  const auto* from = static_cast<const From*>(source);
  std::transform(from, from + count, static_cast<To*>(destination), function);
}

// The apply engine does its work.
class LUMNOPTransform final : public LUMTransform {
 public:
  LUMNOPTransform(LUMGlobals& root, TransformKind kind, TransformEnd input)
      : LUMTransform(root, kind, input, kind == TransformKind::kGamutTest ? kGrayEnd : input) {}

  bool IsNOP() const override { return true; }
};

class LUMInvertGrayTransform final : public LUMTransform {
 public:
  explicit LUMInvertGrayTransform(LUMGlobals& root)
      : LUMTransform(root, TransformKind::kColor, kGrayEnd, kGrayEnd) {}

  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    MapPixels<uint16_t, uint16_t>(source, destination, count, [](uint16_t gray) {
      // Grays run from 0 to kOne15. Larger samples are cut first, since the difference would go
      // negative and wrap round to a large value in the cast.
      return static_cast<uint16_t>(kOne15 - std::min<uint16_t>(gray, kOne15));
    });
  }
};

class LUMCompressXYZ final : public LUMTransform {
 public:
  static constexpr int kFactorBits = 12;
  static constexpr int32_t kUnitFactor = 1 << kFactorBits;
  // A factor of 8 is 32768 here. Times the widest difference, 65535, that is 2147450880, which
  // still fits in an int32_t with the rounding term added; a higher limit could overflow in
  // Compress.
  static constexpr int32_t kMaxFactor = 8 * kUnitFactor;

  LUMCompressXYZ(LUMGlobals& root, int32_t factor)
      : LUMTransform(root, TransformKind::kColor, kFlatXYZEnd, kFlatXYZEnd), factor_(factor) {}

  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    MapPixels<WordPixel, WordPixel>(source, destination, count, [this](WordPixel pixel) {
      const auto [filler, x, y, z] = pixel;
      return WordPixel{filler, Compress(x, y), y, Compress(z, y)};
    });
  }

  bool GetXYZMatrix(XYZMatrix& matrix) override {
    const int32_t own = factor_ * (kFixedOne / kUnitFactor);
    // Every row adds up to kFixedOne, so equal X, Y and Z stay equal. At a factor of 2048, X
    // becomes half X and half Y.
    matrix = {{{own, kFixedOne - own, 0}, {0, kFixedOne, 0}, {0, kFixedOne - own, own}}};
    return true;
  }

 private:
  // Scales the distance from y and rounds it. For value 3000, y 1000 and factor 2048 the distance
  // 2000 becomes 1000, and the result is 2000. Factors above kUnitFactor push values away from y,
  // so the sum can leave the 16-bit range and has to be clamped.
  uint16_t Compress(int32_t value, int32_t y) const {
    const int32_t distance = ((value - y) * factor_ + kUnitFactor / 2) >> kFactorBits;
    return static_cast<uint16_t>(std::clamp(y + distance, 0, int32_t{UINT16_MAX}));
  }

  int32_t factor_;
};

class LUMNullWhiteXYZ final : public LUMTransform {
 public:
  explicit LUMNullWhiteXYZ(LUMGlobals& root) : LUMTransform(root, TransformKind::kColor, {}, kFlatXYZEnd) {}

  void ConvertNative(const void* /*source*/, void* destination, uint32_t count) override {
    std::fill_n(static_cast<WordPixel*>(destination), count, WordPixel{0, kOne15, kOne15, kOne15});
  }
};

// Inks are stored inverted, so the sample of one is already its gray.
class LUMExtractCMYK final : public LUMTransform {
 public:
  LUMExtractCMYK(LUMGlobals& root, size_t ink)
      : LUMTransform(root, TransformKind::kColor, kCMYKEnd, kGrayEnd), ink_(ink) {}

  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    MapPixels<WordPixel, uint16_t>(source, destination, count,
                                   [ink = ink_](const WordPixel& pixel) { return pixel[ink]; });
  }

 private:
  size_t ink_;
};

class LUMSubsetCMYK final : public LUMTransform {
 public:
  LUMSubsetCMYK(LUMGlobals& root, uint32_t keptInks)
      : LUMTransform(root, TransformKind::kColor, kCMYKEnd, kCMYKEnd, NativeDepth::k8Bit) {
    // Bit n of the mask stands for sample n: a mask of 5 keeps samples 0 and 2 and gives 0, 255,
    // 0, 255.
    for (size_t ink = 0; ink < erased_.size(); ++ink) erased_[ink] = keptInks >> ink & 1 ? 0 : UINT8_MAX;
  }

  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    MapPixels<BytePixel, BytePixel>(source, destination, count, [erased = erased_](BytePixel pixel) {
      // Treats all four samples in one operation; both casts use the same byte order, so each mask
      // byte meets its own sample.
      return std::bit_cast<BytePixel>(std::bit_cast<uint32_t>(pixel) | std::bit_cast<uint32_t>(erased));
    });
  }

 private:
  BytePixel erased_;  // 255, which is no ink, for those that are not kept
};

}  // namespace

TransformRef MakeNOP(LUMGlobals& root, TransformKind kind, TransformEnd input) {
  return Make<LUMNOPTransform>(root, kind, input);
}

TransformRef MakeInvertGrayTransform(LUMGlobals& root) { return Make<LUMInvertGrayTransform>(root); }

TransformEnd EndForSpace(Code space) {
  const uint32_t channels = ColorSpaceChannels(space);
  Require(channels == 1 || channels == 3 || channels == 4, "uSpc"_code);
  return {space, space == "XYZ "_code};
}

LUMResult MakeNOPTransform(LUMGlobals* root, LUMTransform** out, Code space) {
  return Procedure(root).Makes(out,
                               [&] { return MakeNOP(*root, TransformKind::kColor, EndForSpace(space)); });
}

LUMResult MakeCompressXYZ(LUMGlobals* root, LUMTransform** out, double factor) {
  return Procedure(root).Makes(out, [&]() -> TransformRef {
    const int32_t fixed =
        std::clamp(RoundHalfAway(factor * LUMCompressXYZ::kUnitFactor), 0, LUMCompressXYZ::kMaxFactor);
    // Compared after rounding, so a factor such as 1.0001, which rounds to 4096, also gives a NOP.
    if (fixed == LUMCompressXYZ::kUnitFactor) return MakeNOP(*root, TransformKind::kColor, kFlatXYZEnd);
    return Make<LUMCompressXYZ>(*root, fixed);
  });
}

LUMResult MakeNullWhiteXYZ(LUMGlobals* root, LUMTransform** out) {
  return Procedure(root).Makes(out, [&] { return Make<LUMNullWhiteXYZ>(*root); });
}

LUMResult MakeExtractChannel(LUMGlobals* root, LUMTransform** out, Code space, uint32_t channel) {
  return Procedure(root).Makes(out, [&] {
    Require(space == "CMYK"_code, "uSpc"_code);
    // Exactly one flag, and below the full mask, so that the count of trailing zeros can serve as
    // an index into the four samples: flag 4 gives index 2.
    Require(std::has_single_bit(channel) && channel < kAllInks, "parm"_code);
    return Make<LUMExtractCMYK>(*root, static_cast<size_t>(std::countr_zero(channel)));
  });
}

LUMResult MakeSubsetChannels(LUMGlobals* root, LUMTransform** out, Code space, uint32_t channels) {
  return Procedure(root).Makes(out, [&] {
    Require(space == "CMYK"_code, "uSpc"_code);
    Require(channels != 0 && channels < kAllInks, "parm"_code);
    return Make<LUMSubsetCMYK>(*root, channels);
  });
}

}  // namespace lum
