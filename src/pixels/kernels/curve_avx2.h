// Sampled curves on planes of eight pixels. The intervals of a batch are found before any is read, so that
// the reads of the table do not wait for them.
#pragma once

#include <cstring>

#include "pixels/kernels/avx2.h"

namespace lum::avx2 {

LUM_BEGIN_AVX2

// The samples at the two ends of eight intervals.
struct Ends {
  __m256 below, above;
};

// The pairs of samples at a, b, c and d, in that order. Each pair is loaded into its own half of a 128-bit
// lane, which takes fewer operations than broadcasting every pair and blending the four.
template <class Index>
__m256 LoadPairs(const float* samples, Index a, Index b, Index c, Index d) {
  const auto two = [=](Index first, Index second) {
    const __m128 low = _mm_castsi128_ps(_mm_loadu_si64(samples + first));
    return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(samples + second));
  };
  return _mm256_set_m128(two(c, d), two(a, b));
}

inline Ends EndsOfPairs(__m256 first, __m256 second) {
  return {_mm256_shuffle_ps(first, second, 0b10'00'10'00), _mm256_shuffle_ps(first, second, 0b11'01'11'01)};
}

inline Ends LoadEnds(const float* samples, const int32_t* indices) {
  return EndsOfPairs(LoadPairs(samples, indices[0], indices[1], indices[4], indices[5]),
                     LoadPairs(samples, indices[2], indices[3], indices[6], indices[7]));
}

// The same, with the indices read two at a time, which halves the loads that the table's reads wait for. On
// planes, where the rest of the loop is short, that measured faster, and elsewhere slower.
inline Ends LoadEndsInPairs(const float* samples, const int32_t* indices) {
  const auto pair = [=](int k) {
    uint64_t two;
    std::memcpy(&two, indices + 2 * k, sizeof two);
    return two;
  };
  const uint64_t pairs[4] = {pair(0), pair(1), pair(2), pair(3)};
  const auto low = [&](int k) { return static_cast<uint32_t>(pairs[k]); };
  const auto high = [&](int k) { return static_cast<uint32_t>(pairs[k] >> 32); };
  return EndsOfPairs(LoadPairs(samples, low(0), high(0), low(2), high(2)),
                     LoadPairs(samples, low(1), high(1), low(3), high(3)));
}

inline __m256 InterpolateInDoubles(const Ends& ends, __m256d lowFractions, __m256d highFractions) {
  return JoinFloats(Between(LowDoubles(ends.below), LowDoubles(ends.above), lowFractions),
                    Between(HighDoubles(ends.below), HighDoubles(ends.above), highFractions));
}

// In both kinds of table a position that is NaN keeps that as its fraction. A table serves `kPixels` at a
// time, a multiple of the group.
template <uint32_t kPixels>
struct AnyTable {
  void Locate(__m256 x, size_t at) {
    LocateFour(LowDoubles(x), at);
    LocateFour(HighDoubles(x), at + 4);
  }

  void LocateFour(__m256d x, size_t at) {
    const __m256d scaled = x * intervals;
    const __m256d inside = _mm256_cmp_pd(scaled, _mm256_set1_pd(-1), _CMP_NLE_UQ);
    const __m256d position = _mm256_and_pd(_mm256_min_pd(_mm256_set1_pd(intervals), scaled), inside);
    const __m128i index = _mm_max_epi32(_mm256_cvttpd_epi32(position), _mm_setzero_si128());
    Store128(indices + at, index);
    _mm256_store_pd(fractions + at, position - _mm256_cvtepi32_pd(index));
  }

  template <bool kRisesExact = false>
  __m256 Interpolate(const Ends& ends, size_t at) const {
    return InterpolateInDoubles(ends, _mm256_load_pd(fractions + at), _mm256_load_pd(fractions + at + 4));
  }

  explicit AnyTable(const CurveBlock& curve) : intervals(curve.intervals) {}

  double intervals;
  alignas(32) int32_t indices[kPixels];
  alignas(32) double fractions[kPixels];
};

