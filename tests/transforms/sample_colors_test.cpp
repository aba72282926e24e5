// Profiles that other software wrote, against the colours that an independent engine computed from them.

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "support/conversion.h"

namespace lum::test {
namespace {

// The two vectors run in parallel: outputs[i] is the expected result of inputs[i].
struct Conversions {
  std::vector<Color> inputs;
  std::vector<Color> outputs;
};

// Splits on white space and stops at the first thing that is not a number, so "50 0 0" gives three
// components and an empty text gives none.
Color ParseColor(const std::string& text) {
  std::istringstream numbers(text);
  return Color(std::istream_iterator<double>(numbers), {});
}

// By source and destination.
std::map<std::pair<std::string, std::string>, Conversions> ReadExpectedColors() {
  std::map<std::pair<std::string, std::string>, Conversions> table;
  std::ifstream file(SampleFolder() / "expected.tsv");
  std::string source, destination, input, output;
  std::getline(file, source);  // the headings
  // Three fields end at a tab and the fourth at the line's end, so the components within a colour
  // must be separated by something other than tabs. A file that cannot be opened gives an empty
  // table.
  while (std::getline(file, source, '\t') && std::getline(file, destination, '\t') &&
         std::getline(file, input, '\t') && std::getline(file, output)) {
    // The first row of a pair creates its entry and later ones append to it, so rows of one pair
    // need not be adjacent.
    Conversions& conversions = table[{source, destination}];
    conversions.inputs.push_back(ParseColor(input));
    conversions.outputs.push_back(ParseColor(output));
  }
  return table;
}

OwnedProfile ProfileNamed(const std::string& name) {
  // A dash stands for no profile at that end of the link.
  if (name == "-") return {};
  return name == "Lab" ? BuiltInProfile("LD50"_code) : SampleProfile(name);
}

using SampleColors = LibraryTest;

TEST_F(SampleColors, AgreeWithAnIndependentEngine) {
  REQUIRE_SAMPLE_PROFILES();
  const auto table = ReadExpectedColors();
  // Without this, a missing or empty file would pass, as the loop would have nothing to check.
  ASSERT_FALSE(table.empty());
  for (const auto& [profiles, expected] : table) {
    const auto& [source, destination] = profiles;
    SCOPED_TRACE(source + " to " + destination);
    const auto actual = ConvertColors(Link(ProfileNamed(source), ProfileNamed(destination)), expected.inputs);

    double totalDeltaE = 0;
    for (size_t row = 0; row < actual.size(); ++row) {
      SCOPED_TRACE(::testing::PrintToString(expected.inputs[row]));
      // Lab results are judged by colour difference, at most 2 for a row; others by component,
      // with a wider tolerance for four components than for fewer.
      if (destination == "Lab") {
        EXPECT_LE(DeltaE(actual[row], expected.outputs[row]), 2);
        totalDeltaE += DeltaE(actual[row], expected.outputs[row]);
      } else {
        EXPECT_TRUE(IsNear(actual[row], expected.outputs[row], actual[row].size() == 4 ? 0.03 : 0.01));
      }
    }
    // The mean is held tighter than single rows: over 10 rows the total may reach 3, so one row at
    // 2 leaves 1 for the other nine. For destinations other than Lab the total stays 0 and this
    // passes.
    EXPECT_LE(totalDeltaE / static_cast<double>(actual.size()), 0.3);
  }
}

TEST_F(SampleColors, NamedColorsMakeNoTransform) {
  REQUIRE_SAMPLE_PROFILES();
  OwnedTransform link;
  EXPECT_CODE(lum.MakeColorTransform(link.Out(), SampleProfile("named-colours-v4.icc"),
                                     BuiltInProfile("LD50"_code), kLUMPerceptual, nullptr),
              "bPro");
}

// Newsprint goes no darker than about L* 41, a luminance of 0.12, by which L* 50 (0.18) is raised to 60
// (0.28).
TEST_F(SampleColors, CompensationFindsTheRaisedBlackOfNewsprint) {
  REQUIRE_SAMPLE_PROFILES();
  const OwnedProfile lab = BuiltInProfile("LD50"_code);
  const OwnedProfile news = SampleProfile("news-cmyk-v4.icc");
  // Goes from Lab to inks and back, returning the L* that the inks would print. The flags apply to
  // the first leg only, so any difference between two calls comes from how the inks were chosen.
  const auto printedGray = [&](const std::vector<Code>& flags) {
    const Color inks = ConvertColor(Link(lab, news, kLUMRelativeColorimetric, flags), {50, 0, 0});
    return ConvertColor(Link(news, lab), inks)[0];
  };
  // L* 50 is lighter than the darkest print, so without compensation it survives unchanged. With
  // it, luminance is scaled to run from 0.12 to 1: 0.12 + 0.88 × 0.18 is about 0.28, or L* 60.
  EXPECT_NEAR(printedGray({}), 50, 1.5);
  EXPECT_NEAR(printedGray({"kptc"_code}), 60, 1.5);
}

}  // namespace
}  // namespace lum::test
