// The input chooses a builder, says how its record departs from a sound one, and what to do with the result.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>

#include "harness.h"
#include "operations.h"
#include "some_objects.h"

namespace lum::test {
namespace {

constexpr size_t kUseChoices = 32;
constexpr LUMXYZ kD50 = {0.9642, 1, 0.8249};
constexpr LUMXYZ kD65 = {0.9505, 1, 1.089};
constexpr LUMXYZ kPrimaries[] = {
    {0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}};

// What the callbacks multiply their results by; they have no refcon.
double gCallbackGain = 1;

void CMYKToLab(const double cmyk[4], double lab[3]) {
  lab[0] = gCallbackGain * (1 - cmyk[3]) * (100 - 30 * cmyk[0] - 30 * cmyk[1]);
  lab[1] = gCallbackGain * 60 * (cmyk[1] - cmyk[0]);
  lab[2] = 60 * (cmyk[2] - cmyk[0]);
}

void LabToCMYK(const double lab[3], double cmyk[4], uint32_t* inGamut) {
  // The fourth ink uses lab[0] again. Results can leave 0..1: Lab 0, 100, 0 gives the second ink
  // 1.5 at a gain of 1.
  for (int i = 0; i < 4; ++i) cmyk[i] = gCallbackGain * (1 - lab[0] / 100 + lab[i % 3] / 200);
  *inGamut = lab[1] < 50;
}

// Makes the records, and keeps what they point to in blocks of the exact size.
class Records {
 public:
  explicit Records(Choices& choices) : choices_(choices) {}

  // Here and in the other records, braced lists are evaluated from left to right, so the order of
  // the fields is the order in which choices are drawn. Moving a draw changes what an existing
  // input means.
  LUMCalRGBParams CalRGB() {
    return {{Near(2.2), Near(2.2), Near(2.2)},
            Near(kPrimaries[0]),
            Near(kPrimaries[1]),
            Near(kPrimaries[2]),
            Near(kD65),
            Near(LUMXYZ{})};
  }

  LUMSimpleRGBParams SimpleRGB() {
    return {Near(2.2),
            {Near(0.64), Near(0.33)},
            {Near(0.3), Near(0.6)},
            {Near(0.15), Near(0.06)},
            {Near(0.3127), Near(0.329)}};
  }

  LUMCalGrayParams CalGray() { return {Near(2.2), Near(kD65), Near(LUMXYZ{})}; }
  LUMCalBlackParams CalBlack() { return {Curve(), Near(kD50), Near(LUMXYZ{})}; }

  LUMCalLabParams CalLab() {
    // The value passes through an unsigned word: -128 becomes 4294967168 and, if left as it is,
    // comes back as -128.
    const auto limit = [&](int32_t usual) { return static_cast<int32_t>(choices_.WordNear(usual)); };
    return {Near(kD50), {}, limit(-128), limit(127), limit(-128), limit(127)};
  }

  LUMCalCMYKParams CalCMYK() {
    LUMCalCMYKParams params = {.gamma = Near(1.5), .white = Near(kD50)};
    for (LUMCurveTable& curve : params.inkCurves) curve = Curve();
    // The usual x and y fall from corner to corner, as in 0.9, 0.45, 0.3, while z starts again at
    // 0.77 with corners 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
      params.corners[i] = Near({0.9 / (1 + i), 0.93 / (1 + i), 0.77 / (1 + i % 5)});
    return params;
  }

  // A large grid takes as long as it should, and is left out.
  LUMCallbackCMYKParams CallbackCMYK() {
    // Set for each record, or the gain of an earlier input would linger in the global. Among the
    // grids below, 256 points on four axes make 2^32 nodes, which wraps to 0 in 32 bits.
    gCallbackGain = Near(1);
    LUMCallbackCMYKParams params = {
        .cmykToLab = choices_.Rarely() ? nullptr : CMYKToLab,
        .cmykGridPoints = choices_.OneOf({3U, 2U, 8U, 0U, 1U, 255U, 256U, 65536U}),
        .labToCMYK = choices_.Flag() ? nullptr : LabToCMYK,
        .labGridPoints = choices_.OneOf({3U, 2U, 16U, 0U, 1U, 256U, ~0U}),
        .white = Near(kD50)};
    // The spans refer to the arrays inside `params`, so the assignments fill the record itself.
    for (const auto curves :
         std::initializer_list<std::span<LUMCurveTable>>{params.cmykInputCurves, params.labOutputCurves,
                                                         params.labInputCurves, params.cmykOutputCurves}) {
      for (LUMCurveTable& curve : curves) curve = Curve();
    }
    return params;
  }

