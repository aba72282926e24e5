// Links made through the suite, and colours sent through them as plain numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "support/library_test.h"

namespace lum::test {

// Device channels run over 0..1, with CMYK as plain ink. Lab and XYZ are in their own units.
using Color = std::vector<double>;

// The samples in which a colour travels; 16 bits at an end whose colour space lacks that form.
enum class SampleType : uint8_t { k8Bit = 1, k16Bit = 2, kFloat = 4 };

// An option list that turns these flags on; pass its data().
std::vector<LUMOptionList> FlagsOn(const std::vector<Code>& flags);

// These fail the running test if the library refuses.
OwnedTransform Link(LUMProfile* source, LUMProfile* destination, int32_t intent = kLUMRelativeColorimetric,
                    const std::vector<Code>& flags = {});
std::vector<Color> ConvertColors(LUMTransform* transform, const std::vector<Color>& colors,
                                 SampleType type = SampleType::k16Bit);
Color ConvertColor(LUMTransform* transform, const Color& color, SampleType type = SampleType::k16Bit);

// CIE 1976.
double DeltaE(const Color& a, const Color& b);

// No channel is further off than the tolerance: EXPECT_TRUE(IsNear(ConvertColor(link, {1}), {100, 0, 0},
// 0.1)).
::testing::AssertionResult IsNear(const Color& actual, const Color& expected, double tolerance);

// Describes pixels whose channels follow one another, in rows of `columns` pixels.
LUMBufferDescriptor Interleaved(void* pixels, Code space, uint32_t channels, uint32_t sampleSize,
                                uint32_t columns);

}  // namespace lum::test
