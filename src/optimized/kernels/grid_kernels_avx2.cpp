#include "optimized/kernels/grid_kernels.h"
#include "optimized/kernels/kernels_avx2.h"
#include "optimized/kernels/vector_pixels_avx2.h"

LUM_BEGIN_AVX2
namespace lum::avx2 {
namespace {

// Eight pixels' cells, by their lowest corners, and the pixels' fractions of them on each axis.
template <class Grid>
struct Cells {
  struct Corner {
    uint16_t offset;
    uint16_t page;
  };

  std::array<Corner, kGroup> corners;
  __m256i fractions[Grid::kInputs];
};

// Four of the eight pixels, each in a quarter of a vector: 0, 1, 4 and 5, or else 2, 3, 6 and 7. Packing the
// words of the two to bytes puts them back in order.
template <class Grid>
class Quartet {
 public:
  Quartet(const Grid& grid, const Cells<Grid>& cells, bool second) {
    for (int i = 0; i < 4; ++i) {
      const auto& corner = cells.corners[second * 2 + i / 2 * 4 + i % 2];
      const uint8_t* const* pages = &grid.pages[corner.page];
      corners_[0][i] = pages[0] + corner.offset;
      corners_[1][i] = pages[1] + corner.offset;
    }
    for (int axis = 0; axis < Grid::kInputs; ++axis)
      fractions_[axis] = Shuffled(cells.fractions[axis], second ? kSpread<2> : kSpread<0>);
  }

  // Both answer each pixel as four words, in the order of its bytes.

  template <int kAxis = 0, int kPage = 0, int kOffset = 0>
  __m256i Successive() const {
    if constexpr (kAxis == kLastAxis) {
      const __m256i pairs = LoadPairs<kPage, kOffset>();
      return Between(Shuffled(pairs, kNodeAt<PairStart(kOffset)>),
                     Shuffled(pairs, kNodeAt<PairStart(kOffset) + Grid::kNodeSize>), fractions_[kAxis]);
    } else {
      return Between(Successive<kAxis + 1, kPage, kOffset>(),
                     Successive<kAxis + 1, kPage + (kAxis == 0), kOffset + InPage(kAxis)>(),
                     fractions_[kAxis]);
    }
  }

  __m256i Simplex() const {
    Sums sums{};
    AddCorners(sums, Words(kOne15), _mm256_setzero_si256());
    return _mm256_packus_epi32(Rounded(sums.even), Rounded(sums.odd));
  }

 private:
  static constexpr int kLastAxis = Grid::kInputs - 1;
  static constexpr int kLoadSize = 8;
  static constexpr int kFirstOutput = 4 - Grid::kOutputs;

  // Of the first and the second pixel in each half of a vector, 32 bits to a channel.
  struct Sums {
    __m256i even;
    __m256i odd;
  };

  static constexpr int InPage(int axis) { return axis == 0 ? 0 : Grid::Stride(axis); }

  // One load takes both nodes of the last axis. Its spare bytes must fall inside the page: there is another
  // row behind a cell's first pair, and one before every other pair.
  static constexpr int PairStart(int offset) { return offset == 0 ? 0 : kLoadSize - 2 * Grid::kNodeSize; }

  // Gives every word of a pixel its fraction.
  template <int kFirstPixel>
  static constexpr Shuffle kSpread = MakeShuffle([](int byte) {
    return (kFirstPixel + byte / 8) * 4 + byte % 2;
  });

  // Widens the node that begins at this byte of each load.
  template <int kStart>
  static constexpr Shuffle kNodeAt = MakeShuffle([](int byte) {
    const int output = byte % kLoadSize / 2 - kFirstOutput;
    return byte % 2 == 0 && output >= 0 ? byte / kLoadSize * kLoadSize + kStart + output : kZeroByte;
  });

