#include "optimized/kernels/grid_kernels.h"
#include "optimized/kernels/kernels_avx2.h"
#include "optimized/kernels/vector_pixels_avx2.h"

LUM_BEGIN_AVX2
namespace lum::avx2 {
namespace {

// Where a node lies. As one word it moves along any axis by an addition.
struct NodeAddress {
  uint16_t offset;
  uint16_t page;
};

template <class Grid>
constexpr int32_t AddressStep(int axis) {
  return axis == 0 ? 1 << 16 : Grid::Stride(axis);
}

// Eight pixels' cells, by their lowest corners, and the pixels' fractions of them on each axis.
template <class Grid>
struct Cells {
  std::array<NodeAddress, kVectorPixels> corners;
  __m256i fractions[Grid::kInputs];
};

// Successive interpolation. It works on four pixels at a time, each as four words in the order of its bytes:
// pixels 0, 1, 4 and 5 and then 2, 3, 6 and 7, which packing to bytes puts back in order.
template <class Grid>
class Successive {
 public:
  using Located = Cells<Grid>;

  static Located Prepare(const Cells<Grid>& cells) { return cells; }

  static __m256i Interpolate(const Grid& grid, const Located& cells) {
    return _mm256_packus_epi16(FourPixels<0>(grid, cells), FourPixels<2>(grid, cells));
  }

 private:
  using Corners = std::array<const uint8_t*, 4>;

  static constexpr int kLoadSize = 8;

  // Widens the node that begins at byte kStart of each load.
  template <int kStart>
  static constexpr Shuffle kNodeAt = MakeShuffle([](int byte) {
    const int output = byte % kLoadSize / 2 - (4 - Grid::kOutputs);
    return byte % 2 == 0 && output >= 0 ? byte / kLoadSize * kLoadSize + kStart + output : kZeroByte;
  });

  // Gives every word of a pixel its fraction.
  template <int kFirstPixel>
  static constexpr Shuffle kSpread = MakeShuffle([](int byte) {
    return (kFirstPixel + byte / 8) * 4 + byte % 2;
  });

  template <int kFirstPixel>
  static __m256i Step(__m256i low, __m256i high, __m256i fractions) {
    const __m256i rise = _mm256_sub_epi16(high, low);
    return _mm256_add_epi16(low, _mm256_mulhrs_epi16(rise, Shuffled(fractions, kSpread<kFirstPixel>)));
  }

  static __m256i LoadPairs(const Corners& corners, int offset) {
    const auto pair = [&](int pixel) {
      return _mm256_castpd_si256(_mm256_set1_pd(LoadUnaligned<double>(corners[pixel] + offset)));
    };
    return _mm256_blend_epi32(_mm256_blend_epi32(pair(0), pair(1), 0xCC),
                              _mm256_blend_epi32(pair(2), pair(3), 0xCC), 0xF0);
  }

  template <int kFirstPixel, int kAxis, int kOffset>
  [[gnu::always_inline]] static __m256i InPage(const Corners& corners, const Located& cells) {
    if constexpr (kAxis == Grid::kInputs - 1) {
      // One load takes both nodes of the last axis. Its spare bytes must fall inside the page: behind the
      // cell's first pair there is another row, and before every other pair.
      constexpr int kStart = kOffset == 0 ? 0 : kLoadSize - 2 * Grid::kNodeSize;
      const __m256i pairs = LoadPairs(corners, kOffset - kStart);
      return Step<kFirstPixel>(Shuffled(pairs, kNodeAt<kStart>),
                               Shuffled(pairs, kNodeAt<kStart + Grid::kNodeSize>), cells.fractions[kAxis]);
    } else {
      return Step<kFirstPixel>(InPage<kFirstPixel, kAxis + 1, kOffset>(corners, cells),
                               InPage<kFirstPixel, kAxis + 1, kOffset + Grid::Stride(kAxis)>(corners, cells),
                               cells.fractions[kAxis]);
    }
  }

  template <int kFirstPixel>
  [[gnu::always_inline]] static __m256i FourPixels(const Grid& grid, const Located& cells) {
    Corners low;
    Corners high;
    for (int i = 0; i < 4; ++i) {
      const NodeAddress& corner = cells.corners[kFirstPixel + i / 2 * 4 + i % 2];
      const uint8_t* const* pages = &grid.pages[corner.page];
      low[i] = pages[0] + corner.offset;
      high[i] = pages[1] + corner.offset;
    }
    return Step<kFirstPixel>(InPage<kFirstPixel, 1, 0>(low, cells), InPage<kFirstPixel, 1, 0>(high, cells),
                             cells.fractions[0]);
  }
};

// Simplex interpolation between nodes of three bytes.
template <class Grid>
class Simplex {
 public:
  static constexpr int kCorners = Grid::kInputs + 1;

  struct Located {
    // A word is loaded from one byte before each node, except for the first node of a page.
    std::array<NodeAddress, kVectorPixels> words[kCorners];
    __m256i shifts[kCorners];   // bring the node into the word's last three bytes
    __m256i weights[kCorners];  // negated, since 32768 would not fit a signed 16-bit factor
  };

