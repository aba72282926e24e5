/*
 * Builds the transform that takes left-aligned codes of 1 to 16 bits to a destination profile.
 * Both entry points read the depths first and then choose a link by the source, the destination
 * and sometimes the depths. The general route stretches the channels with a small device link and
 * concatenates the ordinary link behind it. For certain sources and an sRGB destination a single
 * matrix or line per channel does the whole conversion, and the intent and options then play no
 * part. The depths travel back with the transform, so that the caller can check its samples
 * against them.
 */
#include "optimized/converter/depth_links.h"

#include <algorithm>

#include "construction/device_link.h"
#include "lum/converter.h"
#include "optimized/profile_comparison.h"
#include "profiles/built_in.h"
#include "profiles/tags/curve_tags.h"
#include "profiles/tags/lut_tag.h"
#include "transforms/composite.h"
#include "transforms/link.h"

namespace lum {
namespace {

constexpr uint8_t kWordBits = 16;
// The shortest depth with an entry in the offset table below, and the least at which a named
// extended space takes its direct route.
constexpr uint8_t kLeastExtendedBits = 9;

// To sRGB. The offsets put neutral chroma at the word 32768.
constexpr Matrix3x4 kFromSYCC = {{{{1.0, 0.0, 1.402, -0.7010106965743496},
                                   {1.0, -0.3441, -0.7141, 0.5291080735484855},
                                   {1.0, 1.772, 0.0, -0.8860135194934005}}}};
// The offsets cancel the chroma terms at neutral. In the first row 32768 / 65535 * 2.804 is
// 1.40202, which the last entry takes away, so red equals luma there.
constexpr Matrix3x4 kFromExtendedSYCC = {{{{1.0, 0.0, 2.804, -1.4020213931486991},
                                           {1.0, -0.6882, -1.4282, 1.058216147096971},
                                           {1.0, 3.544, 0.0003, -1.7721770412756541}}}};

// What takes e-sRGB's code for black to 0, for 9 to 16 bits.
constexpr std::array kExtendedRGBOffsets = {-0.7514610739315257, -0.7512169333065257, -0.7520409079159007,
                                            -0.7524986715877757, -0.7527122946346507, -0.7528191061580882,
                                            -0.7528648825252757, -0.7529411764705882};

// The channel count is checked before the loop because the array has four entries. The limits also
// protect FullScale: a depth of 0 would make it divide by zero, and one above 16 would make it
// shift by a negative count. RGB depths of 10, 12 and 20 become 10, 12, 16 and 16.
BitDepths ReadDepths(const LUMProfile& source, const uint8_t* given) {
  BitDepths depths = {kWordBits, kWordBits, kWordBits, kWordBits};
  Require(source.ChannelCount() <= depths.size(), "parm"_code);
  for (uint32_t c = 0; c < source.ChannelCount(); ++c) {
    Require(given[c] != 0, "parm"_code);
    depths[c] = std::min(given[c], kWordBits);
  }
  return depths;
}

CParametricCurveTag Identity() { return CParametricCurveTag({1.0}); }

// With an exponent of 1 the curve is slope * x + offset, on a scale where the largest word is 1.
CParametricCurveTag Line(double slope, double offset = 0) {
  return CParametricCurveTag({1.0, slope, offset});
}

// Stretches the largest code to the largest word.
CParametricCurveTag FullScale(int bits) { return Line(65535.0 / (((1 << bits) - 1) << (kWordBits - bits))); }

// The work is left to the M curves. The engine would bend a B curve so that it rises all the way, and white
// would no longer reach 255.
CLutTag NewConversion(const LUMProfile& source) {
  // The caller must still add one M curve for each channel, in channel order, and may add a
  // matrix.
  CLutTag conversion(source.Root(), "mAB "_code, {"A2B0"_code}, source.ChannelCount());
  for (uint32_t c = 0; c < source.ChannelCount(); ++c) conversion.AddBCurve(Identity());
  return conversion;
}

// Wraps the conversion in a temporary device link profile, which lives until BuildLink has
// returned. Perceptual is the intent that the tag A2B0 serves.
TransformRef LinkOf(const CLutTag& conversion, const LUMProfile& source, Code outputSpace) {
  return BuildLink(*MakeDeviceLinkProfile(source.Root(), source.ColorSpace(), outputSpace, conversion),
                   nullptr, kLUMPerceptual);
}

// `scaled` channels are stretched to full range, the rest left as they are; then the colours are converted.
TransformRef BuildScaledLink(LUMProfile& source, const DepthRequest& request, const BitDepths& depths,
                             uint32_t scaled) {
  CLutTag scaling = NewConversion(source);
  // For 10 bits the largest code is 1023 << 6, or 65472, so FullScale multiplies by 65535 / 65472
  // and full code reaches full word.
  for (uint32_t c = 0; c < source.ChannelCount(); ++c)
    scaling.AddMCurve(c < scaled ? FullScale(depths[c]) : Identity());
  // This link stays in the source's own colour space, so its result can feed the ordinary link
  // from the same source.
  const TransformRef first = LinkOf(scaling, source, source.ColorSpace());

  // The link builder ignores the flag for the absolute intent.
  const bool compensate = source.Root().OptionsWith(request.options).link.blackPointCompensation;
  return ConcatenateTransforms(*first, *BuildLink(source, &request.destination, request.intent,
                                                  {.blackPointCompensation = compensate}));
}

// Luma is stretched and chroma is not, because the matrix expects neutral at 32768. A left-aligned
// neutral code is already there at any depth: 128 << 8 and 512 << 6 both give 32768. The source
// must have three channels. The M curves act before the matrix.
TransformRef BuildYCCLink(const LUMProfile& source, const BitDepths& depths, const Matrix3x4& matrix) {
  CLutTag conversion = NewConversion(source);
  conversion.AddMCurve(FullScale(depths[0]));
  for (int c = 1; c < 3; ++c) conversion.AddMCurve(Identity());
  conversion.SetMatrix(matrix);
  return LinkOf(conversion, source, "RGB "_code);
}

// Cuts sRGB's range out of e-sRGB's.
TransformRef BuildRangeLink(const LUMProfile& source, const BitDepths& depths) {
  CLutTag conversion = NewConversion(source);
  for (int c = 0; c < 3; ++c) {
    // Depths below 9 count as 9, so this runs from 0 to 7 and stays within the eight offsets. For
    // 10 bits it is 1, the largest code is 1023 and the slope is 1023 / 2 / 255, about 2.006.
    const int extraBits = std::max(depths[c], kLeastExtendedBits) - kLeastExtendedBits;
    const double largestCode = (1 << (kLeastExtendedBits + extraBits)) - 1;
    conversion.AddMCurve(Line(largestCode / (1 << extraBits) / 255, kExtendedRGBOffsets[extraBits]));
  }
  return LinkOf(conversion, source, "RGB "_code);
}

// The colour space is compared first, which spares the sampling when the spaces already differ.
bool MatchesBuiltIn(LUMProfile& profile, Code space, Code builtIn) {
  return profile.ColorSpace() == space &&
         ProfilesMatchBySampling(profile, *ProfileFromBuiltInCode(profile.Root(), builtIn));
}

bool IsSRGB(LUMProfile& profile) { return MatchesBuiltIn(profile, "RGB "_code, "sRGB"_code); }

// Such a profile has white at 0xFF00, where a short code's largest value already lies.
bool IsVersion2Lab(const LUMProfile& profile) {
  // The white point must match exactly. A profile that is one unit off gets its channels stretched
  // like other sources.
  return profile.MajorVersion() == 2 && profile.ColorSpace() == "Lab "_code && profile.PCS() == "Lab "_code &&
         profile.MediaWhitePoint() == FixedXYZ{63190, 65536, 54061};
}

TransformRef LinkFromProfile(LUMProfile& source, const DepthRequest& request, const BitDepths& depths) {
  // The cheap test of the source's space comes first, so the destination is sampled only when a
  // direct route is possible.
  if ((source.ColorSpace() == "YCbr"_code || source.ColorSpace() == "RGB "_code) &&
      IsSRGB(request.destination)) {
    if (MatchesBuiltIn(source, "YCbr"_code, "sYC8"_code)) return BuildYCCLink(source, depths, kFromSYCC);
    if (MatchesBuiltIn(source, "YCbr"_code, "esY8"_code))
      return BuildYCCLink(source, depths, kFromExtendedSYCC);
    if (MatchesBuiltIn(source, "RGB "_code, "esRG"_code)) return BuildRangeLink(source, depths);
  }
  // With a count of 0 the scaling link has identity curves throughout, which leaves a version 2
  // Lab white of 0xFF00 where it is.
  return BuildScaledLink(source, request, depths, IsVersion2Lab(source) ? 0 : source.ChannelCount());
}

// The first three names are themselves codes of built-in profiles and pass straight through; the
// others need a translation or a profile made for them.
ProfileRef NamedProfile(LUMGlobals& root, Code space) {
  switch (space) {
    case kLUMConverterSRGB:
    case kLUMConverterROMMRGB:
    case kLUMConverterExtendedSRGB: return ProfileFromBuiltInCode(root, space);
    case kLUMConverterSGray: return ProfileFromBuiltInCode(root, "sGra"_code);
    case kLUMConverterSYCC: return SYCC16Profile(root);
    case kLUMConverterExtendedSYCC: return WideGamutYCCProfile(root);
    default: Fail("parm"_code);
  }
}

TransformRef LinkFromName(Code space, LUMProfile& source, const DepthRequest& request,
                          const BitDepths& depths) {
  // Channels that the source lacks hold 16, so they never lower the minimum. One channel of 8 bits
  // is enough to send an extended space down the general route.
  const bool wide = std::ranges::min(depths) >= kLeastExtendedBits;
  if (space == kLUMConverterSYCC && IsSRGB(request.destination))
    return BuildYCCLink(source, depths, kFromSYCC);
  if (space == kLUMConverterExtendedSYCC && wide && IsSRGB(request.destination))
    return BuildYCCLink(source, depths, kFromExtendedSYCC);
  if (space == kLUMConverterExtendedSRGB && wide && IsSRGB(request.destination))
    return BuildRangeLink(source, depths);
  // Stretching chroma would move its neutral value.
  return BuildScaledLink(source, request, depths,
                         source.ColorSpace() == "YCbr"_code ? 1 : source.ChannelCount());
}

}  // namespace

DepthLink BuildProfileDepthLink(LUMProfile& source, const DepthRequest& request) {
  const BitDepths depths = ReadDepths(source, request.depths);
  return {LinkFromProfile(source, request, depths), depths};
}

// The local reference keeps the named profile alive until the link has been built.
DepthLink BuildNamedDepthLink(Code space, const DepthRequest& request) {
  const ProfileRef source = NamedProfile(request.destination.Root(), space);
  const BitDepths depths = ReadDepths(*source, request.depths);
  return {LinkFromName(space, *source, request, depths), depths};
}

}  // namespace lum