  // Widens the pair that begins at this byte, with the two values of each output side by side.
  template <int kStart>
  static constexpr Shuffle kPairAt = MakeShuffle([](int byte) {
    const int output = byte / 4 - kFirstOutput;
    return byte % 2 == 0 && output >= 0 ? kStart + byte / 2 % 2 * Grid::kNodeSize + output : kZeroByte;
  });

  template <int kPage, int kOffset>
  __m256i LoadPairs() const {
    const auto pair = [&](int pixel) {
      return _mm256_broadcastq_epi64(_mm_loadu_si64(corners_[kPage][pixel] + kOffset - PairStart(kOffset)));
    };
    return _mm256_blend_epi32(_mm256_blend_epi32(pair(0), pair(1), 0xCC),
                              _mm256_blend_epi32(pair(2), pair(3), 0xCC), 0xF0);
  }

  static __m256i Between(__m256i low, __m256i high, __m256i fractions) {
    return _mm256_add_epi16(low, _mm256_mulhrs_epi16(_mm256_sub_epi16(high, low), fractions));
  }

  // A corner weighs as much as the least fraction of the axes on which it is far exceeds the greatest of
  // those on which it is near. That leaves nothing for the corners outside the simplex, and needs no sorting.
  template <int kAxis = 0, int kPage = 0, int kOffset = 0>
  void AddCorners(Sums& sums, __m256i leastFar, __m256i greatestNear) const {
    const __m256i ifFar = _mm256_min_epu16(leastFar, fractions_[kAxis]);
    const __m256i ifNear = _mm256_max_epu16(greatestNear, fractions_[kAxis]);
    if constexpr (kAxis == kLastAxis) {
      const __m256i pairs = LoadPairs<kPage, kOffset>();
      const __m256i near = _mm256_subs_epu16(leastFar, ifNear);
      const __m256i far = _mm256_subs_epu16(ifFar, greatestNear);
      sums.even = _mm256_add_epi32(sums.even, _mm256_madd_epi16(Shuffled(pairs, kPairAt<PairStart(kOffset)>),
                                                                _mm256_unpacklo_epi16(near, far)));
      sums.odd = _mm256_add_epi32(sums.odd,
                                  _mm256_madd_epi16(Shuffled(pairs, kPairAt<kLoadSize + PairStart(kOffset)>),
                                                    _mm256_unpackhi_epi16(near, far)));
    } else {
      AddCorners<kAxis + 1, kPage, kOffset>(sums, leastFar, ifNear);
      AddCorners<kAxis + 1, kPage + (kAxis == 0), kOffset + InPage(kAxis)>(sums, ifFar, greatestNear);
    }
  }

  // A weight of 32768 is multiplied as -32768, but then it is the only one.
  static __m256i Rounded(__m256i sums) {
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_abs_epi32(sums), Splat(kHalf15)), kCellBits);
  }

  const uint8_t* corners_[2][4];  // in the cells' own pages and in the next
  __m256i fractions_[Grid::kInputs];
};

void StoreBytes(Pixel8* results, __m256i pixels) { Store256(results, pixels); }

// A grid of one output leaves it in the last byte of each pixel.
void StoreBytes(uint8_t* results, __m256i pixels) {
  static constexpr Shuffle kLastBytes = MakeShuffle([](int byte) { return byte % 4 * 4 + 3; });
  const __m256i bytes = Shuffled(pixels, kLastBytes);
  _mm_storeu_si64(results,
                  _mm_unpacklo_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1)));
}

[[gnu::flatten]] void LabToXYZBlock(const Pixel8* source, Pixel16* results, uint32_t count) {
  for (uint32_t i = 0; i < count; i += kGroup)
    StoreChannels(results + i, LabToXYZPixels(Load256(source + i)));
}

template <class Grid, GridInput kInput, GridScheme kScheme, GridOutput kOutput>
class VectorGridKernel {
  using Portable = GridKernel<Grid, kInput, kScheme, kOutput>;
  using Source = typename Portable::Source;
  using Result = typename Portable::Result;

