// Each test runs the same call on both tables. Buffers are exactly as large as the call needs, so that the
// address sanitizer sees any access beyond them.
#include <optional>

#include "pixels/kernel_test.h"

namespace lum::test {
namespace {

class VectorKernels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BestInstructionSet() != InstructionSet::kAVX2) GTEST_SKIP() << "the processor has no AVX2";
  }

  template <class Call>
  static bool Agree(Call call) {
    return call(Portable()) == call(Kernels(InstructionSet::kAVX2));
  }

  // Every tail length, and more than a batch.
  static std::vector<uint32_t> Counts() {
    std::vector<uint32_t> counts(18);
    std::iota(counts.begin(), counts.end(), 0);
    counts.push_back(1029);
    return counts;
  }

  // Mostly within 0..1, with ties, values on and beside every kind of edge, and arbitrary bits.
  Floats WildFloats(size_t count) {
    constexpr float kEdges[] = {0,         -0.f,      1,          0.5f,      0.25f,      65535 / 32768.f,
                                -0x1p-11f, -0x1p-12f, kNaN,       kInfinity, -kInfinity, 1e30f,
                                -1e30f,    0x1p-16f,  0.5f / 255, 2};
    Floats values = RandomUnitFloats(count, random_);
    for (float& value : values) {
      const float edge = kEdges[random_() % std::size(kEdges)];
      switch (random_() % 12) {
        case 0:
        case 1: value = edge; break;
        case 2: value = std::nextafter(edge, random_() % 2 ? kInfinity : -kInfinity); break;
        case 3: value = std::bit_cast<float>(static_cast<uint32_t>(random_()) & ~0x00800000u); break;
        case 4: value = value * 3 - 1; break;
        case 5: value *= value * value; break;
      }
    }
    return values;
  }

  Bytes Pixels(size_t size, bool floats) {
    return floats ? F(WildFloats(size / sizeof(float))) : RandomIntegers<uint8_t>(size, random_);
  }

  // Which NaN an operation on two of them gives depends on the order that the compiler chose.
  static Bytes Comparable(Floats values) {
    std::ranges::replace_if(
        values, [](float value) { return std::isnan(value); }, kNaN);
    return F(values);
  }

  void ExpectAgreement(const KernelStep& step) {
    for (uint32_t stride : {4, 16}) {
      for (uint32_t count : Counts()) {
        const Floats tile = WildFloats(count * stride);
        ASSERT_TRUE(Agree([&](const KernelTable& kernels) {
          return Comparable(RunStep(step, tile, stride, kernels));
        })) << "op "
            << int(step.op) << ", " << count << " records of " << stride;
      }
    }
  }

  // Three steps that all take planes, with a sampled curve of each kind and a matrix that does not clamp.
  struct PlanesChain {
    PlanesChain() {
      for (size_t i = 1; i < steps.size(); ++i) steps[i - 1].next = &steps[i];
    }
    PlanesChain(const PlanesChain&) = delete;
    PlanesChain& operator=(const PlanesChain&) = delete;

    Floats small = Sampled(2048, [](double x) { return std::pow(x, 2.2) * 1.1 + 1e-6; });
    Floats large = Sampled(4099, [](double x) { return std::pow(x, 0.45); });
    MatrixBlock matrix{{{0.4361f, 0.3851f, 1e-9f}, {-0.2225f, 0.7169f, 0}, {3.1f, -1.6f, 0.49f}},
                       {0.01f, 0, -0.2f}};
    std::vector<KernelStep> steps = {{StepOp::kCurveTable2048, CurveBlock{0, 2048, small.data()}},
                                     {StepOp::kCurveTableN, CurveBlock{2, 4099, large.data()}},
                                     {StepOp::kMatrix3x4Unclamped, matrix}};
  };

  std::mt19937 random_;
};

TEST_F(VectorKernels, Matrices) {
  const MatrixBlock matrix{{{0.4361f, 0.3851f, 1e-9f}, {-0.2225f, 0.7169f, 0}, {3.1f, -1.6f, 0.49f}},
                           {0.01f, 0, -0.2f}};
  for (uint32_t op = 1; op <= 8; ++op) ExpectAgreement({StepOp{op}, matrix});
}

