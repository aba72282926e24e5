"""Writes the C++ source that holds the bytes of the library's built-in profiles.

    python3 tools/built_in_profiles OUTPUT.cpp

Every byte follows from a figure or a formula in this folder. src/profiles/built_in_blocks.h declares what is
defined here.
"""

import sys
from pathlib import Path

import dichromats
import film
import gray_spaces
import identities
import wide_encodings
import working_spaces

BYTES_PER_LINE = 24

# The profiles that a host can ask for, by code.
CODED = {
    "GG18": gray_spaces.gamma(1.8),
    "GG22": gray_spaces.gamma(2.2),
    **{f"DG{percent}": gray_spaces.dot_gain(percent) for percent in gray_spaces.DOT_GAIN_POINTS},
    "sGra": gray_spaces.s_gray(),
    "OV98": working_spaces.orvel_rgb(),
    "cmat": working_spaces.color_match_rgb(),
    "aRGB": working_spaces.apple_rgb(),
    "sRGB": working_spaces.srgb(),
    "lrRG": working_spaces.linear_romm(),
    "esRG": wide_encodings.e_srgb(),
    "rRGB": wide_encodings.romm(),
    "scF4": wide_encodings.scrgb(),
    "sYC8": wide_encodings.sycc("sYCC 8-bit", bits=8),
    "esY8": wide_encodings.e_sycc("e-sYCC 8-bit", bits=8),
    "cbpr": dichromats.protanopia(),
    "cbde": dichromats.deuteranopia(),
    "fXYZ": identities.flat_xyz(),
    "pXYZ": identities.pcs_xyz(),
    "LD50": identities.lab_8_bit(),
}

# Those that only the library uses, by the name of their constant. The bit-depth converter leaves the chroma
# of any depth in the high bits of a word, so its two profiles have their neutral where 16 bits put it.
NAMED = {
    "kLab16Block": identities.lab_16_bit(),
    "kWideGamutYCCBlock": wide_encodings.e_sycc("e-sYCC 8-bit", bits=16),
    "kSYCC16Block": wide_encodings.sycc("sYCC 16-bit", bits=16),
    "kFilmBlock": film.printing_density(),
}


def array(name, data):
    lines = (data[at : at + BYTES_PER_LINE] for at in range(0, len(data), BYTES_PER_LINE))
    body = "".join("    " + "".join(f"{byte}," for byte in line) + "\n" for line in lines)
    return f"alignas(4) constexpr uint8_t {name}Bytes[] = {{\n{body}}};\n"


def source():
    return "\n".join(
        [
            "// Written by tools/built_in_profiles. Do not edit.",
            '#include "profiles/built_in_blocks.h"\n',
            "namespace lum {\nnamespace {\n",
            *(array(f"k_{code}", data) for code, data in CODED.items()),
            *(array(name, data) for name, data in NAMED.items()),
            "constexpr CodedBlock kCoded[] = {",
            *(f'    {{"{code}"_code, k_{code}Bytes}},' for code in CODED),
            "};\n\n}  // namespace\n",
            "constinit const std::span<const CodedBlock> kCodedBlocks = kCoded;",
            *(f"constinit const std::span<const uint8_t> {name} = {name}Bytes;" for name in NAMED),
            "\n}  // namespace lum\n",
        ]
    )


if len(sys.argv) != 2:
    sys.exit(__doc__)
Path(sys.argv[1]).write_text(source(), encoding="ascii")
