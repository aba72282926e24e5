/*
 * Turns a list of steps into a transform that converts pixel buffers. The constructor links the
 * steps' kernels and settles how pixels enter as floats, words or bytes and leave as floats or
 * words; Convert then picks among these by packing. Bytes enter through tables that already
 * contain the leading curves, so they join the chain further on. After construction the steps'
 * large data goes to scratch if the host grants any, and is dropped and restored from there.
 */
#include "engine/engine_transform.h"

#include <algorithm>
#include <array>

#include "optimized/optimizer.h"
#include "pixels/kernel_table.h"
#include "profiles/header.h"

namespace lum {
namespace {

constexpr uint32_t kByteValues = 256;
constexpr uint32_t kScratchAlignment = 8;

// The colour spaces that also come as floats.
struct FloatForm {
  Code space;
  Code packing;
  EngineUnpackCode unpack;
  EngineUnpackCode unpackOverRange;
  EnginePackCode pack;
};

constexpr std::array<FloatForm, 3> kFloatForms = {{
    {"GRAY"_code, "gfk0"_code, EngineUnpackCode::kFloatGray, EngineUnpackCode::kFloatGrayUnclamped,
     EnginePackCode::kFloatGray},
    {"RGB "_code, "fRGB"_code, EngineUnpackCode::kFloatRGB, EngineUnpackCode::kFloatRGBUnclamped,
     EnginePackCode::kFloatRGB},
    {"XYZ "_code, "fXYZ"_code, EngineUnpackCode::kFloatXYZ, EngineUnpackCode::kFloatXYZUnclamped,
     EnginePackCode::kFloatXYZ},
}};

const FloatForm* FloatFormOf(Code space) {
  const auto form = std::ranges::find(kFloatForms, space, &FloatForm::space);
  return form != kFloatForms.end() ? &*form : nullptr;
}

bool IsFloatPacking(Code packing) {
  return std::ranges::find(kFloatForms, packing, &FloatForm::packing) != kFloatForms.end();
}

// A byte of a space's 8-bit packing, as the pipeline takes it, on 0..32768.
uint16_t ByteValue(Code space, uint32_t channel, uint32_t byte) {
  if (space == "Lab "_code && channel != 0) return ScaleAB8To15(byte);
  // CMYK runs upside down in the pipeline: byte 0 becomes 255 and so the top of the range, and
  // byte 255 becomes 0.
  return Scale8To15(space == "CMYK"_code ? 255 - byte : byte);
}

// Calls `visit` with each step that has large data and its offset in scratch; answers the size of it all.
template <class Visit>
uint32_t VisitStepData(const ICCStepList& steps, Visit visit) {
  // Steps with 10 and 20 bytes of data get offsets 0 and 16, and the answer is 40. Offsets are
  // worked out anew on each walk, so a step must report the same DataSize after its data is freed
  // as when it was written, or LoadResources would read from the wrong place.
  uint32_t offset = 0;
  for (ICCEngineStep& step : steps) {
    if (step.DataSize() == 0) continue;
    visit(step, offset);
    offset = (CheckedSize(offset) + step.DataSize()).RoundedUpTo(kScratchAlignment).Or("memF"_code);
  }
  return offset;
}

}  // namespace

TransformRef LUMEngineTransform::Find(LUMGlobals& root, const EngineKey& key) {
  return TransformRef(root.engineTransforms.Find<LUMEngineTransform>(
      [&](const LUMEngineTransform& transform) { return transform.key_ == key; }));
}

TransformRef LUMEngineTransform::Create(LUMGlobals& root, const EngineKey& key, ICCStepList steps) {
  auto transform = Make<LUMEngineTransform>(root, key, std::move(steps));
  transform->FinishConstruction();
  return transform;
}

// A pixel takes 4 lanes unless either end has more than four channels: CMYK to RGB gets 4, six
// colours to RGB get 16.
LUMEngineTransform::LUMEngineTransform(LUMGlobals& root, const EngineKey& key, ICCStepList steps)
    : LUMTransform(root, TransformKind::kColor, key.input, key.output, NativeDepth::k16Bit,
                   &root.engineTransforms),
      key_(key),
      steps_(std::move(steps)),
      lanes_(ICCSpaceChannelCount(key.input.space) > 4 || ICCSpaceChannelCount(key.output.space) > 4 ? 16
                                                                                                     : 4),
      inputTables_(root) {
  // Comes before CompileInput, which keeps pointers to kernels in this chain. The list must not
  // gain or lose steps afterwards.
  steps_.ChainKernels();
  CompileInput();
  CompileOutput();
}

void LUMEngineTransform::CompileInput() {
  const Code space = Input().space;
  const KernelStep* firstStep = steps_.IsEmpty() ? nullptr : &steps_.Head()->Kernel();
  fromFloats_.firstStep = fromWords_.firstStep = firstStep;

  if (space == "XYZ "_code) {
    // XYZ has no byte form, so fromBytes_ stays blank and the second packing is free for the
    // floats below.
    fromWords_.unpack.code = EngineUnpackCode::kXYZ16;
  } else {
    fromWords_.unpack.code =
        space == "CMYK"_code ? EngineUnpackCode::k15CMYKInverted : Unpack15Code(InputChannels());
    fromBytes_.unpack.code = Unpack8Code(InputChannels());
    // "abcd" can be widened for the engine, but nothing converts from "4clr".
    inputPackings_.second = space == "4CLR"_code ? "4clr"_code : DefaultPacking(space, NativeDepth::k8Bit);
    FoldLeadingCurves();
  }
  if (const FloatForm* form = FloatFormOf(space)) {
    fromFloats_.unpack.code = IsOverRange() ? form->unpackOverRange : form->unpack;
    (space == "XYZ "_code ? inputPackings_.second : inputPackings_.third) = form->packing;
  }
}

void LUMEngineTransform::CompileOutput() {
  const Code space = Output().space;
  toWords_ = space == "XYZ "_code   ? EnginePackCode::kXYZ16
             : space == "CMYK"_code ? EnginePackCode::k15CMYKInverted
                                    : Pack15Code(OutputChannels());
  if (const FloatForm* form = FloatFormOf(space)) {
    toFloats_ = form->pack;
    // Floats come first where they carry more, so that a transform that follows this one gets them.
    const bool prefersFloats = IsOverRange() && space == "RGB "_code;
    (prefersFloats ? outputPackings_.first : outputPackings_.second) = form->packing;
  }
}

// A byte has so few values that the curves at the head of the pipeline can be run on all of them now.
void LUMEngineTransform::FoldLeadingCurves() {
  const uint32_t channels = InputChannels();
  // One pixel for each byte value, with that byte in every channel, so a single run fills all the
  // tables.
  FloatTile tile(lanes_, kByteValues);
  for (uint32_t channel = 0; channel < channels; ++channel) {
    for (uint32_t byte = 0; byte < kByteValues; ++byte) {
      tile.Set15(byte, channel, ByteValue(Input().space, channel, byte));
    }
  }

  const ICCEngineStep* step = steps_.Head();
  // Folding stops at the first step of another type. A step that mixes channels could not be
  // tabulated this way, since the tile holds only pixels made of equal bytes.
  for (; step && step->Type() == StepType::kSmallCurve; step = step->Next()) step->Evaluate(tile);
  // Null when every step was folded: the tables then hold the finished values and only packing
  // remains.
  fromBytes_.firstStep = step ? &step->Kernel() : nullptr;

  // Sized before any pointer into it is taken; a later resize would leave unpack.lut dangling.
  // Byte 10 of channel 2 lies at 2 * 256 + 10 = 522.
  inputTables_.resize(channels * kByteValues);
  for (uint32_t channel = 0; channel < channels; ++channel) {
    float* table = &inputTables_[channel * kByteValues];
    for (uint32_t byte = 0; byte < kByteValues; ++byte) table[byte] = tile.Get(byte, channel);
    fromBytes_.unpack.lut[channel] = table;
  }
}

// Copies the steps' large data to the host's scratch, after which the cache may unload it.
void LUMEngineTransform::FinishConstruction() {
  const ScopedUse use(*this);
  const uint32_t size = VisitStepData(steps_, [](ICCEngineStep&, uint32_t) {});
  // Without large data, or when no scratch is granted, scratch_ stays null. The steps then hold
  // the only copy of their data, which is why UnloadResources returns early.
  std::unique_ptr<LUMScratch> scratch = size != 0 ? NewClientScratch(Root(), size, 1) : nullptr;
  if (scratch) {
    VisitStepData(steps_,
                  [&](ICCEngineStep& step, uint32_t offset) { ScratchWrite(*scratch, offset, step.Data()); });
    // Set only after every write has succeeded. Until then LoadResources and UnloadResources do
    // nothing, so neither can disturb the data being copied.
    scratch_ = std::move(scratch);
  }
  for (ICCEngineStep& step : steps_) step.DataSettled();
  steps_.ShareEqualCurves();
}

void LUMEngineTransform::LoadResources() {
  if (!scratch_) return;
  VisitStepData(steps_, [this](ICCEngineStep& step, uint32_t offset) {
    // UnloadResources freed this memory, so it is allocated again before the read, and the step is
    // told that its data has settled only once the contents are in place.
    step.AllocateData();
    ScratchRead(*scratch_, offset, step.Data());
    step.DataSettled();
  });
  steps_.ShareEqualCurves();
}

void LUMEngineTransform::UnloadResources() noexcept {
  if (!scratch_) return;
  for (ICCEngineStep& step : steps_) step.FreeData();
}

void LUMEngineTransform::Convert(const void* source, void* destination, uint32_t count, Code sourcePacking,
                                 Code destinationPacking) {
  // Floats are tested for first because with XYZ they sit in the second packing, where other
  // spaces have their bytes, and fromBytes_ is blank. Any packing not recognised counts as words.
  const Entrance& entrance = IsFloatPacking(sourcePacking)            ? fromFloats_
                             : sourcePacking == inputPackings_.second ? fromBytes_
                                                                      : fromWords_;
  Kernels().convertBuffer(
      source, destination, count,
      {.channels = lanes_,
       .sourceBytesPerPixel = static_cast<uint32_t>(PackingBytesPerPixel(sourcePacking)),
       .destinationBytesPerPixel = static_cast<uint32_t>(PackingBytesPerPixel(destinationPacking)),
       .unpack = entrance.unpack,
       .steps = entrance.firstStep,
       .pack = IsFloatPacking(destinationPacking) ? toFloats_ : toWords_,
       .collapseRuns = key_.flags.collapseRuns});
}

bool LUMEngineTransform::ShouldOptimize() { return IsOptimizable(*this); }

}  // namespace lum
