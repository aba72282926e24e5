// The whites of the profile connection space, and its encodings in lookup tables.
#pragma once

#include "lum/construction.h"
#include "profiles/matrix.h"
#include "profiles/tags/transform_tag.h"

namespace lum {

// D50 as the ICC publishes it, and in s15Fixed16 with its Z rounded and truncated.
inline constexpr Triple kNominalD50 = {0.9642, 1, 0.8249};
inline constexpr Triple kRoundedD50 = {0xF6D6 / 65536.0, 1, 0xD32D / 65536.0};
inline constexpr Triple kTruncatedD50 = {0xF6D6 / 65536.0, 1, 0xD32C / 65536.0};

// A table holds an X, Y or Z of 1.0 as 0x8000 out of 0xFFFF.
inline constexpr double kXYZEncoding = 32768.0 / 65535;
inline constexpr double kXYZDecoding = 65535.0 / 32768;

inline Triple ToTriple(const LUMXYZ& xyz) { return {xyz.x, xyz.y, xyz.z}; }

// The Bradford adaptation; "parm" when a white has none.
Matrix3x4 Adaptation(const Triple& fromWhite, const Triple& toWhite);

// CIELAB relative to `white`.
Triple XYZToScaledLab(const Triple& xyz, const Triple& white);

// On the scale 0..1 of an "mft1" (precision 1) or an "mft2" (precision 2).
GridSource::Point EncodeLab(const Triple& lab, uint32_t precision);

// Between XYZ and the values of a version 4 table. The perceptual ones put black at the reference black.
Matrix3x4 ColorimetricEncoding();
Matrix3x4 ColorimetricDecoding();
Matrix3x4 PerceptualEncoding();
Matrix3x4 PerceptualDecoding();

}  // namespace lum
