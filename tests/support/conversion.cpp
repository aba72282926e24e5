/*
 * Builds transforms and sends colours through them, so that tests can work with plain numbers
 * instead of encoded samples. ConvertColors asks the transform for the colour space and channel
 * count of each end, encodes the colours into one row, applies the transform and decodes the other
 * row. Each row picks its own sample type, so the two ends may differ in width. Library failures
 * are recorded as test expectations, and the code then carries on with whatever values it has.
 */
#include "support/conversion.h"

#include <algorithm>
#include <cmath>

namespace lum::test {
namespace {

// One row of colours at one end of a transform.
class ColorRow {
 public:
  // All three buffers get their full size here and never grow, so the pointers handed out by
  // Descriptor stay good as long as the row lives.
  ColorRow(Code space, uint32_t channels, SampleType wanted, size_t count)
      : space_(space), channels_(channels), type_(TypeFor(space, wanted)), floats_(count * channels) {
    words_.resize(floats_.size());
    bytes_.resize(floats_.size());
  }

  LUMBufferDescriptor Descriptor() {
    void* samples = floats_.data();
    if (type_ == SampleType::k16Bit) samples = words_.data();
    if (type_ == SampleType::k8Bit) samples = bytes_.data();
    // There is only one row, so a row stride of zero will do.
    return Interleaved(samples, space_, channels_, static_cast<uint32_t>(type_), /*columns=*/0);
  }

  void Set(size_t pixel, const Color& color) {
    // On a mismatch this fails the test and returns from Set alone, leaving the pixel at zero;
    // without it a short colour would be read past its end.
    ASSERT_EQ(color.size(), channels_);
    for (uint32_t c = 0; c < channels_; ++c) {
      // Every sample type is written, though Descriptor exposes just one. Rounding and clamping
      // touch only the integer forms. With 16 bits 1.0 is 32768, so values up to almost 2 survive,
      // whereas 8 bits stop at 1.0.
      const double sample = Encoding(c).zero + color[c] * Encoding(c).unit;
      floats_[pixel * channels_ + c] = static_cast<float>(sample);
      words_[pixel * channels_ + c] = static_cast<uint16_t>(std::clamp(std::lround(sample), 0L, 65535L));
      bytes_[pixel * channels_ + c] = static_cast<uint8_t>(std::clamp(std::lround(sample), 0L, 255L));
    }
  }

  Color Get(size_t pixel) const {
    Color color;
    for (uint32_t c = 0; c < channels_; ++c) {
      double sample = floats_[pixel * channels_ + c];
      if (type_ == SampleType::k16Bit) sample = words_[pixel * channels_ + c];
      if (type_ == SampleType::k8Bit) sample = bytes_[pixel * channels_ + c];
      // Undoes the encoding in Set, using the same zero and unit.
      color.push_back((sample - Encoding(c).zero) / Encoding(c).unit);
    }
    return color;
  }

 private:
  struct Scale {
    double zero;
    double unit;
  };

  static SampleType TypeFor(Code space, SampleType wanted) {
    const bool hasFloats = space == kLUMSpaceGray || space == kLUMSpaceRGB || space == kLUMSpaceXYZ;
    // Floats exist here only for gray, RGB and XYZ, and XYZ has no 8-bit form. Asking for floats
    // on a Lab to RGB transform thus gives 16-bit Lab and float RGB.
    const bool lacksIt = wanted == SampleType::kFloat ? !hasFloats : space == kLUMSpaceXYZ;
    return lacksIt ? SampleType::k16Bit : wanted;
  }

  Scale Encoding(uint32_t channel) const {
    const bool bytes = type_ == SampleType::k8Bit;
    const double one = type_ == SampleType::kFloat ? 1 : bytes ? 255 : 32768;
    // CMYK samples run backwards: at 16 bits no ink is 32768 and full ink is 0.
    if (space_ == kLUMSpaceCMYK) return {one, -one};
    if (space_ != kLUMSpaceLab) return {0, one};
    // L* of 100 maps to `one`. At 16 bits a* and b* are 16384 + 128 * value, so -128 becomes 0 and
    // 0 becomes 16384; at 8 bits they are just shifted by 128. Floats never get here, as TypeFor
    // has replaced them.
    return channel == 0 ? Scale{0, one / 100} : bytes ? Scale{128, 1} : Scale{16384, 128};
  }

