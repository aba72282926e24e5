// One pixel at a time, with its three or four outputs side by side; tables of four inputs and three outputs
// take four pixels at a time, with one output of each in a vector.
#include <algorithm>
#include <array>
#include <bit>

#include "pixels/kernels/clut_avx2.h"
#include "pixels/sample_scale.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

struct Cell {
  alignas(32) double fractions[4];
  const uint16_t* corner;
};

// Where each pixel's cell lies in a grid, one pixel at a time.
template <uint32_t kOutputs>
class Locator {
 public:
  explicit Locator(const ClutRecord& clut) : grid_(clut.grid16) {
    // With three inputs the fourth lane is an axis that leads nowhere.
    alignas(32) double intervalCounts[4] = {1, 1, 1, 1};
    for (uint32_t k = clut.inputs, step = kOutputs; k--; step *= clut.gridSizes[k]) {
      intervalCounts[k] = clut.gridSizes[k] - 1;
      steps_[k] = step;
    }
    intervals_ = _mm256_load_pd(intervalCounts);
    lastCells_ = intervals_ - 1;
    stepLanes_ = Load128(steps_);
  }

  void Locate(const float* record, Cell& cell) const {
    const __m256d position = intervals_ * _mm256_cvtps_pd(_mm_loadu_ps(record));
    const __m128i index =
        _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(position, _mm256_setzero_pd()), lastCells_));
    _mm256_store_pd(cell.fractions, position - _mm256_cvtepi32_pd(index));
    __m128i offset = _mm_mullo_epi32(index, stepLanes_);
    offset = _mm_add_epi32(offset, _mm_srli_si128(offset, 8));
    cell.corner = grid_ + _mm_cvtsi128_si32(_mm_add_epi32(offset, _mm_srli_si128(offset, 4)));
  }

  // The first kOutputs lanes of `outputs`, on 0..65535, become the record's first channels.
  static void Store(float* record, __m256d outputs) {
    const __m128 scaled = _mm256_cvtpd_ps(outputs * double{kFrom16});
    _mm_storeu_ps(record, _mm_blend_ps(_mm_loadu_ps(record), scaled, (1 << kOutputs) - 1));
  }

  const uint32_t* Steps() const { return steps_; }

 private:
  const uint16_t* grid_;
  uint32_t steps_[4] = {};
  __m256d intervals_, lastCells_;
  __m128i stepLanes_;
};

// Finds the cells of a batch before `kInterpolate` reads any, so that the reads of the grid can overlap.
template <uint32_t kOutputs, auto kInterpolate>
void MapCells(float* tile, uint32_t count, const ClutRecord& clut) {
  const Locator<kOutputs> locator(clut);
  for (; count; count -= kGroup, tile += 4 * kGroup) {
    Cell cells[kGroup];
    for (uint32_t i = 0; i < kGroup; ++i) locator.Locate(tile + 4 * i, cells[i]);
    for (uint32_t i = 0; i < kGroup; ++i)
      locator.Store(tile + 4 * i, kInterpolate(cells[i].corner, cells[i], locator.Steps()));
  }
}

inline __m256d WordsToDoubles(__m128i words) { return _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(words)); }

// Four words are read for three outputs too, so a node needs another after it...
inline __m256d LoadLowerNode(const uint16_t* node) { return WordsToDoubles(_mm_loadu_si64(node)); }

// ...or one before it.
template <uint32_t kOutputs>
__m256d LoadUpperNode(const uint16_t* node) {
  return kOutputs == 4 ? LoadLowerNode(node) : WordsToDoubles(_mm_srli_epi64(_mm_loadu_si64(node - 1), 16));
}

// 2^52 plus each word: the words become the low bits of the significands, which is cheaper than converting
// them.
inline __m256d OffsetWords(__m128i words) {
  return _mm256_castsi256_pd(
      _mm256_or_si256(_mm256_cvtepu16_epi64(words), _mm256_set1_epi64x(std::bit_cast<int64_t>(0x1p52))));
}

