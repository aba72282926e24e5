// The ways in which a general buffer may hold its samples. A coding's Decode takes what is Stored in the
// buffer to the Sample of a packed pixel, and Encode takes it back.
#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/byte_order.h"
#include "pixels/kernels/pixel_layout.h"
#include "pixels/sample_scale.h"

namespace lum {

// Inverted bytes and signed ones both differ from the plain byte by a mask.
template <class Bits>
struct MaskedCoding {
  using Stored = Bits;
  using Sample = Bits;

  Sample Decode(Stored stored) const { return stored ^ mask; }
  Stored Encode(Sample sample) const { return sample ^ mask; }

  Bits mask;
};

struct InvertedFloatCoding {
  using Stored = float;
  using Sample = float;

  static Sample Decode(Stored stored) { return 1 - stored; }
  static Stored Encode(Sample sample) { return 1 - sample; }
};

struct HighByteCoding {
  using Stored = uint8_t;
  using Sample = uint16_t;

  static Sample Decode(Stored stored) { return static_cast<Sample>(stored << 8); }
  static Stored Encode(Sample sample) { return static_cast<Stored>(sample >> 8); }
};

template <auto kDecode, auto kEncode>
struct WordCoding {
  using Stored = uint16_t;
  using Sample = uint16_t;

  Sample Decode(Stored stored) const { return Oriented(kDecode(Ordered(stored))); }
  Stored Encode(Sample sample) const { return Ordered(kEncode(Oriented(sample))); }

  uint16_t Ordered(uint16_t word) const { return swapped ? SwapBytes(word) : word; }
  uint16_t Oriented(uint16_t word) const {
    return inverted ? static_cast<uint16_t>(kOne15 - Limit15(word)) : word;
  }

  bool swapped;
  bool inverted = false;
};

// The words beyond the scale are shared between its two ends: the upper half of them count as negative.
constexpr uint16_t LimitAB(uint16_t word) { return word >= 49152 ? 0 : Limit15(word); }
constexpr uint16_t SignedABTo15(uint16_t word) { return LimitAB(static_cast<uint16_t>(word + kHalf15)); }
constexpr uint16_t AB15ToSigned(uint16_t word) { return static_cast<uint16_t>(word - kHalf15); }
constexpr uint16_t SignedV2ABTo15(uint16_t word) { return ScaleABV2To15(word ^ 0x8000u); }
constexpr uint16_t AB15ToSignedV2(uint16_t word) { return ScaleAB15ToV2(word) ^ 0x8000; }
constexpr uint16_t V2LTo15(uint16_t word) { return Limit15((word * 128u + 64) / 255); }

using RawWords = WordCoding<Unchanged<uint16_t>, Unchanged<uint16_t>>;
using PlainWords = WordCoding<Limit15, Unchanged<uint16_t>>;
using FullRangeWords = WordCoding<Scale16To15, Scale15To16>;
using V2LWords = WordCoding<V2LTo15, ScaleL15ToV2>;
using PlainABWords = WordCoding<LimitAB, Unchanged<uint16_t>>;
using SignedABWords = WordCoding<SignedABTo15, AB15ToSigned>;
using V2ABWords = WordCoding<ScaleABV2To15, ScaleAB15ToV2>;
using SignedV2ABWords = WordCoding<SignedV2ABTo15, AB15ToSignedV2>;
using V4ABWords = WordCoding<ScaleAB16To15, ScaleAB15To16>;

// A bit field whose largest value stands for 32768.
template <uint32_t kWidth>
struct ScaledField {
  static constexpr uint32_t kBits = kWidth;
  static constexpr uint32_t kMax = (1u << kBits) - 1;

  static uint16_t Decode(uint32_t field) { return static_cast<uint16_t>((field * kOne15 + kMax / 2) / kMax); }
  static uint32_t Encode(uint16_t word) { return (Limit15(word) * kMax + kHalf15) >> 15; }
};

// Ten bits that are a word without its `kShift` lowest.
template <uint32_t kShift>
struct ShiftedField {
  static constexpr uint32_t kBits = 10;
  static constexpr uint32_t kMax = (1u << kBits) - 1;

  static uint16_t Decode(uint32_t field) { return static_cast<uint16_t>(field << kShift); }
  static uint32_t Encode(uint16_t word) { return std::min(uint32_t{word} >> kShift, kMax); }
};

// Three channels in one word, which is a whole pixel. The outer fields are equally wide.
template <class Word, class First, class Middle, class Last>
struct BitPackedCoding {
  using Stored = Word;
  using Sample = std::array<uint16_t, 3>;
  static constexpr uint32_t kMiddleShift = First::kBits;
  static constexpr uint32_t kHighShift = First::kBits + Middle::kBits;

  Sample Decode(Stored stored) const {
    const uint32_t word = swapped ? SwapBytes(stored) : stored;
    return {First::Decode(word >> FirstShift() & First::kMax),
            Middle::Decode(word >> kMiddleShift & Middle::kMax),
            Last::Decode(word >> (kHighShift - FirstShift()) & Last::kMax)};
  }
  Stored Encode(const Sample& sample) const {
    const auto word = static_cast<Stored>(First::Encode(sample[0]) << FirstShift() |
                                          Middle::Encode(sample[1]) << kMiddleShift |
                                          Last::Encode(sample[2]) << (kHighShift - FirstShift()));
    return swapped ? SwapBytes(word) : word;
  }

  uint32_t FirstShift() const { return firstChannelLow ? 0 : kHighShift; }

  bool firstChannelLow;
  bool swapped;
};

using RGB555 = BitPackedCoding<uint16_t, ScaledField<5>, ScaledField<5>, ScaledField<5>>;
using RGB565 = BitPackedCoding<uint16_t, ScaledField<5>, ScaledField<6>, ScaledField<5>>;
using XYZ101010 = BitPackedCoding<uint32_t, ShiftedField<6>, ShiftedField<6>, ShiftedField<6>>;
using Lab101010 = BitPackedCoding<uint32_t, ScaledField<10>, ShiftedField<5>, ShiftedField<5>>;

}  // namespace lum
