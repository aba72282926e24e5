/*
 * Turns a fuzzer's bytes into decisions by cutting them off the front of one span. The larger
 * decisions are built from Byte, which yields 0 once the span is empty, so a short input still
 * gives complete results. Since each decision moves the span on, the order of calls fixes the
 * meaning of the input.
 */
#include "choices.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

namespace lum::test {

Choices Choices::Take(size_t count) {
  const auto taken = bytes_.first(std::min(count, bytes_.size()));
  bytes_ = bytes_.subspan(taken.size());
  return Choices(taken);
}

uint8_t Choices::Byte() { return IsExhausted() ? 0 : Take(1).bytes_[0]; }

uint32_t Choices::Word() {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word = word << 8 | Byte();
  return word;
}

// The limit must not be 0. One byte serves limits up to 256, larger ones take a second as the high
// half: bytes 0x2C, 0x01 make 300, and 300 % 1000 stays 300.
uint32_t Choices::Below(uint32_t limit) {
  const uint32_t low = Byte();
  return (limit <= 256 ? low : low | Byte() << 8) % limit;
}

uint32_t Choices::WordNear(uint32_t usual) {
  switch (Below(8)) {
    // The sum wraps: a usual value of 0 and the byte 0xFF give 0xFFFFFFFF.
    case 5: return usual + static_cast<int8_t>(Byte());
    case 6: return OneOf({0U, 1U, 2U, 255U, 256U, 65535U, 65536U, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFFU});
    case 7: return Word();
    default: return usual;
  }
}

double Choices::NumberNear(double usual) {
  switch (Below(8)) {
    case 4: return usual + static_cast<int8_t>(Byte()) / 128.0;
    case 5: return std::ldexp(usual, static_cast<int8_t>(Byte()));
    case 6:
      return OneOf<double>({0, 1, -1, 32768, 0x1p31, 0x1p32, DBL_TRUE_MIN, FLT_MAX, DBL_MAX, -DBL_MAX,
                            INFINITY, -INFINITY, NAN});
    // One word sets the sign, the exponent and the top of the fraction; the low 32 bits stay 0.
    case 7: return std::bit_cast<double>(uint64_t{Word()} << 32);
    default: return usual;
  }
}

int32_t Choices::Intent() { return OneOf({1, 0, 2, 3, 1, 0, 2, 3, 1, 0, 3, -1, 4}); }

std::vector<LUMOptionList> Choices::Options() {
  constexpr uint32_t kFlags[] = {kLUMOptionBlackPointCompensation,
                                 kLUMOptionNeutralBlack,
                                 kLUMOptionPreserveBlack,
                                 kLUMOptionPreservePrimaries,
                                 kLUMOptionGrayToBlack,
                                 kLUMOptionOverRange,
                                 kLUMOptionFloatTags,
                                 kLUMOptionRenderScene,
                                 kLUMOptionRebuildOnEngineChange,
                                 kLUMOptionDither,
                                 kLUMOptionResetDither};
  const uint32_t bits = Below(65536);
  // Entry 0 is a placeholder for the number of pairs, set last: 27 entries make 13 pairs. Bits 15
  // and 14 change these two options, bits 0 to 10 set the flags below.
  std::vector<LUMOptionList> list = {0, kLUMOptionCollapseRuns, bits & 0x8000 ? 0U : 1U,
                                     kLUMOptionOptimizationLevel, bits & 0x4000 ? 100U : 0U};
  for (size_t i = 0; i < std::size(kFlags); ++i) list.insert(list.end(), {kFlags[i], bits >> i & 1});
  list[0] = static_cast<uint32_t>(list.size() / 2);
  return list;
}

void Choices::Fill(std::span<uint8_t> bytes) {
  const uint8_t choice = Byte();
  // One input byte decides a whole buffer, however large. A seed of 0 would act like 1, hence the
  // + 1.
  std::minstd_rand random(choice + 1);
  uint32_t word = 0;
  for (size_t at = 0; at < bytes.size(); at += sizeof word) {
    const auto bits = static_cast<uint32_t>(random() << 16 ^ random());
    switch (choice % 8) {
      case 0: word = bits & 0x7FFF7FFF; break;
      case 1: word = std::bit_cast<uint32_t>(static_cast<float>(bits % 1024) / 512 - 0.5F); break;
      case 2: word = bits % 64 == 0 ? bits : word; break;
      case 3: word = bits | 0x7F800000; break;  // not numbers
      case 4: word = (bits & 0x80000000) | (choice & 8 ? 0x7F800000 : 0x7F7FFFFF); break;
      case 5: word = choice & 8 ? 0x80008000 : choice & 16 ? ~0U : 0; break;
      default: word = bits;
    }
    std::memcpy(&bytes[at], &word, std::min(sizeof word, bytes.size() - at));
  }
}

}  // namespace lum::test
