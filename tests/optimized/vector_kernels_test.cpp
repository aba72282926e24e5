#include <gtest/gtest.h>

#include <algorithm>

#include "optimized/random_record.h"
#include "pixels/kernel_table.h"
#include "transforms/matrix_shaper.h"

namespace lum::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The bytes of a source pixel and of its result.
struct Sizes {
  size_t source;
  size_t result;
};
constexpr Sizes kBytes = {4, 4};
constexpr Sizes kFromXYZ = {8, 4};
constexpr Sizes kToXYZ = {4, 8};
constexpr Sizes kToGrade = {4, 1};

class VectorKernels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BestInstructionSet() != InstructionSet::kAVX2) GTEST_SKIP() << "the processor has no AVX2";
  }

  template <class Record, class... Flags>
  void ExpectSame(const char* name, FastPathKernel<Record, Flags...> FastPathSlots::*slot, Sizes sizes) {
    const RandomRecord<Record> record(random_);
    ExpectSameWith(name, slot, sizes, record, Flags{}...);
  }

  template <class Slot, class... Arguments>
  void ExpectSameWith(const char* name, Slot slot, Sizes sizes, const Arguments&... arguments) {
    const auto portable = Kernels(InstructionSet::kPortable).fastPath.*slot;
    const auto vector = Kernels(InstructionSet::kAVX2).fastPath.*slot;
    ASSERT_NE(portable, vector) << name;
    for (uint32_t count = 0; count < 5000; count += count < 24 ? 1 : 3 * count + 1) {
      Bytes source = Pixels(count, sizes.source);
      Bytes expected = RandomBytes(count * sizes.result, random_);
      Bytes actual = expected;
      portable(source.data(), expected.data(), count, arguments...);
      vector(source.data(), actual.data(), count, arguments...);
      ASSERT_TRUE(actual == expected) << name << ", " << count << " pixels";
      if (sizes.result > sizes.source) continue;
      vector(source.data(), source.data(), count, arguments...);
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), source.begin()))
          << name << " in place, " << count;
    }
  }

 private:
  // Noise, with stretches of extreme samples, short runs that differ at most in their first byte, and runs
  // that cover whole blocks.
  Bytes Pixels(size_t count, size_t size) {
    Bytes bytes = RandomBytes(count * size, random_);
    for (size_t i = 0; i < bytes.size(); ++i) {
      const size_t pixel = i / size;
      if (pixel % 1500 > 1100 || (pixel % 10 > 7 && i % size != 0)) {
        bytes[i] = bytes[i - size];
      } else if (pixel % 3 == 0) {
        bytes[i] = std::array{0, 1, 128, 254, 255, 255}[bytes[i] % 6];
      }
    }
    return bytes;
  }

  std::mt19937 random_;
};

#define EXPECT_SAME(slot, sizes) ExpectSame(#slot, &FastPathSlots::slot, sizes)

TEST_F(VectorKernels, GiveThePortableBytesOfMatricesAndLab) {
  for (int matrix = 0; matrix < 4; ++matrix) {
    EXPECT_SAME(xyzToMatrixRGB, kFromXYZ);
    EXPECT_SAME(matrixRGBToXYZ, kToXYZ);
    EXPECT_SAME(matrixRGBToRGB, kBytes);
  }
  ExpectSameWith("standardLabToXYZ", &FastPathSlots::standardLabToXYZ, kToXYZ);
}

TEST_F(VectorKernels, GiveThePortableBytesOfGrids) {
  EXPECT_SAME(labToRGBTrilinear, kBytes);
  EXPECT_SAME(labToRGBTetrahedral, kBytes);
  EXPECT_SAME(labToLab, kBytes);
  EXPECT_SAME(labToXYZ, kToXYZ);
  EXPECT_SAME(labGamut, kToGrade);
  EXPECT_SAME(xyzToRGBTrilinear, kFromXYZ);
  EXPECT_SAME(xyzToRGBTetrahedral, kFromXYZ);
  EXPECT_SAME(xyzToCMYK, kFromXYZ);
  EXPECT_SAME(rgbToRGBTrilinear, kBytes);
  EXPECT_SAME(rgbToRGBTetrahedral, kBytes);
  EXPECT_SAME(rgbToLab, kBytes);
  EXPECT_SAME(rgbToXYZTrilinear, kToXYZ);
  EXPECT_SAME(rgbToXYZTetrahedral, kToXYZ);
  EXPECT_SAME(rgbToCMYK, kBytes);
  EXPECT_SAME(rgbGamut, kToGrade);
  EXPECT_SAME(cmykToRGBMultilinear, kBytes);
  EXPECT_SAME(cmykToRGBSimplex, kBytes);
  EXPECT_SAME(cmykToLab, kBytes);
  EXPECT_SAME(cmykToXYZMultilinear, kToXYZ);
  EXPECT_SAME(cmykToXYZSimplex, kToXYZ);
  EXPECT_SAME(cmykToCMYK, kBytes);
}

}  // namespace
}  // namespace lum::test