// Between a node and the next along the last input. The offset cancels exactly in the rise, and comes off the
// lower node exactly, so this rounds as Between on the words as doubles. Rounding downward, a word of 0 would
// come back as -0, which the maximum makes +0 again.
template <uint32_t kOutputs>
__m256d BetweenNodes(const uint16_t* node, __m256d fraction) {
  const __m128i upperWords =
      kOutputs == 4 ? _mm_loadu_si64(node + 4) : _mm_srli_epi64(_mm_loadu_si64(node + 2), 16);
  const __m256d lower = OffsetWords(_mm_loadu_si64(node)), upper = OffsetWords(upperWords);
  const __m256d low = _mm256_max_pd(lower - _mm256_set1_pd(0x1p52), _mm256_setzero_pd());
  return low + (upper - lower) * fraction;
}

template <uint32_t kInputs, uint32_t kOutputs, uint32_t kInput = 0>
[[gnu::always_inline]] inline __m256d Multilinear(const uint16_t* node, const Cell& cell,
                                                  const uint32_t* steps) {
  const __m256d fraction = _mm256_set1_pd(cell.fractions[kInput]);
  if constexpr (kInput + 1 == kInputs) {
    return BetweenNodes<kOutputs>(node, fraction);
  } else {
    return Between(Multilinear<kInputs, kOutputs, kInput + 1>(node, cell, steps),
                   Multilinear<kInputs, kOutputs, kInput + 1>(node + steps[kInput], cell, steps), fraction);
  }
}

