/*
 * Turns PostScript CIE-based colour space records into profiles and checks which form each one
 * takes: a matrix with curves, a gray curve, a Lab identity, or a table that is sampled or copied.
 * The fixture's helpers start from a neutral record and replace single stages of the chain from
 * the DEFG or ABC input through LMN to XYZ. Records hold bare pointers into samples and tables
 * owned by the fixture, so they are usable only while it lives. SetTable reuses one set of
 * buffers, so a later call invalidates the table of an earlier record.
 */
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>

#include "built_profiles.h"

namespace lum::test {
namespace {

class CSAProfiles : public LibraryTest {
 protected:
  // Unit ranges and identities throughout.
  static LUMCSARecord Plain(uint32_t kind) {
    LUMCSARecord record = {.kind = kind,
                           .matrixABC = {1, 0, 0, 0, 1, 0, 0, 0, 1},
                           .matrixLMN = {1, 0, 0, 0, 1, 0, 0, 0, 1},
                           .whitePoint = kD50};
    // Every range has to be filled, because a value-initialized one would run from 0 to 0 and be
    // empty.
    for (std::span<LUMRange> ranges :
         {std::span<LUMRange>(record.rangeABC), {record.rangeDEFG}, {record.rangeHIJK}, {record.rangeLMN}}) {
      std::ranges::fill(ranges, LUMRange{0, 1});
    }
    return record;
  }

  LUMCSADecodeProc Sampled(LUMRange range, const std::function<double(double)>& function) {
    // The record gets a pointer to these samples, so they must stay put. A deque does not move its
    // elements when it grows at the end, which keeps the pointers from earlier calls valid.
    std::vector<double>& samples = samples_.emplace_back();
    // The samples are evenly spaced with both ends included, so they fit only the range given
    // here. A record whose range changes needs new samples.
    for (int i = 0; i < 256; ++i) samples.push_back(function(std::lerp(range.low, range.high, i / 255.0)));
    return {kLUMDecodeSampled, 0, samples.data()};
  }

  static void SetPrimaries(LUMCSARecord& record) {
    const LUMXYZ primaries[] = {kRed, kGreen, kBlue};
    // MatrixLMN lists X, Y and Z for L, then for M, then for N, so three consecutive primaries
    // have just its layout. The copy relies on LUMXYZ being three doubles without padding.
    std::memcpy(record.matrixLMN, primaries, sizeof primaries);
    record.whitePoint = kD65;
  }

  // A gamma of 2 on the primaries of sRGB.
  LUMCSARecord RGB(uint32_t kind = kLUMCIEBasedABC) {
    LUMCSARecord record = Plain(kind);
    std::ranges::fill(record.decodeLMN, Sampled({0, 1}, [](double x) { return x * x; }));
    SetPrimaries(record);
    return record;
  }

  // The last stages of a Lab space: from the f-values to XYZ.
  void SetInverseF(LUMCSARecord& record, LUMRange range) {
    for (int i = 0; i < 3; ++i) {
      // InverseCieF gives a component as a share of the white, hence the factor; the Y of the
      // white is 1.
      const double white = i == 0 ? kD50.x : i == 1 ? 1 : kD50.z;
      record.rangeLMN[i] = range;
      record.decodeLMN[i] = Sampled(range, [=](double f) { return white * InverseCieF(f); });
    }
  }

  // As the PostScript manual writes it.
  LUMCSARecord Lab(LUMRange chroma) {
    LUMCSARecord record = Plain(kLUMCIEBasedABC);
    std::ranges::copy(std::array{LUMRange{0, 100}, chroma, chroma}, record.rangeABC);
    record.decodeABC[0] = Sampled({0, 100}, [](double l) { return (l + 16) / 116; });
    record.decodeABC[1] = Sampled(chroma, [](double a) { return a / 500; });
    record.decodeABC[2] = Sampled(chroma, [](double b) { return b / 200; });
    // L feeds all three outputs, a is added to the first and b is subtracted from the third. That
    // gives the f-values of X, Y and Z as fy + a / 500, fy and fy - b / 200.
    std::ranges::copy(std::array{1, 1, 1, 1, 0, 0, 0, 0, -1}, record.matrixABC);
    // The f-values of a narrow chroma range such as -30..40 lie between about -0.06 and 1.15,
    // which the wider range covers. The full range gets 0..1 although its f-values go beyond that:
    // L = 100 with a = 127 gives 1.254.
    SetInverseF(record, chroma.high >= 127 ? LUMRange{0, 1} : LUMRange{-0.25, 1.25});
    return record;
  }

