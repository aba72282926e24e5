#include <algorithm>

#include "pixels/kernels/avx2.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

// The indices are found in a pass of their own, so that the table reads of the next need not wait for them.
struct Positions {
  static constexpr uint32_t kCapacity = 256;

  alignas(32) int32_t indices[kCapacity];
  alignas(32) double fractions[kCapacity];
};

// A position that is NaN keeps that as its fraction.
inline void Locate(__m256d x, double intervals, Positions& positions, uint32_t at) {
  const __m256d scaled = x * intervals;
  const __m256d inside = _mm256_cmp_pd(scaled, _mm256_set1_pd(-1), _CMP_NLE_UQ);
  const __m256d position = _mm256_and_pd(_mm256_min_pd(_mm256_set1_pd(intervals), scaled), inside);
  const __m128i index = _mm_max_epi32(_mm256_cvttpd_epi32(position), _mm_setzero_si128());
  Store128(positions.indices + at, index);
  _mm256_store_pd(positions.fractions + at, position - _mm256_cvtepi32_pd(index));
}

inline __m128 LoadTwoIntervals(const float* samples, const int32_t* indices) {
  const __m128 first = _mm_castsi128_ps(_mm_loadu_si64(samples + indices[0]));
  return _mm_loadh_pi(first, reinterpret_cast<const __m64*>(samples + indices[1]));
}

inline __m256d Interpolate(const float* samples, const Positions& positions, uint32_t at) {
  const __m128 first = LoadTwoIntervals(samples, positions.indices + at);
  const __m128 second = LoadTwoIntervals(samples, positions.indices + at + 2);
  const __m256d below = _mm256_cvtps_pd(_mm_shuffle_ps(first, second, 0b10'00'10'00));
  const __m256d above = _mm256_cvtps_pd(_mm_shuffle_ps(first, second, 0b11'01'11'01));
  return below + (above - below) * _mm256_load_pd(positions.fractions + at);
}

// Puts a plane back among the other channels.
template <int kChannel>
void StorePlane(float* records, __m256 plane) {
  constexpr int kLanes = 0x11 << kChannel;
  _mm256_storeu_ps(records,
                   _mm256_blend_ps(_mm256_loadu_ps(records), _mm256_permute_ps(plane, 0x00), kLanes));
  _mm256_storeu_ps(records + 8,
                   _mm256_blend_ps(_mm256_loadu_ps(records + 8), _mm256_permute_ps(plane, 0x55), kLanes));
  _mm256_storeu_ps(records + 16,
                   _mm256_blend_ps(_mm256_loadu_ps(records + 16), _mm256_permute_ps(plane, 0xAA), kLanes));
  _mm256_storeu_ps(records + 24,
                   _mm256_blend_ps(_mm256_loadu_ps(records + 24), _mm256_permute_ps(plane, 0xFF), kLanes));
}

template <int kChannel>
void TableOnChannel(float* tile, uint32_t count, const float* samples, double intervals) {
  Positions positions;
  while (count) {
    const uint32_t batch = std::min(count, Positions::kCapacity);
    for (uint32_t i = 0; i < batch; i += kGroup) {
      const __m256 x = LoadPlanes(tile + 4 * i).channel[kChannel];
      Locate(LowDoubles(x), intervals, positions, i);
      Locate(HighDoubles(x), intervals, positions, i + 4);
    }
    for (uint32_t i = 0; i < batch; i += kGroup, tile += 4 * kGroup) {
      StorePlane<kChannel>(tile, Clamp01(JoinFloats(Interpolate(samples, positions, i),
                                                    Interpolate(samples, positions, i + 4))));
    }
    count -= batch;
  }
}

LUM_END_AVX2

void CurveTable(float* tile, uint32_t count, const CurveBlock& curve) {
  constexpr std::array kByChannel{TableOnChannel<0>, TableOnChannel<1>, TableOnChannel<2>, TableOnChannel<3>};
  if (count) kByChannel[curve.channel](tile, count, curve.samples, curve.intervals);
}

}  // namespace

void AddCurveKernels(KernelTable& table) {
  Replace<&KernelTable::stepCurveTable2048, CurveTable>(table);
  Replace<&KernelTable::stepCurveTableN, CurveTable>(table);
}

}  // namespace lum::avx2
