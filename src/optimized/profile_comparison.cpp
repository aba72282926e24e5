/*
 * Decides whether two profiles are the same or give nearly the same colours. Match goes from cheap
 * tests to dear ones: identity, colour space, original ID, a remembered answer, and only then
 * sampling. Sampling links both profiles to Lab, and from Lab if both can serve as output, and
 * runs each pair of links over the same inputs. The inputs go through in slices of at most 256
 * pixels, and the first slice with a difference beyond the tolerance ends the work.
 */
#include "optimized/profile_comparison.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "frame/procedure.h"
#include "optimized/kernels/pixel_loop.h"
#include "optimized/procedures.h"
#include "pixels/packing.h"
#include "pixels/sample_scale.h"
#include "profiles/built_in.h"
#include "transforms/apply.h"
#include "transforms/link.h"

namespace lum {
namespace {

constexpr int kDeviceTolerance = 655;   // 2% of full scale
// One unit of a* or b* is 128 counts here.
constexpr int64_t kLabTolerance = 256;  // 2 units of a* or b*

// The results of one slice of samples; a gray result is one word.
using Slice = std::array<Pixel16, 256>;

bool SampleWithinTolerance(const Slice& first, const Slice& second, Code space, uint32_t index) {
  const Pixel16& a = first[index];
  const Pixel16& b = second[index];
  switch (space) {
    // Gray results lie packed one word after another, so the index counts words from the start of
    // the slice and `a` and `b` do not apply.
    case "GRAY"_code:
      return std::abs(LoadPixel<uint16_t>(&first, index) - LoadPixel<uint16_t>(&second, index)) <=
             kDeviceTolerance;
    case "RGB "_code: return LargestDifference<3>(a, b) <= kDeviceTolerance;
    case "CMYK"_code: return LargestDifference<4>(a, b) <= kDeviceTolerance;
    case "Lab "_code: {
      // A unit of L* is about 2.5 times as many counts as one of a* or b*.
      const auto squared = [&](int i) { return int64_t{a[i] - b[i]} * (a[i] - b[i]); };
      // Dividing by 6, roughly 2.5 squared, brings L* to the scale of a* and b*. With a* and b*
      // equal, an L* difference of 627 counts passes (393129 / 6 = 65521, limit 65536) and 628
      // fails.
      return squared(1) / 6 + squared(2) + squared(3) <= kLabTolerance * kLabTolerance;
    }
    default: return true;
  }
}

bool SamplesWithinTolerance(const Slice& first, const Slice& second, Code space, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!SampleWithinTolerance(first, second, space, i)) return false;
  }
  return true;
}

// Both transforms write the packing chosen from the first one's output space, so the results
// compare word by word. `count` must not exceed the 256 pixels of a slice.
bool AgreeOnSlice(LUMTransform& first, LUMTransform& second, const void* pixels, uint32_t count,
                  Code packing) {
  const Code space = first.Output().space;
  const Code resultPacking = DefaultPacking(space, NativeDepth::k16Bit);
  // A slice holds four words a pixel; results of more channels are not compared.
  if (PackingBytesPerPixel(resultPacking) > static_cast<int32_t>(sizeof(Pixel16))) return false;
  alignas(8) Slice a{};
  alignas(8) Slice b{};
  ApplyPixels(first, pixels, a.data(), count, packing, resultPacking);
  ApplyPixels(second, pixels, b.data(), count, packing, resultPacking);
  return SamplesWithinTolerance(a, b, space, count);
}

// Each slice holds one value of the channel `outer` and every combination of the others.
bool AgreeOnLattice(LUMTransform& first, LUMTransform& second, uint32_t values, int outer) {
  const Code packing = DefaultPacking(first.Input().space, NativeDepth::k16Bit);
  // Three-channel pixels fill elements 1 to 3 and leave element 0 at zero; four-channel pixels
  // start at element 0.
  const int firstChannel = 4 - static_cast<int>(first.InputChannels());
  // Must stay within 256: 11 values in three channels give 121 pixels a slice, 6 values in four
  // channels give 216. Seven values in four channels would need 343.
  const uint32_t count = firstChannel == 0 ? values * values * values : values * values;
  // The first index gives 0 and the last exactly kOne15, so both ends of the range are sampled.
  const auto sample = [&](uint32_t index) { return static_cast<uint16_t>(kOne15 * index / (values - 1)); };
  alignas(8) Slice pixels{};
  for (uint32_t slice = 0; slice < values; ++slice) {
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t rest = i;
      // Reads `i` as a number in base `values`, lowest digit in channel 3; the outer channel takes
      // the slice number and uses up no digit. With 11 values and outer channel 1, i = 25 gives
      // channel 3 the step 3 and channel 2 the step 2.
      for (int channel = 3; channel >= firstChannel; --channel)
        pixels[i][channel] = sample(channel == outer ? slice : std::exchange(rest, rest / values) % values);
    }
    if (!AgreeOnSlice(first, second, pixels.data(), count, packing)) return false;
  }
  return true;
}

}  // namespace

