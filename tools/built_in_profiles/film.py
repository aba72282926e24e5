"""A generic profile for scans of negative film in 10-bit printing density. It holds no measured film data.

The encoding is that of SMPTE 268M with its customary conversion to linear light, here on the primaries of
BT.709. Highlights keep their values up to twice the reference white, where the connection space ends.
"""

import math

import icc
from colorimetry import D50, PCS_XYZ_RANGE, SRGB_TO_XYZ, scaling
from wide_encodings import STRAIGHT, per_rendering

LARGEST_CODE = 1023
BLACK_CODE = 95
WHITE_CODE = 685
CODES_PER_DECADE = 0.6 / 0.002  # the negative's gamma over the density of one code

BLACK_EXPOSURE = 10 ** ((BLACK_CODE - WHITE_CODE) / CODES_PER_DECADE)


def decode(code):
    """Linear light: 0 at the black code and 1 at the white one."""
    return (10 ** ((code - WHITE_CODE) / CODES_PER_DECADE) - BLACK_EXPOSURE) / (1 - BLACK_EXPOSURE)


def encode(light):
    return WHITE_CODE + CODES_PER_DECADE * math.log10(BLACK_EXPOSURE + light * (1 - BLACK_EXPOSURE))


def printing_density():
    # The sampled curves work on the square root of the light, which leaves the shadows enough of 16 bits.
    roots = [math.sqrt(min(max(decode(code) / PCS_XYZ_RANGE, 0), 1)) for code in range(LARGEST_CODE + 1)]
    codes = [encode(root**2 * PCS_XYZ_RANGE) / LARGEST_CODE for root in icc.ramp(2048)]
    square = icc.parametric_curve(4, 2, 1, 0, 0, 0, 0, 0)
    square_root = icc.parametric_curve(0, 0.5)
    unchanged = icc.clut(list(icc.grid(2)))
    to_xyz = SRGB_TO_XYZ @ scaling(PCS_XYZ_RANGE)

    def decoding_tag(to_pcs):
        return icc.lookup("mAB ", STRAIGHT, to_pcs @ to_xyz, [square] * 3, unchanged, [icc.curve(roots)] * 3)

    def encoding_tag(to_pcs):
        from_pcs = (to_pcs @ to_xyz).inverse()
        return icc.lookup("mBA ", STRAIGHT, from_pcs, [square_root] * 3, unchanged, [icc.curve(codes)] * 3)

    tags = {
        "cprt": icc.localized(icc.copyright_line(2006)),
        "desc": icc.localized("Kodak 5218/7218 Printing Density (by Orvel)"),
        **per_rendering("A2B", decoding_tag),
        **per_rendering("B2A", encoding_tag),
        "wtpt": icc.xyz(*D50),
        "tech": icc.signature("mpfs"),
    }
    return icc.profile(
        tags, version=(4, 2), kind="scnr", space="RGB ", date=(2006, 11, 21), platform=icc.NO_CODE
    )
