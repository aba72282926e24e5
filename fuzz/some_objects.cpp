/*
 * Turns the choices of an input into profiles and transforms for the fuzzers. SomeTransform
 * descends through SomeNestedTransform, which picks a leaf (a link, a simple transform, a table or
 * a mixer) or combines further nested transforms up to a fixed depth. Profiles come from built-in
 * codes or from bytes that are assembled once and then kept. Results of the library calls are not
 * checked here, so a refusal shows only as a null object, which may in turn be passed on as an
 * operand. Choices are consumed as they are drawn, so reordering the draws changes what an
 * existing input means.
 */
#include "some_objects.h"

#include <map>

#include "pixel_buffer.h"
#include "pixels/packing.h"
#include "support/lut_tags.h"

namespace lum::test {
namespace {

// Composites occur at depths 0 to 2 and depth 3 has only leaves. With at most two nested operands
// each, a transform has no more than 2 * 2 * 2 = 8 leaves at that depth.
constexpr int kMaxNesting = 3;

Code SomeSpace(Choices& choices) {
  return choices.OneOf({"XYZ "_code, "RGB "_code, "GRAY"_code, "Lab "_code, "CMYK"_code, "YCbr"_code,
                        "3CLR"_code, "4CLR"_code, "5CLR"_code});
}

std::vector<uint16_t> SomeXYZColors(Choices& choices, size_t count) {
  // Four 16-bit words for each color.
  std::vector<uint16_t> words(4 * count);
  choices.Fill({reinterpret_cast<uint8_t*>(words.data()), sizeof words[0] * words.size()});
  return words;
}

OwnedTransform SomeToning(Choices& choices, LUMProfile* source, LUMProfile* destination, int32_t intent,
                          const LUMOptionList* options) {
  LUMToningParams params = {
      .method = choices.OneOf<Code>({kLUMToneExposureGamma, kLUMToneHighlightCompression, kLUMToneCurves, 0}),
      .exposure = static_cast<float>(choices.NumberNear(1)),
      .gamma = static_cast<float>(choices.NumberNear(0.5))};
  // The curves in params point into these vectors, so they have to live until the transform is
  // made.
  std::vector<float> samples[3];
  for (size_t c = 0; c < 3 && params.method == kLUMToneCurves; ++c) {
    // A vector gets its final size before its address is taken, since resizing may move it. The
    // samples are raw bytes, so infinities and NaNs occur among them.
    samples[c].resize(choices.OneOf({2, 3, 300, 70000, 1, 0}));
    choices.Fill({reinterpret_cast<uint8_t*>(samples[c].data()), sizeof(float) * samples[c].size()});
    params.curves[c] = {static_cast<uint32_t>(samples[c].size()), static_cast<float>(choices.NumberNear(0)),
                        static_cast<float>(choices.NumberNear(4)), samples[c].data()};
  }
  OwnedTransform transform;
  lum.MakeHDRTransform(transform.Out(), source, destination, intent, &params, options);
  return transform;
}

OwnedTransform SomeMixer(Choices& choices) {
  const uint32_t kind = choices.Below(4);
  const double opacity = choices.NumberNear(0.5);
  // A tint mixer reads 256 colors, or 1024 words; the other kinds take a single one.
  const std::vector<uint16_t> colors = SomeXYZColors(choices, kind == 2 ? 256 : 1);
  OwnedTransform mixer;
  switch (kind) {
    case 0: lum.MakeAlphaMixerXYZ(mixer.Out(), colors.data(), opacity); break;
    case 1:
      lum.MakeSpotMixerXYZ(mixer.Out(), colors.data(), opacity,
                           choices.Rarely() ? SomeProfile(choices) : BuiltIn("DG20"_code));
      break;
    case 2: lum.MakeTintMixerXYZ(mixer.Out(), colors.data(), opacity); break;
    default:
      const uint32_t side = choices.WordNear(8);
      // The second color is a temporary, which lives until the call returns.
      lum.MakeCheckerMixerXYZ(mixer.Out(), side, colors.data(), SomeXYZColors(choices, 1).data());
  }
  return mixer;
}

OwnedTransform SomeTable(Choices& choices) {
  const Code space = SomeSpace(choices);
  // Sizes on both sides of 256 and of 65536, besides the smallest and none at all.
  const uint32_t count = choices.OneOf({256, 2, 1, 3, 255, 257, 40000, 70000, 0});
  // The block is made for exactly this count and number of channels, so a read past the last entry
  // is noticed.
  const PixelBuffer entries = PixelBuffer::Packed(choices, {space, ColorSpaceChannels(space)}, count);
  OwnedTransform table;
  lum.MakeTableTransform(table.Out(), space, count, entries.Packing(), entries.Pixels(), choices.Flag());
  return table;
}

OwnedTransform SomeSimpleTransform(Choices& choices) {
  OwnedTransform made;
  switch (choices.Below(5)) {
    case 0: lum.MakeNOPTransform(made.Out(), SomeSpace(choices)); break;
    case 1: lum.MakeCompressXYZ(made.Out(), choices.NumberNear(0.5)); break;
    case 2: lum.MakeNullWhiteXYZ(made.Out()); break;
    case 3: lum.MakeExtractChannel(made.Out(), "CMYK"_code, choices.WordNear(kLUMBlackChannel)); break;
    default: lum.MakeSubsetChannels(made.Out(), "CMYK"_code, choices.WordNear(kLUMCyanChannel));
  }
  return made;
}

// Links from and to flat XYZ are frequent, since that is where the transforms meet.
OwnedProfile SomeEnd(Choices& choices) {
  return choices.Flag() ? BuiltIn("fXYZ"_code) : SomeProfile(choices);
}

OwnedTransform SomeNestedTransform(Choices& choices, int nesting) {
  // Kinds 4 to 6 nest further, so at the greatest depth the draw is limited to 0 to 3.
  const uint32_t kind = choices.Below(nesting < kMaxNesting ? 7 : 4);
  switch (kind) {
    case 0: {
      // Separate declarators are evaluated from left to right, whereas the order of function
      // arguments is unspecified. Drawing both ends inside the call could give one input different
      // meanings under different compilers.
      const OwnedProfile source = SomeEnd(choices), destination = SomeEnd(choices);
      return SomeLink(choices, source, destination);
    }
    case 1: return SomeSimpleTransform(choices);
    case 2: return SomeTable(choices);
    case 3: return SomeMixer(choices);
  }
  const OwnedTransform first = SomeNestedTransform(choices, nesting + 1);
  OwnedTransform made;
  if (kind == 4) {
    lum.OptimizeTransform(made.Out(), first, choices.Options().data());
  } else if (kind == 5) {
    lum.ConcatTransforms(made.Out(), first, SomeNestedTransform(choices, nesting + 1));
  } else {
    // Mostly a real mixer, as an arbitrary transform would seldom fit that role.
    const OwnedTransform mixer =
        choices.Rarely() ? SomeNestedTransform(choices, nesting + 1) : SomeMixer(choices);
    lum.MergeTransforms(made.Out(), first, mixer, choices.Flag());
  }
  return made;
}

}  // namespace

OwnedProfile BuiltIn(Code code) {
  OwnedProfile profile;
  lum.ProfileFromCode(profile.Out(), code);
  return profile;
}

OwnedProfile Open(const Bytes& bytes) {
  OwnedProfile profile;
  lum.MakeBufferProfile(profile.Out(), bytes.data(), static_cast<uint32_t>(bytes.size()));
  return profile;
}

IccProfile ManyInkProfile(uint32_t inks) {
  // The function reads ink[1], so at least two inks are needed. With two inks at full strength the
  // lightness is 1 - 0.5 - 0.4 = 0.1. Two points per axis keep the table small, yet 15 inks still
  // make 2 ^ 15 = 32768 nodes.
  const Grid toLab = {inks, 3, 2, [](const std::vector<double>& ink) {
                        return std::vector{1 - 0.5 * ink[0] - 0.4 * ink.back(), 0.5 + 0.2 * ink[1], 0.5};
                      }};
  const Grid fromLab = {3, inks, 2,
                        [=](const std::vector<double>& lab) { return std::vector(inks, 1 - lab[0]); }};
  IccProfile profile = PressProfile();
  profile.space = CountedCode(inks, "nCLR"_code);
  return profile.Set("A2B0"_code, Lut16Tag(toLab)).Set("B2A0"_code, Lut16Tag(fromLab));
}

OwnedProfile SomeProfile(Choices& choices) {
  static const Bytes kPresses[] = {PressProfile().Build(),
                                   PressProfile().Set("B2A0"_code, Lut8Tag(LabToPress(4))).Build()};
  // Filled on demand, so the profile for each number of inks is assembled once in a run and not
  // for each input.
  static std::map<uint32_t, Bytes> manyInks;
  switch (choices.Below(4)) {
    case 2: return Open(kPresses[choices.Flag()]);
    case 3: {
      const uint32_t inks = choices.OneOf({2, 3, 4, 5, 6, 7, 8, 9, 15});
      if (!manyInks.contains(inks)) manyInks[inks] = ManyInkProfile(inks).Build();
      return Open(manyInks[inks]);
    }
    // Values 0 and 1 both end here, so half of the profiles are built-in ones.
    default: return BuiltIn(choices.OneOf(kBuiltInCodes));
  }
}

OwnedTransform SomeLink(Choices& choices, LUMProfile* source, LUMProfile* destination) {
  const int32_t intent = choices.Intent();
  // Held in a variable because the calls below get only a pointer to the first list.
  const std::vector<LUMOptionList> options = choices.Options();
  OwnedTransform link;
  switch (choices.Below(8)) {
    case 6: lum.MakeGamutTest(link.Out(), source, destination, intent, options.data()); break;
    case 7: return SomeToning(choices, source, destination, intent, options.data());
    // Values 0 to 5, so six of eight links are plain color transforms.
    default: lum.MakeColorTransform(link.Out(), source, destination, intent, options.data());
  }
  return link;
}

OwnedTransform SomeTransform(Choices& choices) { return SomeNestedTransform(choices, 0); }

}  // namespace lum::test