TEST_F(VectorKernels, Curves) {
  for (const auto& [op, intervals] :
       {std::pair{StepOp::kCurveTable2048, 2048u}, {StepOp::kCurveTableN, 4099u}}) {
    Floats table = Sampled(intervals, [](double x) { return std::pow(x, 2.2) * 1.1 + 1e-6; });
    for (uint32_t channel = 0; channel < 4; ++channel) {
      ExpectAgreement({op, CurveBlock{channel, intervals, table.data()}});
      std::shuffle(table.begin(), table.end() - 2, random_);
    }
  }
}

// A run of steps that the vector table takes in one pass gives what the steps give one by one. Steps that
// it cannot take end a run, and the next run starts after them.
TEST_F(VectorKernels, RunsOfSteps) {
  const MatrixBlock matrix{{{0.4361f, 0.3851f, 1e-9f}, {-0.2225f, 0.7169f, 0}, {3.1f, -1.6f, 0.49f}},
                           {0.01f, 0, -0.2f}};
  const Floats small = Sampled(2048, [](double x) { return std::pow(x, 2.2) * 1.1 + 1e-6; });
  const Floats large = Sampled(4099, [](double x) { return std::pow(x, 0.45); });
  const auto curve = [&](uint32_t channel, const Floats& table) {
    const auto intervals = static_cast<uint32_t>(table.size() - 2);
    return KernelStep{intervals == 2048 ? StepOp::kCurveTable2048 : StepOp::kCurveTableN,
                      CurveBlock{channel, intervals, table.data()}};
  };
  // Four-input grids of three outputs join the runs, the first with a power of two of intervals along every
  // input, and the first step, so that it meets the wild values themselves.
  const Samples evenGrid = RandomIntegers<uint16_t>(5 * 3 * 9 * 17 * 3, random_);
  const Samples oddGrid = RandomIntegers<uint16_t>(4 * 3 * 6 * 2 * 3, random_);
  const Samples rgbGrid = RandomIntegers<uint16_t>(5 * 3 * 9 * 3, random_);
  std::vector<KernelStep> chain = {
      {StepOp::kClut, ClutRecord{"CMYK"_code, 0, 4, 3, {5, 3, 9, 17}, evenGrid.data()}},
      curve(0, small),
      curve(1, large),
      {StepOp::kClut, ClutRecord{"CMYK"_code, 0, 4, 3, {4, 3, 6, 2}, oddGrid.data()}},
      {StepOp::kClut, ClutRecord{"RGB "_code, 0, 3, 3, {5, 3, 9}, rgbGrid.data()}},
      {StepOp::kMatrix3x4, matrix},
      {StepOp::kScale3, matrix},
      curve(2, small),
      {StepOp::kScaledXYZToLab},
      {StepOp::kLabToScaledXYZ},
      {StepOp::kMatrix3x4Unclamped, matrix},
      curve(3, small),
      {StepOp::kExpand1To3, matrix},
      {StepOp::kMatrix3x3, matrix},
      curve(0, large),
      {StepOp::kReduce3To1, matrix}};
  for (size_t i = 1; i < chain.size(); ++i) chain[i - 1].next = &chain[i];

  for (uint32_t stride : {4, 16}) {
    for (uint32_t count : Counts()) {
      const Floats tile = WildFloats(count * stride);
      Floats stepByStep = tile;
      for (const KernelStep& step : chain) stepByStep = RunStep(step, stepByStep, stride);
      for (const KernelTable* kernels : {&Portable(), &Kernels(InstructionSet::kAVX2)}) {
        Floats inRuns = tile;
        for (const KernelStep* step = &chain[0]; step;)
          step = kernels->runSteps(inRuns.data(), count, stride, *step);
        ASSERT_EQ(Comparable(inRuns), Comparable(stepByStep)) << count << " records of " << stride;
      }
    }
  }
}

