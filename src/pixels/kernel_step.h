// How a step of the engine's pipeline describes itself to its kernel. The step owns whatever is pointed to.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <variant>

#include "frame/code.h"
#include "pixels/packing.h"

namespace lum {

enum class StepOp : uint32_t {
  kNone = 0,

  // With a MatrixBlock, on channels 0 to 2. All but kMatrix3x4Unclamped limit their results to 0..1.
  kMatrix3x4 = 1,
  kMatrix3x3 = 2,
  kScale3 = 3,      // reads only the diagonal
  kExpand1To3 = 4,  // only the first column
  kReduce3To1 = 5,  // only the first row
  kMatrix3x4Unclamped = 8,

  // These two matrices are built in, and read no block.
  kScaledXYZToLab = 6,
  kLabToScaledXYZ = 7,

  // With a CurveBlock. The tables limit their results to 0..1; the rest mirror negative inputs.
  kCurveTable2048 = 9,
  kCurveGamma = 10,
  kCurveSqrt = 11,
  kCurveParam4 = 12,
  kCurveParam7 = 13,
  kCurveHybrid2048 = 14,
  kCurveTableN = 15,
  kCurveHybridN = 16,

  kClut = 17,            // with a ClutRecord
  kClampClut = 18,       // the same, after limiting the inputs to 0..1
  kMatrixQxP = 19,       // with a QxPBlock
  kSegmentedCurve = 20,  // with a SegmentedBlock
  kCopyChannel0 = 22,    // with a CopyBlock
};

struct MatrixBlock {
  float coefficients[3][3];  // row r gives channel r
  float offsets[3];
};

inline constexpr uint32_t kSmallCurveIntervals = 2048;

struct CurveBlock {
  uint32_t channel = 0;
  uint32_t intervals = kSmallCurveIntervals;  // any other number only for kCurveTableN and kCurveHybridN
  // The values at i / intervals for i = 0..intervals, then a guard that repeats the last.
  const float* samples = nullptr;
  // Gamma:   (g), for x^g.
  // Param4:  (g, a, b, c), for (a x + b)^g + c; [7] is twice the value at 0.
  // Param7:  (g, a, b, c, d, e, f), for (a x + b)^g + e from d on and c x + f below; [7] as above.
  // Hybrids: (g, a, b, c) of the tail, for (a x + b)^g + c beyond sample `flatTop`.
  std::array<float, 8> parameters{};
  int32_t flatTop = 0;
  // Whether every rise between neighbouring samples, the guard's too, is exact as a float, so that a kernel
  // that interpolates in floats need not check each one it uses.
  bool risesExact = false;
};

// A lookup table. Input 0 varies slowest in the grid, and the outputs of one node lie together.
struct ClutRecord {
  Code inputSpace = 0;  // "RGB " and "XYZ " are interpolated tetrahedrally
  Code outputSpace = 0;
  uint32_t inputs = 0;                             // 1 to 15
  uint32_t outputs = 0;                            // 1 to the tile's stride
  std::array<uint32_t, kMaxChannels> gridSizes{};  // nodes along each input, at least 2
  const uint16_t* grid16 = nullptr;                // on 0..65535
  const float* gridFloat = nullptr;                // used when grid16 is null
  // Whether no word of grid16 is 0, so that a kernel that turns words into doubles by way of an offset need
  // not give a zero its sign back.
  bool wordsAboveZero = false;
};

struct QxPBlock {
  static constexpr uint32_t kMaxSide = 4;

  uint32_t outputs;
  uint32_t inputs;
  const float* coefficients;  // a row of `inputs` for each output, then an offset for each
};

struct CurveSegment {
  // The formulas are numbered as in ICC multi-processing elements.
  enum class Kind : uint32_t {
    kPower = 0,        // (g, a, b, c) for (a x + b)^g + c
    kLogarithm = 1,    // (g, a, b, c, d) for a log10(b x^g + c) + d
    kExponential = 2,  // (a, b, c, d, e) for a b^(c x + d) + e
    kSampled,          // at least one sample, spread evenly from breakpoint to breakpoint
  };

  Kind kind;
  std::span<const float> values;
};

struct SegmentedBlock {
  uint32_t channel;
  std::span<const float> breakpoints;      // increasing; each belongs to the segment below it
  std::span<const CurveSegment> segments;  // one more; the first and last are never sampled
};

struct CopyBlock {
  uint32_t channels;  // channel 0 and those that get a copy of it
};

struct KernelStep {
  using Block = std::variant<MatrixBlock, CurveBlock, ClutRecord, QxPBlock, SegmentedBlock, CopyBlock>;

  StepOp op = StepOp::kNone;
  Block block;
  const KernelStep* next = nullptr;  // in the chain that ConvertBuffer runs
};

}  // namespace lum
