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
  EngineKey key = {.input = {source.ColorSpace(), source.IsFlatXYZ()},
                   .output = {source.PCS()},
                   .flags = {.neutralBlack = flags.neutralBlack,
                             .overRange = flags.overRange,
                             .floatTags = flags.floatTags,
                             .collapseRuns = flags.collapseRuns},
                   .sourceDigest = TransformTagDigest(source, direction, request.intent, flags.floatTags)};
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
  key.inkDigest =
      TransformTagDigest(*request.destination, Direction::kDeviceToPCS, request.intent, /*floatTags=*/false);
  return key;
}

DestinationSteps ReadDestination(const EngineRequest& request, const EngineKey& key) {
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
    steps.Prepend(OnThreeChannels(MakeRec709EncodeCurve(root, 0, overRange)));
    steps.Prepend(OnThreeChannels(MakeSRGBDecodeCurve(root, 0, overRange)));
  } else if (key.videoEnd == VideoEnd::kDestination) {
    steps.Append(OnThreeChannels(MakeRec709DecodeCurve(root, 0, overRange)));
    steps.Append(OnThreeChannels(MakeSRGBEncodeCurve(root, 0, overRange)));
  }
  SimplifySteps(root, steps, key.input.space, key.output.space, /*keepGray=*/overRange);
  return std::move(steps);
}

template <class BuildSteps>
TransformRef FindOrCreate(LUMGlobals& root, const EngineKey& key, BuildSteps buildSteps) {
  if (TransformRef found = LUMEngineTransform::Find(root, key)) return found;
  return LUMEngineTransform::Create(root, key, buildSteps());
}

TransformRef MakePipelineTransform(const EngineRequest& request, const EngineKey& key) {
  return FindOrCreate(request.source.Root(), key, [&] { return BuildPipeline(request, key); });
}

bool AsksForBlackNeutrals(const EngineRequest& request, Code sourceSpace) {
  return request.flags.grayToBlack && request.source.ColorSpace() == sourceSpace &&
         !IsAbsolute(request.intent);
}

// The transform whose one table replaces the pipeline, if the request asks for one.
TransformRef MakeInkTableTransform(const EngineRequest& request, const EngineKey& plainKey) {
  LUMGlobals& root = request.source.Root();
  const LinkFlags& flags = request.flags;
  if (plainKey.input.space == "CMYK"_code && (flags.preserveBlack || flags.preservePrimaries)) {
    const auto build = flags.preservePrimaries ? &LinkFlags::preservePrimaries : &LinkFlags::preserveBlack;
    return FindOrCreate(root, SpecialKey(request, plainKey, build), [&] {
      return BuildBlackPreservingCMYKToCMYK(request, *MakePipelineTransform(request, plainKey));
    });
  }
  if (AsksForBlackNeutrals(request, "RGB "_code)) {
    return FindOrCreate(root, SpecialKey(request, plainKey, &LinkFlags::grayToBlack),
                        [&] { return BuildGrayToBlackRGBToCMYK(request); });
  }
  return nullptr;
}

}  // namespace

TransformRef MakeEngineTransform(const EngineRequest& request) {
  const EngineKey key = PlainKey(request);
  if (request.destination && key.output.space == "CMYK"_code) {
    if (AsksForBlackNeutrals(request, "GRAY"_code)) {
      return MakePipelineTransform(request, SpecialKey(request, key, &LinkFlags::grayToBlack));
    }
    TransformRef special;
    if (Attempt([&] { special = MakeInkTableTransform(request, key); }) && special) return special;
  }
  return MakePipelineTransform(request, key);
}

}  // namespace lum
