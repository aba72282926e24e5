/*
 * Turns a pair of profiles into a transform. BuildLink settles the intent, the flags, the engine
 * and the black points in a LinkPlan, BuildLinkWithGrayInversion puts gray inversions around the
 * result, and BuildEngineLink chooses between the external and the built-in engine. Black point
 * compensation with an external engine can split the link into two halves that meet in Lab, with
 * the black scaled between them, and a gamut test sends Lab through the destination and back.
 * Requests of the host come in through BuildLinkForHost, which adds a wrapper when
 * options.rebuildOnEngineChange asks for it.
 */
#include "transforms/link.h"

#include "engine/engine_builder.h"
#include "frame/procedure.h"
#include "optimized/gamut_test.h"
#include "profiles/built_in.h"
#include "transforms/composite.h"
#include "transforms/engine_list.h"
#include "transforms/external_transform.h"
#include "transforms/procedures.h"
#include "transforms/simple.h"
#include "transforms/wrappers.h"

namespace lum {
namespace {

bool IsColorimetric(int32_t intent) { return intent != kLUMPerceptual && intent != kLUMSaturation; }

// From version 4 on, the other two intents map black to that of the perceptual reference medium.
uint16_t V4PerceptualBlackPoint(const LUMProfile& profile, int32_t intent) {
  constexpr uint16_t kReferenceMediumBlack = 1028;  // L* 3.14
  return !IsColorimetric(intent) && profile.MajorVersion() > 2 ? kReferenceMediumBlack : 0;
}

bool ConvertAlike(const LUMProfile& a, const LUMProfile& b) {
  return &a == &b || (a.ColorSpace() == b.ColorSpace() && a.Fingerprint() == b.Fingerprint());
}

// Drops the flags that mean nothing for the two colour spaces, and adds what the others imply.
void FitFlagsToProfiles(LinkPlan& plan) {
  // Needs a destination, so BuildLink returns for device links before it calls this.
  const Code from = plan.source.ColorSpace();
  const Code to = plan.destination->ColorSpace();
  const bool relative = plan.intent != kLUMAbsoluteColorimetric;
  const bool fromInks = from == "CMYK"_code;
  const bool toInks = to == "CMYK"_code;
  const bool toLight = to == "RGB "_code || to == "XYZ "_code || to == "GRAY"_code;

  LinkFlags& flags = plan.flags;
  // The &= can only clear a flag; what the host did not ask for stays off.
  flags.neutralBlack &= relative && fromInks && toLight && plan.source.PCS() == "Lab "_code;
  flags.preserveBlack &= relative && fromInks && toInks;
  flags.preservePrimaries &= relative && fromInks && toInks;
  flags.grayToBlack &= !fromInks && toInks;

  const bool preservesInks = flags.preserveBlack || flags.preservePrimaries;
  // Comes after the flags above are cut down, so that only one that still applies brings
  // compensation with it. Absolute colorimetric has none.
  flags.blackPointCompensation =
      relative && (flags.blackPointCompensation || flags.neutralBlack || preservesInks);
  if (preservesInks || flags.grayToBlack) {
    flags.overRange = false;
    plan.engine = {};
  }
}

// From Lab to Lab, by the built-in engine.
TransformRef BuildBlackScaling(LUMProfile& lab, uint16_t fromBlack, uint16_t toBlack, LinkFlags flags = {}) {
  // Goes past BuildLink, which would see the same profile at both ends and return a NOP.
  return BuildLinkWithGrayInversion({lab, &lab, kLUMRelativeColorimetric, {}, fromBlack, toBlack, flags});
}

// An external engine converts to Lab and from it, and the built-in one scales the black in between.
TransformRef BuildLinkThroughLab(const LinkPlan& plan) {
  const ProfileRef lab = LabD50Profile(plan.source.Root());
  // Compensation is left out, so that the two BuildLink calls below do not come back here.
  const LinkFlags flags = {.overRange = plan.flags.overRange,
                           .floatTags = plan.flags.floatTags,
                           .collapseRuns = plan.flags.collapseRuns};
  const auto flagsFor = [&](const LUMProfile& end, const LUMProfile& otherEnd) {
    LinkFlags own = flags;
    // Each half has Lab at its other end, so whether to render the scene is decided from the two
    // real profiles.
    own.renderScene =
        plan.flags.renderScene && end.IsVideoOrSceneReferred() && !otherEnd.IsVideoOrSceneReferred();
    return own;
  };

  const TransformRef toLab =
      BuildLink(plan.source, lab.Get(), plan.intent, flagsFor(plan.source, *plan.destination), plan.engine);
  const TransformRef scaling = BuildBlackScaling(*lab, plan.sourceBlack, plan.destinationBlack, flags);
  const TransformRef fromLab =
      BuildLink(*lab, plan.destination, plan.intent, flagsFor(*plan.destination, plan.source), plan.engine);
  return ConcatenateTransforms(*ConcatenateTransforms(*toLab, *scaling), *fromLab);
}

TransformRef BuildCompensatedLink(LinkPlan plan) {
  if (SkipBlackPointEstimation(plan.engine)) {
    // This engine finds the black points itself, so the plan keeps both at 0 and asks for
    // compensation with the one flag.
    plan.flags = {.blackPointCompensation = true};
    return BuildLinkWithGrayInversion(plan);
  }
  // From here the two black points carry the compensation. Left set, the flag would send
  // BuildEngineLink back to BuildLink, and so round again.
  plan.flags.blackPointCompensation = false;
  plan.sourceBlack = plan.source.SourceBlackPointCached(plan.intent, plan.engine);
  plan.destinationBlack = plan.destination->DestinationBlackPointCached(plan.intent, plan.engine);
  // The built-in engine scales black as part of the link, and equal black points need no scaling;
  // anything else goes through Lab.
  const bool scalesAlone = plan.engine.cms == 0 || plan.sourceBlack == plan.destinationBlack;
  return scalesAlone ? BuildLinkWithGrayInversion(plan) : BuildLinkThroughLab(plan);
}

// The source's colours in Lab, their black moved to where a colorimetric trip through the destination has it.
TransformRef BuildGamutTestInput(const LinkPlan& plan, LUMProfile& lab, int32_t testIntent) {
  TransformRef toLab = BuildLink(plan.source, &lab, plan.intent, {}, plan.engine);
  const bool compensate = plan.flags.blackPointCompensation;
  if (!compensate && IsColorimetric(plan.intent)) return toLab;

  // Without compensation the intent is perceptual or saturation here, so the black to move is the
  // destination's own under that intent.
  const uint16_t fromBlack = compensate
                                 ? plan.source.SourceBlackPointCached(plan.intent, plan.engine)
                                 : plan.destination->DestinationBlackPointCached(plan.intent, plan.engine);
  const uint16_t toBlack = plan.destination->DestinationBlackPointCached(testIntent, plan.engine);
  if (fromBlack == toBlack) return toLab;
  return ConcatenateTransforms(*toLab, *BuildBlackScaling(lab, fromBlack, toBlack));
}

TransformRef BuildGamutTest(const LinkPlan& plan) {
  const ProfileRef lab = LabD50Profile(plan.source.Root());
  const int32_t testIntent = IsColorimetric(plan.intent) ? plan.intent : kLUMRelativeColorimetric;
  const TransformRef input = BuildGamutTestInput(plan, *lab, testIntent);
  // Both legs go past BuildLink, so a Lab destination is not cut short to a NOP, and both black
  // points stay at 0.
  const TransformRef there = BuildLinkWithGrayInversion({*lab, plan.destination, testIntent, plan.engine});
  const TransformRef back =
      BuildLinkWithGrayInversion({*plan.destination, lab.Get(), testIntent, plan.engine});
  return ConcatenateTransforms(*input, *MakeGamutTestFromRoundTrip(*ConcatenateTransforms(*there, *back)));
}

TransformRef BuildLinkForHost(LUMProfile& source, LUMProfile* destination, int32_t intent,
                              const LUMOptions& options, TransformKind kind) {
  intent = ResolveIntent(source, intent);
  const EngineChoice engine = CurrentEngineChoice(source.Root(), options.engine);
  TransformRef link = BuildLink(source, destination, intent, options.link, engine, kind);
  // A NOP is chosen without regard to the engine, so it needs no wrapper.
  if (!options.rebuildOnEngineChange || link->IsNOP()) return link;

  // FitFlagsToProfiles drops compensation for absolute colorimetric too, so requests that differ
  // only in that flag give the wrapper the same values.
  const bool compensate = options.link.blackPointCompensation && intent != kLUMAbsoluteColorimetric;
  return FindOrMakeBinaryWrapper(*link, {&source, destination, intent, compensate, engine, kind});
}

}  // namespace

int32_t ResolveIntent(const LUMProfile& source, int32_t intent) {
  return intent == kLUMProfileIntent ? static_cast<int32_t>(source.Header().intent) : intent;
}

TransformRef BuildLink(LUMProfile& source, LUMProfile* destination, int32_t intent, LinkFlags flags,
                       EngineChoice engine, TransformKind kind) {
  LinkPlan plan = {source, destination, ResolveIntent(source, intent), engine};
  // The kind and the flags passed in have no effect on this path; the plan keeps its defaults.
  if (!destination) return BuildLinkWithGrayInversion(plan);
  if (ConvertAlike(source, *destination)) {
    return MakeNOP(source.Root(), kind, {source.ColorSpace(), source.IsFlatXYZ()});
  }

  plan.flags = flags;
  // Has to come before the tests below, since it can change both the compensation flag and the
  // engine.
  FitFlagsToProfiles(plan);
  if (kind != TransformKind::kColor) return BuildGamutTest(plan);
  if (plan.flags.blackPointCompensation) return BuildCompensatedLink(plan);

  // For perceptual from version 2 to version 4 this scales 0 to 1028; with version 4 at both ends
  // the two are equal and black stays.
  plan.sourceBlack = V4PerceptualBlackPoint(source, plan.intent);
  plan.destinationBlack = V4PerceptualBlackPoint(*destination, plan.intent);
  return BuildLinkWithGrayInversion(plan);
}

TransformRef BuildEngineLink(const LinkPlan& plan) {
  if (plan.engine.cms != 0) {
    TransformRef external;
    if (Attempt([&] { external = MakeExternalTransform(plan); })) return external;
  }
  if (plan.flags.blackPointCompensation) {
    // Compensation still set means that the external engine was to find the black points. Going
    // back without an engine has BuildCompensatedLink look them up for the built-in one.
    return BuildLink(plan.source, plan.destination, plan.intent,
                     {.blackPointCompensation = true, .collapseRuns = plan.flags.collapseRuns});
  }
  return MakeEngineTransform(
      {plan.source, plan.destination, plan.intent, plan.sourceBlack, plan.destinationBlack, plan.flags});
}

TransformRef BuildLinkWithGrayInversion(const LinkPlan& plan) {
  TransformRef link = BuildEngineLink(plan);
  if (!plan.destination) return link;

  const bool invertSource = plan.source.IsInvertedGrayCached(plan.engine);
  const bool invertDestination = plan.destination->IsInvertedGrayCached(plan.engine);
  if (!invertSource && !invertDestination) return link;

  const TransformRef inversion = MakeInvertGrayTransform(link->Root());
  // The source's inversion goes in front and the destination's behind, and one transform serves
  // both.
  if (invertSource) link = ConcatenateTransforms(*inversion, *link);
  if (invertDestination) link = ConcatenateTransforms(*link, *inversion);
  return link;
}

LUMResult MakeColorTransform(LUMGlobals* root, LUMTransform** out, LUMProfile* source,
                             LUMProfile* destination, int32_t intent, const LUMOptionList* list) {
  return Procedure(root, source, Optional(destination)).Makes(out, [&] {
    return BuildLinkForHost(*source, destination, intent, root->OptionsWith(list), TransformKind::kColor);
  });
}

LUMResult MakeGamutTest(LUMGlobals* root, LUMTransform** out, LUMProfile* source, LUMProfile* destination,
                        int32_t intent, const LUMOptionList* list) {
  return Procedure(root, source, destination).Makes(out, [&] {
    LUMOptions options = root->OptionsWith(list);
    // neutralBlack is kept because FitFlagsToProfiles can turn it into compensation, which moves
    // the black of the test's input.
    options.link = {.blackPointCompensation = options.link.blackPointCompensation,
                    .neutralBlack = options.link.neutralBlack};
    return BuildLinkForHost(*source, destination, intent, options, TransformKind::kGamutTest);
  });
}

}  // namespace lum