// Four pixels at a time for four inputs and three outputs, with one output of the four pixels in each vector,
// so that every lerp runs on full vectors. Each value takes the same operations in the same order as in
// Multilinear.
namespace across {

struct Cells {
  __m256d fractions[4];      // along each input, a lane for each pixel
  const uint16_t* nodes[4];  // each pixel's lowest corner
  __m128 last;               // the last input, which the records keep
  bool nearEnd;              // whether a wide load would pass the grid's end
};

struct Outputs {
  __m256d channel[3];
};

inline __m256i Offset() { return _mm256_set1_epi64x(std::bit_cast<int64_t>(0x1p52)); }

// 2^52 plus a word of each 64-bit lane, where it stands: word 0, 1 or 2, worth 1, 2^16 or 2^32.
template <int kWord>
__m256d OffsetWord(__m256i words) {
  return _mm256_castsi256_pd(_mm256_blend_epi16(Offset(), words, 0x11 << kWord));
}

inline __m128i LoadPair(const Cells& cells, int pixel, size_t offset) {
  return Load128(cells.nodes[pixel] + offset);
}

// Output o is carried times 2^(16 o), where its words stand in the loads, and the scale comes off in the last
// product. Scaling by a power of two is exact here, since no value of the interpolation comes near the least
// normal double or the greatest, so each rounds as it would unscaled.
inline constexpr double kScales[3] = {1, 0x1p16, 0x1p32};

// How the lerps between nodes along the last input may be taken.
struct NodeLerps {
  bool fused = false;           // where every fraction has at most 24 significant bits
  bool wordsAboveZero = false;  // where no word of the grid is 0
};

// Between two values offset by 2^52. Rounding downward, a word of 0 would come back as -0: its sign is
// cleared, unless the grid has no such word. The rise is exact, and where the fraction has at most 24
// significant bits so is its product: then the sum may be taken in the same operation, which rounds as the
// product and the sum did.
template <NodeLerps kLerps>
[[gnu::always_inline]] inline __m256d BetweenOffset(__m256d lower, __m256d upper, __m256d fraction) {
  const __m256d word = lower - _mm256_set1_pd(0x1p52);
  const __m256d low = kLerps.wordsAboveZero ? word : _mm256_andnot_pd(_mm256_set1_pd(-0.0), word);
  return kLerps.fused ? _mm256_fmadd_pd(upper - lower, fraction, low) : low + (upper - lower) * fraction;
}

// The six words of a pair of nodes along the last input, the lower's three outputs then the upper's, start
// each pixel's 128-bit load, whose last two words are not used.
template <NodeLerps kLerps>
[[gnu::always_inline]] inline Outputs BetweenNodes(const Cells& cells, size_t offset) {
  const __m256i even = _mm256_set_m128i(LoadPair(cells, 2, offset), LoadPair(cells, 0, offset));
  const __m256i odd = _mm256_set_m128i(LoadPair(cells, 3, offset), LoadPair(cells, 1, offset));
  const __m256i first = _mm256_unpacklo_epi64(even, odd);  // the lower node's outputs and the upper's first
  const __m256i rest = _mm256_slli_epi64(_mm256_unpackhi_epi64(even, odd), 16);  // the upper's others
  const __m256d lower[3] = {OffsetWord<0>(first), OffsetWord<1>(first), OffsetWord<2>(first)};
  const __m256d upper[3] = {_mm256_castsi256_pd(_mm256_or_si256(_mm256_srli_epi64(first, 48), Offset())),
                            OffsetWord<1>(rest), OffsetWord<2>(rest)};
  const __m256d fraction = cells.fractions[3];
  return {BetweenOffset<kLerps>(lower[0], upper[0], fraction),
          BetweenOffset<kLerps>(lower[1], upper[1], fraction),
          BetweenOffset<kLerps>(lower[2], upper[2], fraction)};
}

// The lerps of several sets of four pixels are taken side by side, so that those of one set can run while
// another's wait for their operands.
template <size_t kSets>
using CellSets = std::array<const Cells*, kSets>;

template <NodeLerps kLerps = NodeLerps{}, size_t kSets, uint32_t kInput = 0>
[[gnu::always_inline]] inline std::array<Outputs, kSets> Multilinear(const CellSets<kSets>& sets,
                                                                     const uint32_t* steps,
                                                                     size_t offset = 0) {
  std::array<Outputs, kSets> outputs;
  if constexpr (kInput == 3) {
    for (size_t s = 0; s < kSets; ++s) outputs[s] = BetweenNodes<kLerps>(*sets[s], offset);
  } else {
    const auto low = Multilinear<kLerps, kSets, kInput + 1>(sets, steps, offset);
    const auto high = Multilinear<kLerps, kSets, kInput + 1>(sets, steps, offset + steps[kInput]);
    for (size_t s = 0; s < kSets; ++s) {
      const __m256d fraction = sets[s]->fractions[kInput];
      for (int o = 0; o < 3; ++o)
        outputs[s].channel[o] = Between(low[s].channel[o], high[s].channel[o], fraction);
    }
  }
  return outputs;
}

inline void Transpose(__m128& a, __m128& b, __m128& c, __m128& d) {
  const __m128 ab = _mm_unpacklo_ps(a, b), abHigh = _mm_unpackhi_ps(a, b);
  const __m128 cd = _mm_unpacklo_ps(c, d), cdHigh = _mm_unpackhi_ps(c, d);
  a = _mm_movelh_ps(ab, cd);
  b = _mm_movehl_ps(cd, ab);
  c = _mm_movelh_ps(abHigh, cdHigh);
  d = _mm_movehl_ps(cdHigh, abHigh);
}

// The four pixels in one half of a group's lanes: 0, 2, 4 and 6, or 1, 3, 5 and 7.
struct Half {
  __m128 channel[4];
};

inline Half HalfOf(const Planes& group, int high) {
  Half half;
  for (int c = 0; c < 4; ++c) {
    half.channel[c] =
        high ? _mm256_extractf128_ps(group.channel[c], 1) : _mm256_castps256_ps128(group.channel[c]);
  }
  return half;
}

class Locator {
 public:
  explicit Locator(const ClutRecord& clut) : grid_(clut.grid16) {
    uint32_t step = 3, highestPair = 0;
    for (uint32_t k = 4; k--; step *= clut.gridSizes[k]) {
      const uint32_t intervals = clut.gridSizes[k] - 1;
      intervals_[k] = _mm256_set1_pd(intervals);
      lastCells_[k] = intervals_[k] - 1;
      steps_[k] = _mm_set1_epi32(static_cast<int32_t>(step));
      groupIntervals_[k] = _mm256_set1_ps(static_cast<float>(intervals));
      groupLastCells_[k] = _mm256_set1_ps(static_cast<float>(intervals - 1));
      groupSteps_[k] = _mm256_set1_epi32(static_cast<int32_t>(step));
      highestPair += k < 3 ? step : 0;
      powersOfTwo_ = powersOfTwo_ && std::has_single_bit(intervals);
    }
    // A cell's highest pair of nodes is `highestPair` words past its lowest corner, and its wide load takes
    // eight words from there.
    lastSafeCorner_ = _mm_set1_epi32(static_cast<int32_t>(step - highestPair - 8));
    groupLastSafeCorner_ = _mm256_set_m128i(lastSafeCorner_, lastSafeCorner_);
  }

