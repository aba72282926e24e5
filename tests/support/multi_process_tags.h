// Multi-process tags assembled by hand.
#pragma once

#include <vector>

#include "support/icc_bytes.h"

namespace lum::test {

// Big-endian floats without a count; callers write one where the layout wants it.
inline Bytes Floats(const std::vector<float>& values) {
  ByteWriter bytes;
  for (const float value : values) bytes.Float(value);
  return bytes;
}

// The head, a table of where each part lies, and the parts.
inline Bytes WithPositions(ByteWriter head, const std::vector<Bytes>& parts) {
  // Offsets run from the first byte of the head, and the table takes 8 bytes per part. Two parts
  // after a 16-byte head start at 32. Parts are joined without padding, so each should itself be a
  // multiple of four bytes long.
  size_t offset = head.Size() + 8 * parts.size();
  for (const Bytes& part : parts) {
    head.U32(offset).U32(part.size());
    offset += part.size();
  }
  for (const Bytes& part : parts) head.Append(part);
  return head;
}

// Twelve bytes that open the tag as well as each element in it.
inline ByteWriter Element(Code type, uint32_t inputs, uint32_t outputs) {
  return TagOfType(type).U16(inputs).U16(outputs);
}

inline Bytes MultiProcessTag(uint32_t inputs, uint32_t outputs, const std::vector<Bytes>& elements) {
  return WithPositions(Element("mpet"_code, inputs, outputs).U32(elements.size()), elements);
}

// The parameters are not counted; the function number implies how many there are.
inline Bytes FormulaSegment(uint32_t function, const std::vector<float>& parameters) {
  return TagOfType("parf"_code).U16(function).U16(0).Append(Floats(parameters));
}

inline Bytes SampledSegment(const std::vector<float>& samples) {
  return TagOfType("samf"_code).U32(samples.size()).Append(Floats(samples));
}

// Segments meet at the breakpoints, so there must be one breakpoint fewer than segments; a single
// segment takes none.
inline Bytes SegmentedCurve(const std::vector<float>& breakpoints, const std::vector<Bytes>& segments) {
  ByteWriter curve = TagOfType("curf"_code).U16(segments.size()).U16(0).Append(Floats(breakpoints));
  for (const Bytes& segment : segments) curve.Append(segment);
  return curve;
}

// Each curve serves one channel, so inputs and outputs both equal the number of curves.
inline Bytes CurveSetElement(const std::vector<Bytes>& curves) {
  return WithPositions(Element("cvst"_code, curves.size(), curves.size()), curves);
}

// The coefficients row by row, then the offsets.
inline Bytes MatfElement(uint32_t inputs, uint32_t outputs, const std::vector<float>& values) {
  return Element("matf"_code, inputs, outputs).Append(Floats(values));
}

inline Bytes ClutElement(uint32_t inputs, uint32_t outputs, uint8_t points,
                         const std::vector<float>& values) {
  // The grid sizes always take 16 bytes, one per input and zeros for the rest, so `inputs` may not
  // exceed 16. The caller supplies outputs * points^inputs values: 24 for three inputs, three
  // outputs and two points.
  return Element("clut"_code, inputs, outputs)
      .Append(Bytes(inputs, points))
      .Zeros(16 - inputs)
      .Append(Floats(values));
}

}  // namespace lum::test
