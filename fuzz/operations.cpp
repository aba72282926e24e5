/*
 * Drives the library as a host would, with the input choosing each call and its arguments.
 * UseProfile picks one operation; those that make a new profile may feed it back through
 * UseOffspring, and those that make a transform hand it to UseTransform, which applies it with
 * ApplyOnce. Refusals by the library are mostly ignored, while CheckSuccess and Check mark the
 * calls whose outcome is fixed. Null objects from failed calls are passed on and dropped by the
 * receiver.
 */
#include "operations.h"

#include <algorithm>
#include <array>

#include "harness.h"
#include "pixel_buffer.h"
#include "pixels/packing.h"
#include "some_objects.h"

namespace lum::test {
namespace {

constexpr Code kTags[] = {"desc"_code, "cprt"_code, "wtpt"_code, "A2B0"_code, "B2A0"_code,
                          "rTRC"_code, "kTRC"_code, "D2B0"_code, "none"_code};

uint32_t ChannelsOf(LUMProfile* profile) {
  Code space;
  lum.ProfileColorSpace(profile, &space);
  return ColorSpaceChannels(space);
}

void ReadText(Choices& choices, LUMString* text) {
  const uint32_t room = choices.OneOf({64, 1, 5, 1000});
  // Each buffer has exactly the room that is announced, so that a write beyond it leaves the
  // allocation. The temporaries last until their call returns.
  lum.StringASCII(text, std::vector<char>(room).data(), nullptr, room);
  lum.StringUnicode(text, std::vector<uint16_t>(room).data(), nullptr, room);
  lum.StringLocalized(text, std::vector<uint16_t>(room).data(), nullptr, room);
}

void Inspect(Choices& choices, LUMProfile* profile) {
  uint32_t word, size;
  for (const auto ask :
       {lum.ProfileInputCapable, lum.ProfileOutputCapable, lum.ProfileOverRange, lum.ProfileIntent})
    ask(profile, &word);
  for (const auto read : {lum.ProfileDescription, lum.ProfileCopyright, lum.ProfileFileName}) {
    OwnedString text;
    if (read(profile, text.Out()) == 0) ReadText(choices, text);
  }
  lum.ProfileID(profile, std::array<uint8_t, 16>().data());
  // Must succeed for every entry of kTags, whether or not the profile has that tag.
  CheckSuccess(lum.ProfileTagInfo(profile, choices.OneOf(kTags), &word, &size));
  // Asks for up to 255 bytes more than the tag holds, with a cap that bounds the buffer: 4000 +
  // 200 becomes 4096.
  size = std::min(size + choices.Byte(), 4096U);
  lum.ProfileCopyData(profile, word, size, Bytes(size).data());
  LUMColorantList colorants;
  lum.ProfileColorants(profile, &colorants);
}

void Compare(Choices& choices, LUMProfile* profile, LUMProfile* other) {
  uint32_t answer;
  choices.OneOf({lum.ProfilesEqual, lum.ProfilesEquivalent, lum.ProfilesMatch})(profile, other, &answer);
}

void Query(Choices& choices, LUMProfile* profile) {
  uint32_t answer;
  lum.QueryProfile(
      profile,
      choices.OneOf({kLUMQueryRaisedBlack, kLUMQueryDimWhite, kLUMQueryZeroIsWhite, kLUMQueryValidMonitor}),
      &answer);
  Compare(choices, profile, SomeProfile(choices));
}

void UseOffspring(Choices& choices, LUMProfile* offspring, LUMProfile* parent) {
  if (!offspring) return;
  Compare(choices, offspring, parent);
  // Each further generation costs at least this one byte, and Flag is false when none are left, so
  // the recursion through UseProfile ends.
  if (!choices.IsExhausted() && choices.Flag()) UseProfile(choices, offspring);
}

void Edit(Choices& choices, LUMProfile* profile) {
  OwnedProfile edited;
  LUMProfileHeader header;
  // Starting from the profile's own header leaves all fields but the two changed below as they
  // were.
  CheckSuccess(lum.ProfileHeader(profile, &header));
  switch (choices.Below(3)) {
    case 0: lum.SetProfileIntent(edited.Out(), profile, choices.Intent()); break;
    case 1:
      header.version = choices.OneOf({0x02100000, 0x04200000});
      header.profileClass = choices.OneOf({header.profileClass, "scnr"_code, "prtr"_code, "link"_code});
      lum.SetProfileHeader(edited.Out(), profile, &header);
      break;
    default:
      // Chosen in a statement of its own, because the call below already takes a decision for the
      // tag's name. The first choice is an empty tag.
      const Bytes tag = choices.OneOf({Bytes(), D50Tag(), TextTag("Edit"), GammaTag(1.8)});
      lum.SetProfileTag(edited.Out(), profile, choices.OneOf(kTags), static_cast<uint32_t>(tag.size()),
                        tag.data());
  }
  UseOffspring(choices, edited, profile);
}

void LinkAndApply(Choices& choices, LUMProfile* profile) {
  LUMProfileHeader header;
  CheckSuccess(lum.ProfileHeader(profile, &header));
  const bool standsAlone = header.profileClass == "link"_code || header.profileClass == "abst"_code;
  const bool isDestination = choices.Flag();
  // Drawn even if it is dropped on the next line, so the decisions that follow do not depend on
  // the profile's class.
  OwnedProfile other = SomeProfile(choices);
  // A device link or abstract profile used as the source is linked without a partner.
  if (standsAlone && !isDestination) other.Reset();
  UseTransform(choices,
               isDestination ? SomeLink(choices, other, profile) : SomeLink(choices, profile, other));
}

void WritePostScript(Choices& choices, LUMProfile* profile) {
  const auto extract = choices.OneOf({lum.ExtractCSA, lum.ExtractCRD});
  const int32_t intent = choices.Intent();
  uint32_t size = 0;
  // The first call only measures. The second gets that size or one byte less: for a measured 1200,
  // room for 1200 must succeed and 1199 must give strO.
  if (extract(profile, intent, nullptr, &size, 0) != 0) return;
  const uint32_t room = size - choices.Flag();
  const LUMResult result = extract(profile, intent, std::vector<char>(room).data(), nullptr, room);
  Check(result == (room == size ? 0 : "strO"_code), "a text of the size that was measured");
}

// Fits a record to the profile, and builds a profile from that.
template <class Params>
void Refit(Choices& choices, LUMProfile* profile, LUMResult (*extract)(LUMProfile*, Params*, uint32_t*),
           LUMResult (*make)(LUMProfile**, const Params*, int32_t, LUMString*), Params params = {}) {
  uint32_t exact;
  OwnedProfile rebuilt;
  // Either step may fail, which leaves the rebuilt profile null for UseOffspring to skip. The
  // record comes in by value, so a caller can supply buffers in it beforehand.
  if (extract(profile, &params, &exact) == 0) make(rebuilt.Out(), &params, kLUMProfileIntent, nullptr);
  UseOffspring(choices, rebuilt, profile);
}

void Extract(Choices& choices, LUMProfile* profile) {
  switch (choices.Below(5)) {
    case 0: return Refit(choices, profile, lum.ExtractCalRGB, lum.MakeCalRGB);
    case 1: return Refit(choices, profile, lum.ExtractSimpleRGB, lum.MakeSimpleRGB);
    case 2: return Refit(choices, profile, lum.ExtractCalGray, lum.MakeCalGray);
    case 3: return Refit(choices, profile, lum.ExtractCalLab, lum.MakeCalLab);
  }
  // Braces evaluate their entries from left to right, so two decisions are in a fixed order here.
  LUMCurveTable curve = {1 + choices.Below(2), choices.OneOf({256U, 3U, 4097U, 2U})};
  Bytes entries(curve.bytesPerEntry * curve.count);
  // The record only points to the entries, which have to outlive Refit. They take between 2 and
  // 8194 bytes.
  curve.entries = entries.data();
  Refit(choices, profile, lum.ExtractCalBlack, lum.MakeCalBlack, {.curve = curve});
}

void Derive(Choices& choices, LUMProfile* profile) {
  OwnedProfile derived;
  switch (choices.Below(3)) {
    case 0: lum.RestrictV2Profile(profile, derived.Out(), nullptr, nullptr); break;
    case 1: lum.RestrictJPEG2000(profile, derived.Out(), nullptr, nullptr); break;
    default: lum.MakeLinearRGB(profile, derived.Out(), nullptr);
  }
  UseOffspring(choices, derived, profile);
}

void UseAsInkOrDepthEnd(Choices& choices, LUMProfile* profile) {
  switch (choices.Below(3)) {
    case 0: return ConvertDepths(choices, profile, SomeProfile(choices));
    // Without a source, the profile serves as the destination of a conversion from one of the
    // converter's own spaces.
    case 1: return ConvertDepths(choices, nullptr, profile);
  }
  const uint16_t color[] = {0, 9000, 8000, 2000};
  OwnedTransform mixer;
  lum.MakeSpotMixerXYZ(mixer.Out(), color, 0.5, profile);
  UseTransform(choices, mixer);
}

}  // namespace

void ChooseScratch(Choices& choices) {
  // Five of the eight choices are 0 and keep the present root.
  if (const uint32_t blockSize = choices.OneOf({0, 0, 0, 0, 0, 97, 4096, 1 << 20})) PageScratch(blockSize);
}

void UseProfile(Choices& choices, LUMProfile* profile) {
  // Linking fills three of the ten places, the first among them, so it is also what an exhausted
  // input does.
  choices.OneOf({LinkAndApply, LinkAndApply, LinkAndApply, Inspect, Query, Edit, WritePostScript, Extract,
                 Derive, UseAsInkOrDepthEnd})(choices, profile);
}

void ApplyOnce(Choices& choices, LUMTransform* transform, uint32_t maxPixels) {
  PixelKind input, output;
  if (lum.TransformColorSpaces(transform, &input.space, &output.space) != 0) return;
  CheckSuccess(lum.TransformComponents(transform, &input.channels, &output.channels));
  const uint32_t rows = choices.OneOf({1, 1, 2, 3, 17, 0});
  // Keeps rows times columns below maxPixels, which must be at least 17 or the divisor could be 0.
  // With 64 pixels, an exhausted input gets 19 columns in one row; 17 rows leave a divisor of 3
  // and so at most 2 columns.
  const uint32_t columns = (choices.Below(maxPixels) + 19) % (maxPixels / std::max(rows, 1U));
  const std::vector<LUMOptionList> options = choices.Options();
  const PixelBuffer source = PixelBuffer::Any(choices, input, rows, columns);
  const PixelBuffer destination = PixelBuffer::Any(choices, output, rows, columns);

  // Copied before the transform runs, to compare whole blocks afterwards, gaps between pixels
  // included.
  const std::vector<Bytes> before = source.Blocks();
  const bool packed = source.Packing() != 0 && destination.Packing() != 0;
  // ApplyTransform takes a single run of packed pixels. Several rows, or a side described by
  // channels, need ApplyGeneral.
  if (packed && rows == 1) {
    lum.ApplyTransform(transform, source.Pixels(), destination.Pixels(), columns, source.Packing(),
                       destination.Packing(), options.data());
  } else {
    lum.ApplyGeneral(transform, source.Descriptor(), destination.Descriptor(), rows, columns, options.data());
  }
  Check(source.Blocks() == before, "an unchanged source");

  // Once more in place, where the result fits there.
  if (packed && PackingBytesPerPixel(source.Packing()) == PackingBytesPerPixel(destination.Packing())) {
    lum.ApplyTransform(transform, source.Pixels(), source.Pixels(), rows * columns, source.Packing(),
                       destination.Packing(), options.data());
  } else if (LUMBufferDescriptor inPlace = *source.Descriptor();
             !inPlace.packing && output.channels <= inPlace.channelCount) {
    inPlace.colorSpace = output.space;
    inPlace.channelCount = output.channels;
    lum.ApplyGeneral(transform, source.Descriptor(), &inPlace, rows, columns, options.data());
  }
}

void UseTransform(Choices& choices, LUMTransform* transform) {
  if (!transform) return;
  // One byte holds independent steps: both low bits set optimise, bit 2 purges, bit 3 loads, and
  // values from 0xF0 also set the engine. 0x0F does the first three, 0 just applies the transform.
  const uint8_t steps = choices.Byte();
  OwnedTransform optimized;
  // The optimised transform replaces only the local pointer; its owner above keeps it alive to the
  // end, and the caller keeps the original.
  if (steps % 4 == 3 && lum.OptimizeTransform(optimized.Out(), transform, choices.Options().data()) == 0)
    transform = optimized;
  if (steps & 4) CheckSuccess(lum.PurgeCaches(0, nullptr));
  if (steps >= 0xF0) lum.SetEngine(0, 0, nullptr, nullptr);
  const bool loaded = (steps & 8) && lum.LoadTransform(transform) == 0;
  ApplyOnce(choices, transform, /*maxPixels=*/64);
  // Only a load that succeeded is undone, and on the same transform.
  if (loaded) CheckSuccess(lum.UnloadTransform(transform));
}

void ConvertDepths(Choices& choices, LUMProfile* source, LUMProfile* destination) {
  // Decided even when a source profile makes it unnecessary, so the later decisions stay in place.
  const Code space =
      choices.OneOf({"sRGB"_code, "rRGB"_code, "sGry"_code, "esRG"_code, "sYCC"_code, "esYC"_code});
  // One depth for each source channel, all equal at first. The next line may give the last channel
  // any depth from 0 to 255.
  Bytes depths(source                 ? ChannelsOf(source)
               : space == "sGry"_code ? 1
                                      : 3,
               choices.OneOf({10, 8, 16, 1, 5, 9, 40}));
  if (!depths.empty() && choices.Flag()) depths.back() = choices.Byte();
  const int32_t intent = choices.Intent();
  const std::vector<LUMOptionList> options = choices.Options();
  KORContainer* converter = nullptr;
  // Either constructor returns an error to be released, and whether there is a converter is read
  // from the pointer alone.
  LUMHostReleaseError(
      source ? lum.NewProfileConverter(source, destination, depths.data(), intent, options.data(), &converter)
             : lum.NewColorSpaceConverter(space, destination, depths.data(), intent, options.data(),
                                          &converter));
  if (!converter) return;

  // Only the first five pixels are checked for stray low bits.
  const uint32_t count = choices.OneOf({7, 1, 33, 3000, 0});
  std::vector<uint16_t> samples(count * depths.size());
  choices.Fill({reinterpret_cast<uint8_t*>(samples.data()), sizeof samples[0] * samples.size()});
  // 0x8000 has only its top bit set, so these pixels have no stray low bits and the random ones
  // behind them can get through. With 7 pixels of 3 channels, the first 15 of 21 samples are
  // replaced.
  if (!choices.Rarely()) std::fill_n(samples.begin(), std::min(count, 5U) * depths.size(), 0x8000);
  LUMHostReleaseError(
      lum.Convert(converter, samples.data(), Bytes(count * ChannelsOf(destination)).data(), count));
  LUMHostReleaseContainer(converter);
}

}  // namespace lum::test