  // The cells of both halves of a group. With a power of two of intervals along every input, each position
  // and fraction is exact as a float while it stays below 2^24, and so equals the one in doubles. False where
  // one does not stay there or some input is NaN; the halves must then be located in doubles.
  bool LocateInFloats(const Planes& group, Cells* halves) const {
    if (!powersOfTwo_) return false;
    __m256i corners = _mm256_setzero_si256();
    __m256 outside = _mm256_setzero_ps();
    for (uint32_t k = 0; k < 4; ++k) {
      const __m256 position = group.channel[k] * groupIntervals_[k];
      const __m256 size = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), position);
      outside = _mm256_or_ps(outside, _mm256_cmp_ps(size, _mm256_set1_ps(0x1p24f), _CMP_NLT_UQ));
      const __m256i index = _mm256_cvttps_epi32(
          _mm256_min_ps(_mm256_max_ps(position, _mm256_setzero_ps()), groupLastCells_[k]));
      const __m256 fraction = position - _mm256_cvtepi32_ps(index);
      halves[0].fractions[k] = LowDoubles(fraction);
      halves[1].fractions[k] = HighDoubles(fraction);
      corners = _mm256_add_epi32(corners, _mm256_mullo_epi32(index, groupSteps_[k]));
    }
    if (_mm256_movemask_ps(outside)) return false;
    alignas(32) int32_t offsets[8];
    Store256(offsets, corners);
    const int nearEnd =
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(corners, groupLastSafeCorner_)));
    for (int high = 0; high < 2; ++high) {
      for (int i = 0; i < 4; ++i) halves[high].nodes[i] = grid_ + offsets[4 * high + i];
      halves[high].last = HalfOf(group, high).channel[3];
      halves[high].nearEnd = (nearEnd >> (4 * high)) & 0xF;
    }
    return true;
  }

  // The cells of four records, in the same arithmetic as one pixel's.
  void Locate(const float* records, Cells& cells) const {
    __m128 channels[4] = {_mm_loadu_ps(records), _mm_loadu_ps(records + 4), _mm_loadu_ps(records + 8),
                          _mm_loadu_ps(records + 12)};
    Transpose(channels[0], channels[1], channels[2], channels[3]);
    Locate(channels, cells);
  }

  // The same from the four inputs, a lane for each pixel.
  void Locate(const __m128* channels, Cells& cells) const {
    const __m128i corners =
        _mm_add_epi32(_mm_add_epi32(Along(0, channels[0], cells), Along(1, channels[1], cells)),
                      _mm_add_epi32(Along(2, channels[2], cells), Along(3, channels[3], cells)));
    cells.nodes[0] = grid_ + _mm_cvtsi128_si32(corners);
    cells.nodes[1] = grid_ + _mm_extract_epi32(corners, 1);
    cells.nodes[2] = grid_ + _mm_extract_epi32(corners, 2);
    cells.nodes[3] = grid_ + _mm_extract_epi32(corners, 3);
    cells.last = channels[3];
    cells.nearEnd = _mm_movemask_epi8(_mm_cmpgt_epi32(corners, lastSafeCorner_));
  }

 private:
  // Sets the fractions along input k, and answers the corners' offsets along it.
  [[gnu::always_inline]] __m128i Along(uint32_t k, __m128 inputs, Cells& cells) const {
    const __m256d position = intervals_[k] * _mm256_cvtps_pd(inputs);
    const __m128i index =
        _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(position, _mm256_setzero_pd()), lastCells_[k]));
    cells.fractions[k] = position - _mm256_cvtepi32_pd(index);
    return _mm_mullo_epi32(index, steps_[k]);
  }

  const uint16_t* grid_;
  __m256d intervals_[4], lastCells_[4];
  __m128i steps_[4], lastSafeCorner_;
  // The same for a group of eight in floats.
  __m256 groupIntervals_[4], groupLastCells_[4];
  __m256i groupSteps_[4], groupLastSafeCorner_;
  bool powersOfTwo_ = true;
};