  LUMCSARecord CSA() {
    LUMCSARecord record = {.kind = choices_.OneOf({2U, 1U, 3U, 4U, 2U, 3U, 4U, 0U, 5U}),
                           .whitePoint = Near(kD50),
                           .blackPoint = Near(LUMXYZ{}),
                           .precision = choices_.WordNear(2),
                           .gridPoints = choices_.OneOf({3U, 4U, 9U, 0U, 2U, 65U, ~0U})};
    // Picks stages that fit together: RGB primaries, XYZ itself, Lab in its own units, or Lab on
    // 0..1.
    switch (choices_.Below(4)) {
      case 0: SetPlainStages(record, {kPrimaries[0], kPrimaries[1], kPrimaries[2]}); break;
      case 1: SetPlainStages(record, {LUMXYZ{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}); break;
      case 2: SetLabStages(record); break;
      default: SetEncodedLabStages(record);
    }
    // Comes after the stages have written their usual values, and goes over the zeros of the
    // matrices as well.
    for (double& element : record.matrixABC) element = Near(element);
    for (double& element : record.matrixLMN) element = Near(element);
    if (record.kind == kLUMCIEBasedDEF || record.kind == kLUMCIEBasedDEFG) SetTable(record);
    return record;
  }

  LUMJPXLabParams JPXLab() {
    const auto near = [&](uint32_t usual) { return choices_.WordNear(usual); };
    return {near(100),
            near(0),
            near(170),
            near(128),
            near(200),
            near(96),
            near(choices_.OneOf<uint32_t>({kLUMIlluminantD50, kLUMIlluminantD65, kLUMIlluminantD75,
                                           kLUMIlluminantA, kLUMIlluminantC, kLUMIlluminantF2,
                                           kLUMIlluminantF7, kLUMIlluminantF11, kLUMIlluminantTemperature,
                                           kLUMIlluminantTemperature + 5000}))};
  }

 private:
  double Near(double usual) { return choices_.NumberNear(usual); }
  LUMXYZ Near(const LUMXYZ& usual) { return {Near(usual.x), Near(usual.y), Near(usual.z)}; }

  LUMCurveTable Curve() {
    const LUMCurveTable table = {choices_.OneOf({2U, 1U, 0U, 3U}),
                                 choices_.OneOf({5U, 0U, 1U, 2U, 3U, 256U, 4096U, 4097U, 70000U})};
    // A width of 1 gets one byte for each entry, and the other widths get two. A count of 0 makes
    // an empty block, for which the loop below neither runs nor divides by 0.
    Bytes& entries = bytes_.emplace_back(table.count * (table.bytesPerEntry == 1 ? 1 : 2));
    // A ramp that ends at 255: five entries of 1 byte are 51, 102, 153, 204 and 255. With 2 bytes
    // to an entry neither byte ever falls, so the ramp holds in either byte order.
    for (size_t i = 0; i < entries.size(); ++i)
      entries[i] = static_cast<uint8_t>(255 * (i + 1) / entries.size());
    if (choices_.Flag()) choices_.Fill(entries);
    return {table.bytesPerEntry, table.count, choices_.Rarely() ? nullptr : entries.data()};
  }

  // Sets a range and the procedure that samples `function` over it; without a function, mostly the identity.
  void SetDecode(LUMRange& range, LUMCSADecodeProc& proc, LUMRange usual,
                 const std::function<double(double)>& function) {
    // Only the stated range is varied; the samples below are still taken over the usual one.
    range = {Near(usual.low), Near(usual.high)};
    if (!function && !choices_.Flag()) return;
    // Without a function the exponent is about 2 and bends the samples: over 0..1, sample 51 is
    // (51 / 255)^2 = 0.04. With one it is about 1, which spaces the points evenly.
    const double exponent = Near(function ? 1 : 2);
    const double gain = Near(1);
    std::vector<double>& samples = samples_.emplace_back(kLUMDecodeSampleCount);
    for (size_t i = 0; i < samples.size(); ++i) {
      const double x =
          usual.low + (usual.high - usual.low) * std::pow(static_cast<double>(i) / 255, exponent);
      samples[i] = gain * (function ? function(x) : x);
    }
    proc = {.type = kLUMDecodeSampled, .samples = samples.data()};
    if (!choices_.Rarely()) return;
    // A byte can be as high as 255, so kLUMDecodeSampleCount has to be at least 256.
    double& odd = samples[choices_.Byte()];
    odd = Near(odd);
    proc = {.type = choices_.WordNear(proc.type), .samples = choices_.Rarely() ? nullptr : proc.samples};
  }

  void SetPlainStages(LUMCSARecord& record, const std::array<LUMXYZ, 3>& primaries) {
    for (size_t i = 0; i < 3; ++i) {
      SetDecode(record.rangeABC[i], record.decodeABC[i], {0, 1}, nullptr);
      SetDecode(record.rangeLMN[i], record.decodeLMN[i], {0, 1}, nullptr);
      // Indices 0, 4 and 8 are the diagonal, so ABC goes on to LMN unchanged. Each primary then
      // fills one run of three in the LMN matrix.
      record.matrixABC[4 * i] = 1;
      std::ranges::copy(std::array{primaries[i].x, primaries[i].y, primaries[i].z}, &record.matrixLMN[3 * i]);
    }
  }

  // The decoding gives (L + 16) / 116, a / 500 and b / 200, and the matrix turns these into A + B,
  // A and A - C. Lab 50, 20, -30 decodes to 0.569, 0.04 and -0.15, and becomes 0.609, 0.569 and
  // 0.719.
  void SetLabStages(LUMCSARecord& record) {
    const LUMRange chroma = choices_.OneOf<LUMRange>({{-128, 127}, {-100, 100}, {-128, 128}});
    SetDecode(record.rangeABC[0], record.decodeABC[0], {0, 100}, [](double l) { return (l + 16) / 116; });
    SetDecode(record.rangeABC[1], record.decodeABC[1], chroma, [](double a) { return a / 500; });
    SetDecode(record.rangeABC[2], record.decodeABC[2], chroma, [](double b) { return b / 200; });
    std::ranges::copy(std::array{1, 1, 1, 1, 0, 0, 0, 0, -1}, record.matrixABC);
    const LUMRange range = choices_.OneOf<LUMRange>({{0, 1}, {-0.25, 1.25}});
    SetLabToXYZ(record, {range, range, range}, {});
  }

  // From Lab on 0..1, as a table gives it.
  void SetEncodedLabStages(LUMCSARecord& record) {
    for (size_t i = 0; i < 3; ++i) SetDecode(record.rangeABC[i], record.decodeABC[i], {0, 1}, nullptr);
    // With B = (a + 128) / 256, a / 500 is kA * B - kA / 2. The matrix can hold only the factor,
    // so the constants, with the 16 / 116 of L, go into the offsets of the next stage. The ranges
    // are the extremes of the matrix over 0..1: the first ends at 0.862 + 0.512 = 1.374.
    constexpr double kL = 100.0 / 116, kA = 256.0 / 500, kB = 256.0 / 200, kBlack = 16.0 / 116;
    std::ranges::copy(std::array<double, 9>{kL, kL, kL, kA, 0, 0, 0, 0, -kB}, record.matrixABC);
    SetLabToXYZ(record, {LUMRange{0, kL + kA}, {0, kL}, {-kB, kL}},
                {kBlack - kA / 2, kBlack, kBlack + kB / 2});
  }

  void SetLabToXYZ(LUMCSARecord& record, const std::array<LUMRange, 3>& ranges,
                   const std::array<double, 3>& offsets) {
    for (size_t i = 0; i < 3; ++i) {
      // Undoes the cube root in Lab: 0.569 gives 0.184 of the white point. The straight part meets
      // the cube at 6/29, where both give 0.00886. Capturing by reference is enough, because
      // SetDecode calls the function only before it returns.
      SetDecode(record.rangeLMN[i], record.decodeLMN[i], ranges[i], [&](double x) {
        const double f = x + offsets[i];
        return std::array{kD50.x, kD50.y, kD50.z}[i] *
               (f > 6.0 / 29 ? f * f * f : (f - 4.0 / 29) * 108 / 841);
      });
      record.matrixLMN[4 * i] = 1;
    }
  }

  void SetTable(LUMCSARecord& record) {
    const size_t inputs = record.kind == kLUMCIEBasedDEFG ? 4 : 3;
    uint32_t* const sizes = record.tableSize;
    std::fill_n(sizes, inputs, choices_.OneOf({3, 2, 9}));
    if (choices_.Flag()) {
      const uint32_t axis = choices_.Below(inputs);
      sizes[axis] = choices_.OneOf({4, 0, 1, 255, 256, 300});
    }
    for (size_t i = 0; i < inputs; ++i) {
      SetDecode(record.rangeDEFG[i], record.decodeDEFG[i], {0, 1}, nullptr);
      record.rangeHIJK[i] = {Near(0), Near(1)};
    }
    // A string covers the last two axes with 3 bytes for each node. Sizes of 3, 3, 3 need 3
    // strings of 27 bytes, and 9 on four axes needs 81 strings of 243.
    Bytes string(3 * sizes[inputs - 2] * sizes[inputs - 1]);
    choices_.Fill(string);
    const auto strings = [&](uint32_t count) {
      auto& pointers = strings_.emplace_back(count);
      for (const uint8_t*& pointer : pointers) {
        // Turns the string by a third each time, so that neighbouring strings can differ; the
        // fourth is the same as the first.
        std::rotate(string.begin(), string.begin() + string.size() / 3, string.end());
        pointer = bytes_.emplace_back(string).data();
      }
      return pointers.data();
    };
    // Leaves the table pointers unset although the sizes are already in the record.
    if (choices_.Rarely()) return;
    if (inputs == 3) {
      record.tableDEF = strings(sizes[0]);
    } else {
      // Sized once, before its address is taken, since growing it later could move the rows. There
      // is one rows_, so a Records object serves one such table.
      rows_.resize(sizes[0]);
      std::ranges::generate(rows_, [&] { return strings(sizes[1]); });
      record.tableDEFG = rows_.data();
    }
  }

  Choices& choices_;
  // Adding to the end of a deque leaves the earlier elements in place, and the records point into
  // them. The Records object must therefore live until the builder has returned.
  std::deque<Bytes> bytes_;
  std::deque<std::vector<double>> samples_;
  std::deque<std::vector<const uint8_t*>> strings_;
  std::vector<const uint8_t* const*> rows_;
};

OwnedString SomeDescription(Choices& choices) {
  const size_t length = choices.OneOf({5, 0, 66, 67, 5000});
  const std::string ascii(length, choices.OneOf({'a', '\xE9'}));
  // 0xD800 is half of a surrogate pair on its own, and 0 makes the text empty.
  const std::vector<uint16_t> unicode = {choices.OneOf<uint16_t>({0x3A9, 0xD800, 0xFFFE, 0}), 0};
  // Bit 0 passes the narrow text and bit 1 the wide one, so 3 passes both and 0 neither.
  const uint32_t parts = choices.Below(4);
  OwnedString text;
  lum.MakeString(text.Out(), parts & 1 ? ascii.c_str() : nullptr, parts & 2 ? unicode.data() : nullptr);
  return text;
}

// Fuzz handles kTransform and kConverter itself, and the others go to BuildProfile. kBuilderCount
// must stay last, as it bounds both the choice and the seeds.
enum Builder : uint8_t {
  kCalRGB,
  kSimpleRGB,
  kCalGray,
  kCalBlack,
  kCalLab,
  kCalCMYK,
  kCallbackCMYK,
  kCSA,
  kJPXLab,
  kFilmOrVideo,
  kTransform,
  kConverter,
  kBuilderCount
};

OwnedProfile BuildProfile(Choices& choices, uint32_t builder) {
  // The intent and the description are drawn even for builders that use neither, so the record's
  // choices start after the same draws.
  const int32_t intent = choices.Intent();
  const OwnedString description = SomeDescription(choices);
  Records records(choices);
  OwnedProfile profile;
  // A temporary passed as `params` lasts until the call is over, and the blocks it points to
  // belong to `records`.
  const auto build = [&](auto make, const auto& params, auto... rest) {
    make(profile.Out(), &params, intent, description, rest...);
  };
  switch (builder) {
    case kCalRGB: build(lum.MakeCalRGB, records.CalRGB()); break;
    case kSimpleRGB: build(lum.MakeSimpleRGB, records.SimpleRGB()); break;
    case kCalGray: build(lum.MakeCalGray, records.CalGray()); break;
    case kCalBlack: build(lum.MakeCalBlack, records.CalBlack()); break;
    case kCalLab: build(lum.MakeCalLab, records.CalLab()); break;
    case kCalCMYK: build(lum.MakeCalCMYK, records.CalCMYK(), /*reserved=*/0); break;
    case kCallbackCMYK: build(lum.MakeCallbackCMYK, records.CallbackCMYK()); break;
    case kCSA: build(lum.MakeCalCSA, records.CSA()); break;
    case kJPXLab: {
      const LUMJPXLabParams params = records.JPXLab();
      uint8_t bits[3];
      for (uint8_t& count : bits) count = static_cast<uint8_t>(choices.WordNear(8));
      lum.ProfileFromJPXLabParams(profile.Out(), bits, choices.Flag() ? nullptr : &params);
      break;
    }
    default:
      if (choices.Flag()) return BuiltIn(choices.WordNear(kLUMPAL16To235Profile));
      lum.MakeDPX(profile.Out(), choices.WordNear(kLUMFilmPrintingDensity));
  }
  return profile;
}

}  // namespace

std::vector<Bytes> Seeds() {
  constexpr size_t kRecordChoices = 160;
  std::vector<Bytes> seeds;
  // Follows the order in Fuzz: a byte for ChooseScratch, the builder, the choices for use, then
  // those for the record.
  const auto add = [&](Builder builder, const Bytes& first = {}) {
    seeds.push_back(ByteWriter().U8(0).U8(builder).Zeros(kUseChoices).Append(first).Zeros(kRecordChoices));
  };
  for (uint8_t builder = 0; builder < kBuilderCount; ++builder) add(Builder{builder});
  // Kind 0 is already covered by the zeros in the loop above.
  for (uint8_t kind = 1; kind < 7; ++kind) add(kTransform, {kind});
  for (uint8_t kind = 0; kind < 4; ++kind) {
    // The five zeros fall on the intent and the four draws of SomeDescription, and the next byte
    // on the kind in CSA(). Eight more cover its two points, three each, the precision and the
    // grid, so the last byte reaches the switch. If the draws there change, these counts must
    // follow.
    for (uint8_t stages = 0; stages < 4; ++stages)
      add(kCSA, ByteWriter().Zeros(5).U8(kind).Zeros(8).U8(stages));
  }
  return seeds;
}

void Fuzz(std::span<const uint8_t> input) {
  Choices choices(input);
  ChooseScratch(choices);
  const uint32_t builder = choices.Below(kBuilderCount);
  // Taken before the record, whose number of draws varies, so that these choices stay in one
  // place.
  Choices use = choices.Take(kUseChoices);
  if (builder == kTransform) return UseTransform(use, SomeTransform(choices));
  if (builder == kConverter) {
    // Drawn in a statement of its own, because the order in which call arguments are evaluated is
    // not fixed.
    const OwnedProfile source = choices.Flag() ? SomeProfile(choices) : OwnedProfile();
    return ConvertDepths(use, source, SomeProfile(choices));
  }
  // A builder that refuses its record leaves no profile, and then there is nothing to use.
  if (const OwnedProfile profile = BuildProfile(choices, builder)) UseProfile(use, profile);
}

}  // namespace lum::test