  // `entry` gives the three bytes of a node from its position.
  void SetTable(LUMCSARecord& record, std::vector<uint32_t> sizes, const std::function<Color(Color)>& entry) {
    std::ranges::copy(sizes, record.tableSize);
    uint32_t nodes = 1;
    for (uint32_t size : sizes) nodes *= size;
    table_.clear();
    for (uint32_t node = 0; node < nodes; ++node) {
      Color position(sizes.size());
      // The node number is taken apart with the last dimension varying fastest, the order in which
      // PostScript stores a table. Each size must be at least 2, or the division by size - 1
      // fails.
      for (size_t i = sizes.size(), rest = node; i-- > 0; rest /= sizes[i]) {
        position[i] = (rest % sizes[i]) / (sizes[i] - 1.0);
      }
      for (double byte : entry(position)) table_.push_back(static_cast<uint8_t>(std::lround(byte)));
    }

    strings_.clear();
    rows_.clear();
    // A string holds the last two dimensions, three bytes to a node. Sizes of 2, 3, 4 and 6 give
    // 432 bytes in six strings of 72, and then two rows of three strings. With three sizes, the
    // strings themselves are what tableDEF needs. Each vector is complete before pointers into it
    // are taken, as further growth could move its elements.
    for (size_t at = 0; at < table_.size(); at += 3 * sizes.back() * sizes.end()[-2])
      strings_.push_back(&table_[at]);
    for (size_t at = 0; at < strings_.size(); at += sizes[1]) rows_.push_back(&strings_[at]);
    record.tableDEF = strings_.data();
    record.tableDEFG = rows_.data();
  }

  LUMResult Make(const LUMCSARecord& record, int32_t intent = kLUMRelativeColorimetric) {
    return lum.MakeCalCSA(profile.Out(), &record, intent, nullptr);
  }

  OwnedProfile profile;