// In a run, a curve finds its intervals more quickly on a channel that the steps before it keep on 0..1. Each
// kind of step goes before a curve on each channel, on wild values, where those that it does not limit or
// does not touch reach the curve as they are; and after steps that limit some channels and not others.
TEST_F(VectorKernels, CurvesAfterEachKindOfStep) {
  const PlanesChain planes;
  const MatrixBlock& matrix = planes.matrix;
  const Floats &small = planes.small, &large = planes.large;
  const Samples grid = RandomIntegers<uint16_t>(5 * 3 * 9 * 17 * 3, random_);
  const KernelStep before[] = {{StepOp::kMatrix3x4Unclamped, matrix},
                               {StepOp::kMatrix3x4, matrix},
                               {StepOp::kMatrix3x3, matrix},
                               {StepOp::kScale3, matrix},
                               {StepOp::kScaledXYZToLab},
                               {StepOp::kLabToScaledXYZ},
                               {StepOp::kCurveTable2048, CurveBlock{1, 2048, small.data()}},
                               {StepOp::kCurveTableN, CurveBlock{2, 4099, large.data()}},
                               {StepOp::kClut, ClutRecord{"CMYK"_code, 0, 4, 3, {5, 3, 9, 17}, grid.data()}}};
  // Nothing before the step, a step that limits the first three channels, or a curve that limits one.
  std::vector<std::optional<KernelStep>> limiting = {std::nullopt, KernelStep{StepOp::kScale3, matrix}};
  for (uint32_t channel = 0; channel < 4; ++channel)
    limiting.emplace_back(KernelStep{StepOp::kCurveTable2048, CurveBlock{channel, 2048, small.data()}});
  constexpr uint32_t kCount = 256 + 5;
  for (const KernelStep& step : before) {
    for (const std::optional<KernelStep>& first : limiting) {
      for (uint32_t channel = 0; channel < 4; ++channel) {
        std::vector<KernelStep> chain = {step,
                                         {StepOp::kCurveTable2048, CurveBlock{channel, 2048, small.data()}}};
        if (first) chain.insert(chain.begin(), *first);
        for (size_t i = 1; i < chain.size(); ++i) chain[i - 1].next = &chain[i];
        const Floats tile = WildFloats(kCount * 4);
        Floats expected = tile;
        for (const KernelStep& each : chain) expected = RunStep(each, expected);
        Floats inRun = tile;
        EXPECT_EQ(Kernels(InstructionSet::kAVX2).runSteps(inRun.data(), kCount, 4, chain[0]), nullptr);
        ASSERT_EQ(Comparable(inRun), Comparable(expected))
            << "op " << int(step.op) << " after op " << (first ? int(first->op) : 0) << ", channel "
            << channel;
      }
    }
  }
}

// Besides arbitrary words, grids of the limits alone, which profiles have wherever a colour is out of reach:
// with the rounding set downward, 0 must not come back as -0.
TEST_F(VectorKernels, LookupTables) {
  for (const auto& [space, inputs] : {std::pair{"RGB "_code, 3u}, {"Lab "_code, 3u}, {"CMYK"_code, 4u}}) {
    for (uint32_t outputs : {1, 3, 4}) {
      for (const bool limits : {false, true}) {
        Samples grid = RandomIntegers<uint16_t>(5 * 3 * 9 * (inputs == 4 ? 2 : 1) * outputs, random_);
        if (limits) std::ranges::for_each(grid, [](uint16_t& word) { word = word % 2 ? UINT16_MAX : 0; });
        for (StepOp op : {StepOp::kClut, StepOp::kClampClut})
          ExpectAgreement({op, ClutRecord{space, 0, inputs, outputs, {5, 3, 9, 2}, grid.data()}});
      }
    }
  }
}

