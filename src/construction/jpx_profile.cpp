// Input profiles for JPEG 2000 images in CIELAB.
//
// With inputs u in 0..1, CIELAB's three f-values are linear in them, so a grid of two points mixes them
// exactly. Curves then undo the cube root, and a matrix applies the white, adapts it and encodes the result.
#include <cmath>
#include <cstdio>

#include "construction/common_tags.h"
#include "construction/connection_space.h"
#include "construction/illuminants.h"
#include "construction/procedures.h"
#include "frame/procedure.h"
#include "profiles/built_in.h"
#include "profiles/tags/curve_tags.h"
#include "profiles/tags/lut_tag.h"
#include "profiles/tags/value_tags.h"

namespace lum {
namespace {

using JPXLabParams = LUMJPXLabParams;
static_assert(sizeof(JPXLabParams) == 28);

using BitCounts = std::span<const uint8_t, 3>;
constexpr uint8_t kMostBits = 38;

// The f-value of zero, and the slope of the straight part of the inverse of f.
constexpr double kFOfZero = 16.0 / 116;
constexpr double kToeSlope = 108.0 / 841;

uint64_t LargestCode(uint8_t bits) { return (uint64_t{1} << bits) - 1; }

bool IsChromaInBounds(uint32_t range, uint32_t offset, uint8_t bits, uint32_t unitsPerF) {
  const uint64_t largest = LargestCode(bits);
  return range != 0 && range <= 2 * unitsPerF * largest && offset <= largest + unitsPerF * largest / range;
}

bool IsInBounds(BitCounts bits, const JPXLabParams& params) {
  const uint64_t largestL = LargestCode(bits[0]);
  return params.rangeL != 0 && params.rangeL <= 100 * largestL && params.offsetL <= largestL &&
         IsChromaInBounds(params.rangeA, params.offsetA, bits[1], 500) &&
         IsChromaInBounds(params.rangeB, params.offsetB, bits[2], 200);
}

// An f-value as a function of a grid output v in 0..1: span v - offset + 16/116.
struct FRamp {
  double span;
  double offset;

  double Top() const { return span + kFOfZero - offset; }
  double TopCubed() const { return Top() * Top() * Top(); }

  // The inverse of f, divided by its value at the top so that it stays within 0..1.
  CParametricCurveTag Curve() const {
    return CParametricCurveTag({3, span / Top(), (kFOfZero - offset) / Top(), kToeSlope * span / TopCubed(),
                                (offset + 2.0 / 29) / span, 0, -kToeSlope * offset / TopCubed()});
  }
};

class LabDecoding {
 public:
  // Offsets are in code values.
  LabDecoding(BitCounts bits, const Triple& ranges, const Triple& offsets)
      : spanL_(ranges[0] / 116), spanA_(ranges[1] / 500), spanB_(ranges[2] / 200) {
    const auto largest = [&](int channel) { return static_cast<double>(LargestCode(bits[channel])); };
    const double offsetL = spanL_ * offsets[0] / largest(0);
    ramps_ = {{{spanL_ + spanA_, offsets[1] / largest(1) * spanA_ + offsetL},
               {spanL_, offsetL},
               {spanL_ + spanB_, (1 - offsets[2] / largest(2)) * spanB_ + offsetL}}};
  }

  // `fromRelativeXYZ` takes XYZ relative to the image's white to the tag's outputs.
  CLutTag Table(LUMGlobals& root, std::initializer_list<Code> signatures,
                const Matrix3x4& fromRelativeXYZ) const {
    CLutTag table(root, "mAB "_code, signatures, 3);
    for (const FRamp& ramp : ramps_) {
      table.AddACurve(CTRCTag());
      table.AddMCurve(ramp.Curve());
      table.AddBCurve(CTRCTag());
    }
    table.SetCLUT(std::array<uint8_t, 3>{2, 2, 2}, Grid());
    const Triple tops = {ramps_[0].TopCubed(), ramps_[1].TopCubed(), ramps_[2].TopCubed()};
    table.SetMatrix(Matrix3x4::Multiply(fromRelativeXYZ, Matrix3x4::Diagonal(tops)));
    return table;
  }

