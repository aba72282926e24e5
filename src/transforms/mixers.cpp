// Transforms that blend a colour into the destination's XYZ pixels, through a gray mask.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <numeric>

#include "frame/procedure.h"
#include "pixels/kernel_table.h"
#include "pixels/sample_scale.h"
#include "profiles/built_in.h"
#include "profiles/colour_maths.h"
#include "transforms/apply.h"
#include "transforms/link.h"
#include "transforms/procedures.h"

namespace lum {
namespace {

constexpr size_t kMaskLevels = 256;
// Word 0 is not a coordinate: LUMTintMixerXYZ keeps a tint's weight there.
constexpr size_t kX = 1, kY = 2, kZ = 3;  // words of a MixColor
constexpr int32_t kOne = kOne15;

MixColor ReadColor(const uint16_t* words) { return {words[0], words[kX], words[kY], words[kZ]}; }

// NaN fails both comparisons and is no opacity.
bool IsOpacity(double value) { return value >= 0 && value <= 1; }

// Full opacity wraps round to the negative mode, which covers.
MixMode ModeForOpacity(double opacity) { return static_cast<MixMode>(RoundHalfAway(opacity * kOne)); }

// On the scale of 32768, rounded.
int32_t Ratio(int32_t part, int32_t whole) { return (part * kOne + whole / 2) / whole; }

// The mask comes in as the source, and the destination holds the pixels to blend into, so it has
// to be filled before a mixer is applied.
class LUMMixerXYZ : public LUMTransform {
 protected:
  LUMMixerXYZ(LUMGlobals& root, NativeDepth depth)
      : LUMTransform(root, TransformKind::kMixer, kGrayEnd, kFlatXYZEnd, depth) {}
};

// For each gray, the share of the paper that the ink leaves bare: its luminance between black and white.
MixWeights ReadBareShares(LUMProfile& profile) {
  const ProfileRef xyz = FlatXYZProfile(profile.Root());
  std::array<uint8_t, kMaskLevels> grays;
  std::iota(grays.begin(), grays.end(), 0);
  alignas(8) std::array<MixColor, kMaskLevels> colors{};
  // BuildLink turns gray so that 0 is black, whatever the profile stores, which puts black at the
  // front of colors and bare paper at the back.
  ApplyPixels(*BuildLink(profile, xyz.Get(), kLUMRelativeColorimetric), grays.data(), colors.data(),
              kMaskLevels, "g8k0"_code, "PXYZ"_code);

  const uint16_t black = colors.front()[kY];
  const uint16_t white = colors.back()[kY];
  // Also keeps the divisor of Ratio from being 0.
  Require(black < white, "bPro"_code);
  MixWeights shares;
  std::ranges::transform(colors, shares.begin(), [&](const MixColor& color) {
    // Clamped because a gray in between can be darker than black or lighter than white. With black
    // 1000 and white 31000, a Y of 16000 gives 15000 * 32768 / 30000 = 16384, half bare. The
    // largest difference, 65535, still fits the int32_t sum in Ratio.
    return static_cast<uint16_t>(Ratio(std::clamp(color[kY], black, white) - black, white - black));
  });
  return shares;
}

class LUMSpotMixerXYZ final : public LUMMixerXYZ {
 public:
  LUMSpotMixerXYZ(LUMGlobals& root, const MixColor& color, double opacity, const MixWeights& ramp)
      : LUMMixerXYZ(root, NativeDepth::k16Bit), color_(color), mode_(ModeForOpacity(opacity)), ramp_(ramp) {
    // A second packing beside that of the base class, so Convert has to look at which of the two
    // it was given.
    inputPackings_.second = "g8k0"_code;
  }

  void Convert(const void* mask, void* pixels, uint32_t count, PixelPacking maskPacking,
               PixelPacking /*destinationPacking*/) override {
    // Any mask packing but "g8k0" goes to the 15-bit kernel.
    const auto mix = maskPacking == "g8k0"_code ? Kernels().mixSpot8 : Kernels().mixSpot15;
    mix(mask, pixels, count, color_, mode_, ramp_);
  }

 private:
  MixColor color_;
  MixMode mode_;
  MixWeights ramp_;
};

class LUMTintMixerXYZ final : public LUMMixerXYZ {
 public:
  LUMTintMixerXYZ(LUMGlobals& root, const uint16_t* tints, double opacity)
      : LUMMixerXYZ(root, NativeDepth::k16Bit), mode_(ModeForOpacity(opacity)) {
    inputPackings_ = {"g8k0"_code};
    int32_t farthest = 0;
    for (size_t i = 0; i < kMaskLevels; ++i) {
      tints_[i] = ReadColor(tints + i * std::tuple_size_v<MixColor>);
      // Weigh divides by the greatest distance in the whole table, so all the tints are read
      // before the first is weighed.
      farthest = std::max(farthest, DistanceFromWhite(tints_[i]));
    }
    for (MixColor& tint : tints_) Weigh(tint, farthest);
  }

  void ConvertNative(const void* mask, void* pixels, uint32_t count) override {
    Kernels().mixTint(mask, pixels, count, tints_, mode_);
  }