// Every few records in the grid's last cell, beside arbitrary ones: four pixels at a time, the wide loads of
// that cell would pass the end of the grid. On planes, every 13th record leaves a group's halves near the end
// one at a time, and a group with neither.
TEST_F(VectorKernels, LookupTablesAtTheirEnd) {
  const Samples grid = RandomIntegers<uint16_t>(5 * 3 * 9 * 2 * 3, random_);
  const KernelStep step{StepOp::kClut, ClutRecord{"CMYK"_code, 0, 4, 3, {5, 3, 9, 2}, grid.data()}};
  // An unclamped identity after the grid, so that its outputs are seen as they are, however far out.
  const KernelStep identity{StepOp::kMatrix3x4Unclamped, MatrixBlock{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}}};
  KernelStep run = step;
  run.next = &identity;
  for (uint32_t gap : {1, 3, 4, 7, 13}) {
    Floats tile = WildFloats(32 * 4);
    for (size_t record = 0; record < 32; record += gap)
      std::fill_n(tile.begin() + 4 * record, 4, gap % 2 ? 1 : 2);
    EXPECT_TRUE(Agree([&](const KernelTable& kernels) {
      return Comparable(RunStep(step, tile, 4, kernels));
    })) << "every "
        << gap;
    // The same in a run of steps, which holds the pixels in planes.
    EXPECT_TRUE(Agree([&](const KernelTable& kernels) {
      Floats records = tile;
      for (const KernelStep* next = &run; next;) next = kernels.runSteps(records.data(), 32, 4, *next);
      return Comparable(records);
    })) << "every "
        << gap << ", in a run";
  }
}

// Rounding downward, a word of 0 that the kernels offset comes back as -0. Where the words along the last
// input are 0 and a pixel lies below the grid along it, and on nodes along the others, that sign reaches the
// output unless it is mended. A grid may say that it has no such word.
TEST_F(VectorKernels, LookupTablesWithWordsOfZero) {
  const std::array<uint32_t, 4> sizes = {5, 3, 9, 17};
  Samples withZeros = RandomIntegers<uint16_t>(5 * 3 * 9 * 17 * 3, random_);
  for (uint16_t& word : withZeros) word = std::max<uint16_t>(word, 1);
  Samples withoutZeros = withZeros;
  for (size_t entry = 0; entry < withZeros.size(); entry += 3) withZeros[entry] = 0;
  Floats tile(256 * 4);
  for (size_t pixel = 0; pixel < 256; ++pixel) {
    for (size_t input = 0; input < 3; ++input) {
      const uint32_t intervals = sizes[input] - 1;
      tile[4 * pixel + input] = static_cast<float>(random_() % intervals) / static_cast<float>(intervals);
    }
    tile[4 * pixel + 3] = -0.5f * static_cast<float>(random_() % 256 + 1) / 256;
  }
  const KernelStep identity{StepOp::kMatrix3x4Unclamped, MatrixBlock{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}}};
  for (const auto& [grid, aboveZero] : {std::pair{&withZeros, false}, std::pair{&withoutZeros, true}}) {
    ClutRecord clut{"CMYK"_code, 0, 4, 3, {sizes[0], sizes[1], sizes[2], sizes[3]}, grid->data()};
    clut.wordsAboveZero = aboveZero;
    const KernelStep run{StepOp::kClut, clut, &identity};
    Floats stepByStep = tile;
    for (const KernelStep* step = &run; step; step = step->next) stepByStep = RunStep(*step, stepByStep);
    Floats inRuns = tile;
    for (const KernelStep* step = &run; step;)
      step = Kernels(InstructionSet::kAVX2).runSteps(inRuns.data(), 256, 4, *step);
    EXPECT_EQ(F(inRuns), F(stepByStep)) << (aboveZero ? "without" : "with") << " zeros";
  }
}

