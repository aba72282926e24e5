/*
 * Finds or builds the engine transform for a request. PlainKey first boils the request down to a
 * key, which looks up an equal transform in the root and also steers the build, so whatever
 * changes the result has to be in it. BuildPipeline strings together the source's steps, a join
 * between the connection spaces and the destination's steps, then simplifies the whole. Some
 * requests that print in CMYK get a special build, under a key that SpecialKey derives from the
 * plain one.
 */
#include "engine/engine_builder.h"

#include "engine/engine_transform.h"
#include "engine/profile_steps.h"
#include "engine/readers/curve_builders.h"
#include "engine/simplify.h"
#include "engine/special_builds.h"
#include "profiles/profile.h"

namespace lum {
namespace {

// An intent beyond the ICC's four counts as the last.
bool IsAbsolute(int32_t intent) { return static_cast<uint32_t>(intent) >= kLUMAbsoluteColorimetric; }

Direction SourceDirection(const LUMProfile& source) {
  if (source.Class() == "link"_code) return Direction::kDeviceLink;
  return source.Class() == "abst"_code ? Direction::kAbstract : Direction::kDeviceToPCS;
}

// The white by which a profile's relative colours become absolute ones.
FixedXYZ MediaWhite(LUMProfile& profile, Direction direction, bool floatTags) {
  const FixedXYZ white = profile.MediaWhitePoint();
  // The eye adapts fully to a display, and these two tags hold absolute colours already.
  const bool isDisplay = profile.Class() == "mntr"_code && white[1] <= kFixedOne;
  const Code tag = ChooseTransformTag(profile, direction, kLUMAbsoluteColorimetric, floatTags);
  // Where both ends answer the same illuminant, PlainKey finds equal whites and leaves mediaWhites
  // unset, so the join becomes a relative one. A display whose white has a Y above kFixedOne is
  // not exempt as a display.
  return isDisplay || tag == "D2B3"_code || tag == "B2D3"_code ? profile.Illuminant() : white;
}

VideoEnd VideoEndOf(const LUMProfile& source, const LUMProfile& destination) {
  const bool fromVideo = source.IsVideoOrSceneReferred();
  if (fromVideo == destination.IsVideoOrSceneReferred()) return VideoEnd::kNeither;
  return fromVideo ? VideoEnd::kSource : VideoEnd::kDestination;
}

// The key of the transform without any special build.
EngineKey PlainKey(const EngineRequest& request) {
  LUMProfile& source = request.source;
  const Direction direction = SourceDirection(source);
  Require((request.destination != nullptr) == (direction == Direction::kDeviceToPCS), "bPro"_code);

  const LinkFlags& flags = request.flags;
  // The source's PCS is the output until a destination replaces it. The flags that ask for special
  // builds are left out, so that requests with and without them share the plain transform.
  EngineKey key = {.input = {source.ColorSpace(), source.IsFlatXYZ()},
                   .output = {source.PCS()},
                   .flags = {.neutralBlack = flags.neutralBlack,
                             .overRange = flags.overRange,
                             .floatTags = flags.floatTags,
                             .collapseRuns = flags.collapseRuns},
                   .sourceDigest = TransformTagDigest(source, direction, request.intent, flags.floatTags)};
  // With no destination there is no join. The request's blacks stay out of the key, and requests
  // that differ only in them share one transform.
  if (!request.destination) return key;

  LUMProfile& destination = *request.destination;
  key.output = {destination.ColorSpace(), destination.IsFlatXYZ()};
  key.sourceBlack = request.sourceBlack;
  key.destinationBlack = request.destinationBlack;
  key.destinationDigest =
      TransformTagDigest(destination, Direction::kPCSToDevice, request.intent, flags.floatTags);
  if (flags.renderScene) key.videoEnd = VideoEndOf(source, destination);
  if (IsAbsolute(request.intent)) {
    const MediaWhites whites = {MediaWhite(source, Direction::kDeviceToPCS, flags.floatTags),
                                MediaWhite(destination, Direction::kPCSToDevice, flags.floatTags)};
    if (whites.source != whites.destination) key.mediaWhites = whites;
  }
  return key;
}

// The same key for a special build, which also reads the destination backwards.
EngineKey SpecialKey(const EngineRequest& request, EngineKey key, bool LinkFlags::*build) {
  key.flags.*build = true;
  // The inks are read from device to connection space, while destinationDigest is taken for the
  // opposite direction. Without this digest, a change in the ink tag alone would go unnoticed.
  key.inkDigest =
      TransformTagDigest(*request.destination, Direction::kDeviceToPCS, request.intent, /*floatTags=*/false);
  return key;
}

DestinationSteps ReadDestination(const EngineRequest& request, const EngineKey& key) {
  // Only the build from gray to CMYK arrives here with this flag. For RGB the flagged key goes
  // with a ready table, and the pipeline is built under the plain key.
  if (key.flags.grayToBlack) return BuildBlackOnlySteps(*request.destination, request.intent);
  ProfileSteps read = BuildProfileSteps(*request.destination, Direction::kPCSToDevice, request.intent,
                                        {key.flags.overRange, key.flags.floatTags});
  return {std::move(read.steps), {read.pcs, read.white, key.destinationBlack}};
}

ICCStepList BuildPipeline(const EngineRequest& request, const EngineKey& key) {
  LUMGlobals& root = request.source.Root();
  const bool overRange = key.flags.overRange;
  StepOptions options = {overRange, key.flags.floatTags};
  if (key.flags.neutralBlack) options.neutralBlackL = key.sourceBlack;
  auto [steps, pcs, white] =
      BuildProfileSteps(request.source, SourceDirection(request.source), request.intent, options);

  if (request.destination) {
    const ConnectionEnd from = {pcs, white, key.sourceBlack};
    DestinationSteps destination = ReadDestination(request, key);
    steps.Append(key.mediaWhites ? MakeAbsoluteJoin(root, from, destination.end, *key.mediaWhites, overRange)
                                 : MakeRelativeJoin(root, from, destination.end, overRange));
    steps.Append(std::move(destination.steps));
  }

  if (key.videoEnd == VideoEnd::kSource) {
    // Prepending reverses these two lines: a pixel meets the sRGB decoding first, then the Rec.
    // 709 encoding, then the profile's own steps. The appended pair below runs in the order
    // written.
    steps.Prepend(OnThreeChannels(MakeRec709EncodeCurve(root, 0, overRange)));
    steps.Prepend(OnThreeChannels(MakeSRGBDecodeCurve(root, 0, overRange)));
  } else if (key.videoEnd == VideoEnd::kDestination) {
    steps.Append(OnThreeChannels(MakeRec709DecodeCurve(root, 0, overRange)));
    steps.Append(OnThreeChannels(MakeSRGBEncodeCurve(root, 0, overRange)));
  }
  SimplifySteps(root, steps, key.input.space, key.output.space, /*keepGray=*/overRange);
  return std::move(steps);
}

// A transform built before for the same key. The key holds all that the build reads but the profiles'
// versions, so a version that the build would refuse is refused here too.
TransformRef FindBuilt(const EngineRequest& request, const EngineKey& key) {
  TransformRef found = LUMEngineTransform::Find(request.source.Root(), key);
  if (found) {
    RequireReadableVersion(request.source);
    if (request.destination) RequireReadableVersion(*request.destination);
  }
  return found;
}

TransformRef MakePipelineTransform(const EngineRequest& request, const EngineKey& key) {
  if (TransformRef found = FindBuilt(request, key)) return found;
  return LUMEngineTransform::Create(request.source.Root(), key, BuildPipeline(request, key));
}

// Swallows every exception, so it belongs only around work whose result the caller can do without.
template <class Work>
TransformRef NullOnAnyFailure(Work work) {
  try {
    return work();
  } catch (...) {
    return nullptr;
  }
}

// The transform whose one table, `buildTable(plain)`, replaces the plain pipeline. The plain transform gives
// the same colours with other inks, so it stands in on any failure, even a lack of memory. It keeps its own
// key, and the next request tries again.
template <class BuildTable>
TransformRef MakeInkTableTransform(const EngineRequest& request, const EngineKey& plainKey,
                                   bool LinkFlags::*build, BuildTable buildTable) {
  LUMGlobals& root = request.source.Root();
  // A function and not a value, so that the digest in SpecialKey is taken inside NullOnAnyFailure
  // at each use, and a failure there also ends in the plain transform.
  const auto key = [&] { return SpecialKey(request, plainKey, build); };
  if (TransformRef found = NullOnAnyFailure([&] { return FindBuilt(request, key()); })) {
    return found;
  }
  // Not guarded: without the plain transform there is nothing to fall back on, so a failure here
  // has to reach the caller.
  const TransformRef plain = MakePipelineTransform(request, plainKey);
  const TransformRef special =
      NullOnAnyFailure([&] { return LUMEngineTransform::Create(root, key(), buildTable(*plain)); });
  return special ? special : plain;
}

}  // namespace

TransformRef MakeEngineTransform(const EngineRequest& request) {
  const EngineKey key = PlainKey(request);
  const LinkFlags& flags = request.flags;
  // The test for a destination keeps out device links, which may also run from CMYK to CMYK but
  // have no destination for SpecialKey to read.
  const auto printsFrom = [&](Code space) {
    return request.destination && key.input.space == space && key.output.space == "CMYK"_code;
  };

  // When both flags are set, preservePrimaries wins and is the only one of the two in the key.
  if (printsFrom("CMYK"_code) && (flags.preserveBlack || flags.preservePrimaries)) {
    return MakeInkTableTransform(
        request, key, flags.preservePrimaries ? &LinkFlags::preservePrimaries : &LinkFlags::preserveBlack,
        [&](LUMTransform& plain) { return BuildBlackPreservingCMYKToCMYK(request, plain); });
  }
  // Absolute intents skip this block and get the plain transform, as does a source that is neither
  // RGB nor gray.
  if (flags.grayToBlack && !IsAbsolute(request.intent)) {
    if (printsFrom("RGB "_code)) {
      return MakeInkTableTransform(request, key, &LinkFlags::grayToBlack,
                                   [&](LUMTransform&) { return BuildGrayToBlackRGBToCMYK(request); });
    }
    if (printsFrom("GRAY"_code)) {
      // No ink table is needed here: the flag in the key makes ReadDestination build black-only
      // steps. A failure therefore reaches the caller and does not yield the plain transform.
      return MakePipelineTransform(request, SpecialKey(request, key, &LinkFlags::grayToBlack));
    }
  }
  return MakePipelineTransform(request, key);
}

}  // namespace lum
