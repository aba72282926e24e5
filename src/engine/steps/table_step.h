// The step that interpolates in a multidimensional lookup table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/steps/step.h"
#include "frame/checked_size.h"
#include "frame/stream.h"

namespace lum {

// The first input varies slowest, and the outputs of one grid point lie together.
struct GridShape {
  static GridShape Uniform(Code inputSpace, Code outputSpace, uint32_t inputs, uint32_t outputs,
                           uint32_t points);

  // Grid points times outputs. Compare it with the bytes at hand before making a table from a file.
  CheckedSize EntryCount() const;
  uint32_t MaxGridSize() const;

  Code inputSpace = 0;  // chooses the interpolation
  Code outputSpace = 0;
  uint32_t inputs = 0;
  uint32_t outputs = 0;
  std::array<uint32_t, kMaxChannels> sizes{};  // points along each input
};

enum class GridFormat : uint8_t {
  kWords,              // 0..65535 for 0..1
  kWordsClampedInput,  // the same, with the inputs limited to 0..1 first
  kFloats,
};

class ICCStepMDTable final : public ICCEngineStep {
 public:
  static constexpr bool Includes(StepType type) { return type == StepType::kTable; }

  // All its entries are 0. "bPro" for a count of channels outside 1..15, an axis of fewer than two points
  // or a grid too large to address.
  ICCStepMDTable(LUMGlobals& root, const GridShape& shape, GridFormat format = GridFormat::kWords);

  const GridShape& Shape() const { return shape_; }
  // Whichever does not match the format is empty. The editing operations work on words.
  std::span<uint16_t> Words();
  std::span<const uint16_t> Words() const;
  std::span<float> Floats();

  // The output becomes 1 minus its value.
  void ComplementOutputChannel(uint32_t channel);
  // The input becomes 1 minus its value.
  void ReverseInputAxis(uint32_t axis);
  // Runs the outputs of every grid point through the steps.
  void TransformEntries(StepSequence steps);

  uint32_t DataSize() const override { return dataSize_; }
  std::span<uint8_t> Data() override;
  void AllocateData() override;
  void FreeData() noexcept override;
  // Finds whether any word is 0, which the vector kernels would otherwise have to allow for; any access to
  // change the entries forgets it.
  void DataSettled() override;
  bool IsIdentity() const override;

 private:
  void UpdateKernel();
  void ForgetWords();

  GridShape shape_;
  GridFormat format_;
  uint32_t dataSize_;
  uint32_t entryCount_;
  Vector<uint16_t> words_;
  Vector<float> floats_;
};

using TableStep = std::unique_ptr<ICCStepMDTable>;

// Three inputs of `points` points each, passed to the first three outputs; any further output is 0.
TableStep MakeIdentityMDTable(LUMGlobals& root, uint32_t points, Code inputSpace, Code outputSpace,
                              uint32_t outputs = 3);
// What `table` gives on a grid of `points` points along each input.
TableStep SampleStepToMDTable(LUMGlobals& root, const ICCStepMDTable& table, uint32_t points);
// Reads the "clut" element at whose grid sizes the stream stands, in a tag of `tagSize` bytes. "uPro" for
// more than four inputs or outputs.
TableStep MakeMDTableFromCLUTElement(LUMGlobals& root, LUMStream& stream, uint32_t tagSize, uint32_t inputs,
                                     uint32_t outputs);

}  // namespace lum