// An output of four pixels as floats on 0..1.
template <int kOutput>
__m128 Unscaled(const Outputs& outputs) {
  constexpr double kUnscale = double{kFrom16} / kScales[kOutput];
  return _mm256_cvtpd_ps(outputs.channel[kOutput] * _mm256_set1_pd(kUnscale));
}

// Four records one pixel at a time, for cells whose wide loads would pass the grid's end.
void MapAlone(float* records, const avx2::Locator<3>& onePixel) {
  for (uint32_t i = 0; i < 4; ++i) {
    Cell cell;
    onePixel.Locate(records + 4 * i, cell);
    onePixel.Store(records + 4 * i, avx2::Multilinear<4, 3>(cell.corner, cell, onePixel.Steps()));
  }
}

// The next four records are located while these four are interpolated.
void MapCells(float* tile, uint32_t count, const ClutRecord& clut) {
  if (!count) return;
  const Locator locator(clut);
  const avx2::Locator<3> onePixel(clut);
  Cells cells[2];
  locator.Locate(tile, cells[0]);
  for (uint32_t group = 0; count; count -= 4, tile += 16, group ^= 1) {
    if (count > 4) locator.Locate(tile + 16, cells[group ^ 1]);
    const Cells& these = cells[group];
    if (these.nearEnd) {
      MapAlone(tile, onePixel);
      continue;
    }
    const Outputs outputs = Multilinear(CellSets<1>{&these}, onePixel.Steps())[0];
    __m128 records[4] = {Unscaled<0>(outputs), Unscaled<1>(outputs), Unscaled<2>(outputs), these.last};
    Transpose(records[0], records[1], records[2], records[3]);
    _mm_storeu_ps(tile, records[0]);
    _mm_storeu_ps(tile + 4, records[1]);
    _mm_storeu_ps(tile + 8, records[2]);
    _mm_storeu_ps(tile + 12, records[3]);
  }
}

// The outputs of a half whose cells lie near the grid's end.
Half AloneInHalf(Half half, const avx2::Locator<3>& onePixel) {
  alignas(16) float records[16];
  Transpose(half.channel[0], half.channel[1], half.channel[2], half.channel[3]);
  for (int i = 0; i < 4; ++i) _mm_store_ps(records + 4 * i, half.channel[i]);
  MapAlone(records, onePixel);
  for (int i = 0; i < 4; ++i) half.channel[i] = _mm_load_ps(records + 4 * i);
  Transpose(half.channel[0], half.channel[1], half.channel[2], half.channel[3]);
  return half;
}

template <NodeLerps kLerps, size_t kSets>
std::array<Half, kSets> Interpolate(const CellSets<kSets>& sets, const uint32_t* steps) {
  const std::array<Outputs, kSets> outputs = Multilinear<kLerps>(sets, steps);
  std::array<Half, kSets> halves;
  for (size_t s = 0; s < kSets; ++s)
    halves[s] = {Unscaled<0>(outputs[s]), Unscaled<1>(outputs[s]), Unscaled<2>(outputs[s]), sets[s]->last};
  return halves;
}

