/*
 * Turns an illuminant code into a name, a white point and a matrix that adapts XYZ to D50. Named
 * illuminants come straight from a table. Other codes must carry a color temperature in their low
 * 16 bits, whose white is interpolated along a table of black-body chromaticities and whose matrix
 * is then computed.
 */
#include "construction/illuminants.h"

#include <algorithm>
#include <cstdio>

#include "construction/connection_space.h"

namespace lum {
namespace {

// The matrix takes the illuminant's own white to that of D50. For D65 the X row gives 1.04786 *
// 0.9505 + 0.0229 - 0.0502 * 1.0891, which is about 0.9642.
struct StandardIlluminant {
  Code code;
  const char* name;
  Triple white;
  Matrix3x4 toD50;
};

// clang-format off
constexpr StandardIlluminant kStandardIlluminants[] = {
    {kLUMIlluminantD50, "D50", {0.9642, 1, 0.8249},
     {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}},
    {kLUMIlluminantD65, "D65", {0.9505, 1, 1.0891},
     {{{{1.04785668, 0.022902, -0.0502155}, {0.02955598, 0.9905058, -0.0170772}, {-0.00925367, 0.0150768, 0.7516471}}}}},
    {kLUMIlluminantD75, "D75", {0.9496, 1, 1.2261},
     {{{{1.07006, 0.0321351, -0.0685624}, {0.0416884, 0.989088, -0.0233875}, {-0.0125358, 0.0202574, 0.665889}}}}},
    {kLUMIlluminantA, "A", {1.0985, 1, 0.3558},
     {{{{0.877969, -0.0915185, 0.25652}, {-0.111733, 1.09244, 0.0851482}, {0.0501791, -0.083725, 2.39883}}}}},
    {kLUMIlluminantC, "C", {0.9807, 1, 1.1823},
     {{{{1.03775, 0.0154206, -0.0583156}, {0.0171036, 1.00559, -0.0189156}, {-0.0120221, 0.0204513, 0.690382}}}}},
    {kLUMIlluminantF2, "F2", {0.992, 1, 0.674},
     {{{{0.96277, -0.0216189, 0.0456252}, {-0.028103, 1.01738, 0.0155825}, {0.00831523, -0.0134852, 1.23166}}}}},
    {kLUMIlluminantF7, "F7", {0.9505, 1, 1.0872},
     {{{{1.04757, 0.02278, -0.0499386}, {0.0293996, 0.99052, -0.0169833}, {-0.00920214, 0.0149925, 0.752993}}}}},
    {kLUMIlluminantF11, "F11", {1.0096, 1, 0.6437},
     {{{{0.948494, -0.0309002, 0.0582586}, {-0.0409618, 1.02837, 0.0201674}, {0.0102416, -0.0163516, 1.29084}}}}},
};
// clang-format on

struct BlackBody {
  // Entries must ascend by this field, since the lookup is a binary search.
  uint32_t kelvin;
  LUMChromaticity color;
};

constexpr BlackBody kPlanckianLocus[] = {
    {1515, {0.583, 0.395}},      {1667, {0.56508, 0.40271}},  {1739, {0.5564, 0.40593}},
    {1818, {0.54712, 0.40882}},  {1905, {0.53723, 0.41131}},  {2000, {0.52669, 0.41331}},
    {2105, {0.51541, 0.41465}},  {2222, {0.50338, 0.41525}},  {2353, {0.49059, 0.41498}},
    {2500, {0.47701, 0.41368}},  {2677, {0.46262, 0.41121}},  {2857, {0.4476, 0.40742}},
    {3077, {0.43156, 0.40216}},  {3333, {0.41502, 0.39535}},  {3636, {0.39792, 0.3869}},
    {4000, {0.38045, 0.37676}},  {4444, {0.36276, 0.36496}},  {5000, {0.3451, 0.35162}},
    {5714, {0.32775, 0.3369}},   {6667, {0.31101, 0.32116}},  {8000, {0.29518, 0.30477}},
    {10000, {0.28063, 0.28828}}, {11111, {0.27524, 0.28182}}, {12500, {0.27011, 0.27547}},
    {14286, {0.26526, 0.2693}},  {16667, {0.2607, 0.26333}},  {20000, {0.25645, 0.25763}},
    {25000, {0.25251, 0.25222}}, {33333, {0.2489, 0.24714}},  {50000, {0.2456, 0.2424}},
    {100000, {0.24258, 0.23802}}};

// The locus reaches beyond every 16-bit temperature.
Triple WhitePointFromTemperature(uint16_t kelvin) {
  // Finds the first entry that is not below the temperature, so an exact match gets the fraction 1
  // and its own color. Anything up to 1515 takes the first color unchanged. For 5357 the neighbors
  // are 5000 and 5714, the fraction is 0.5, and x and y come to about 0.3364 and 0.3443.
  const BlackBody* above = std::ranges::lower_bound(kPlanckianLocus, kelvin, {}, &BlackBody::kelvin);
  auto [x, y] = above->color;
  if (above != kPlanckianLocus) {
    const BlackBody& below = above[-1];
    const double fraction = static_cast<double>(kelvin - below.kelvin) / (above->kelvin - below.kelvin);
    x = below.color.x + (x - below.color.x) * fraction;
    y = below.color.y + (y - below.color.y) * fraction;
  }
  // From chromaticity to XYZ with Y = 1. The example above gives X of about 0.977 and Z of about
  // 0.928.
  return {x / y, 1, (1 - x - y) / y};
}

}  // namespace

Illuminant IlluminantFromCode(LUMGlobals& root, Code code) {
  const auto* standard = std::ranges::find(kStandardIlluminants, code, &StandardIlluminant::code);
  if (standard != std::end(kStandardIlluminants)) {
    return {Text(standard->name, root), standard->white, standard->toD50};
  }

  // Splits off the low 16 bits as the temperature; what remains must be exactly the marker for
  // temperatures.
  const auto kelvin = static_cast<uint16_t>(code);
  Require(code - kelvin == kLUMIlluminantTemperature, "parm"_code);
  // The longest name, "65535K", takes seven bytes with its terminator.
  char name[8];
  std::snprintf(name, sizeof name, "%dK", kelvin);
  const Triple white = WhitePointFromTemperature(kelvin);
  return {Text(name, root), white, Adaptation(white, kTruncatedD50)};
}

}  // namespace lum
