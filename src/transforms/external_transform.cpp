/*
 * Finds or makes the transform by which an external engine carries out a LinkPlan.
 * MakeExternalTransform reduces the plan to an ExternalKey and looks in the root's
 * externalTransforms for a transform with an equal key; only when there is none does it make one
 * and call Open. Open picks the pixel packings for the two ends and then fails with "uCMS", which
 * BuildEngineLink takes as the sign to go on with the built-in engine. Identity Lab profiles get a
 * packing of their own.
 */
#include "transforms/external_transform.h"

#include <cstring>

#include "optimized/optimizer.h"
#include "profiles/built_in.h"

namespace lum {
namespace {

constexpr uint32_t kExternalStackNeed = 32768;
constexpr size_t kExternalPixelSize = 8;

// A space that is not listed gives "null" instead of a failure, and YCbr shares one code with
// generic three-channel data.
PixelPacking ExternalSpaceCode(Code space) {
  switch (space) {
    case "GRAY"_code: return "CS01"_code;
    case "RGB "_code: return "CS02"_code;
    case "CMYK"_code: return "CS03"_code;
    case "Lab "_code: return "CS04"_code;
    case "XYZ "_code: return "CS06"_code;
    case "YCbr"_code:
    case "3CLR"_code: return "CS07"_code;
    case "4CLR"_code: return "CS08"_code;
    case "5CLR"_code: return "CS09"_code;
    case "6CLR"_code: return "CS0A"_code;
    case "7CLR"_code: return "CS0B"_code;
    case "8CLR"_code: return "CS0C"_code;
    default: return "null"_code;
  }
}

// Whether the tag is a lut8 of three channels, with two grid points, that changes nothing.
bool IsIdentityLut8(const LUMProfile& profile, Code signature) {
  constexpr uint32_t kShapeOffset = 8;
  constexpr uint8_t kShape[] = {3, 3, 2};
  constexpr uint32_t kCurvesSize = 3 * 256;
  constexpr uint8_t kGrid[] = {0,   0, 0, 0,   0, 255, 0,   255, 0, 0,   255, 255,
                               255, 0, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255};
  constexpr uint32_t kInputCurvesOffset = 48;
  constexpr uint32_t kGridOffset = kInputCurvesOffset + kCurvesSize;
  constexpr uint32_t kOutputCurvesOffset = kGridOffset + sizeof kGrid;
  // The curves take 3 * 256 = 768 bytes on each side and the grid 2 * 2 * 2 nodes of 3 bytes, 24
  // in all, so the grid is at 816, the output curves at 840 and the end at 1608.
  constexpr uint32_t kSize = kOutputCurvesOffset + kCurvesSize;

  // Testing the size first keeps the lock and the reads below within the tag.
  if (profile.TagType(signature) != "mft1"_code || profile.TagSize(signature) < kSize) return false;
  const ProfileDataLock lock(profile, profile.TagOffset(signature), kSize);
  const uint8_t* tag = lock.Bytes().data();
  // The three ramps follow one another, so byte 256 is the start of the second channel and has to
  // be 0 again.
  for (uint32_t i = 0; i < kCurvesSize; ++i) {
    if (tag[kInputCurvesOffset + i] != i % 256 || tag[kOutputCurvesOffset + i] != i % 256) return false;
  }
  return std::memcmp(tag + kShapeOffset, kShape, sizeof kShape) == 0 &&
         std::memcmp(tag + kGridOffset, kGrid, sizeof kGrid) == 0;
}

// Whether the engine has to be given this profile's pixels in the Lab encoding of version 2.
bool IsIdentityLabProfile(const LUMProfile& profile, EngineChoice engine, Code tag) {
  if (engine == EngineChoice{"csyn"_code, "ACMS"_code} || engine.cmm == "ORVL"_code) return false;
  // The header tests come first, so that the tag is read only for version 2 profiles from Lab to
  // Lab.
  return profile.MajorVersion() == 2 && profile.Class() == "spac"_code &&
         profile.ColorSpace() == "Lab "_code && profile.PCS() == "Lab "_code && IsIdentityLut8(profile, tag);
}

// What makes two requests the same.
struct ExternalKey {
  explicit ExternalKey(const LinkPlan& plan)
      : input{plan.source.ColorSpace(), plan.source.IsFlatXYZ()},
        output{plan.source.PCS()},
        engine(plan.engine),
        intent(plan.intent),
        selfCompensation(plan.flags.blackPointCompensation),
        sourceFingerprint(plan.source.Fingerprint()) {
    // A plan without a destination keeps the source's PCS as its output and 0 as the destination's
    // fingerprint.
    if (plan.destination) {
      output = {plan.destination->ColorSpace(), plan.destination->IsFlatXYZ()};
      destinationFingerprint = plan.destination->Fingerprint();
    }
  }