 private:
  static int32_t DistanceFromWhite(const MixColor& tint) {
    return std::max({std::abs(tint[kX] - kOne), std::abs(tint[kY] - kOne), std::abs(tint[kZ] - kOne)});
  }

  // A tint that only filters is used as it is. One that covers becomes a share of a solid ink, such that
  // the two together give the tint on white.
  void Weigh(MixColor& tint, int32_t farthest) const {
    const int32_t distance = DistanceFromWhite(tint);
    // White gets weight 0. In mode 0 the other tints get full weight and keep their colour. Past
    // this test distance, and so farthest, is at least 1.
    if (distance == 0 || mode_ == 0) {
      tint[0] = distance == 0 ? 0 : kOne;
      return;
    }
    // At least 1, since even a distance of 1 out of 32768 gives 1; the division by share below
    // relies on it.
    const int32_t share = Ratio(distance, farthest);
    tint[0] = static_cast<uint16_t>(share);
    for (const size_t word : {kX, kY, kZ}) {
      // With farthest 32768, a tint of 16384 in all three words has share 16384 and becomes the
      // solid ink 0, and half of that over white is 16384 again. A word above 32768 can come out
      // higher still, hence the upper bound.
      tint[word] =
          static_cast<uint16_t>(std::clamp(kOne - Ratio(kOne - tint[word], share), 0, int32_t{UINT16_MAX}));
    }
  }

  MixMode mode_;
  TintTable tints_;
};

class LUMAlphaMixerXYZ final : public LUMMixerXYZ {
 public:
  LUMAlphaMixerXYZ(LUMGlobals& root, const MixColor& color, double opacity)
      : LUMMixerXYZ(root, NativeDepth::k8Bit), color_(color) {
    // An int, because a uint8_t would wrap at 255 and the loop would not end.
    for (int mask = 0; mask <= UINT8_MAX; ++mask) {
      // Mask 0 covers most. At opacity 0.5 it covers 16384 and keeps 16384, mask 51 covers 13107
      // and keeps 19661, and mask 255 keeps all 32768.
      const int32_t covered = RoundHalfAway((UINT8_MAX - mask) * opacity * kOne / UINT8_MAX);
      weights_[static_cast<size_t>(mask)] = static_cast<uint16_t>(kOne - covered);
    }
  }

  void ConvertNative(const void* mask, void* pixels, uint32_t count) override {
    Kernels().mixAlpha(mask, pixels, count, color_, weights_);
  }

 private:
  MixColor color_;
  MixWeights weights_;
};

class LUMCheckerMixerXYZ final : public LUMMixerXYZ {
 public:
  static constexpr uint32_t kLargestSquare = 32;

  LUMCheckerMixerXYZ(LUMGlobals& root, const Checkerboard& board)
      : LUMMixerXYZ(root, NativeDepth::k8Bit), board_(board) {}

  // The colour depends on where a pixel lies, which a plain count of pixels does not tell, so this
  // takes the whole area and passes on the origins of the destination.
  void ApplyContiguous(const PackedPixels& mask, const PackedPixels& pixels, uint32_t rows,
                       uint32_t columns) override {
    Kernels().mixChecker(mask.data, pixels.data, rows, columns, pixels.rowOrigin, pixels.columnOrigin,
                         board_);
  }

 private:
  Checkerboard board_;
};

}  // namespace

LUMResult MakeSpotMixerXYZ(LUMGlobals* root, LUMTransform** out, const uint16_t* color, double opacity,
                           LUMProfile* profile) {
  return Procedure(root, profile).Makes(out, [&] {
    Require(color && IsOpacity(opacity), "parm"_code);
    return Make<LUMSpotMixerXYZ>(*root, ReadColor(color), opacity, ReadBareShares(*profile));
  });
}

LUMResult MakeTintMixerXYZ(LUMGlobals* root, LUMTransform** out, const uint16_t* tints, double opacity) {
  return Procedure(root).Makes(out, [&] {
    Require(tints && IsOpacity(opacity), "parm"_code);
    return Make<LUMTintMixerXYZ>(*root, tints, opacity);
  });
}

LUMResult MakeAlphaMixerXYZ(LUMGlobals* root, LUMTransform** out, const uint16_t* color, double opacity) {
  return Procedure(root).Makes(out, [&] {
    Require(color && IsOpacity(opacity), "parm"_code);
    return Make<LUMAlphaMixerXYZ>(*root, ReadColor(color), opacity);
  });
}

LUMResult MakeCheckerMixerXYZ(LUMGlobals* root, LUMTransform** out, uint32_t squareSize,
                              const uint16_t* firstColor, const uint16_t* secondColor) {
  return Procedure(root).Makes(out, [&] {
    Require(firstColor && secondColor, "parm"_code);
    // One bit at most: 0 and the powers of two up to 32 pass, while 24 fails with two bits and 64
    // by the limit.
    Require(std::popcount(squareSize) <= 1 && squareSize <= LUMCheckerMixerXYZ::kLargestSquare, "parm"_code);
    return Make<LUMCheckerMixerXYZ>(*root,
                                    Checkerboard{squareSize, ReadColor(firstColor), ReadColor(secondColor)});
  });
}

}  // namespace lum