TEST_F(VectorKernels, UnpackingAndPacking) {
  using U = EngineUnpackCode;
  using P = EnginePackCode;
  const struct {
    U unpack;
    P pack;
    uint32_t pixelBytes;
  } formats[] = {{Unpack15Code(3), Pack15Code(3), 8},
                 {Unpack15Code(4), Pack15Code(4), 8},
                 {U::k15CMYKInverted, P::k15CMYKInverted, 8},
                 {U::kXYZ16, P::kXYZ16, 8},
                 {U::kFloatRGB, P::kFloatRGB, 16},
                 {U::kFloatXYZ, P::kFloatXYZ, 16},
                 {U::kFloatRGBUnclamped, P::kFloatRGB, 16},
                 {U::kFloatXYZUnclamped, P::kFloatXYZ, 16}};
  for (const auto& format : formats) {
    for (uint32_t stride : {4, 8}) {
      for (uint32_t count : Counts()) {
        const Bytes pixels = Pixels(count * format.pixelBytes, format.pixelBytes == 16);
        const Floats tile = WildFloats(count * stride);
        ASSERT_TRUE(Agree([&](const KernelTable& kernels) {
          std::pair result{tile, pixels};
          kernels.unpackToTile(pixels.data(), result.first.data(), count, stride, {format.unpack});
          kernels.packFromTile(result.second.data(), tile.data(), count, stride, format.pack);
          return std::pair{F(result.first), result.second};
        })) << "code "
            << int(format.unpack) << ", " << count << " records of " << stride;
      }
    }
  }
}

// Tiles with runs of equal pixels and tiles without take different ways through a buffer, apart from the
// source or in its place; and a destination of 16 MiB or more is written past the caches.
TEST_F(VectorKernels, ConvertingBuffers) {
  const Floats table = Sampled(2048, [](double x) { return std::pow(x, 2.2); });
  const KernelStep curve{StepOp::kCurveTable2048, CurveBlock{1, 2048, table.data()}};
  const KernelStep matrix{
      StepOp::kMatrix3x3,
      MatrixBlock{{{0.4361f, 0.3851f, 1e-9f}, {-0.2225f, 0.7169f, 0}, {3.1f, -1.6f, 0.49f}}}, &curve};
  const struct {
    EngineUnpackCode unpack;
    EnginePackCode pack;
    uint32_t pixelBytes;
  } formats[] = {{EngineUnpackCode::kFloatRGB, EnginePackCode::kFloatRGB, 16},
                 {Unpack15Code(3), Pack15Code(3), 8}};
  for (const auto& format : formats) {
    for (const size_t count : {size_t{20 * 256 + 3}, (size_t{16} << 20) / format.pixelBytes + 3}) {
      Bytes source = Pixels(count * format.pixelBytes, format.pixelBytes == 16);
      for (size_t i = 64; i < count / 2; i += 97)
        std::copy_n(&source[(i - 1) * format.pixelBytes], format.pixelBytes, &source[i * format.pixelBytes]);
      const BufferConversion conversion{
          4, format.pixelBytes, format.pixelBytes, {format.unpack}, &matrix, format.pack, true};
      ASSERT_TRUE(Agree([&](const KernelTable& kernels) {
        std::pair pixels{Bytes(source.size()), source};
        kernels.convertBuffer(source.data(), pixels.first.data(), count, conversion);
        kernels.convertBuffer(pixels.second.data(), pixels.second.data(), count, conversion);
        return pixels;
      })) << int(format.pack)
          << ", " << count << " pixels";
    }
  }
}