  [[gnu::flatten]] static void ConvertBlock(const Source* source, Result* results, uint32_t count,
                                            const Grid& grid) {
    Cells<Grid> cells[kBlockPixels / kGroup];
    for (size_t v = 0; v < count / kGroup; ++v) cells[v] = Locate(Coordinates(source + v * kGroup, grid));
    if constexpr (kOutput == GridOutput::kToXYZ) {
      Pixel8 lab[kBlockPixels];
      InterpolateAll(grid, cells, lab, count);
      LabToXYZBlock(lab, results, count);
    } else {
      InterpolateAll(grid, cells, results, count);
    }
    if constexpr (HasOutputTables<Grid>) {
      StoreRGB(results, count,
               [&](size_t pixel, int c) { return grid.outputTables[c][results[pixel][c + 1]]; });
    }
  }

  static void InterpolateAll(const Grid& grid, const Cells<Grid>* cells, typename Portable::Bytes* results,
                             uint32_t count) {
    for (size_t v = 0; v < count / kGroup; ++v) {
      const __m256i first = Interpolate({grid, cells[v], /*second=*/false});
      const __m256i second = Interpolate({grid, cells[v], /*second=*/true});
      StoreBytes(results + v * kGroup, _mm256_packus_epi16(first, second));
    }
  }

  static __m256i Interpolate(const Quartet<Grid>& pixels) {
    if constexpr (kScheme == GridScheme::kSuccessive) {
      return pixels.Successive();
    } else {
      return pixels.Simplex();
    }
  }

  static Channels Coordinates(const Source* pixels, const Grid& grid) {
    if constexpr (kInput == GridInput::kXYZ) {
      return XYZToLabPixels(pixels);
    } else {
      Channels coordinates{};
      for (int i = Portable::kFirstInput; i < 4; ++i) {
        const __m256i samples = ByteAt(Load256(pixels), i);
        if constexpr (HasCurves<Grid>) {
          coordinates[i] = ThroughCurve(pixels, i, grid.curves[i - Portable::kFirstInput]);
        } else if (kInput == GridInput::kLab && i > 1) {
          coordinates[i] = _mm256_slli_epi32(samples, 7);
        } else {
          coordinates[i] = kScheme == GridScheme::kByteSimplex ? samples : Scale8To15(samples);
        }
      }
      return coordinates;
    }
  }

  static Cells<Grid> Locate(const Channels& coordinates) {
    // The last node counts as the far end of the last cell, so that every corner exists. Between bytes, the
    // largest fraction gives the same as a whole one.
    constexpr int32_t kLastPlace = (Portable::kCells << kCellBits) - 1;
    Cells<Grid> cells;
    __m256i corners = _mm256_setzero_si256();
    for (int axis = 0; axis < Grid::kInputs; ++axis) {
      const __m256i scaled =
          _mm256_mullo_epi32(coordinates[Portable::kFirstInput + axis], Splat(Portable::kPlaceFactor));
      const __m256i place =
          _mm256_min_epi32(_mm256_srli_epi32(scaled, Portable::kPlaceShift), Splat(kLastPlace));
      const __m256i nodes = _mm256_srli_epi32(place, kCellBits);
      corners = _mm256_add_epi32(corners, axis == 0 ? _mm256_slli_epi32(nodes, 16)
                                                    : _mm256_mullo_epi16(nodes, Splat(Grid::Stride(axis))));
      cells.fractions[axis] = _mm256_and_si256(place, Splat(kCellFraction));
    }
    Store256(&cells.corners, corners);
    return cells;
  }

 public:
  static constexpr FastPathKernel<Grid> Convert =
      BlockKernel<ConvertBlock, Portable::Convert, Grid::kInputs>::Convert;
};

}  // namespace

void AddGridKernels(FastPathSlots& slots) {
  lum::AddGridKernels<VectorGridKernel>(slots);
  slots.optKernelStandardLabToXYZ = BlockKernel<LabToXYZBlock, OptKernelStandardLabToXYZ>::Convert;
}

}  // namespace lum::avx2
LUM_END_AVX2
