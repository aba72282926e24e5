/*
 * Holds the AVX2 kernels to the portable ones, byte for byte. ExpectSame fills a record with noise
 * and passes it to ExpectSameWith, which runs both kernels of a slot over the same pixels at many
 * counts and, where the result is no wider than the source, the AVX2 kernel again in place. Very
 * large destinations have a test that calls the kernels directly. The fixture skips its tests
 * where AVX2 is not the best instruction set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "optimized/kernels/matrix_kernels.h"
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

  // Record and Flags are deduced from the slot's type, so a kernel gets the kind of record it
  // expects. Flags are value-initialized, which makes a bool false.
  template <class Record, class... Flags>
  void ExpectSame(const char* name, FastPathKernel<Record, Flags...> FastPathSlots::*slot, Sizes sizes) {
    const RandomRecord<Record> record(random_);
    ExpectSameWith(name, slot, sizes, record, Flags{}...);
  }

  template <class Slot, class... Arguments>
  void ExpectSameWith(const char* name, Slot slot, Sizes sizes, const Arguments&... arguments) {
    const auto portable = Kernels(InstructionSet::kPortable).fastPath.*slot;
    const auto vector = Kernels(InstructionSet::kAVX2).fastPath.*slot;
    // Equal pointers would compare a kernel with itself, and the rest would prove nothing.
    ASSERT_NE(portable, vector) << name;
    // Takes 0 to 24 one by one, then 97, 389 and 1557, which each leave one pixel over after
    // groups of four.
    for (uint32_t count = 0; count < 5000; count += count < 24 ? 1 : 3 * count + 1) {
      Bytes source = Pixels(count, sizes.source);
      // Both buffers start with the same noise, so a byte that only one kernel writes shows as a
      // difference.
      Bytes expected = RandomBytes(count * sizes.result, random_);
      Bytes actual = expected;
      portable(source.data(), expected.data(), count, arguments...);
      vector(source.data(), actual.data(), count, arguments...);
      ASSERT_TRUE(actual == expected) << name << ", " << count << " pixels";
      // In place, a result wider than its source would overwrite pixels not yet read and run past
      // the buffer.
      if (sizes.result > sizes.source) continue;
      // This overwrites the source, so it comes last. Bytes that the kernel left out would still
      // hold source samples here, not the shared noise.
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
      // Copies from the pixel before, whose bytes are already final; pixel 0 does not get here.
      // Pixels 8 and 9 of each ten take over all but their first byte, and pixels 1101 to 1499
      // repeat pixel 1100 whole, which only the count of 1557 reaches.
      if (pixel % 1500 > 1100 || (pixel % 10 > 7 && i % size != 0)) {
        bytes[i] = bytes[i - size];
      } else if (pixel % 3 == 0) {
        bytes[i] = std::array{0, 1, 128, 254, 255, 255}[bytes[i] % 6];
      }
    }
    return bytes;
  }

 protected:
  // Has the default seed, and GoogleTest makes a new fixture for each test, so a failure repeats
  // with the same bytes.
  std::mt19937 random_;
};

#define EXPECT_SAME(slot, sizes) ExpectSame(#slot, &FastPathSlots::slot, sizes)

TEST_F(VectorKernels, GiveThePortableBytesOfMatricesAndLab) {
  for (int matrix = 0; matrix < 4; ++matrix) {
    EXPECT_SAME(optKernelXYZtoMatrixRGB, kFromXYZ);
    EXPECT_SAME(optKernelMatrixRGBtoXYZ, kToXYZ);
    // Curves that reach the top of their words make sums that wrap around.
    RandomRecord<RGBToRGBMatrixShaper> shaper(random_);
    if (matrix % 2 == 1) {
      for (auto& curve : shaper.inputCurves) std::ranges::generate(curve, [&] { return random_() % 65536; });
    }
    ExpectSameWith("optKernelMatrixRGBtoRGB", &FastPathSlots::optKernelMatrixRGBtoRGB, kBytes,
                   RGBToRGBMatrixRecord(shaper));
  }
  ExpectSameWith("optKernelStandardLabToXYZ", &FastPathSlots::optKernelStandardLabToXYZ, kToXYZ);
}

// Where it starts on a multiple of 16 bytes, a destination this large is written past the caches.
TEST_F(VectorKernels, GiveThePortableBytesOfMatricesToLargeDestinations) {
  const RGBToRGBMatrixRecord record{RandomRecord<RGBToRGBMatrixShaper>(random_)};
  const auto slot = &FastPathSlots::optKernelMatrixRGBtoRGB;
  const uint32_t count = (16 << 20) / 4 + 13;
  const Bytes source = RandomBytes(size_t{count} * 4, random_);
  // Two starts 4 bytes apart cannot both be multiples of 16, so at least one pass has an unaligned
  // destination.
  for (const size_t offset : {0, 4}) {
    // Both buffers start as zeros, so comparing them whole also catches a write into the bytes
    // before the offset.
    Bytes expected(source.size() + offset), actual(source.size() + offset);
    (Kernels(InstructionSet::kPortable).fastPath.*slot)(source.data(), expected.data() + offset, count,
                                                        record);
    (Kernels(InstructionSet::kAVX2).fastPath.*slot)(source.data(), actual.data() + offset, count, record);
    ASSERT_TRUE(actual == expected) << offset;
    std::copy(source.begin(), source.end(), actual.begin() + offset);
    (Kernels(InstructionSet::kAVX2).fastPath.*slot)(actual.data() + offset, actual.data() + offset, count,
                                                    record);
    ASSERT_TRUE(actual == expected) << "in place, " << offset;
  }
}

// Where a conversion has two schemes, each is a kernel of its own and needs its own line. The
// sizes must fit the slot, because a kernel gets only pointers and a count and cannot tell where a
// buffer ends.
TEST_F(VectorKernels, GiveThePortableBytesOfGrids) {
  EXPECT_SAME(optKernelLabToRGBTrilinear, kBytes);
  EXPECT_SAME(optKernelLabToRGBTetrahedral, kBytes);
  EXPECT_SAME(optKernelLabToLab, kBytes);
  EXPECT_SAME(optKernelLabToXYZ, kToXYZ);
  EXPECT_SAME(optKernelLabGamut, kToGrade);
  EXPECT_SAME(optKernelXYZtoRGBTrilinear, kFromXYZ);
  EXPECT_SAME(optKernelXYZtoRGBTetrahedral, kFromXYZ);
  EXPECT_SAME(optKernelXYZtoCMYK, kFromXYZ);
  EXPECT_SAME(optKernelRGBtoRGBTrilinear, kBytes);
  EXPECT_SAME(optKernelRGBtoRGBTetrahedral, kBytes);
  EXPECT_SAME(optKernelRGBtoLab, kBytes);
  EXPECT_SAME(optKernelRGBtoXYZTrilinear, kToXYZ);
  EXPECT_SAME(optKernelRGBtoXYZTetrahedral, kToXYZ);
  EXPECT_SAME(optKernelRGBtoCMYK, kBytes);
  EXPECT_SAME(optKernelRGBGamut, kToGrade);
  EXPECT_SAME(optKernelCMYKtoRGBMultilinear, kBytes);
  EXPECT_SAME(optKernelCMYKtoRGBSimplex, kBytes);
  EXPECT_SAME(optKernelCMYKtoLab, kBytes);
  EXPECT_SAME(optKernelCMYKtoXYZMultilinear, kToXYZ);
  EXPECT_SAME(optKernelCMYKtoXYZSimplex, kToXYZ);
  EXPECT_SAME(optKernelCMYKtoCMYK, kBytes);
}

}  // namespace
}  // namespace lum::test
