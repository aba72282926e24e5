/*
 * Checks the arithmetic behind ink tables on small, hand-worked cases: finding where one ramp's
 * values lie on another, fading a correction out around a colour, and moving a colour towards a
 * blacker one. Each function is called directly, with no profile or transform.
 */
#include "engine/ink_maths.h"

#include <gtest/gtest.h>

#include <vector>

namespace lum::test {
namespace {

using Ramp = std::vector<uint16_t>;

void ExpectInks(const Inks& actual, const Inks& expected) {
  for (int ink = 0; ink < 4; ++ink) EXPECT_NEAR(actual[ink], expected[ink], 1e-5) << "ink " << ink;
}

TEST(InkMaths, MatchesRampsByValue) {
  // Positions run from 0 to 32768. 250 lies halfway between 100 and 400, the second half of its
  // target, so it gets 0.75 * 32768 = 24576. Raised starts fade out along the ramp: 150 - 100 / 2
  // and 120 - 40 / 2 are both 100, hence 16384.
  struct {
    const char* name;
    Ramp source, target, positions;
  } cases[] = {
      {"between entries", {0, 50, 250, 400}, {0, 100, 400}, {0, 8192, 24576, 32768}},
      {"above the target", {0, 500}, {0, 100, 400}, {0, 32768}},
      {"raised starts", {100, 150, 400}, {40, 120, 400}, {0, 16384, 32768}},
      {"flat start", {0, 50}, {0, 0, 100}, {0, 24576}},
      {"flat throughout", {0, 0, 7}, {0, 0, 0}, {0, 0, 32768}},
  };
  for (auto& c : cases) {
    Ramp positions(c.source.size());
    MatchCurves16(c.source, c.target, positions);
    EXPECT_EQ(positions, c.positions) << c.name;
  }
}

TEST(InkMaths, CorrectionFadesWithDistance) {
  const Inks from = {0.5f, 0.1f, 0.1f, 0};
  const Inks to = {0.6f, 0, 0, 0};
  ExpectInks(CorrectWithFalloff(from, from, to), to);
  // Magenta is furthest off, by 0.125, and half the correction is left. Yellow would fall to -0.05
  // and stops at 0.
  ExpectInks(CorrectWithFalloff({0.5f, 0.225f, 0, 0}, from, to), {0.55f, 0.175f, 0, 0});
  ExpectInks(CorrectWithFalloff({0.5f, 0.1f, 0.1f, 0.3f}, from, to), {0.5f, 0.1f, 0.1f, 0.3f});
}

TEST(InkMaths, ShiftTowardBlackStopsShortByItsSlack) {
  const Inks from = {0.4f, 0.4f, 0.4f, 0.2f};
  const Inks to = {0, 0, 0, 0.6f};
  ExpectInks(AdjustTowardTarget(from, 0, from, to), to);
  // A slack of 0.125 leaves half the way, 0.4 - 0.2 and 0.2 + 0.2; one of 0.3 leaves none.
  ExpectInks(AdjustTowardTarget(from, 0.125f, from, to), {0.2f, 0.2f, 0.2f, 0.4f});
  ExpectInks(AdjustTowardTarget(from, 0.3f, from, to), from);
  // Already blacker than the target.
  ExpectInks(AdjustTowardTarget({0.4f, 0.4f, 0.4f, 0.7f}, 0, from, to), {0.4f, 0.4f, 0.4f, 0.7f});
  // Cyan stands out, so less of it goes: 0.4 - 0.1 * 0.4 * 2.3.
  ExpectInks(AdjustTowardTarget({0.55f, 0.4f, 0.4f, 0.2f}, 0, from, to), {0.242f, 0, 0, 0.6f});
}

}  // namespace
}  // namespace lum::test