// A chain of steps that all take planes, with padded 15-bit RGB pixels, runs and packs in one pass; the
// pixels are those of the steps and the packing one after the other.
TEST_F(VectorKernels, RunningAndPackingInOnePass) {
  PlanesChain planes;
  std::vector<KernelStep>& chain = planes.steps;
  const KernelTable& vector = Kernels(InstructionSet::kAVX2);
  const EnginePackCode code = Pack15Code(3);
  for (uint32_t count : Counts()) {
    const Floats tile = WildFloats(count * 4);
    Floats stepByStep = tile;
    for (const KernelStep& step : chain) stepByStep = RunStep(step, stepByStep);
    const Bytes before = Pixels(count * 8, false);
    Bytes expected = before, pixels = before;
    Portable().pack[KernelIndex(code)](expected.data(), stepByStep.data(), count, 4);
    Floats inOnePass = tile;
    ASSERT_TRUE(vector.runStepsAndPack(inOnePass.data(), count, 4, chain[0], pixels.data(), code));
    ASSERT_EQ(pixels, expected) << count << " records";
  }
  // Nor does it take what it has no pass for, nor the portable table at all.
  Floats tile(64 * 16);
  Bytes pixels(64 * 16);
  EXPECT_FALSE(vector.runStepsAndPack(tile.data(), 64, 16, chain[0], pixels.data(), code));
  EXPECT_FALSE(vector.runStepsAndPack(tile.data(), 64, 4, chain[0], pixels.data(), Pack15Code(4)));
  EXPECT_FALSE(
      vector.runStepsAndPack(tile.data(), 64, 4, chain[0], pixels.data(), EnginePackCode::kFloatRGB));
  EXPECT_FALSE(Portable().runStepsAndPack(tile.data(), 64, 4, chain[0], pixels.data(), code));
  const KernelStep expand{StepOp::kExpand1To3, planes.matrix};
  chain[2].next = &expand;
  EXPECT_FALSE(vector.runStepsAndPack(tile.data(), 64, 4, chain[0], pixels.data(), code));
}

// Steps that all take planes, between packings that have vector forms, go from the source to the destination
// in one pass, with the same pixels as one kernel after the other, whether they are stored or streamed past
// the caches (which a destination that is not a multiple of 16 bytes cannot be); but not where a flat stretch
// of the source asks for its runs to be collapsed.
TEST_F(VectorKernels, ConvertingInOnePass) {
  using U = EngineUnpackCode;
  using P = EnginePackCode;
  PlanesChain planes;
  std::vector<KernelStep>& chain = planes.steps;
  const struct {
    U unpack;
    uint32_t sourceBytes;
    P pack;
    uint32_t destinationBytes;
  } formats[] = {
      {Unpack15Code(3), 8, Pack15Code(3), 8},        {Unpack15Code(4), 8, P::k15CMYKInverted, 8},
      {U::k15CMYKInverted, 8, Pack15Code(4), 8},     {U::kXYZ16, 8, P::kFloatXYZ, 16},
      {U::kFloatRGB, 16, P::kFloatRGB, 16},          {U::kFloatXYZ, 16, P::kXYZ16, 8},
      {U::kFloatRGBUnclamped, 16, Pack15Code(3), 8}, {U::kFloatXYZUnclamped, 16, P::kFloatXYZ, 16}};
  const KernelTable& vector = Kernels(InstructionSet::kAVX2);
  std::vector<uint32_t> counts = Counts();
  counts.back() = 256;
  for (const auto& format : formats) {
    const BufferConversion conversion{
        4, format.sourceBytes, format.destinationBytes, {format.unpack}, &chain[0], format.pack, true};
    ASSERT_TRUE(vector.takesInOnePass(conversion));
    for (uint32_t count : counts) {
      Bytes source = Pixels(count * format.sourceBytes, format.sourceBytes == 16);
      Floats tile(count * 4);
      Portable().unpackToTile(source.data(), tile.data(), count, 4, {format.unpack});
      for (const KernelStep& step : chain) tile = RunStep(step, tile);
      Bytes expected(count * format.destinationBytes);
      Portable().packFromTile(expected.data(), tile.data(), count, 4, format.pack);
      Floats scratch(256 * 4);
      for (const bool streamed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "code " << int(format.unpack) << ", " << count << " pixels"
                                        << (streamed ? ", streamed" : ""));
        // From a multiple of 16 bytes, and from 8 bytes past one.
        for (const size_t offset : {0, 8}) {
          Bytes space(expected.size() + 32);
          uint8_t* const pixels =
              space.data() + (0 - reinterpret_cast<uintptr_t>(space.data())) % 16 + offset;
          ASSERT_TRUE(
              vector.convertInOnePass(source.data(), pixels, scratch.data(), count, conversion, streamed));
          vector.fenceStreamedStores();
          ASSERT_EQ(Bytes(pixels, pixels + expected.size()), expected) << offset << " bytes past a multiple";
        }
        // In place, as with the tile, every pixel is read before any is written.
        Bytes buffer(count * std::max(format.sourceBytes, format.destinationBytes));
        std::ranges::copy(source, buffer.begin());
        ASSERT_TRUE(vector.convertInOnePass(buffer.data(), buffer.data(), scratch.data(), count, conversion,
                                            streamed));
        vector.fenceStreamedStores();
        buffer.resize(expected.size());
        ASSERT_EQ(buffer, expected) << "in place";
      }
      if (count < 10) continue;
      // A group that starts with two equal pixels.
      std::copy_n(&source[8 * format.sourceBytes], format.sourceBytes, &source[9 * format.sourceBytes]);
      const Bytes untouched(expected.size(), 7);
      Bytes pixels = untouched;
      EXPECT_FALSE(
          vector.convertInOnePass(source.data(), pixels.data(), scratch.data(), count, conversion, false));
      EXPECT_EQ(pixels, untouched);
      BufferConversion noRuns = conversion;
      noRuns.collapseRuns = false;
      EXPECT_TRUE(
          vector.convertInOnePass(source.data(), pixels.data(), scratch.data(), count, noRuns, false));
    }
  }
  // Nor does it take a conversion with a step, a packing or a width that it has no pass for, nor take the
  // portable table at all.
  const TileFormat bytes{U::kLut8x1};
  const KernelStep expand{StepOp::kExpand1To3, planes.matrix};
  const BufferConversion conversion{4, 8, 8, {Unpack15Code(3)}, &chain[0], Pack15Code(3), true};
  EXPECT_TRUE(vector.takesInOnePass(conversion));
  EXPECT_FALSE(Portable().takesInOnePass(conversion));
  // More pixels than a tile holds are left alone too.
  const Bytes many = Pixels(257 * 8, false);
  Bytes manyOut(257 * 8, 7);
  Floats scratch(256 * 4);
  EXPECT_FALSE(vector.convertInOnePass(many.data(), manyOut.data(), scratch.data(), 257, conversion, false));
  EXPECT_EQ(manyOut, Bytes(257 * 8, 7));
  EXPECT_FALSE(vector.takesInOnePass({16, 8, 8, {Unpack15Code(3)}, &chain[0], Pack15Code(3), true}));
  EXPECT_FALSE(vector.takesInOnePass({4, 4, 8, bytes, &chain[0], Pack15Code(3), true}));
  EXPECT_FALSE(vector.takesInOnePass({4, 8, 4, {Unpack15Code(3)}, &chain[0], P::kFloatGray, true}));
  EXPECT_FALSE(vector.takesInOnePass({4, 16, 8, {Unpack15Code(3)}, &chain[0], Pack15Code(3), true}));
  chain[2].next = &expand;
  EXPECT_FALSE(vector.takesInOnePass(conversion));
}