  // Compares every member, so a member added here also tells apart requests that were equal
  // before.
  bool operator==(const ExternalKey&) const = default;

  TransformEnd input;
  TransformEnd output;
  EngineChoice engine;
  int32_t intent;
  bool selfCompensation;
  uint32_t sourceFingerprint;
  uint32_t destinationFingerprint = 0;
};

class LUMExternalTransform final : public LUMTransform {
 public:
  LUMExternalTransform(LUMGlobals& root, const ExternalKey& key)
      : LUMTransform(root, TransformKind::kColor, key.input, key.output, NativeDepth::k16Bit,
                     &root.externalTransforms),
        reservation_(root),
        key_(key) {
    inputPackings_ = {ExternalSpaceCode(key.input.space)};
    outputPackings_ = {ExternalSpaceCode(key.output.space)};
  }

  const ExternalKey& Key() const { return key_; }

  // Prepares the profiles for the engine and hands them over, which is where its absence shows.
  void Open(const LinkPlan& plan) {
    CheckStack(Root().applyContext, kExternalStackNeed);
    ProfileRef exactLab;  // stands in for an identity profile, whose 8-bit table is too coarse
    if (plan.destination) {
      const bool labIn = IsIdentityLabProfile(plan.source, plan.engine, "A2B0"_code);
      const bool labOut = IsIdentityLabProfile(*plan.destination, plan.engine, "B2A0"_code);
      if (labIn || labOut) exactLab = LabD50Profile(Root(), LabTable::k16Bit);
      // Takes the place of "CS04", which the constructor got from ExternalSpaceCode for Lab.
      if (labIn) inputPackings_ = {"CS05"_code};
      if (labOut) outputPackings_ = {"CS05"_code};
    }
    Fail("uCMS"_code);
  }

  bool IsBuiltIn() const override { return false; }
  bool ShouldOptimize() override { return IsOptimizable(*this); }

  // An external engine converts in place.
  void Convert(const void* source, void* destination, uint32_t count, PixelPacking /*sourcePacking*/,
               PixelPacking /*destinationPacking*/) override {
    CheckStack(Root().applyContext, kExternalStackNeed);
    // memmove, because source and destination may be the same buffer or overlap.
    std::memmove(destination, source, count * kExternalPixelSize);
    Fail("uCMS"_code);
  }

 private:
  MemoryReservation reservation_;
  ExternalKey key_;
};

}  // namespace

TransformRef MakeExternalTransform(const LinkPlan& plan) {
  LUMGlobals& root = plan.source.Root();
  const ExternalKey key(plan);
  const auto hasKey = [&](const LUMExternalTransform& transform) { return transform.Key() == key; };
  // A match is handed out with a reference of its own and is not opened again.
  if (auto* existing = root.externalTransforms.Find<LUMExternalTransform>(hasKey))
    return NewReference(*existing);

  const auto transform = Make<LUMExternalTransform>(root, key);
  transform->Open(plan);
  return transform;
}

}  // namespace lum
