/*
 * Holds a grid of 16-bit or float entries that maps input channels to output channels, and builds,
 * edits and resamples such grids. Entries lie point by point with the outputs together, and the
 * last input varies fastest. Whenever storage is allocated or freed, UpdateKernel renews the
 * record's pointers. The record also notes whether the words are free of zeros: DataSettled works
 * this out, and access that could change the words withdraws it. Recompute is the shared path by
 * which steps fill a word table.
 */
#include "engine/steps/table_step.h"

#include <algorithm>
#include <utility>

#include "engine/tile_sampling.h"

namespace lum {
namespace {

// Behind the last entry, for the kernels' wide loads.
constexpr uint32_t kSpareBytes = 32;

// Refuses a bad shape before anything is allocated. The channel counts are checked first because
// the loop indexes sizes by input. A grid of 33 points with three inputs and three outputs has
// 107811 entries, so as words it takes 215622 + 32 bytes.
uint32_t CheckedDataSize(const GridShape& shape, GridFormat format) {
  const auto isChannelCount = [](uint32_t count) { return count >= 1 && count <= kMaxChannels; };
  Require(isChannelCount(shape.inputs) && isChannelCount(shape.outputs), "bPro"_code);
  for (uint32_t axis = 0; axis < shape.inputs; ++axis) Require(shape.sizes[axis] >= 2, "bPro"_code);
  const size_t entrySize = format == GridFormat::kFloats ? sizeof(float) : sizeof(uint16_t);
  return (shape.EntryCount() * entrySize + kSpareBytes).Within(INT32_MAX, "bPro"_code);
}

// Calls visit(axis, index) with the place of a grid point along each input.
template <class Visit>
void ForEachCoordinate(const GridShape& shape, uint32_t point, Visit visit) {
  // Peels off the fastest input first. With three points on each of three inputs, point 14 gives 2
  // for axis 2, then 1 for axis 1 and 1 for axis 0.
  for (uint32_t axis = shape.inputs; axis-- > 0;) {
    visit(axis, point % shape.sizes[axis]);
    point /= shape.sizes[axis];
  }
}

// Stores at every grid point what the steps make of the pixel that load(tile, pixel, point) sets up.
template <class Load>
void Recompute(ICCStepMDTable& table, StepSequence steps, Load load) {
  const uint32_t outputs = table.Shape().outputs;
  const std::span<uint16_t> words = table.Words();
  const auto points = static_cast<uint32_t>(words.size() / outputs);
  SampleInTiles(
      kMaxChannels, points, load, [&](FloatTile& tile) { EvaluateSequence(steps, tile); },
      [&](const FloatTile& tile, uint32_t pixel, uint32_t point) {
        // A point writes only its own entries, which lets TransformEntries use one table as both
        // source and target.
        for (uint32_t channel = 0; channel < outputs; ++channel)
          words[point * outputs + channel] = tile.Get16(pixel, channel);
      });
}

}  // namespace

GridShape GridShape::Uniform(Code inputSpace, Code outputSpace, uint32_t inputs, uint32_t outputs,
                             uint32_t points) {
  GridShape shape{inputSpace, outputSpace, inputs, outputs};
  // The limit keeps the fill inside the array when there are too many inputs; the count itself is
  // stored as given, and CheckedDataSize then refuses it.
  std::fill_n(shape.sizes.begin(), std::min(inputs, kMaxChannels), points);
  return shape;
}

CheckedSize GridShape::EntryCount() const {
  CheckedSize count = outputs;
  for (uint32_t axis = 0; axis < inputs; ++axis) count *= sizes[axis];
  return count;
}

uint32_t GridShape::MaxGridSize() const { return *std::max_element(sizes.begin(), sizes.begin() + inputs); }

ICCStepMDTable::ICCStepMDTable(LUMGlobals& root, const GridShape& shape, GridFormat format)
    : ICCEngineStep(root, StepType::kTable),
      shape_(shape),
      format_(format),
      dataSize_(CheckedDataSize(shape, format)),
      entryCount_(shape.EntryCount().Or("bPro"_code)),
      words_(root),
      floats_(root) {
  AllocateData();
}

void ICCStepMDTable::UpdateKernel() {
  kernelStep_.op = format_ == GridFormat::kWordsClampedInput ? StepOp::kClampClut : StepOp::kClut;
  kernelStep_.block = KernelStep::Block(ClutRecord{.inputSpace = shape_.inputSpace,
                                                   .outputSpace = shape_.outputSpace,
                                                   .inputs = shape_.inputs,
                                                   .outputs = shape_.outputs,
                                                   .gridSizes = shape_.sizes,
                                                   .grid16 = words_.empty() ? nullptr : words_.data(),
                                                   .gridFloat = floats_.data()});
}

// The caller may write through the span, so the note about zeros is withdrawn. The spare bytes are
// not part of the span, and a float or freed table gives an empty one.
std::span<uint16_t> ICCStepMDTable::Words() {
  ForgetWords();
  return {words_.data(), words_.empty() ? 0 : entryCount_};
}

std::span<const uint16_t> ICCStepMDTable::Words() const {
  return {words_.data(), words_.empty() ? 0 : entryCount_};
}

std::span<float> ICCStepMDTable::Floats() { return {floats_.data(), floats_.empty() ? 0 : entryCount_}; }

// Unlike Words(), this covers the spare bytes as well, so its size is that of the whole
// allocation.
std::span<uint8_t> ICCStepMDTable::Data() {
  ForgetWords();
  return format_ == GridFormat::kFloats ? BytesOf(floats_) : BytesOf(words_);
}

void ICCStepMDTable::AllocateData() {
  if (format_ == GridFormat::kFloats) {
    floats_.resize(dataSize_ / sizeof(float));
  } else {
    words_.resize(dataSize_ / sizeof(uint16_t));
  }
  UpdateKernel();
}

void ICCStepMDTable::FreeData() noexcept {
  // Assigning an empty vector gives the memory back, where clear() would keep the capacity.
  words_ = Vector<uint16_t>(Root());
  floats_ = Vector<float>(Root());
  UpdateKernel();
}

void ICCStepMDTable::DataSettled() {
  // The spare bytes lie outside this span, so what they hold does not affect the search.
  const std::span<const uint16_t> words = std::as_const(*this).Words();
  std::get<ClutRecord>(kernelStep_.block).wordsAboveZero =
      !words.empty() && std::ranges::find(words, 0) == words.end();
}

void ICCStepMDTable::ForgetWords() { std::get<ClutRecord>(kernelStep_.block).wordsAboveZero = false; }

// Needs the data in memory, since it reads the entries directly.
bool ICCStepMDTable::IsIdentity() const {
  if (shape_.inputs != 3 || shape_.outputs != 3 || shape_.MaxGridSize() != 2) return false;
  for (uint32_t entry = 0; entry < entryCount_; ++entry) {
    // The point number's bits are the coordinates, with input 0 as the 4. Entry 12 is channel 0 of
    // point 4, where input 0 is at its top, so it must be full; entry 13, channel 1 of that point,
    // must be 0.
    const bool full = (entry / 3 & 4 >> entry % 3) != 0;
    const bool matches = format_ == GridFormat::kFloats ? floats_[entry] == (full ? 1 : 0)
                                                        : words_[entry] == (full ? UINT16_MAX : 0);
    if (!matches) return false;
  }
  return true;
}

void ICCStepMDTable::ComplementOutputChannel(uint32_t channel) {
  // On a float table this span is empty and nothing changes.
  const std::span<uint16_t> words = Words();
  for (size_t entry = channel; entry < words.size(); entry += shape_.outputs)
    words[entry] = UINT16_MAX - words[entry];
}

void ICCStepMDTable::ReverseInputAxis(uint32_t axis) {
  if (axis >= shape_.inputs) return;
  // The grid is a row of blocks, each of which holds one slice for every point of the axis.
  size_t slice = shape_.outputs;
  // With five points on each of three inputs and three outputs, axis 1 has slices of 15 entries
  // and blocks of 75, so the 375 entries make five blocks.
  for (uint32_t inner = axis + 1; inner < shape_.inputs; ++inner) slice *= shape_.sizes[inner];
  const uint32_t points = shape_.sizes[axis];
  for (auto block = Words().begin(); block != Words().end(); block += points * slice) {
    // Swaps from the ends inwards: of five slices, 0 and 4 change places, then 1 and 3, and the
    // middle one stays.
    for (uint32_t low = 0, high = points - 1; low < high; ++low, --high)
      std::swap_ranges(block + low * slice, block + (low + 1) * slice, block + high * slice);
  }
}

// For word tables only. The steps receive a point's outputs as their channels and must leave the
// new ones in the same places.
void ICCStepMDTable::TransformEntries(StepSequence steps) {
  ForgetWords();
  Recompute(*this, steps, [this](FloatTile& tile, uint32_t pixel, uint32_t point) {
    for (uint32_t channel = 0; channel < shape_.outputs; ++channel)
      tile.Set16(pixel, channel, words_[point * shape_.outputs + channel]);
  });
}

TableStep MakeIdentityMDTable(LUMGlobals& root, uint32_t points, Code inputSpace, Code outputSpace,
                              uint32_t outputs) {
  // Making the table also checks that points is at least 2, which the division by points - 1 below
  // relies on. There must be at least three outputs, as each input is written to the output of the
  // same number.
  auto table = Make<ICCStepMDTable>(root, GridShape::Uniform(inputSpace, outputSpace, 3, outputs, points));
  for (uint32_t point = 0; point < points * points * points; ++point) {
    ForEachCoordinate(table->Shape(), point, [&](uint32_t axis, uint32_t index) {
      // Rounds to the nearest: with 33 points, index 16 gives (1048560 + 16) / 32 = 32768, and
      // index 32 gives 65535.
      const uint32_t value = (index * UINT16_MAX + (points - 1) / 2) / (points - 1);
      table->Words()[point * outputs + axis] = static_cast<uint16_t>(value);
    });
  }
  return table;
}

// Evaluates the table at the points of a new grid and stores the results as words, even if the
// source holds floats. The source's data must be in memory.
TableStep SampleStepToMDTable(LUMGlobals& root, const ICCStepMDTable& table, uint32_t points) {
  GridShape shape = table.Shape();
  std::fill_n(shape.sizes.begin(), shape.inputs, points);
  auto sampled = Make<ICCStepMDTable>(root, shape);
  const ICCEngineStep* steps[] = {&table};
  Recompute(*sampled, steps, [&](FloatTile& tile, uint32_t pixel, uint32_t point) {
    ForEachCoordinate(shape, point, [&](uint32_t axis, uint32_t index) {
      tile.Set(pixel, axis, static_cast<float>(index / (points - 1.0)));
    });
  });
  return sampled;
}

TableStep MakeMDTableFromCLUTElement(LUMGlobals& root, LUMStream& stream, uint32_t tagSize, uint32_t inputs,
                                     uint32_t outputs) {
  Require(inputs <= 4 && outputs <= 4, "uPro"_code);
  std::array<uint8_t, 16> sizes;
  // All 16 size bytes are read, however few inputs there are, so that the stream then stands at
  // the first entry.
  stream.Read(sizes);
  GridShape shape{.inputs = inputs, .outputs = outputs};
  std::copy_n(sizes.begin(), inputs, shape.sizes.begin());
  // Comes before the allocation, so that a short tag cannot ask for a huge grid. Three inputs of
  // 17 points and three outputs need 14739 * 4 = 58956 bytes beyond the current position.
  Require((shape.EntryCount() * sizeof(float) + stream.Position()).Fits(tagSize), "bPro"_code);

  auto table = Make<ICCStepMDTable>(root, shape, GridFormat::kFloats);
  for (float& value : table->Floats()) value = stream.ReadFloat32();
  return table;
}

}  // namespace lum
