/*
 * Converts between luminance and L* with a cube-root curve that becomes a straight line near
 * black, and decides which colour spaces are accepted.
 */
#include "profiles/colour_maths.h"

#include <cmath>

#include "pixels/packing.h"

namespace lum {
namespace {

// Below this luminance, which is L* 8, lightness is proportional to it.
constexpr double kLinearLimitY = 0.008856451679035631;  // 216/24389
constexpr double kLinearLimitLStar = 8;
constexpr double kLStarPerY = 903.2962962962963;      // 24389/27
constexpr double kYPerLStar = 0.0011070564598794539;  // 27/24389
constexpr double kOneThird = 0.3333333333333333;

}  // namespace

double YToLStar(double y) {
  if (y < 0) return -YToLStar(-y);
  // Both branches give 8 at the limit, so the curve has no step. A luminance of 0.18 gives about
  // 49.5.
  return y >= kLinearLimitY ? 116 * std::pow(y, kOneThird) - 16 : kLStarPerY * y;
}

double LStarToY(double lStar) {
  if (lStar < 0) return -LStarToY(-lStar);
  // Inverts the straight part. Above it, L* 50 gives f = 66/116 and a luminance of about 0.184.
  if (lStar <= kLinearLimitLStar) return lStar * kYPerLStar;
  const double f = (lStar + 16) / 116;
  return f * f * f;
}

bool SpaceAllowed(Code space, bool pcsOnly) {
  return pcsOnly ? space == "XYZ "_code || space == "Lab "_code : ColorSpaceChannels(space) != 0;
}

}  // namespace lum
