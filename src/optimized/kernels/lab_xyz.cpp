#include "optimized/kernels/lab_xyz.h"

namespace lum {
namespace {

// The tables are worked out in whole numbers, so that no rounding mode or maths library has a say in them.

constexpr uint64_t Cube(uint64_t value) { return value * value * value; }
constexpr uint64_t Rounded(uint64_t dividend, uint64_t divisor) { return (dividend + divisor / 2) / divisor; }

// Entry i is 327.68 L*(i / 1024).
constexpr auto MakeForwardTable() {
  std::remove_const_t<decltype(kLabForwardTable)> table{};
  uint64_t value = 0;
  for (uint64_t i = 0; i < table.size(); ++i) {
    if (i * 24389 <= 216 * 1024) {
      value = Rounded(i * 32 * 24389, 27 * 100);
    } else {
      // Counts up for as long as the luminance of value + 1/2 is within i / 1024.
      while (Cube(25 * (2 * value + 1) + 16 * 16384) <= Cube(116 * 16384) / 1024 * i) ++value;
    }
    table[i] = static_cast<uint16_t>(value);
  }
  return table;
}

// Entry i is 32768 Y(100 i / 1024).
constexpr auto MakeInverseTable() {
  std::remove_const_t<decltype(kLabInverseTable)> table{};
  for (uint64_t i = 0; i < table.size(); ++i) {
    const uint64_t value = 100 * i > 8 * 1024 ? Rounded(Cube(100 * i + 16 * 1024), 32768 * Cube(116))
                                              : Rounded(i * 32 * 100 * 27, 24389);
    table[i] = static_cast<uint16_t>(std::min<uint64_t>(value, UINT16_MAX));
  }
  return table;
}

}  // namespace

constexpr decltype(kLabForwardTable) kLabForwardTable = MakeForwardTable();
constexpr decltype(kLabInverseTable) kLabInverseTable = MakeInverseTable();

void OptKernelStandardLabToXYZ(const void* source, void* destination, uint32_t count) {
  ConvertPixels<Pixel8>(source, destination, count, [](Pixel8 lab) { return LabToXYZPixel(lab); });
}

}  // namespace lum
