// The steps that work on one channel. Each formula is evaluated in double precision and rounded once.
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "pixels/kernels/families.h"
#include "pixels/rounding_mode.h"
#include "pixels/sample_scale.h"

namespace lum {
namespace {

// Under downward rounding the maths library misses exact results such as pow(x, 1) and log10(100) by a bit,
// which would cost the float a whole step. Its nearest result, rounded down to a float, is the one wanted.
// On 32-bit x86 it works on the x87 unit, which has a mode of its own.
class MathLibraryRounding {
 public:
  MathLibraryRounding() {
    if (callers_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  }
  ~MathLibraryRounding() {
    if (callers_ != FE_TONEAREST) std::fesetround(callers_);
  }

 private:
  const int callers_ = std::fegetround();
  ScopedRounding nearest_{Rounding::kNearest};
};

// Never inlined, so that none of the caller's arithmetic can move under the other mode.
template <class... Numbers>
[[gnu::noinline]] double CallMathLibrary(double (*function)(Numbers...),
                                         std::type_identity_t<Numbers>... numbers) {
  const MathLibraryRounding rounding;
  return function(numbers...);
}

double Power(double base, double exponent) {
  return CallMathLibrary<double, double>(std::pow, base, exponent);
}
double Log10(double value) { return CallMathLibrary<double>(std::log10, value); }

template <class Formula>
void MapChannel(float* tile, uint32_t count, uint32_t stride, uint32_t channel, Formula formula) {
  const DownwardRounding rounding;
  for (; count; --count, tile += stride) tile[channel] = static_cast<float>(formula(double{tile[channel]}));
}

double Interpolate(const float* samples, double position) {
  const int32_t index = std::max(Truncate(position), 0);
  const double below = samples[index];
  return below + (samples[index + 1] - below) * (position - index);
}

// `position` is in intervals. The first interval runs on for one more below 0; elsewhere outside the table
// the curve is flat.
double SampleAt(const CurveBlock& curve, double position) {
  return Interpolate(curve.samples, position <= -1 ? 0 : std::min<double>(position, curve.intervals));
}

void StepCurveTable(float* tile, uint32_t count, uint32_t stride, const CurveBlock& curve) {
  MapChannel(tile, count, stride, curve.channel,
             [curve](double x) { return Clamp01(SampleAt(curve, x * curve.intervals)); });
}

void StepCurveSqrt(float* tile, uint32_t count, uint32_t stride, const CurveBlock& curve) {
  MapChannel(tile, count, stride, curve.channel, [](double x) {
    const double y = std::sqrt(std::abs(x));
    return x < 0 ? -y : y;
  });
}

// A curve that for some magnitudes is base^exponent + offset, and for a negative x is mirror - y(|x|).
struct PowerCurve {
  double exponent;
  double offset;
  double mirror;
};

// The curve's value at a magnitude, or the base from which it follows.
struct Piece {
  double value;
  bool isBase;
};

constexpr Piece Value(double value) { return {value, false}; }
constexpr Piece Base(double base) { return {base, true}; }

[[gnu::noinline]] void RaiseBases(std::span<Piece> pieces, double exponent) {
  const MathLibraryRounding rounding;
  for (Piece& piece : pieces)
    if (piece.isBase) piece.value = std::pow(piece.value, exponent);
}

// Works in batches, because changing the rounding mode costs more than a power does.
template <class PieceAt>
void MapPowerCurve(float* tile, uint32_t count, uint32_t stride, uint32_t channel, const PowerCurve& curve,
                   PieceAt pieceAt) {
  constexpr uint32_t kBatch = 128;
  const DownwardRounding rounding;
  while (count) {
    const uint32_t batch = std::min(count, kBatch);
    Piece pieces[kBatch];
    for (uint32_t i = 0; i < batch; ++i) pieces[i] = pieceAt(std::abs(double{tile[i * stride + channel]}));
    RaiseBases({pieces, batch}, curve.exponent);
    for (uint32_t i = 0; i < batch; ++i, tile += stride) {
      const double y = pieces[i].isBase ? pieces[i].value + curve.offset : pieces[i].value;
      tile[channel] = static_cast<float>(tile[channel] < 0 ? curve.mirror - y : y);
    }
    count -= batch;
  }
}

void StepCurveGamma(float* tile, uint32_t count, uint32_t stride, const CurveBlock& curve) {
  const double gamma = curve.parameters[0];
  // Other powers bend too sharply for the table.
  const bool tabulated = !(gamma < 0.4 || gamma > 2.5);
  MapPowerCurve(tile, count, stride, curve.channel, {gamma, 0, 0}, [&](double x) {
    return tabulated && x <= 1 ? Value(SampleAt(curve, x * curve.intervals)) : Base(x);
  });
}

void StepCurveParam4(float* tile, uint32_t count, uint32_t stride, const CurveBlock& curve) {
  const auto& p = curve.parameters;
  MapPowerCurve(tile, count, stride, curve.channel, {p[0], p[3], p[7]},
                [a = p[1], b = p[2], c = p[3]](double x) {
                  const double base = a * x + b;
                  return base >= 0 ? Base(base) : Value(c);
                });
}

void StepCurveParam7(float* tile, uint32_t count, uint32_t stride, const CurveBlock& curve) {
  const auto& p = curve.parameters;
  MapPowerCurve(tile, count, stride, curve.channel, {p[0], p[5], p[7]},
                [a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6]](double x) {
                  if (!(x >= d)) return Value(c * x + f);
                  const double base = a * x + b;
                  return base >= 0 ? Base(base) : Value(e);
                });
}

void StepCurveHybrid(float* tile, uint32_t count, uint32_t stride, const CurveBlock& curve) {
  const DownwardRounding rounding;
  const auto& p = curve.parameters;
  const double intervals = curve.intervals;
  const double slope = p[1] / intervals;
  MapPowerCurve(tile, count, stride, curve.channel, {p[0], p[3], 2.0 * curve.samples[0]}, [&](double x) {
    const double position = x * intervals;
    return position <= curve.flatTop ? Value(SampleAt(curve, position)) : Base(position * slope + p[2]);
  });
}

double SampledSegmentAt(std::span<const float> samples, double low, double high, double x) {
  const auto last = static_cast<double>(samples.size() - 1);
  const double position = last * (std::min(x > low ? x : low, high) - low) / (high - low);
  return position < last ? Interpolate(samples.data(), position) : samples.back();
}

double SegmentedCurveAt(const SegmentedBlock& curve, double x) {
  size_t k = 0;
  while (k < curve.breakpoints.size() && x > curve.breakpoints[k]) ++k;
  const std::span<const float> f = curve.segments[k].values;
  switch (curve.segments[k].kind) {
    case CurveSegment::Kind::kSampled:
      return SampledSegmentAt(f, curve.breakpoints[k - 1], curve.breakpoints[k], x);
    case CurveSegment::Kind::kPower: return Power(f[1] * x + f[2], f[0]) + f[3];
    case CurveSegment::Kind::kLogarithm: return f[1] * Log10(f[2] * Power(x, f[0]) + f[3]) + f[4];
    default: return f[0] * Power(f[1], f[2] * x + f[3]) + f[4];
  }
}

void StepSegmentedCurve(float* tile, uint32_t count, uint32_t stride, const SegmentedBlock& curve) {
  MapChannel(tile, count, stride, curve.channel, [&](double x) { return SegmentedCurveAt(curve, x); });
}

}  // namespace

void AddCurveKernels(KernelTable& table) {
  table.stepCurveTable2048 = table.stepCurveTableN = StepCurveTable;
  table.stepCurveGamma = StepCurveGamma;
  table.stepCurveSqrt = StepCurveSqrt;
  table.stepCurveParam4 = StepCurveParam4;
  table.stepCurveParam7 = StepCurveParam7;
  table.stepCurveHybrid2048 = table.stepCurveHybridN = StepCurveHybrid;
  table.stepSegmentedCurve = StepSegmentedCurve;
}

}  // namespace lum
