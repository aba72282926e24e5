/*
 * Runs one channel of a tile of four-float pixels through a sampled curve and leaves the other
 * channels as they were. Each batch of up to 256 pixels is walked twice: the first pass stores
 * intervals and fractions in the table, the second reads the samples there, interpolates, clamps
 * and writes back. The table type decides the arithmetic.
 */
#include <algorithm>

#include "pixels/kernels/curve_avx2.h"

namespace lum::avx2 {
namespace {

LUM_BEGIN_AVX2

constexpr uint32_t kBatch = 256;

// Puts a plane back among the other channels.
template <int kChannel, int kPair = 0>
void StorePlane(float* records, __m256 plane) {
  float* const pair = records + 8 * kPair;
  // A plane holds pixels 0, 2, 4, 6, 1, 3, 5, 7 in that order, so pair 1 takes elements 1 and 5
  // for pixels 2 and 3.
  _mm256_storeu_ps(
      pair, _mm256_blend_ps(_mm256_loadu_ps(pair), _mm256_permute_ps(plane, 0x55 * kPair), 0x11 << kChannel));
  if constexpr (kPair < 3) StorePlane<kChannel, kPair + 1>(records, plane);
}

template <class Table, int kChannel>
void CurveOnChannel(float* tile, uint32_t count, const CurveBlock& curve) {
  const float* const samples = curve.samples;
  Table table(curve);
  while (count) {
    const uint32_t batch = std::min(count, kBatch);
    // The last group is taken whole: 300 pixels touch 304, and the tile needs room for them.
    for (uint32_t i = 0; i < batch; i += kGroup)
      table.Locate(LoadPlanes(tile + size_t{4} * i).channel[kChannel], i);
    for (uint32_t i = 0; i < batch; i += kGroup, tile += 4 * kGroup)
      StorePlane<kChannel>(tile, Clamp01(table.Interpolate(LoadEnds(samples, table.indices + i), i)));
    count -= batch;
  }
}

LUM_END_AVX2

template <class Table>
void Curve(float* tile, uint32_t count, const CurveBlock& curve) {
  static constexpr std::array kByChannel{CurveOnChannel<Table, 0>, CurveOnChannel<Table, 1>,
                                         CurveOnChannel<Table, 2>, CurveOnChannel<Table, 3>};
  if (count) kByChannel[curve.channel](tile, count, curve);
}

}  // namespace

void AddCurveKernels(KernelTable& table) {
  Replace<&KernelTable::stepCurveTable2048, Curve<SmallTable<kBatch>>>(table);
  Replace<&KernelTable::stepCurveTableN, Curve<AnyTable<kBatch>>>(table);
}

}  // namespace lum::avx2
