// Brings float RGB of any range into 0..1, on its way to a destination profile.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "construction/device_link.h"
#include "frame/memory.h"
#include "frame/procedure.h"
#include "profiles/profile.h"
#include "transforms/composite.h"
#include "transforms/engine_list.h"
#include "transforms/link.h"
#include "transforms/procedures.h"

namespace lum {
namespace {

static_assert(offsetof(LUMToningCurve, lastInput) == 8);
// With 4-byte pointers, the three curves of 16 bytes start at 12 and end at 60. Wider pointers
// change these numbers, so the check leaves such builds out.
static_assert(sizeof(void*) != 4 ||
              (offsetof(LUMToningParams, curves) == 12 && sizeof(LUMToningParams) == 60));

// One "fRGB" pixel; by default black.
struct FloatRGB {
  // Buffers are cast to this struct, so the order of the fields is the layout of a pixel. The
  // toning methods leave filler out of their results, which makes it 0.
  float filler = 0;
  float red = 0;
  float green = 0;
  float blue = 0;
};

// Unlike std::clamp, this takes NaN to the lower bound.
double Limit(double value, double low, double high) { return value > low ? std::min(value, high) : low; }

double Luminance(const FloatRGB& pixel) {
  return double{0.3F} * pixel.red + double{0.59F} * pixel.green + double{0.11F} * pixel.blue;
}

// One factor for the three channels keeps their ratios, except where a channel is cut off at 0 or
// 1. With a factor of 0.5, (3, 1, 0.2) becomes (1, 0.5, 0.1).
FloatRGB ScaleIntoRange(const FloatRGB& pixel, double factor) {
  const auto scale = [factor](float value) { return static_cast<float>(Limit(value * factor, 0, 1)); };
  return {.red = scale(pixel.red), .green = scale(pixel.green), .blue = scale(pixel.blue)};
}

class ExposureAndGamma {
 public:
  explicit ExposureAndGamma(const LUMToningParams& params)
      : gain_(std::pow(2, Limit(params.exposure, -20, 20))), gamma_(Limit(params.gamma, 0.1F, 9.99F)) {}

  FloatRGB operator()(const FloatRGB& pixel) const {
    const double y = Luminance(pixel);
    // Written so that NaN fails it too. Past this line y is positive and can be divided by.
    if (!(y > 0)) return {};
    // The factor is the new luminance over the old. With an exposure of 1 and a gamma of 2, y =
    // 0.4 gives (2 * 0.4)^2 = 0.64 and a factor of 1.6.
    return ScaleIntoRange(pixel, (gain_ * y < 1 ? std::pow(gain_ * y, gamma_) : 1) / y);
  }

 private:
  double gain_;
  double gamma_;
};

struct HighlightCompression {
  FloatRGB operator()(const FloatRGB& pixel) const {
    const double y = Luminance(pixel);
    // Luminance becomes y / (y + 1), so 1 goes to 0.5 and 3 to 0.75. A negative or NaN luminance
    // gives black.
    return y >= 0 ? ScaleIntoRange(pixel, 1 / (y + 1)) : FloatRGB{};
  }
};

class ToningCurve {
 public:
  ToningCurve(LUMGlobals& root, const LUMToningCurve& curve)
      : firstInput_(curve.firstInput), lastInput_(curve.lastInput), samples_(root) {
    // Interpolation reads a sample and the one after it, so a curve needs at least two.
    Require(curve.samples && curve.count >= 2 && (CheckedSize(curve.count) * sizeof(float)).Fits(INT32_MAX),
            "parm"_code);
    // Copied, so the host's array need not outlive the constructor.
    samples_.assign(curve.samples, curve.samples + curve.count);
  }

  float operator()(double value) const {
    // NaN takes the first sample. What passes both tests lies strictly between the two inputs, so
    // the division below is not by zero, even when the host gives equal inputs.
    if (!(value > firstInput_)) return samples_.front();
    if (!(value < lastInput_)) return samples_.back();
    const auto last = static_cast<double>(samples_.size() - 1);
    const double position = Limit(last * (value - firstInput_) / (lastInput_ - firstInput_), 0, last);
    // The index stops one short of the last sample, so that index + 1 exists. With five samples
    // over 0..1, 0.6 is at position 2.4: index 2, and 0.4 of the way to sample 3.
    const auto index = static_cast<size_t>(std::min(position, last - 1));
    const double fraction = position - static_cast<double>(index);
    return static_cast<float>((1 - fraction) * samples_[index] + fraction * samples_[index + 1]);
  }

 private:
  double firstInput_;
  double lastInput_;
  Vector<float> samples_;
};

struct ToningCurves {
  FloatRGB operator()(const FloatRGB& pixel) const {
    return {.red = red(pixel.red), .green = green(pixel.green), .blue = blue(pixel.blue)};
  }

  ToningCurve red;
  ToningCurve green;
  ToningCurve blue;
};

template <class Method>
class LUMHDRToningTransform final : public LUMTransform {
 public:
  LUMHDRToningTransform(LUMGlobals& root, Method method)
      : LUMTransform(root, TransformKind::kColor, kRGBEnd, kRGBEnd), method_(std::move(method)) {
    inputPackings_ = outputPackings_ = {"fRGB"_code};
  }

  // No grid spans its input.
  bool CanSample() const override { return false; }

  void ConvertNative(const void* source, void* destination, uint32_t count) override {
    const auto* from = static_cast<const FloatRGB*>(source);
    auto* to = static_cast<FloatRGB*>(destination);
    // Each result is complete before it is stored, so the two buffers can be the same.
    for (uint32_t i = 0; i < count; ++i) to[i] = method_(from[i]);
  }

 private:
  Method method_;
};

TransformRef MakeToning(LUMGlobals& root, const LUMToningParams& params) {
  const auto make = [&]<class Method>(Method method) -> TransformRef {
    return Make<LUMHDRToningTransform<Method>>(root, std::move(method));
  };
  switch (params.method) {
    case kLUMToneExposureGamma: return make(ExposureAndGamma(params));
    case kLUMToneHighlightCompression: return make(HighlightCompression());
    case kLUMToneCurves:
      return make(ToningCurves{{root, params.curves[0]}, {root, params.curves[1]}, {root, params.curves[2]}});
    default: Fail("parm"_code);
  }
}

}  // namespace

// Pixels go through three transforms in turn: the toning, the device link that
// MakeCurvesDeviceLink makes from the source, and the link from source to destination.
LUMResult MakeHDRTransform(LUMGlobals* root, LUMTransform** out, LUMProfile* source, LUMProfile* destination,
                           int32_t intent, const LUMToningParams* toning, const LUMOptionList* list) {
  return Procedure(root, source, destination).Makes(out, [&] {
    Require(toning, "parm"_code);
    Require(source->ColorSpace() == kRGBEnd.space, "uSpc"_code);
    const TransformRef toned = MakeToning(*root, *toning);
    const ProfileRef curves = MakeCurvesDeviceLink(*root, *source, intent);
    const TransformRef encoded = BuildLink(*curves, nullptr, kLUMRelativeColorimetric);

    const LUMOptions options = root->OptionsWith(list);
    // The other link options keep their defaults here, whatever the host's list holds.
    const LinkFlags flags = {.blackPointCompensation = options.link.blackPointCompensation,
                             .collapseRuns = options.link.collapseRuns};
    const TransformRef converted =
        BuildLink(*source, destination, intent, flags, CurrentEngineChoice(*root, options.engine));
    return ConcatenateTransforms(*toned, *ConcatenateTransforms(*encoded, *converted));
  });
}

}  // namespace lum
