/*
 * Fills the grids behind fast gamut tests. One maker measures how far each Lab node moves on a
 * round trip and turns the distance into a grade; the other asks an existing test for its grades
 * at the nodes. Both walk the grid page by page and store one byte a node. While an existing test
 * is sampled, the root's gamutFlag is off, and its former value comes back afterwards.
 */
#include "optimized/gamut_test.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "optimized/gamut_transforms.h"
#include "optimized/kernels/pixel_loop.h"
#include "transforms/apply.h"

namespace lum {
namespace {

// In CIE 1976 units: how far beyond its own noise a round trip may move a colour that is in gamut.
constexpr double kTolerance = 2;
constexpr double kGradesPerUnit = 32;

// While one lives, the root's gamut tests answer their grades.
class ScopedGrades {
 public:
  // Saves the old flag and clears it in one step. The destructor puts it back even when sampling
  // throws, and nested scopes unwind in order.
  explicit ScopedGrades(LUMGlobals& root) : root_(root), saved_(std::exchange(root.gamutFlag, false)) {}
  ScopedGrades(const ScopedGrades&) = delete;
  ScopedGrades& operator=(const ScopedGrades&) = delete;
  ~ScopedGrades() { root_.gamutFlag = saved_; }

 private:
  LUMGlobals& root_;
  bool saved_;
};

template <class Grid>
void Resample(GridRecord<Grid>& record, LUMTransform& test, Code packing) {
  const ScopedUse use(test);
  const ScopedGrades grading(test.Root());
  record.ForEachPage(UniformGrid<Grid>(), [&](int page, std::span<Pixel16> pixels) {
    std::array<uint8_t, Grid::kPageSize> grades;
    ApplyPixels(test, pixels.data(), grades.data(), pixels.size(), packing, "g8k0"_code);
    record.WritePage(page, [&](uint32_t node) { return std::array{grades[node]}; });
  });
}

template <class Test>
TransformRef MakeResampled(LUMTransform& test, Code packing) {
  const auto resampled = Make<Test>(test.Root());
  Resample(resampled->Record(), test, packing);
  return resampled;
}

// Entry 0 is padding. Lightness spans 100 units over 32768, so 328 steps are about 1 unit; for a
// and b 128 steps are 1 unit.
double LabDifference15(Pixel16 p, Pixel16 q) {
  const double l = (p[1] - q[1]) * 100.0 / kOne15;
  const double a = (p[2] - q[2]) / 128.0;
  const double b = (p[3] - q[3]) / 128.0;
  return std::sqrt(l * l + a * a + b * b);
}

// A margin of 0 gives the lowest grade in gamut. From 128, a margin of 1 gives 160 and one of -4
// or less gives 0. Clamping comes before the rounding, so 255.5 still truncates to 255.
uint8_t Grade(double margin) {
  return static_cast<uint8_t>(std::clamp(margin * kGradesPerUnit + kLowestGradeInGamut, 0.0, 255.0) + 0.5);
}

}  // namespace

TransformRef MakeGamutTestFromRoundTrip(LUMTransform& roundTrip) {
  const auto test = Make<LUMOptimizedLabGamut>(roundTrip.Root());
  GridRecord<LabGamutGrid>& record = test->Record();
  const ScopedUse use(roundTrip);
  Vector<Pixel16> returned(record.kPageNodes, roundTrip.Root());
  const auto travel = [&](std::span<const Pixel16> from, std::span<Pixel16> to) {
    ApplyPixels(roundTrip, from.data(), to.data(), from.size(), "PLAB"_code, "PLAB"_code);
  };

  // Two trips bring any colour into gamut, so what a third one does to it is the tables' noise.
  double noise = 0;
  // The largest noise over the whole grid must be known before any node is graded, hence two
  // separate walks. This one overwrites its pixels, and the next starts from the nodes afresh.
  record.ForEachPage(UniformGrid<LabGamutGrid>(), [&](int /*page*/, std::span<Pixel16> pixels) {
    travel(pixels, pixels);
    travel(pixels, pixels);
    travel(pixels, returned);
    for (size_t node = 0; node < pixels.size(); ++node)
      noise = std::max(noise, LabDifference15(pixels[node], returned[node]));
  });

  record.ForEachPage(UniformGrid<LabGamutGrid>(), [&](int page, std::span<Pixel16> pixels) {
    travel(pixels, returned);
    record.WritePage(page, [&](uint32_t node) {
      // With a noise of 0.5, a node that moves by 1.5 has a margin of 0.5 + 2 - 1.5, or 1.
      return std::array{Grade(noise + kTolerance - LabDifference15(pixels[node], returned[node]))};
    });
  });
  return test;
}

// A test whose input is not Lab is sampled as RGB.
TransformRef MakeGamutTestFromTransform(LUMTransform& test) {
  return test.Input().space == "Lab "_code ? MakeResampled<LUMOptimizedLabGamut>(test, "PLAB"_code)
                                           : MakeResampled<LUMOptimizedRGBGamut>(test, "PRGB"_code);
}

}  // namespace lum