 private:
  std::array<uint16_t, 24> Grid() const {
    std::array<uint16_t, 24> entries;
    for (int node = 0; node < 8; ++node) {
      const int l = node >> 2;
      const int a = node >> 1 & 1;
      const int b = node & 1;
      entries[3 * node] = EncodeUnit16((spanL_ * l + spanA_ * a) / ramps_[0].span);
      entries[3 * node + 1] = EncodeUnit16(l);
      entries[3 * node + 2] = EncodeUnit16((spanL_ * l + spanB_ * (1 - b)) / ramps_[2].span);
    }
    return entries;
  }

  // How far each channel moves an f-value over its whole range.
  double spanL_;
  double spanA_;
  double spanB_;
  std::array<FRamp, 3> ramps_;  // of X, Y and Z
};

LabDecoding DecodingOf(BitCounts bits, const JPXLabParams* params) {
  if (!params) return {bits, {100, 170, 200}, {0, std::ldexp(0.5, bits[1]), std::ldexp(0.375, bits[2])}};
  const auto triple = [](double l, double a, double b) { return Triple{l, a, b}; };
  return {bits, triple(params->rangeL, params->rangeA, params->rangeB),
          triple(params->offsetL, params->offsetA, params->offsetB)};
}

Text Describe(LUMGlobals& root, BitCounts bits, const JPXLabParams* params, const Illuminant& illuminant) {
  char details[128] = "default parameters";
  if (params) {
    std::snprintf(details, sizeof details, "RL:%u OL:%u Ra:%u Oa:%u Rb:%u Ob:%u IL:%s", params->rangeL,
                  params->offsetL, params->rangeA, params->offsetA, params->rangeB, params->offsetB,
                  illuminant.name.c_str());
  }
  char text[192];
  std::snprintf(text, sizeof text, "JPX CIELAB bits/ch:(%d,%d,%d) %s", bits[0], bits[1], bits[2], details);
  return {text, root};
}

ProfileRef MakeJPXLabProfile(LUMGlobals& root, BitCounts bits, const JPXLabParams* params) {
  for (const uint8_t count : bits) Require(count >= 1 && count <= kMostBits, "parm"_code);
  Require(!params || IsInBounds(bits, *params), "parm"_code);
  const Illuminant illuminant =
      IlluminantFromCode(root, params ? params->illuminant : Code{kLUMIlluminantD50});

  ProfileWriter writer(
      root,
      NewHeader({0x04000000, "scnr"_code, "3CLR"_code, "XYZ "_code, kLUMRelativeColorimetric, {2002, 9, 1}}));
  AddVersion4Tags(writer, Describe(root, bits, params, illuminant), kNominalD50);
  writer.AddTag(CChromaticAdaptationTag(illuminant.toD50));

  const LabDecoding decoding = DecodingOf(bits, params);
  const Matrix3x4 toXYZ = Matrix3x4::Multiply(illuminant.toD50, Matrix3x4::Diagonal(illuminant.white));
  writer.AddTag(
      decoding.Table(root, {"A2B0"_code, "A2B2"_code}, Matrix3x4::Multiply(PerceptualEncoding(), toXYZ)));
  writer.AddTag(decoding.Table(root, {"A2B1"_code}, Matrix3x4::Multiply(ColorimetricEncoding(), toXYZ)));
  return writer.MakeProfile();
}

}  // namespace

LUMResult ProfileFromJPXLabParams(LUMGlobals* root, LUMProfile** profile, const uint8_t* bits,
                                  const LUMJPXLabParams* params) {
  return Procedure(root).Needs(bits).Makes(
      profile, [&] { return MakeJPXLabProfile(*root, BitCounts(bits, 3), params); });
}

LUMResult ProfileFromJPXJabParams(LUMGlobals* root, LUMProfile** profile, const void* params,
                                  const void* /*unused*/) {
  return Procedure(root).Needs(params).Makes(profile, [&] { return LabD50Profile(*root); });
}

}  // namespace lum