  Code space_;
  uint32_t channels_;
  SampleType type_;
  std::vector<float> floats_;
  std::vector<uint16_t> words_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::vector<LUMOptionList> FlagsOn(const std::vector<Code>& flags) {
  // The count comes first, then each flag followed by 1. No flags give a lone zero.
  std::vector<LUMOptionList> list = {static_cast<uint32_t>(flags.size())};
  for (const Code flag : flags) list.insert(list.end(), {flag, 1});
  return list;
}

OwnedTransform Link(LUMProfile* source, LUMProfile* destination, int32_t intent,
                    const std::vector<Code>& flags) {
  OwnedTransform link;
  // The temporary option list lives until the end of this statement, which covers the call.
  EXPECT_OK(lum.MakeColorTransform(link.Out(), source, destination, intent, FlagsOn(flags).data()));
  return link;
}

std::vector<Color> ConvertColors(LUMTransform* transform, const std::vector<Color>& colors, SampleType type) {
  Code inputSpace = 0, outputSpace = 0;
  uint32_t inputs = 0, outputs = 0;
  EXPECT_OK(lum.TransformColorSpaces(transform, &inputSpace, &outputSpace));
  EXPECT_OK(lum.TransformComponents(transform, &inputs, &outputs));

  // The type is a wish that each row may turn into 16 bits for its own colour space.
  ColorRow from(inputSpace, inputs, type, colors.size());
  ColorRow to(outputSpace, outputs, type, colors.size());
  for (size_t i = 0; i < colors.size(); ++i) from.Set(i, colors[i]);
  const LUMBufferDescriptor source = from.Descriptor();
  const LUMBufferDescriptor destination = to.Descriptor();
  EXPECT_OK(
      lum.ApplyGeneral(transform, &source, &destination, 1, static_cast<uint32_t>(colors.size()), nullptr));

  std::vector<Color> results;
  for (size_t i = 0; i < colors.size(); ++i) results.push_back(to.Get(i));
  return results;
}

Color ConvertColor(LUMTransform* transform, const Color& color, SampleType type) {
  return ConvertColors(transform, {color}, type).front();
}

double DeltaE(const Color& a, const Color& b) {
  // Reads the first three channels and ignores any others; at() throws if a colour has fewer.
  return std::hypot(a.at(0) - b.at(0), a.at(1) - b.at(1), a.at(2) - b.at(2));
}

::testing::AssertionResult IsNear(const Color& actual, const Color& expected, double tolerance) {
  // Colours with different channel counts are unequal, and a NaN fails too, since its comparison
  // is false.
  if (std::ranges::equal(actual, expected,
                         [&](double a, double b) { return std::abs(a - b) <= tolerance; })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                       << " of " << ::testing::PrintToString(expected);
}

LUMBufferDescriptor Interleaved(void* pixels, Code space, uint32_t channels, uint32_t sampleSize,
                                uint32_t columns) {
  LUMBufferDescriptor buffer = {
      .colorSpace = space, .channelCount = channels, .bytesPerComponent = sampleSize};
  for (uint32_t c = 0; c < channels; ++c) {
    // Each channel starts one sample after the last and steps over a whole pixel. For 16-bit RGB
    // the pointers lie at 0, 2 and 4 bytes, with a step of 6.
    buffer.channels[c] = {.pointer = static_cast<uint8_t*>(pixels) + c * sampleSize,
                          .rowStride = static_cast<int32_t>(columns * channels * sampleSize),
                          .pixelStep = static_cast<int32_t>(channels * sampleSize)};
  }
  return buffer;
}

}  // namespace lum::test