TEST_F(VectorKernels, FindARunWhereverItIs) {
  for (uint32_t count = 2; count < 28; ++count) {
    for (uint32_t repeated = 0; repeated < count; ++repeated) {
      Floats tile(count * 4);
      for (uint32_t i = 0; i < count; ++i) tile[i * 4 + 3] = static_cast<float>(i - (i && i == repeated));
      ASSERT_TRUE(Agree([&](const KernelTable& kernels) {
        std::tuple result{tile, Bytes(count, 9), 0u};
        get<2>(result) = kernels.collapseRuns(get<0>(result).data(), get<1>(result).data(), count, 4);
        return result;
      })) << repeated
          << " of " << count;
    }
  }
}

TEST_F(VectorKernels, Repacking) {
  const std::pair<PixelPacking, PixelPacking> pairs[] = {
      {"G15K"_code, "g8k0"_code}, {"PRGB"_code, "prgb"_code}, {"CMYK"_code, "cmyk"_code},
      {"PLAB"_code, "plab"_code}, {"prgb"_code, "PRGB"_code}, {"fRGB"_code, "prgb"_code},
      {"fRGB"_code, "PRGB"_code}, {"prgb"_code, "fRGB"_code}, {"PRGB"_code, "fRGB"_code},
      {"rgb "_code, "prgb"_code}, {"prgb"_code, "rgb "_code}};
  for (const auto& pair : pairs) {
    const size_t fromBytes = PackingBytesPerPixel(pair.first), toBytes = PackingBytesPerPixel(pair.second);
    std::vector<Bytes> sources;
    for (uint32_t count : Counts()) sources.push_back(Pixels(count * fromBytes, fromBytes == 16));
    if (fromBytes == 8) sources.push_back(W(EveryWord()));
    for (const Bytes& source : sources) {
      const size_t count = source.size() / fromBytes;
      const Bytes before = Pixels(count * toBytes, false);
      for (bool dither : {false, true}) {
        const CallerRounding rounding(dither ? FE_UPWARD : FE_TONEAREST);
        ASSERT_TRUE(Agree([&](const KernelTable& kernels) {
          ApplyContext context{.ditherSeed = 2147483646};
          Bytes apart = before, inPlace = source;
          kernels.repackPixels(source.data(), apart.data(), count, pair.first, pair.second, dither, &context);
          if (toBytes <= fromBytes)
            kernels.repackPixels(inPlace.data(), inPlace.data(), count, pair.first, pair.second, dither,
                                 &context);
          return std::tuple{apart, inPlace, context.ditherSeed};
        })) << PairText(pair.first, pair.second)
            << ", " << count << " pixels";
      }
    }
  }
}