// Each half of a group is a set of four pixels, and the next group is located while this one is
// interpolated. The two halves are interpolated side by side, unless one lies near the grid's end.
template <bool kWordsAboveZero>
void MapCellsOnPlanes(Planes* groups, uint32_t count, const ClutRecord& clut) {
  if (!count) return;
  const Locator locator(clut);
  const avx2::Locator<3> onePixel(clut);
  // Answers whether the fractions came from floats.
  const auto locate = [&](const Planes& group, Cells* halves) {
    if (locator.LocateInFloats(group, halves)) return true;
    for (int high = 0; high < 2; ++high) locator.Locate(HalfOf(group, high).channel, halves[high]);
    return false;
  };
  Cells cells[2][2];
  bool inFloats[2] = {locate(groups[0], cells[0])};
  for (uint32_t i = 0, batch = 0; i < count; ++i, batch ^= 1) {
    if (i + 1 < count) inFloats[batch ^ 1] = locate(groups[i + 1], cells[batch ^ 1]);
    const auto interpolate = [&](const auto& sets) {
      constexpr NodeLerps kFused{.fused = true, .wordsAboveZero = kWordsAboveZero};
      constexpr NodeLerps kUnfused{.fused = false, .wordsAboveZero = kWordsAboveZero};
      return inFloats[batch] ? Interpolate<kFused>(sets, onePixel.Steps())
                             : Interpolate<kUnfused>(sets, onePixel.Steps());
    };
    const Cells(&these)[2] = cells[batch];
    std::array<Half, 2> halves;
    if (!these[0].nearEnd && !these[1].nearEnd) {
      halves = interpolate(CellSets<2>{&these[0], &these[1]});
    } else {
      for (int high = 0; high < 2; ++high) {
        halves[high] = these[high].nearEnd ? AloneInHalf(HalfOf(groups[i], high), onePixel)
                                           : interpolate(CellSets<1>{&these[high]})[0];
      }
    }
    for (int c = 0; c < 3; ++c)
      groups[i].channel[c] = _mm256_set_m128(halves[1].channel[c], halves[0].channel[c]);
  }
}

}  // namespace across

// The inputs by falling fraction, for each outcome of x < y, y < z and z < x, lowest bit first. Equal
// fractions may come in any order, since the corner between them has no weight.
constexpr uint8_t kTetrahedra[8][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0},
                                       {0, 1, 2}, {1, 0, 2}, {0, 2, 1}, {0, 1, 2}};

template <uint32_t kOutputs>
[[gnu::always_inline]] inline __m256d Tetrahedral(const uint16_t* node, const Cell& cell,
                                                  const uint32_t* steps) {
  const __m256d fractions = _mm256_load_pd(cell.fractions);
  const __m256d below = _mm256_cmp_pd(fractions, _mm256_permute4x64_pd(fractions, 0b11'00'10'01), _CMP_LT_OQ);
  const uint8_t* axes = kTetrahedra[_mm256_movemask_pd(below)];
  const __m256d a = _mm256_set1_pd(cell.fractions[axes[0]]), b = _mm256_set1_pd(cell.fractions[axes[1]]),
                c = _mm256_set1_pd(cell.fractions[axes[2]]);
  const uint16_t* first = node + steps[axes[0]];
  const uint16_t* second = first + steps[axes[1]];
  return LoadLowerNode(node) * (1 - a) + LoadLowerNode(first) * (a - b) + LoadLowerNode(second) * (b - c) +
         LoadUpperNode<kOutputs>(second + steps[axes[2]]) * c;
}

LUM_END_AVX2

// For a slot that serves several numbers of outputs, of which only four has a vector form.
template <auto kSlot, auto kFourOutputs>
void ReplaceFourOutputs(KernelTable& table) {
  table.*kSlot = [](float* tile, uint32_t count, uint32_t stride, const ClutRecord& clut) {
    if (clut.outputs == 4) return Step<kSlot, kFourOutputs>(tile, count, stride, clut);
    (Portable().*kSlot)(tile, count, stride, clut);
  };
}

}  // namespace

LUM_BEGIN_AVX2

void ClutOnPlanes(Planes* groups, uint32_t count, const ClutRecord& clut) {
  if (clut.wordsAboveZero) {
    across::MapCellsOnPlanes<true>(groups, count, clut);
  } else {
    across::MapCellsOnPlanes<false>(groups, count, clut);
  }
}

LUM_END_AVX2

void AddClutKernels(KernelTable& table) {
  Replace<&KernelTable::clutTrilinear3, MapCells<3, Multilinear<3, 3>>>(table);
  Replace<&KernelTable::clutTrilinear4, MapCells<4, Multilinear<3, 4>>>(table);
  Replace<&KernelTable::clutTetrahedral3, MapCells<3, Tetrahedral<3>>>(table);
  Replace<&KernelTable::clut4D3, across::MapCells>(table);
  ReplaceFourOutputs<&KernelTable::clutTetrahedral, MapCells<4, Tetrahedral<4>>>(table);
  ReplaceFourOutputs<&KernelTable::clut4D, MapCells<4, Multilinear<4, 4>>>(table);
}

}  // namespace lum::avx2
