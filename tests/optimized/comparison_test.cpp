
/*
 * Asks the library whether profiles match, are equivalent or fit a use, and which profile a
 * monitor gets. Match, Equivalent and Query wrap one procedure each, expect success and return the
 * answer as a bool; checks of failing calls go to `lum` directly. Profiles come from the named and
 * sample sets or are assembled from tags, often so that a pair differs in one known respect.
 */
#include "optimized/named_profile.h"
#include "optimized/profile_comparison.h"
#include "support/conversion.h"
#include "support/icc_bytes.h"
#include "support/lut_tags.h"

namespace lum::test {
namespace {

using Comparison = LibraryTest;

bool Match(LUMProfile* first, LUMProfile* second) {
  // Neither 0 nor 1, so an answer that the call does not write fails the range check below.
  uint32_t answer = 7;
  EXPECT_OK(lum.ProfilesMatch(first, second, &answer));
  EXPECT_LE(answer, 1u);
  return answer;
}

bool Equivalent(LUMProfile* first, LUMProfile* second) {
  uint32_t answer = 7;
  EXPECT_OK(lum.ProfilesEquivalent(first, second, &answer));
  return answer;
}

bool Query(LUMProfile* profile, Code selector) {
  uint32_t answer = 7;
  EXPECT_OK(lum.QueryProfile(profile, selector, &answer));
  return answer;
}

OwnedProfile Open(const IccProfile& profile) { return OpenProfile(profile.Build()); }

TEST_F(Comparison, RecognisesTheSameColoursFromOtherSoftware) {
  REQUIRE_SAMPLE_PROFILES();
  const struct {
    const char* first;
    const char* second;
    bool match;
  } cases[] = {{"sRGB", "srgb-v2", true},         {"srgb-v4", "sRGB", true},
               {"sRGB", "swapped-rgb-v4", false}, {"srgb-v2", "rec709-v4", false},
               {"sRGB", "wide-rgb-v4", false},    {"press-cmyk-v2", "news-cmyk-v4", false},
               {"sRGB", "sGra", false},           {"sYC8", "esY8", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Match(NamedProfile(c.first), NamedProfile(c.second)), c.match)
        << c.first << " and " << c.second;
    // Equivalence is stricter than matching: it is denied even for the pairs that match above.
    EXPECT_FALSE(Equivalent(NamedProfile(c.first), NamedProfile(c.second)));
  }
}

TEST_F(Comparison, SamplesCMYKInBothDirections) {
  REQUIRE_SAMPLE_PROFILES();
  const OwnedProfile press = NamedProfile("press-cmyk-v2");
  const Bytes bytes = BytesOf(press);
  const auto withTag = [&](Code signature, const Bytes& data) {
    // The copy carries just these five tags of the press profile, so B2A2 is absent until
    // `signature` adds it, while B2A0 is replaced.
    IccProfile copy{.profileClass = "prtr"_code, .space = "CMYK"_code, .pcs = "Lab "_code};
    for (Code tag : {"wtpt"_code, "A2B0"_code, "A2B1"_code, "B2A0"_code, "B2A1"_code})
      copy.Set(tag, TagBytes(bytes, tag));
    return Open(copy.Set(signature, data));
  };
  const Bytes foreign = TagBytes(BytesOf(NamedProfile("news-cmyk-v4")), "B2A0"_code);
  const OwnedProfile copy = withTag("B2A2"_code, foreign);
  // A foreign B2A2 table changes nothing, but a foreign B2A0 breaks the match although the A2B
  // tables agree.
  EXPECT_TRUE(Match(press, copy));
  EXPECT_FALSE(Match(copy, withTag("B2A0"_code, foreign)));
}

TEST_F(Comparison, TextsDoNotCount) {
  const OwnedProfile plain = Open(MatrixProfile());
  EXPECT_TRUE(Equivalent(plain, plain));
  EXPECT_TRUE(Equivalent(plain, Open(MatrixProfile().Set("desc"_code, DescriptionTag("Another name")))));
}

TEST_F(Comparison, TakesGammasNear2Point2WithItsPrimariesForSRGB) {
  const OwnedProfile sRGB = NamedProfile("sRGB");
  const auto withGamma = [](double gamma) {
    // The primaries and white point are those of sRGB and just the gamma varies: 2.15 is near
    // enough to match and 2.4 is not.
    const LUMSimpleRGBParams params = {gamma, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.329}};
    OwnedProfile profile;
    EXPECT_OK(lum.MakeSimpleRGB(profile.Out(), &params, 0, nullptr));
    return profile;
  };
  EXPECT_TRUE(Match(withGamma(2.15), sRGB));
  EXPECT_FALSE(Match(withGamma(2.4), sRGB));
}

TEST_F(Comparison, KnowsBothBluesOfColorMatchRGB) {
  const LUMSimpleRGBParams params = {1.8, {0.63, 0.34}, {0.295, 0.605}, {0.155, 0.077}, {0.3457, 0.3585}};
  OwnedProfile other;
  ASSERT_OK(lum.MakeSimpleRGB(other.Out(), &params, 0, nullptr));
  EXPECT_TRUE(Match(other, NamedProfile("cmat")));
}

TEST_F(Comparison, GraysMatchByCurveButNeverAcrossScreenAndPrint) {
  const OwnedProfile screen = Open(GrayProfile());
  // Differs from `screen` in its class alone. Both orders are tried below, so the refusal cannot
  // hang on which profile comes first.
  IccProfile print = GrayProfile();
  print.profileClass = "prtr"_code;
  EXPECT_TRUE(Match(screen, Open(GrayProfile(GammaTag(2.22)))));
  EXPECT_FALSE(Match(screen, Open(GrayProfile(GammaTag(2.4)))));
  EXPECT_FALSE(Match(screen, Open(print)));
  EXPECT_FALSE(Match(Open(print), screen));
}

TEST_F(Comparison, SamplesNoMoreChannelsThanItsSlicesHold) {
  const auto grayTo = [](Code space, uint32_t channels) {
    const Grid ramp = {1, channels, 2, [channels](const Color& gray) { return Color(channels, gray[0]); }};
    return Link(OpenProfile(DeviceLink("GRAY"_code, space, Lut16Tag(ramp)).Build()), nullptr);
  };
  const OwnedTransform toInks = grayTo("CMYK"_code, 4);
  EXPECT_TRUE(TransformsAgreeOnSamples(*toInks, *toInks));
  const OwnedTransform toMoreInks = grayTo("6CLR"_code, 6);
  // Even one transform compared with itself gets a no, since six channels exceed what the sampling
  // holds; the four above still fit.
  EXPECT_FALSE(TransformsAgreeOnSamples(*toMoreInks, *toMoreInks));
}

TEST_F(Comparison, RemembersAnswersButNotFailures) {
  const OwnedProfile first = Open(GrayProfile());
  const OwnedProfile second = Open(GrayProfile(GammaTag(2.22)));
  uint32_t answer = 7;
  // The first allocation of the next call fails. The answer must then be 0 rather than the old 7,
  // and the repeated question must succeed, which shows that the failure was not stored.
  host.allocations.FailAt(1);
  EXPECT_CODE(lum.ProfilesMatch(first, second, &answer), "memF");
  EXPECT_EQ(answer, 0u);
  EXPECT_TRUE(Match(first, second));
  // A remembered answer shows in the allocation count standing still.
  const uint32_t allocations = host.allocations.Calls();
  EXPECT_TRUE(Match(first, second));
  EXPECT_EQ(host.allocations.Calls(), allocations);
}

// Its white is a dim gray.
IccProfile DimMonitor() { return MatrixProfile(CurveTag({0, 50000})); }

TEST_F(Comparison, AnswersQueries) {
  const OwnedProfile plain = Open(MatrixProfile());
  EXPECT_TRUE(Query(plain, kLUMQueryValidMonitor));
  EXPECT_TRUE(Query(Open(GrayProfile()), kLUMQueryValidMonitor));
  // A dim white or a missing description is enough to disqualify a profile that would otherwise
  // pass.
  EXPECT_FALSE(Query(Open(DimMonitor()), kLUMQueryValidMonitor));
  EXPECT_FALSE(Query(Open(MatrixProfile().Remove("desc"_code)), kLUMQueryValidMonitor));
  EXPECT_FALSE(Query(NamedProfile("LD50"), kLUMQueryValidMonitor));

  for (Code selector : {kLUMQueryRaisedBlack, kLUMQueryDimWhite, kLUMQueryZeroIsWhite})
    EXPECT_FALSE(Query(plain, selector));
  // The curve starts at 200 of 65535 instead of zero, so black keeps a little light.
  EXPECT_TRUE(Query(Open(MatrixProfile(CurveTag({200, 65535}))), kLUMQueryRaisedBlack));
  EXPECT_TRUE(Query(Open(MatrixProfile().Set("wtpt"_code, XYZTag(0.95, 0.985, 0.81))), kLUMQueryDimWhite));

  uint32_t answer = 7;
  EXPECT_CODE(lum.QueryProfile(plain, "spik"_code, &answer), "uQry");
  EXPECT_CODE(lum.QueryProfile(nullptr, kLUMQueryDimWhite, &answer), "parm");
  // Unlike the failing ProfilesMatch above, these refusals leave the answer as it was.
  EXPECT_EQ(answer, 7u);
}

TEST_F(Comparison, MonitorProfileIsThePlatformsIfFitAndElseSRGB) {
  TestPlatform platform;
  const auto install = [&](const IccProfile& profile, const char* name) {
    return WriteFile(platform / name, profile.Build());
  };
  // Gives "sRGB" only for the very object that NamedProfile returns, compared by pointer; another
  // profile gives its own description.
  const auto describe = [](auto procedure, auto... display) {
    OwnedProfile profile;
    OwnedString description;
    EXPECT_OK(procedure(profile.Out(), display...));
    EXPECT_OK(lum.ProfileDescription(profile, description.Out()));
    return profile.Get() == NamedProfile("sRGB").Get() ? "sRGB" : ASCIIOf(description);
  };
  EXPECT_EQ(describe(lum.MainMonitorProfile), "sRGB");

  // The same gray file serves both displays: MonitorProfile hands it out, while MainMonitorProfile
  // falls back to sRGB.
  platform.displayProfiles[1] = platform.mainDisplayProfile = install(GrayProfile(), "gray.icc");
  EXPECT_EQ(describe(lum.MonitorProfile, 1), "Test Gray");
  EXPECT_EQ(describe(lum.MainMonitorProfile), "sRGB");

  platform.mainDisplayProfile = install(DimMonitor(), "dim.icc");
  EXPECT_EQ(describe(lum.MainMonitorProfile), "sRGB");
  // With the check off, the dim profile is accepted. The option stays off below, so the broken
  // file leads to sRGB even without that check.
  ASSERT_OK(lum.SetOption(kLUMOptionValidateMonitor, 0));
  EXPECT_EQ(describe(lum.MainMonitorProfile), "Test RGB");

  platform.mainDisplayProfile = install({}, "broken.icc");
  EXPECT_EQ(describe(lum.MainMonitorProfile), "sRGB");
}

}  // namespace
}  // namespace lum::test
