// The factors between normalised Lab, (L* / 100, (a* + 128) / 256, (b* + 128) / 256), and scaled XYZ, which
// holds (116 f(t) - 16) / 160 of each relative tristimulus value t. They are floats, to the last bit.
#pragma once

namespace lum {

inline constexpr double kScaledToL = 1.6f;                 // 160 / 100
inline constexpr double kScaledToA = 2.693965435028076f;   // 500 * 160 / 116 / 256
inline constexpr double kScaledToB = 1.0775861740112305f;  // 200 * 160 / 116 / 256

inline constexpr double kLToScaled = 0.625f;
inline constexpr double kAToL = 0.5939200520515442f;  // one step above the float nearest 0.59392
inline constexpr double kBToL = 1.4847999811172485f;

}  // namespace lum
