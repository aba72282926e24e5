// Numeric tests of what a PostScript colour space describes. Numbers count as equal within 0.0001.
#pragma once

#include <span>

#include "construction/csa/record.h"
#include "frame/code.h"

namespace lum {

bool CSANearlyEqual(double a, double b);
bool CSANearlyEqual(const Triple& a, const Triple& b);
bool IsUnitRangeN(std::span<const LUMRange> ranges);
bool CSAIsIdentityMatrix(const double (&matrix)[9]);
// Whether the procedure adds `shift`, at its first `sampleCount` samples.
bool CSADecodeIsShift(const CSADecodeProc& proc, const LUMRange& range, double shift, int sampleCount);
bool CSADecodesAreIdentity(const CSADecodeProc (&procs)[3], const LUMRange (&ranges)[3]);

// "GRAY", "XYZ ", "RGB ", "YCbr", "CMYK", or else "3CLR" or "4CLR". CIELAB is left to IsLabCSA.
Code CSADataSpace(const CSARecord& record);

// Whether the inputs are L, a and b, relative to the record's white.
bool IsLabCSA(const CSARecord& record);
// For such a record: its ranges within those of 8-bit Lab, and whether they fill these.
std::array<LUMRange, 3> CSALabRanges(const CSARecord& record);
bool CSARangeCoversLab(const CSARecord& record);

// Whether the results of DecodeABC, over unit ranges, are L/100, (a + 128)/256 and (b + 128)/256.
bool CSADecodesToLab(const CSARecord& record);

// XYZ of the colour that serves as the media white.
Triple CSABrightestColor(const CSARecord& record);

}  // namespace lum
