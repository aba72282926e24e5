#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/pcs_joins.h"
#include "engine/steps/step.h"
#include "frame/scratch.h"
#include "pixels/tile_format.h"
#include "transforms/transform.h"

namespace lum {

// Which end of a link has its signal re-encoded between the curves of video and of sRGB.
enum class VideoEnd : uint8_t { kNeither, kSource, kDestination };

// All that decides what an engine transform does, by which it is found again.
struct EngineKey {
  TransformEnd input;
  TransformEnd output;
  LinkFlags flags;                         // of those that ask for a special build, the one that was made
  std::optional<MediaWhites> mediaWhites;  // when the colours are absolute and the two differ
  uint16_t sourceBlack = 0;
  uint16_t destinationBlack = 0;
  VideoEnd videoEnd = VideoEnd::kNeither;
  uint32_t sourceDigest = 0;
  uint32_t destinationDigest = 0;
  uint32_t inkDigest = 0;  // of the tag in which a special build measured the destination's inks

  bool operator==(const EngineKey&) const = default;
};

// The built-in engine's transform: it unpacks pixels into float tiles, runs its steps and packs the results.
class LUMEngineTransform final : public LUMTransform {
 public:
  // The root's transform with that key, or null.
  static TransformRef Find(LUMGlobals& root, const EngineKey& key);
  static TransformRef Create(LUMGlobals& root, const EngineKey& key, ICCStepList steps);

  LUMEngineTransform(LUMGlobals& root, const EngineKey& key, ICCStepList steps);

  bool IsOverRange() const override { return key_.flags.overRange; }
  uint32_t ResourceSize() const override { return scratch_ ? scratch_->Size() : 0; }

  void Convert(const void* source, void* destination, uint32_t count, Code sourcePacking,
               Code destinationPacking) override;

  bool ShouldOptimize() override;
  bool GetXYZToRGBMatrixShaper(XYZToRGBMatrixShaper& record) override;
  bool GetRGBToXYZMatrixShaper(RGBToXYZMatrixShaper& record) override;
  bool GetRGBToRGBMatrixShaper(RGBToRGBMatrixShaper& record) override;
  bool GetRGBToRGBOverRange(RGBToRGBOverRange& record) override;

 private:
  // How the source pixels of one sample size enter the pipeline.
  struct Entrance {
    TileFormat unpack;
    const KernelStep* firstStep = nullptr;
  };

  void LoadResources() override;
  void UnloadResources() noexcept override;

  void CompileInput();
  void CompileOutput();
  void FoldLeadingCurves();
  void FinishConstruction();

  bool Joins(Code input, Code output) const { return Input().space == input && Output().space == output; }

  EngineKey key_;
  ICCStepList steps_;
  uint32_t lanes_;  // floats for each pixel of a tile
  Entrance fromFloats_;
  Entrance fromWords_;
  Entrance fromBytes_;
  Vector<float> inputTables_;  // for each channel, what the leading curves make of every byte
  EnginePackCode toFloats_ = EnginePackCode::kNone;
  EnginePackCode toWords_ = EnginePackCode::kNone;
  std::unique_ptr<LUMScratch> scratch_;  // the steps' large data, if the host pages it
};

}  // namespace lum