 private:
  // A deque and not a vector, since the records point into its elements.
  std::deque<std::vector<double>> samples_;
  Bytes table_;
  std::vector<const uint8_t*> strings_;
  std::vector<const uint8_t* const*> rows_;
};

TEST_F(CSAProfiles, RGBBecomesAMatrixProfileWhereverItsCurvesAre) {
  LUMCSARecord curvesFirst = Plain(kLUMCIEBasedABC);
  SetPrimaries(curvesFirst);
  std::ranges::copy(RGB().decodeLMN, curvesFirst.decodeABC);

  // The halved curve and the matrix entry of 2 cancel, so this is the same space written
  // differently.
  LUMCSARecord scaled = curvesFirst;
  scaled.decodeABC[0] = Sampled({0, 1}, [](double x) { return x * x / 2; });
  scaled.matrixABC[0] = 2;

  // The second curve becomes 2 * (x² - 0.25), the matrix halves it to x² - 0.25, and DecodeLMN
  // adds the 0.25 again. The LMN range has to reach down to -0.25, or the dark part of the curve
  // would be lost before the offset returns.
  LUMCSARecord shifted = curvesFirst;
  shifted.decodeABC[1] = Sampled({0, 1}, [](double x) { return (x * x - 0.25) * 2; });
  shifted.matrixABC[4] = 0.5;
  shifted.rangeLMN[1] = {-0.25, 0.75};
  shifted.decodeLMN[1] = Sampled({-0.25, 0.75}, [](double x) { return x + 0.25; });

  for (const LUMCSARecord& record : {RGB(), curvesFirst, scaled, shifted}) {
    ASSERT_OK(Make(record));
    EXPECT_EQ(Outline(profile), "mntrRGB XYZ  cprt wtpt rTRC gTRC bTRC rXYZ gXYZ bXYZ desc");
    EXPECT_TRUE(IsNear(ToLab(profile, {1, 0, 0}), kRedLab, 0.1));
    EXPECT_TRUE(IsNear(ToLab(profile, {0.5, 0.5, 0.5}), Neutral(0.25), 0.05));
  }
}

TEST_F(CSAProfiles, XYZBecomesADiagonalMatrix) {
  LUMCSARecord record = Plain(kLUMCIEBasedABC);
  record.rangeABC[2] = {0, 0.8};
  record.matrixLMN[0] = 0.5;
  ASSERT_OK(Make(record));
  EXPECT_EQ(Outline(profile), "scnrXYZ XYZ  cprt wtpt rTRC gTRC bTRC rXYZ gXYZ bXYZ desc");
  // The curves run over the whole scale of a sample, which for XYZ pixels is 65535/32768.
  EXPECT_EQ(TagBytes(BytesOf(profile), "rXYZ"_code), XYZTag(0.5 * 65535 / 32768, 0, 0));
  // So an XYZ pixel holds the colour space's own values, 1.0 as 32768 and as 1.0f.
  const OwnedTransform toXYZ = Link(OpenProfile(BytesOf(profile)), BuiltInProfile("pXYZ"_code));
  for (const SampleType type : {SampleType::k16Bit, SampleType::kFloat}) {
    // The first value, 1.2, lies above the upper end of RangeABC and must still arrive as 0.5 *
    // 1.2 = 0.6, so the range does not cut off pixels here.
    EXPECT_TRUE(IsNear(ConvertColor(toXYZ, {1.2, 0.8, 0.4}, type), {0.6, 0.8, 0.4}, 0.001));
  }
}

TEST_F(CSAProfiles, PrimariesInAnotherOrderAreNotRGB) {
  LUMCSARecord record = RGB();
  // This exchanges the rows of red and blue, so full first channel has to give blue, and the space
  // is no longer labelled RGB.
  std::swap_ranges(record.matrixLMN, record.matrixLMN + 3, record.matrixLMN + 6);
  ASSERT_OK(Make(record));
  EXPECT_EQ(Outline(profile), "scnr3CLRXYZ  cprt wtpt rTRC gTRC bTRC rXYZ gXYZ bXYZ desc");
  EXPECT_TRUE(IsNear(ToLab(profile, {1, 0, 0}), kBlueLab, 0.1));
}

TEST_F(CSAProfiles, GrayKeepsItsBrightestColourAsTheMediaWhiteOnlyIfAbsolute) {
  LUMCSARecord record = Plain(kLUMCIEBasedA);
  record.rangeABC[0] = {0, 10};
  record.decodeABC[0] = Sampled({0, 10}, [](double a) { return 0.008 * a * a; });
  // A space of kind A uses three matrix entries. The NaN in the fourth shows whether anything
  // beyond them is read.
  std::ranges::copy(std::array<double, 4>{kD50.x, 1, kD50.z, NAN}, record.matrixABC);

  ASSERT_OK(Make(record));
  EXPECT_EQ(Outline(profile), "prtrGRAYXYZ  cprt wtpt kTRC desc");
  EXPECT_TRUE(IsNear(ToLab(profile, {0.5}), Neutral(0.2), 0.05));

  ASSERT_OK(Make(record, kLUMAbsoluteColorimetric));
  // The brightest colour is 0.008 * 10² = 0.8 and the middle one 0.008 * 5² = 0.2. With 0.8 as
  // media white, the relative result is 0.2 / 0.8 = 0.25, and an absolute conversion brings back
  // 0.2. Under the relative intent above, 0.2 stays as it is.
  EXPECT_TRUE(IsNear(ToLab(profile, {0.5}), Neutral(0.25), 0.05));
  EXPECT_TRUE(IsNear(ToLab(profile, {0.5}, kLUMAbsoluteColorimetric), Neutral(0.2), 0.05));
}

TEST_F(CSAProfiles, LabBecomesAnIdentityThatKeepsItsRanges) {
  ASSERT_OK(Make(Lab({-128, 127})));
  EXPECT_EQ(Outline(profile), "spacLab Lab  cprt wtpt A2B0=B2A0 desc");
  EXPECT_TRUE(IsNear(ToLab(profile, {40, 100, -90}), {40, 100, -90}, 0.05));

  ASSERT_OK(Make(Lab({-30, 40})));
  EXPECT_EQ(Outline(profile), "scnrLab Lab  cprt wtpt A2B0 desc");
  // The narrower ranges must cut a from 100 to 40 and b from -90 to -30, so the profile cannot be
  // a plain identity.
  EXPECT_TRUE(IsNear(ToLab(profile, {40, 100, -90}), {40, 40, -30}, 0.05));

  LUMCSARecord dark = Lab({-30, 40});
  dark.rangeABC[0].high = 60;
  // The samples are spread over the range, so lowering its upper end to 60 calls for new ones; the
  // old samples would be read at the wrong L.
  dark.decodeABC[0] = Sampled({0, 60}, [](double l) { return (l + 16) / 116; });
  ASSERT_OK(Make(dark));
  EXPECT_TRUE(IsNear(ToLab(profile, {90, 0, 0}), {60, 0, 0}, 0.05));
}

TEST_F(CSAProfiles, YCbCrIsSampled) {
  LUMCSARecord record = RGB();
  record.rangeABC[1] = record.rangeABC[2] = {-0.5, 0.5};
  // Y goes to all three channels, then come the shares of Cb and of Cr. A device value of 0.5 is 0
  // on the chroma axes, so the colour below is an RGB of 0.5 and, with gamma 2, a neutral of 0.25.
  std::ranges::copy(std::array<double, 9>{1, 1, 1, 0, -0.344, 1.772, 1.402, -0.714, 0}, record.matrixABC);
  ASSERT_OK(Make(record));
  EXPECT_EQ(Outline(profile), "scnrYCbrLab  cprt wtpt A2B0 desc");
  EXPECT_EQ(TableShape(profile, "A2B0"_code), "mft1 3 3 33");
  EXPECT_TRUE(IsNear(ToLab(profile, {0.5, 0.5, 0.5}), Neutral(0.25), 0.3));
}

TEST_F(CSAProfiles, CMYKWithAnUnevenTableIsSampledOnTheGridAskedFor) {
  LUMCSARecord record = RGB(kLUMCIEBasedDEFG);
  SetTable(record, {2, 3, 4, 6}, [](Color inks) {
    // Each ink takes away one of red, green and blue, and black scales all three.
    for (int i = 0; i < 3; ++i) inks[i] = 255 * (1 - inks[i]) * (1 - inks[3]);
    return Color(inks.begin(), inks.begin() + 3);
  });
  record.precision = 2;
  // A request for 65 points in four dimensions would mean over 17 million nodes, and the result
  // has 11 to a side; a request for 6 is met as it stands.
  for (const auto& [asked, shape] : {std::pair(65, "mft2 4 3 11"), {6, "mft2 4 3 6"}}) {
    record.gridPoints = asked;
    ASSERT_OK(Make(record));
    EXPECT_EQ(Outline(profile), "scnrCMYKLab  cprt wtpt A2B0 desc");
    EXPECT_EQ(TableShape(profile, "A2B0"_code), shape);
    EXPECT_TRUE(IsNear(ToLab(profile, {1, 0, 1, 0}), kGreenLab, 0.1));
    // The table gives 0.8 * 0.6 = 0.48 for each channel, which the gamma of 2 squares.
    EXPECT_TRUE(IsNear(ToLab(profile, {0.2, 0.2, 0.2, 0.4}), Neutral(0.48 * 0.48), 0.4));
  }
}

TEST_F(CSAProfiles, ATableOfLabIsCopied) {
  LUMCSARecord record = Plain(kLUMCIEBasedDEF);
  record.decodeDEFG[0] = Sampled({0, 1}, [](double x) { return x * x; });
  // Table bytes arrive as byte / 255, so this factor makes them byte / 256, and 128 becomes
  // exactly 0.5.
  record.decodeABC[1] = record.decodeABC[2] = Sampled({0, 1}, [](double x) { return x * 255 / 256; });
  // The offsets of the f-values wait for DecodeLMN.
  constexpr double kL = 100.0 / 116;
  // The chroma entries turn a byte into byte / 500 and -byte / 200. A neutral byte of 128 thus
  // adds 0.256 to the first f-value and takes 0.64 from the third, which the offsets of the axes
  // below undo.
  std::ranges::copy(std::array<double, 9>{kL, kL, kL, 0.512, 0, 0, 0, 0, -1.28}, record.matrixABC);
  const struct {
    LUMRange range;
    double offset, white;
  } axes[] = {{{0, kL + 0.512}, -0.256, kD50.x}, {{0, kL}, 0, 1}, {{-1.28, kL}, 0.64, kD50.z}};
  for (int i = 0; i < 3; ++i) {
    record.rangeLMN[i] = axes[i].range;
    record.decodeLMN[i] = Sampled(axes[i].range, [&](double x) {
      return axes[i].white * InverseCieF(x + axes[i].offset + 16.0 / 116);
    });
  }
  SetTable(record, {2, 2, 2}, [](Color p) { return Color{255 * p[0], 128 + 80 * p[1], 128 - 60 * p[2]}; });

  for (const auto& [precision, shape] : {std::pair(0, "mft1 3 3 2"), {2, "mft2 3 3 2"}}) {
    record.precision = precision;
    ASSERT_OK(Make(record));
    EXPECT_EQ(Outline(profile), "scnr3CLRLab  cprt wtpt A2B0 desc");
    EXPECT_EQ(TableShape(profile, "A2B0"_code), shape);
    // The squared first input gives L = 100 * 0.8² = 64, and the other two give a = 80 * 0.5 = 40
    // and b = -60 * 0.25 = -15.
    EXPECT_TRUE(IsNear(ToLab(profile, {0.8, 0.5, 0.25}), {64, 40, -15}, 0.3));
  }
}

TEST_F(CSAProfiles, ATableOfXYZIsCopiedWithItsScale) {
  LUMCSARecord record = Plain(kLUMCIEBasedDEF);
  record.whitePoint = kD65;
  record.matrixLMN[0] = kD65.x;
  record.matrixLMN[8] = kD65.z;
  // The inputs are rotated on purpose in the expectation as well: X follows the second, Y the
  // third and Z the first, so a mix-up of axes changes the colour.
  SetTable(record, {2, 2, 2}, [](Color p) { return Color{255 * p[1], 255 * p[2], 255 * p[0]}; });
  ASSERT_OK(Make(record));
  EXPECT_EQ(Outline(profile), "scnr3CLRXYZ  cprt wtpt A2B0 desc");
  // Each component keeps its share of the white, so 0.5 of the X of D65 becomes 0.5 of the X of
  // D50.
  EXPECT_TRUE(IsNear(ToLab(profile, {0.2, 0.5, 0.4}), LabOf({0.5 * kD50.x, 0.4, 0.2 * kD50.z}), 0.05));

  ExpectCleanFailures(host, [&](LUMProfile** out) { return lum.MakeCalCSA(out, &record, 0, nullptr); });
}

TEST_F(CSAProfiles, DefaultDescriptionTellsSpacesApart) {
  ASSERT_OK(Make(RGB()));
  const std::string first = DescriptionOf(profile);
  EXPECT_TRUE(first.starts_with("Profile ") && first.ends_with(" from PostScript CSA")) << first;
  LUMCSARecord other = RGB();
  // One changed matrix entry must be enough to change the default name.
  other.matrixLMN[0] = 0.4;
  ASSERT_OK(Make(other));
  EXPECT_NE(DescriptionOf(profile), first);
  ASSERT_OK(lum.MakeCalCSA(profile.Out(), &other, 0, NewString("Mine")));
  EXPECT_EQ(DescriptionOf(profile), "Mine");
}

TEST_F(CSAProfiles, RefusesARecordThatCannotBeEvaluated) {
  static const uint8_t* const kMissingStrings[2] = {};
  const struct {
    const char* fault;
    void (*spoil)(LUMCSARecord&);
  } cases[] = {{"unknown kind", [](LUMCSARecord& r) { r.kind = 5; }},
               {"unknown procedure", [](LUMCSARecord& r) { r.decodeLMN[2].type = 3; }},
               {"no samples", [](LUMCSARecord& r) { r.decodeLMN[1].samples = nullptr; }},
               {"no table", [](LUMCSARecord& r) { r.tableDEF = nullptr; }},
               {"no strings", [](LUMCSARecord& r) { r.tableDEF = kMissingStrings; }},
               {"one grid point", [](LUMCSARecord& r) { r.tableSize[1] = 1; }},
               {"empty table range", [](LUMCSARecord& r) { r.rangeHIJK[2].high = 0; }},
               {"no white", [](LUMCSARecord& r) { r.whitePoint = {}; }}};
  LUMCSARecord sound = RGB(kLUMCIEBasedDEF);
  sound.gridPoints = 3;
  SetTable(sound, {2, 2, 2}, [](Color p) { return Color{255 * p[0], 255 * p[1], 255 * p[2]}; });
  // The unspoiled record has to pass first; otherwise a refusal below could come from something
  // other than the fault put in.
  ASSERT_OK(Make(sound));
  for (const auto& c : cases) {
    LUMCSARecord record = sound;
    c.spoil(record);
    EXPECT_CODE(Make(record), "parm") << c.fault;
  }
}

TEST_F(CSAProfiles, TakesAnyNumberInAnyPlace) {
  LUMCSARecord sound = RGB(kLUMCIEBasedDEF);
  sound.gridPoints = 3;
  SetTable(sound, {2, 2, 2}, [](Color p) { return Color{255 * p[0], 255 * p[1], 255 * p[2]}; });
  for (const uint32_t kind : {kLUMCIEBasedA, kLUMCIEBasedABC, kLUMCIEBasedDEF}) {
    for (const double number : {double{NAN}, double{INFINITY}, -1e300, 0.0}) {
      LUMCSARecord record = sound;
      record.kind = kind;
      // One place at a time gets the odd number, and its old value is put back afterwards. Success
      // and parm are both accepted; any other code fails.
      for (double* place :
           {&record.rangeABC[0].high, &record.rangeDEFG[1].low, &record.rangeHIJK[2].high,
            &record.rangeLMN[1].low, record.matrixABC, record.matrixLMN, &record.whitePoint.y}) {
        const double before = std::exchange(*place, number);
        const LUMResult result = Make(record, kLUMAbsoluteColorimetric);
        EXPECT_TRUE(result == 0 || result == "parm"_code) << CodeText(result);
        *place = before;
      }
    }
  }
}

TEST_F(CSAProfiles, ReadsTheEarlierLayoutAndNothingBeyondIt) {
  if (sizeof(void*) != 4) GTEST_SKIP() << "only the 32-bit target has an earlier layout";
  const LUMCSARecord current = RGB();
  constexpr size_t kPage = 4096;
  auto* pages = static_cast<uint8_t*>(
      mmap(nullptr, 2 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_EQ(mprotect(pages + kPage, kPage, PROT_NONE), 0);

  // The earlier record is 572 bytes long and ends right where the inaccessible page begins, so
  // reading a single byte past it stops the test.
  uint8_t* const earlier = pages + kPage - 572;
  uint8_t* next = earlier;
  for (size_t at = 0; at < 616; at += 4) {
    // The earlier layout lacks the word at 4 and the second word of each of the ten 16-byte
    // procedures between 232 and 392. These 11 words are 44 bytes, the difference between 616 and
    // 572.
    const bool isPadding = at == 4 || (at >= 232 && at < 392 && (at - 232) % 16 == 4);
    if (!isPadding) next = std::copy_n(reinterpret_cast<const uint8_t*>(&current) + at, 4, next);
  }
  const auto make = [&] {
    return lum.MakeCalCSA(profile.Out(), reinterpret_cast<LUMCSARecord*>(earlier), 0, nullptr);
  };
  ASSERT_OK(make());
  EXPECT_TRUE(IsNear(ToLab(profile, {1, 0, 0}), kRedLab, 0.1));

  // All the padding lies before this field, so byte 564 here is byte 608 of the current layout.
  earlier[564] = 3;  // a precision that makes it valid in neither layout
  EXPECT_CODE(make(), "parm");
  munmap(pages, 2 * kPage);
}

}  // namespace
}  // namespace lum::test