TEST_F(VectorKernels, GatheringAndScattering) {
  const struct {
    PixelPacking packing;
    uint32_t channels, sampleBytes;
  } formats[] = {{"prgb"_code, 3, 1}, {"plab"_code, 3, 1}, {"cmyk"_code, 4, 1}, {"PRGB"_code, 3, 2},
                 {"CMYK"_code, 4, 2}, {"fRGB"_code, 3, 4}, {"fXYZ"_code, 3, 4}};
  for (const auto& format : formats) {
    for (int trial = 0; trial < 300; ++trial) {
      // Mostly interleaved in some order; now and then with gaps, shared places or odd distances.
      const auto rarely = [&] { return random_() % 10 == 0; };
      const uint32_t slots = format.channels + random_() % 2, rows = 1 + random_() % 3,
                     columns = 15 + trial % 9;
      std::vector<uint32_t> places(rarely() ? slots : format.channels);
      std::iota(places.begin(), places.end(), 0);
      std::shuffle(places.begin(), places.end(), random_);
      if (rarely()) places[0] = places[1];
      places.resize(format.channels);

      const int32_t step = slots * format.sampleBytes, stride = (columns + random_() % 2) * step;
      const bool bottomUp = random_() % 2;
      BufferDescriptor buffer{.flags = format.sampleBytes == 2 || rarely() ? uint32_t(random_()) & 9 : 0};
      for (uint32_t c = 0; c < format.channels; ++c)
        buffer.channels[c] = {nullptr, bottomUp ? -stride : stride, step, rarely()};
      if (format.sampleBytes > 1 && rarely())
        for (BufferChannel& channel : buffer.channels) ++channel.rowStride;

      const size_t end = (std::ranges::max(places) + 1) * format.sampleBytes;
      const Bytes stored = Pixels((rows - 1) * stride + (columns - 1) * step + end, false);
      const Bytes packed = Pixels(rows * columns * 4 * format.sampleBytes, false);
      ASSERT_TRUE(Agree([&](const KernelTable& kernels) {
        Bytes image = stored, pixels = packed;
        for (uint32_t c = 0; c < format.channels; ++c)
          buffer.channels[c].pointer =
              &image[(bottomUp ? (rows - 1) * stride : 0) + places[c] * format.sampleBytes];
        const bool gathered = kernels.gatherPixels(buffer, pixels.data(), format.packing, rows, columns);
        const bool scattered = kernels.scatterPixels(packed.data(), format.packing, buffer, rows, columns);
        return std::tuple{gathered, scattered, image, pixels};
      })) << CodeText(format.packing)
          << ", trial " << trial;
    }
  }
}

}  // namespace
}  // namespace lum::test
