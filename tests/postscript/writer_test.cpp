/*
 * Checks the text that PSWriter produces for numbers and string literals. The cases pass through
 * Written, which lends the writer a small stack buffer, runs one piece of work on it and returns
 * what was written. The tests compare that with the expected PostScript.
 */
#include "postscript/writer.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>

#include "frame/code.h"

namespace lum::test {
namespace {

template <class Work>
std::string Written(Work work) {
  char buffer[100];
  PSWriter writer(buffer, sizeof buffer);
  work(writer);
  // The length comes from the writer's position, so the buffer needs no terminating zero.
  return {buffer, writer.Position()};
}

TEST(PostScriptWriter, NumbersAreShortAndTheSameInEveryRoundingMode) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{0, 10, "0"},
               {100, 10, "100"},
               {-128, 10, "-128"},
               {-0.5, 10, "-0.5"},
               {0.05, 10, "0.05"},
               {10.0203, 10, "10.0203"},
               {1.999969482421875, 10, "1.9999694824"},
               {0.5000076295109483, 10, "0.5000076295"},
               {-1e-11, 10, "0"},
               {0.00390625, 5, "0.00391"},
               {0.999996, 5, "1"}};
  // Nearest comes last, which leaves the usual rounding mode behind for later tests.
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TONEAREST}) {
    std::fesetround(mode);
    for (const auto& c : cases)
      EXPECT_EQ(Written([&](PSWriter& writer) { writer.WriteNumber(c.value, c.decimals); }), c.text);
  }
  for (const double value : {INFINITY, -INFINITY, NAN})
    EXPECT_THROW(PSWriter(nullptr, 0).Write(value), LUMException);
}

TEST(PostScriptWriter, StringsEscapeOnlyWhatTheyMust) {
  // Balanced parentheses stay bare, but in "(()" all three are escaped, the matching pair
  // included. The newline, code 10, becomes octal 012.
  const std::pair<const char*, const char*> cases[] = {{"", "()"},
                                                       {"a(b)c", "(a(b)c)"},
                                                       {")(", R"x((\)\())x"},
                                                       {"(()", R"x((\(\(\)))x"},
                                                       {"\\\n\310", R"x((\\\012\310))x"}};
  for (const auto& c : cases)
    EXPECT_EQ(Written([&](PSWriter& writer) { writer.WriteStringLiteral(c.first); }), c.second);
}

}  // namespace
}  // namespace lum::test