  static Located Prepare(const Cells<Grid>& cells) {
    // Each axis's step is sorted along with its fraction, in the bits below it.
    constexpr int kStepBits = 32 - kCellBits;
    __m256i axes[kCorners] = {};
    for (int axis = 0; axis < Grid::kInputs; ++axis) {
      axes[axis] = _mm256_or_si256(_mm256_slli_epi32(cells.fractions[axis], kStepBits),
                                   Splat(AddressStep<Grid>(axis)));
      for (int i = axis; i > 0; --i) {
        const __m256i larger = _mm256_max_epu32(axes[i - 1], axes[i]);
        axes[i] = _mm256_min_epu32(axes[i - 1], axes[i]);
        axes[i - 1] = larger;
      }
    }
    Located located;
    __m256i corner = Load(&cells.corners);
    __m256i remaining = Splat(1 << kCellBits);
    for (int k = 0; k < kCorners; ++k) {
      const __m256i back = _mm256_min_epu16(corner, Splat(1));
      const __m256i fraction = _mm256_srli_epi32(axes[k], kStepBits);
      Store(&located.words[k], _mm256_sub_epi32(corner, back));
      located.shifts[k] = _mm256_slli_epi32(_mm256_xor_si256(back, Splat(1)), 3);
      located.weights[k] = _mm256_sub_epi32(fraction, remaining);
      corner = _mm256_add_epi32(corner, _mm256_and_si256(axes[k], Splat((1 << kStepBits) - 1)));
      remaining = fraction;
    }
    return located;
  }

  static __m256i Interpolate(const Grid& grid, const Located& located) {
    static_assert(Grid::kNodeSize == 3);
    Channels sums{{_mm256_setzero_si256(), Splat(kHalf15), Splat(kHalf15), Splat(kHalf15)}};
    for (int k = 0; k < kCorners; ++k) {
      const __m256i words = Collect(
          [&](int lane) { return grid.pages[located.words[k][lane].page] + located.words[k][lane].offset; });
      const __m256i nodes = _mm256_sllv_epi32(words, located.shifts[k]);
      for (int c = 1; c < 4; ++c)
        sums[c] = _mm256_sub_epi32(sums[c], _mm256_madd_epi16(ByteAt(nodes, c), located.weights[k]));
    }
    for (int c = 1; c < 4; ++c)
      sums[0] = _mm256_or_si256(sums[0], _mm256_slli_epi32(_mm256_srli_epi32(sums[c], kCellBits), 8 * c));
    return sums[0];
  }
};

template <class Grid, GridInput kInput, GridScheme kScheme, GridOutput kOutput>
class VectorGridKernel {
  using Portable = GridKernel<Grid, kInput, kScheme, kOutput>;
  using Source = typename Portable::Source;
  using Result = typename Portable::Result;
  using Scheme = std::conditional_t<kScheme == GridScheme::kSuccessive, Successive<Grid>, Simplex<Grid>>;

  [[gnu::flatten]] static void ConvertBlock(const Source* source, Result* results, uint32_t count,
                                            const Grid& grid) {
    typename Scheme::Located located[kBlockPixels / kVectorPixels];
    for (uint32_t v = 0; v < count / kVectorPixels; ++v)
      located[v] = Scheme::Prepare(Locate(Coordinates(source + v * kVectorPixels, grid)));
    for (uint32_t v = 0; v < count / kVectorPixels; ++v)
      Finish(Scheme::Interpolate(grid, located[v]), results + v * kVectorPixels);
    if constexpr (HasOutputTables<Grid>) {
      for (uint32_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) results[i][c + 1] = grid.outputTables[c][results[i][c + 1]];
      }
    }
  }

  static Channels Coordinates(const Source* pixels, const Grid& grid) {
    if constexpr (kInput == GridInput::kXYZ) {
      return XYZToLabPixels(pixels);
    } else {
      Channels coordinates{};
      for (int i = Portable::kFirstInput; i < 4; ++i) {
        const __m256i samples = ByteAt(Load(pixels), i);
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
    Store(&cells.corners, corners);
    return cells;
  }

  static void Finish(__m256i bytes, Result* results) {
    if constexpr (kOutput == GridOutput::kToXYZ) {
      StoreChannels(results, LabToXYZPixels(bytes));
    } else if constexpr (Grid::kOutputs == 1) {
      static constexpr Shuffle kLastBytes = MakeShuffle([](int byte) { return byte % 4 * 4 + 3; });
      const __m256i grades = Shuffled(bytes, kLastBytes);
      _mm_storeu_si64(
          results, _mm_unpacklo_epi32(_mm256_castsi256_si128(grades), _mm256_extracti128_si256(grades, 1)));
    } else {
      Store(results, bytes);
    }
  }

 public:
  static constexpr FastPathKernel<Grid> Convert =
      BlockKernel<ConvertBlock, Portable::Convert, Grid::kInputs>::Convert;
};

void LabToXYZBlock(const Pixel8* source, Pixel16* results, uint32_t count) {
  for (uint32_t i = 0; i < count; i += kVectorPixels)
    StoreChannels(results + i, LabToXYZPixels(Load(source + i)));
}

}  // namespace

void InstallGridKernels(FastPathSlots& slots) {
  lum::InstallGridKernels<VectorGridKernel>(slots);
  slots.standardLabToXYZ = BlockKernel<LabToXYZBlock, OptKernelStandardLabToXYZ>::Convert;
}

}  // namespace lum::avx2
LUM_END_AVX2
