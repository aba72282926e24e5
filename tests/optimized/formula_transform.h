/*
 * Provides a transform whose results come from a plain function, so that tests of code that
 * samples transforms can work out the right answer. Each pixel's words are scaled to doubles,
 * passed through the formula and rounded back.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "optimized/kernels/pixel_loop.h"
#include "transforms/transform.h"

namespace lum::test {

// The four words of a 16-bit pixel, on 0..1.
using Samples = std::array<double, 4>;

// A source whose every result a test knows.
class FormulaTransform final : public LUMTransform {
 public:
  using Formula = Samples (*)(const Samples&);

  FormulaTransform(LUMGlobals& root, TransformEnd input, TransformEnd output, Formula formula)
      : LUMTransform(root, TransformKind::kColor, input, output), formula_(formula) {}

  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    ConvertPixels<Pixel16, 4>(source, destination, count, [&](Pixel16 pixel) {
      Samples samples;
      // 32768 is 1, so a word can carry almost 2; the formula's results must stay from 0 to that
      // limit to fit.
      std::ranges::transform(pixel, samples.begin(), [](uint16_t word) { return word / 32768.0; });
      std::ranges::transform(formula_(samples), pixel.begin(),
                             [](double x) { return std::lround(x * 32768); });
      return pixel;
    });
  }

 private:
  Formula formula_;
};

}  // namespace lum::test