// With a power of two of intervals, positions and fractions are exact as floats.
template <uint32_t kPixels>
struct SmallTable {
  // The same for values on 0..1, NaN never among them: then the position is within the table already.
  void LocateWithin(__m256 x, size_t at) {
    const __m256 position = x * _mm256_set1_ps(kSmallCurveIntervals);
    const __m256i index = _mm256_cvttps_epi32(position);
    Store256(indices + at, index);
    _mm256_store_ps(fractions + at, position - _mm256_cvtepi32_ps(index));
  }

  void Locate(__m256 x, size_t at) {
    const __m256 intervals = _mm256_set1_ps(kSmallCurveIntervals), scaled = x * intervals;
    const __m256 inside = _mm256_cmp_ps(scaled, _mm256_set1_ps(-1), _CMP_NLE_UQ);
    const __m256 position = _mm256_and_ps(_mm256_min_ps(intervals, scaled), inside);
    const __m256i index = _mm256_max_epi32(_mm256_cvttps_epi32(position), _mm256_setzero_si256());
    Store256(indices + at, index);
    _mm256_store_ps(fractions + at, position - _mm256_cvtepi32_ps(index));
  }

  // So is nearly every interval's rise, and then one fused operation rounds as the doubles would. A rise
  // is exact when rounding it down and rounding it up agree; a curve may say that all of its rises are, and
  // `kRisesExact` that the caller has found it so.
  template <bool kRisesExact = false>
  __m256 Interpolate(const Ends& ends, size_t at) const {
    const __m256 fraction = _mm256_load_ps(fractions + at);
    const __m256 rise = ends.above - ends.below;
    if (!kRisesExact && !risesExact) {
      const __m256 fall = ends.below - ends.above;
      if (_mm256_movemask_ps(_mm256_cmp_ps(rise + fall, _mm256_setzero_ps(), _CMP_NEQ_UQ))) [[unlikely]]
        return InterpolateInDoubles(ends, LowDoubles(fraction), HighDoubles(fraction));
    }
    return _mm256_fmadd_ps(rise, fraction, ends.below);
  }

  explicit SmallTable(const CurveBlock& curve) : risesExact(curve.risesExact) {}

  bool risesExact;
  alignas(32) int32_t indices[kPixels];
  alignas(32) float fractions[kPixels];
};

template <bool kRisesExact, class Table>
[[gnu::always_inline]] inline void InterpolateOnPlanes(Planes* groups, uint32_t count,
                                                       const CurveBlock& curve, const Table& table) {
  // Read once, since the stores to the planes may alias the curve.
  const uint32_t channel = curve.channel;
  const float* const samples = curve.samples;
  const auto interpolate = [&](size_t i) {
    const Ends ends = LoadEndsInPairs(samples, table.indices + i * kGroup);
    groups[i].channel[channel] = Clamp01(table.template Interpolate<kRisesExact>(ends, i * kGroup));
  };
  // Two groups at a time, which the compiler does not unroll by itself.
  size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    interpolate(i);
    interpolate(i + 1);
  }
  if (i < count) interpolate(i);
}

// Takes one channel of `count` groups through the curve, up to kPixels / kGroup of them. `kWithin` says that
// every value of the channel is on 0..1, as a table that has LocateWithin asks.
template <template <uint32_t> class Table, uint32_t kPixels, bool kWithin = false>
void CurveOnPlanes(Planes* groups, uint32_t count, const CurveBlock& curve) {
  Table<kPixels> table(curve);
  const uint32_t channel = curve.channel;
#pragma GCC unroll 4
  for (size_t i = 0; i < count; ++i) {
    if constexpr (kWithin) {
      table.LocateWithin(groups[i].channel[channel], i * kGroup);
    } else {
      table.Locate(groups[i].channel[channel], i * kGroup);
    }
  }
  // Whether all rises are exact is asked once for the curve rather than for every group.
  if (curve.risesExact) {
    InterpolateOnPlanes<true>(groups, count, curve, table);
  } else {
    InterpolateOnPlanes<false>(groups, count, curve, table);
  }
}

LUM_END_AVX2

}  // namespace lum::avx2
