/*
 * Small ICC profiles are built in memory, opened by the library and asked what they can do, how
 * many channels they have, and what white, black, date and colorants they report. A test starts
 * from a matrix, gray or lookup-table profile, changes a tag or a header field, and compares the
 * answer, so a row that differs from a working profile shows which detail decided it. Answers come
 * either from the library's procedure table, where a failure is a result code, or from methods of
 * the profile object, where it is an exception. The cache test at the end needs no profile.
 */
#include "profile_test.h"

namespace lum::test {
namespace {

using ProfileQueries = LibraryTest;

// The owner that OpenProfile returns is a temporary that ends with this statement, so the result
// takes a reference of its own to keep the profile open for the caller.
ProfileRef Open(const IccProfile& profile) { return NewReference(*OpenProfile(profile.Build()).Get()); }

IccProfile OfClass(Code profileClass, IccProfile profile) {
  profile.profileClass = profileClass;
  return profile;
}

// A lut16 from three or four channels to a neutral whose L* runs between two values along the first channel.
IccProfile Ramp(Code space, uint32_t channels, uint16_t atZero, uint16_t atFull) {
  // Two grid points per channel suffice for a linear ramp. The header gives input channels, 3
  // outputs, 2 grid points and a pad byte; the loop below it writes an identity matrix, as i is
  // divisible by 4 only at 0, 4 and 8.
  ByteWriter table = TagOfType("mft2"_code).U8(channels).U8(3).U8(2).U8(0);
  for (int i = 0; i < 9; ++i) table.Fixed(i % 4 == 0);
  // Input and output curves have two entries each, 0 and 0xFFFF, which leaves values unchanged, so
  // only the grid shapes the result.
  table.U16(2).U16(2);
  for (uint32_t i = 0; i < channels; ++i) table.U16(0).U16(0xFFFF);
  // The first channel varies slowest in the grid, so it is the top bit of the node number: with
  // four channels, nodes 0 to 7 get atZero and nodes 8 to 15 get atFull. In this encoding 0xFF00
  // is L* 100 and 0x8000 is a neutral a* or b*.
  for (uint32_t node = 0; node < 1u << channels; ++node) {
    table.U16(node >> (channels - 1) ? atFull : atZero).U16(0x8000).U16(0x8000);
  }
  for (int i = 0; i < 3; ++i) table.U16(0).U16(0xFFFF);
  return {.profileClass = "prtr"_code, .space = space, .pcs = "Lab "_code, .tags = {{"A2B0"_code, table}}};
}

// L* is scaled by 2.55 and a* and b* are shifted by 128, so L*a*b* (54.3, 80.8, 69.9) becomes 138,
// 209, 198.
struct Colorant {
  std::string name;
  int l, a, b;  // as in a "plab" pixel
};

void ExpectColorants(const IccProfile& profile, const std::vector<Colorant>& expected) {
  LUMColorantList list{};
  ASSERT_OK(lum.ProfileColorants(Open(profile).Get(), &list));
  // A wrong count must end the helper here, since the loop indexes the list by the expected size.
  // The assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(list.count, expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(list.colorants[i].name, expected[i].name);
    // The three values start at index 1; index 0 is not compared.
    EXPECT_NEAR(list.colorants[i].lab[1], expected[i].l, 1);
    EXPECT_NEAR(list.colorants[i].lab[2], expected[i].a, 1);
    EXPECT_NEAR(list.colorants[i].lab[3], expected[i].b, 1);
  }
}

TEST_F(ProfileQueries, CapabilitiesFollowClassAndTags) {
  // The tag has a type but no table contents, so the table rows below show that capability follows
  // from class and tag signature without the table being read.
  const Bytes table = TagOfType("mft2"_code);
  IccProfile labMatrix = MatrixProfile();
  labMatrix.pcs = "Lab "_code;
  // Input needs usable curves, while output from a matrix also needs its inverse. With red and
  // green both at D50 two columns are equal, the determinant is 0, and only "in" remains. A link
  // reports "in" even with a B2A0 table beside its A2B0.
  const struct {
    const char* what;
    IccProfile profile;
    const char* expected;
  } cases[] = {
      {"matrix printer", OfClass("prtr"_code, MatrixProfile()), "in out"},
      {"singular matrix", MatrixProfile().Set("rXYZ"_code, D50Tag()).Set("gXYZ"_code, D50Tag()), "in"},
      {"short colorant", MatrixProfile().Set("bXYZ"_code, Noise(19)), "in"},
      {"missing curve", MatrixProfile().Remove("gTRC"_code), ""},
      {"matrix to Lab", labMatrix, ""},
      {"gray scanner", OfClass("scnr"_code, GrayProfile()), "in out"},
      {"named colours", OfClass("nmcl"_code, GrayProfile()), ""},
      {"input table", {.tags = {{"A2B2"_code, table}}}, "in"},
      {"output table", {.profileClass = "spac"_code, .tags = {{"B2A1"_code, table}}}, "out"},
      {"link", OfClass("link"_code, {.tags = {{"A2B0"_code, table}, {"B2A0"_code, table}}}), "in"},
      {"abstract without its first table", OfClass("abst"_code, {.tags = {{"A2B1"_code, table}}}), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CapabilitiesOf(Open(c.profile).Get()), c.expected) << c.what;
}

TEST_F(ProfileQueries, CountsChannels) {
  const std::pair<Code, uint32_t> cases[] = {{"GRAY"_code, 1}, {"YCbr"_code, 3}, {"CMYK"_code, 4},
                                             {"2CLR"_code, 2}, {"9CLR"_code, 9}, {"ACLR"_code, 10},
                                             {"FCLR"_code, 15}};
  for (const auto& [space, channels] : cases) EXPECT_EQ(ICCSpaceChannelCount(space), channels);
  // These sit just outside what is accepted: 1 lies below the lowest count, ':' follows '9' and
  // 'G' follows 'F' in ASCII, and the letters must be capitals.
  for (Code space : {"1CLR"_code, ":CLR"_code, "GCLR"_code, "3clr"_code, "HSV "_code}) {
    EXPECT_THROW(ICCSpaceChannelCount(space), LUMException) << CodeText(space);
  }
}

TEST_F(ProfileQueries, WhiteIsOverRangeAboveOne) {
  const auto overRange = [](const IccProfile& profile) {
    // Starting at 1 makes a call that succeeds without writing its answer differ from the expected
    // "0".
    uint32_t code = 1;
    const LUMResult result = lum.ProfileOverRange(Open(profile).Get(), &code);
    return result != 0 ? result : code;
  };
  EXPECT_CODE(overRange(GrayProfile()), "0");
  // 2^-16 is the smallest step of the tag's fixed-point numbers, so Y is stored as 0x10001, the
  // first value above 1.
  EXPECT_CODE(overRange(GrayProfile().Set("wtpt"_code, XYZTag(1, 1 + 0x1p-16, 1))), "mwpy");
  EXPECT_CODE(overRange(GrayProfile().Set("wtpt"_code, XYZTag(1, -1, 1))), "0");
  // An XYZ tag takes 8 + 3 * 4 = 20 bytes. A malformed white point is an error, whereas a missing
  // one counts as D50, as the last check shows.
  EXPECT_CODE(overRange(GrayProfile().Set("wtpt"_code, Noise(19))), "bPro");
  EXPECT_EQ(Open(GrayProfile().Remove("wtpt"_code))->MediaWhitePoint(), (FixedXYZ{0xF6D6, 0x10000, 0xD32D}));
}

TEST_F(ProfileQueries, RecognisesVideoAndSceneReferredProfiles) {
  // The name decides only when no readable image state is present. Noise(12) has the length of a
  // signature tag but not its type, so it is passed over and the name counts again.
  const auto named = [](const char* name) { return MatrixProfile().Set("desc"_code, DescriptionTag(name)); };
  const struct {
    const char* what;
    IccProfile profile;
    bool expected;
  } cases[] = {
      {"focal plane", MatrixProfile().Set("ciis"_code, SignatureTag("fpce"_code)), true},
      {"bright white", MatrixProfile().Set("wtpt"_code, XYZTag(2, 2, 2)), true},
      {"longer name", named("HDTV (Rec. 709) 16-235"), true},
      {"shorter name", named("HDTV"), false},
      {"the state overrules the name", named("SDTV PAL").Set("ciis"_code, SignatureTag("rhoc"_code)), false},
      {"a malformed state does not", named("SDTV NTSC").Set("ciis"_code, Noise(12)), true},
      {"not RGB", GrayProfile().Set("ciis"_code, SignatureTag("scoe"_code)), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Open(c.profile)->IsVideoOrSceneReferred(), c.expected) << c.what;
}

TEST_F(ProfileQueries, IgnoresShortTechnologyAndCalibrationTags) {
  // The noise holds no zero byte, so a read running past the end of a short technology tag into it
  // would not pass for the expected 0.
  const auto technology = [](const Bytes& tag) {
    return Open(GrayProfile().Set("tech"_code, tag).Set("next"_code, Noise(8)))->TechnologySignature();
  };
  EXPECT_EQ(technology(SignatureTag("CRT "_code)), "CRT "_code);
  EXPECT_EQ(technology(TagOfType("sig "_code)), 0u);

  // The year and 10 more bytes make the full date of six 16-bit numbers. The later of the
  // calibration date and the profile's own 2001 wins; with 9 bytes the tag is one short and is
  // ignored.
  const auto latestYear = [](uint16_t calibrated, size_t rest) {
    const Bytes tag = TagOfType("dtim"_code).U16(calibrated).Zeros(rest);
    return Open(GrayProfile().Set("calt"_code, tag))->LatestDate().year;
  };
  EXPECT_EQ(latestYear(2002, 10), 2002);
  EXPECT_EQ(latestYear(2000, 10), 2001);
  EXPECT_EQ(latestYear(2002, 9), 2001);
}

TEST_F(ProfileQueries, ColorantsComeFromATableThatFits) {
  // An entry is a name of 32 bytes and three 16-bit numbers, 38 bytes in all. The name here fills
  // its field without a NUL, so the reported name is cut to 31 letters.
  const auto table = [](uint32_t count, uint16_t x, uint16_t y, uint16_t z) {
    return TagOfType("clrt"_code).U32(count).ASCII(std::string(32, 'n')).U16(x).U16(y).U16(z);
  };
  const std::string cutName(31, 'n');
  IccProfile gray = GrayProfile();
  // 18.4 per cent of D50 is L* 50.
  ExpectColorants(gray.Set("clrt"_code, table(1, 5819, 6035, 4978)), {{cutName, 128, 128, 128}});
  // Set changes the profile in place, so the Lab connection space also holds for the loop below.
  // 257 * 40 is the byte 40 widened to 16 bits, which comes back as 40.
  gray.pcs = "Lab "_code;
  ExpectColorants(gray.Set("clrt"_code, table(1, 257 * 40, 257 * 50, 257 * 60)), {{cutName, 40, 50, 60}});
  // The first table is complete, 12 + 2 * 38 bytes, but lists two colorants for a one-channel
  // space. The second lacks one byte and the third its count. In these cases the colorant is
  // measured instead and gets a default name.
  for (const Bytes& unfit : {Bytes(table(2, 0, 0, 0).Zeros(38)),
                             Bytes(TagOfType("clrt"_code).U32(1).Zeros(37)), Bytes(TagOfType("clrt"_code))}) {
    ExpectColorants(gray.Set("clrt"_code, unfit), {{"Gray", 0, 128, 128}});
  }
}

TEST_F(ProfileQueries, ColorantsAreOtherwiseMeasured) {
  // The primaries of sRGB are L*a*b* (54.3, 80.8, 69.9), (87.8, -79.3, 81.0) and (29.6, 68.3, -112.0).
  ExpectColorants(MatrixProfile(), {{"Red", 138, 209, 198}, {"Green", 224, 49, 209}, {"Blue", 75, 196, 16}});
  // A colorant is measured at full strength with the others at zero. Only the first channel moves
  // the ramp, so cyan gives 0x3300, L* 20 or 51, and the others stay at L* 100 or 255.
  ExpectColorants(Ramp("CMYK"_code, 4, 0xFF00, 0x3300), {{"Cyan", 51, 128, 128},
                                                         {"Magenta", 255, 128, 128},
                                                         {"Yellow", 255, 128, 128},
                                                         {"Black", 255, 128, 128}});
  ExpectColorants(
      Ramp("3CLR"_code, 3, 0xFF00, 0x3300),
      {{"Colorant 1", 51, 128, 128}, {"Colorant 2", 255, 128, 128}, {"Colorant 3", 255, 128, 128}});

  LUMColorantList list{};
  EXPECT_CODE(lum.ProfileColorants(Open(OfClass("link"_code, MatrixProfile())).Get(), &list), "bPro");
  EXPECT_CODE(lum.ProfileColorants(BuiltInProfile("LD50"_code), &list), "uSpc");
  // The names can be filled in even though the call reports a failure.
  EXPECT_STREQ(list.colorants[2].name, "Colorant 3");
}

TEST_F(ProfileQueries, FindsWhetherZeroIsWhite) {
  // The colour space can outweigh the table: CMYK answers true though its zero measures L* 0 here,
  // and RGB answers false though its zero measures L* 100. The gray printers follow their curve.
  EXPECT_TRUE(Open(Ramp("CMYK"_code, 4, 0, 0xFF00))->IsZeroWhiteCached());
  EXPECT_TRUE(Open(Ramp("4CLR"_code, 4, 0xFF00, 0))->IsZeroWhiteCached());
  EXPECT_TRUE(Open(Ramp("3CLR"_code, 3, 0xFF00, 0))->IsZeroWhiteCached());
  EXPECT_FALSE(Open(Ramp("YCbr"_code, 3, 0, 0xFF00))->IsZeroWhiteCached());
  EXPECT_FALSE(Open(Ramp("RGB "_code, 3, 0xFF00, 0))->IsZeroWhiteCached());
  EXPECT_TRUE(Open(OfClass("prtr"_code, GrayProfile(CurveTag({0xFFFF, 0}))))->IsZeroWhiteCached());
  EXPECT_FALSE(Open(OfClass("prtr"_code, GrayProfile()))->IsZeroWhiteCached());
}

TEST_F(ProfileQueries, RemembersABlackPointButNotAFailure) {
  IccProfile raised = GrayProfile(CurveTag({1956, 0xFFFF}));  // Y 0.02985 is L* 20
  raised.intent = kLUMAbsoluteColorimetric;
  const ProfileRef profile = Open(raised);
  // The profile's own intent is absolute colorimetric, for which the black point is 0 despite the
  // raised curve.
  EXPECT_EQ(profile->SourceBlackPointCached(kLUMProfileIntent, {}), 0);

  // The next allocation fails, so the measurement throws. The same question then succeeds, which
  // it could not if the failure had been remembered.
  host.allocations.FailAt(1);
  EXPECT_THROW(profile->SourceBlackPointCached(kLUMRelativeColorimetric, {}), LUMException);
  const uint16_t black = profile->SourceBlackPointCached(kLUMRelativeColorimetric, {});
  // L* 20 is a fifth of the range, on a scale where 32768 stands for 1.
  EXPECT_NEAR(black, 0.2 * 32768, 20);

  // The count is taken once the value is known: asking again must allocate nothing, while another
  // intent has to be worked out afresh.
  const uint32_t allocations = host.allocations.Calls();
  EXPECT_EQ(profile->SourceBlackPointCached(kLUMRelativeColorimetric, {}), black);
  EXPECT_EQ(host.allocations.Calls(), allocations);
  profile->SourceBlackPointCached(kLUMPerceptual, {});
  EXPECT_GT(host.allocations.Calls(), allocations);
}

TEST(MatchCache, DropsTheLeastRecentlyUsed) {
  MatchCache cache;
  for (uint32_t fingerprint : {1, 2, 3}) cache.Remember(fingerprint, fingerprint == 1);
  // The cache holds three entries. This lookup makes 1 the most recent, leaving 2 as the oldest
  // when 4 arrives.
  EXPECT_EQ(cache.Lookup(1), true);
  cache.Remember(4, true);
  EXPECT_EQ(cache.Lookup(2), std::nullopt);
  // A remembered false is distinct from nullopt, which means that nothing is known.
  EXPECT_EQ(cache.Lookup(3), false);
  EXPECT_EQ(cache.Lookup(1), true);
}

}  // namespace
}  // namespace lum::test