bool TransformsAgreeOnSamples(LUMTransform& first, LUMTransform& second) {
  // Held over all slices, so that the resources need not be loaded anew for each one.
  const ScopedUse firstUse(first);
  const ScopedUse secondUse(second);
  switch (first.Input().space) {
    case "GRAY"_code: {
      std::array<uint8_t, 256> grays;
      // Gray has one channel, so all 256 byte values fit in a single slice and no lattice is
      // needed.
      std::iota(grays.begin(), grays.end(), 0);
      return AgreeOnSlice(first, second, grays.data(), grays.size(), "g8k0"_code);
    }
    case "RGB "_code:
    case "Lab "_code:
    case "XYZ "_code: return AgreeOnLattice(first, second, /*values=*/11, /*outer=*/1);
    case "CMYK"_code: return AgreeOnLattice(first, second, /*values=*/6, /*outer=*/3);
    default: return false;
  }
}

namespace {

// Both tags may point to the same data, in which case the perceptual intent has no table of its
// own.
bool HasOwnPerceptualTable(const LUMProfile& profile) {
  return profile.HasTag("B2A0"_code) && profile.HasTag("B2A1"_code) &&
         profile.TagOffset("B2A0"_code) != profile.TagOffset("B2A1"_code);
}

bool AreEquivalent(const LUMProfile& first, const LUMProfile& second) {
  return &first == &second ||
         (first.ColorSpace() == second.ColorSpace() && first.Fingerprint() == second.Fingerprint());
}

bool GiveSameColors(LUMProfile& first, LUMProfile& second) {
  switch (first.ColorSpace()) {
    // Sorting the two classes lets one comparison catch the pair in either order.
    case "GRAY"_code:
      // A gamma and a dot gain are different things, however alike their curves.
      if (std::minmax({first.Class(), second.Class()}) == std::pair("mntr"_code, "prtr"_code)) return false;
      break;
    case "RGB "_code:
      // Two positive answers settle the match without sampling; any other combination settles
      // nothing and falls through to it.
      if (first.IsColorMatchRGBCached() && second.IsColorMatchRGBCached()) return true;
      if (first.IsSRGBCached() && second.IsSRGBCached()) return true;
      break;
    case "CMYK"_code:
    case "Lab "_code:
    case "XYZ "_code: break;
    default: return false;
  }
  return ProfilesMatchBySampling(first, second);
}

// The colour spaces must be compared before sampling, which expects both links to take the same
// kind of input. The answer is kept in `second` under the fingerprint of `first`, so a call with
// the two swapped looks in the other profile.
bool Match(LUMProfile& first, LUMProfile& second) {
  if (AreEquivalent(first, second)) return true;
  if (first.ColorSpace() != second.ColorSpace()) return false;
  if (first.OriginalID() == second.OriginalID()) return true;
  if (const std::optional<bool> known = second.LookupMatch(first.Fingerprint())) return *known;
  const bool match = GiveSameColors(first, second);
  second.RememberMatch(first.Fingerprint(), match);
  return match;
}

}  // namespace

bool ProfilesMatchBySampling(LUMProfile& first, LUMProfile& second) {
  // Match has ruled this out already, but other callers, such as MatchesSRGB, come here directly.
  if (first.Fingerprint() == second.Fingerprint()) return true;
  const ProfileRef lab = LabD50Profile(first.Root());
  const auto agree = [&](auto link) {
    const TransformRef firstLink = link(first);
    return TransformsAgreeOnSamples(*firstLink, *link(second));
  };
  const auto toLab = [&](LUMProfile& profile) {
    return BuildLink(profile, lab.Get(), kLUMRelativeColorimetric);
  };
  if (!agree(toLab)) return false;
  // Without an output direction in both profiles, agreement towards Lab is all that can be
  // compared.
  if (!first.IsOutputCapable() || !second.IsOutputCapable()) return true;

  // The perceptual tables are compared only if both profiles have a separate one; otherwise both
  // links use the colorimetric intent, so that like is compared with like.
  const int32_t intent = HasOwnPerceptualTable(first) && HasOwnPerceptualTable(second)
                             ? kLUMPerceptual
                             : kLUMRelativeColorimetric;
  return agree([&](LUMProfile& profile) { return BuildLink(*lab, &profile, intent); });
}

LUMResult ProfilesEquivalent(LUMGlobals* root, LUMProfile* first, LUMProfile* second, uint32_t* equivalent) {
  return Procedure(root, first, second).Yields(equivalent, 0, [&] { return AreEquivalent(*first, *second); });
}

LUMResult ProfilesMatch(LUMGlobals* root, LUMProfile* first, LUMProfile* second, uint32_t* match) {
  return Procedure(root, first, second).Yields(match, 0, [&] { return Match(*first, *second); });
}

}  // namespace lum
