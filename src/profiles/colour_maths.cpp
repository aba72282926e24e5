#include "profiles/colour_maths.h"

#include <cmath>

namespace lum {
namespace {

// Below this luminance, which is L* 8, lightness is proportional to it.
constexpr double kLinearLimitY = 0.008856451679035631;  // 216/24389
constexpr double kLinearLimitLStar = 8;
constexpr double kLStarPerY = 903.2962962962963;      // 24389/27
constexpr double kYPerLStar = 0.0011070564598794539;  // 27/24389
constexpr double kOneThird = 0.3333333333333333;

// "2CLR" to "FCLR".
bool IsMultichannelSpace(Code space) {
  const uint32_t digit = space >> 24;
  return space << 8 == "CLR\0"_code && ((digit >= '2' && digit <= '9') || (digit >= 'A' && digit <= 'F'));
}

}  // namespace

double YToLStar(double y) {
  if (y < 0) return -YToLStar(-y);
  return y >= kLinearLimitY ? 116 * std::pow(y, kOneThird) - 16 : kLStarPerY * y;
}

double LStarToY(double lStar) {
  if (lStar < 0) return -LStarToY(-lStar);
  if (lStar <= kLinearLimitLStar) return lStar * kYPerLStar;
  const double f = (lStar + 16) / 116;
  return f * f * f;
}

bool SpaceAllowed(Code space, bool pcsOnly) {
  switch (space) {
    case "XYZ "_code:
    case "Lab "_code:
      return true;
    case "GRAY"_code:
    case "RGB "_code:
    case "CMYK"_code:
    case "YCbr"_code:
      return !pcsOnly;
    default:
      return !pcsOnly && IsMultichannelSpace(space);
  }
}

}  // namespace lum
