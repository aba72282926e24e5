"""The wide encodings, which take the lookup tags of version 4: e-sRGB, sYCC, e-sYCC, scRGB and ROMM RGB."""

import math

import icc
from colorimetry import (
    D50,
    D65_TO_D50,
    SRGB_TO_XYZ,
    TO_PCS,
    TO_REFERENCE_MEDIUM,
    Affine,
    diagonal,
    rgb_to_xyz,
    scaling,
    srgb_decode,
    srgb_encode,
)

STRAIGHT = [icc.IDENTITY_CURVE] * 3

# PIMA 7667, at 16 bits: a code is 24576 plus 32640 times the sRGB value.
E_SRGB_ZERO = 24576 / 65535
E_SRGB_UNIT = 32640 / 65535

# IEC 61966-2-1, amendment 1: from luma and the two colour differences to sRGB values.
YCC_TO_SRGB = Affine(((1, 0, 1.402), (1, -0.344136, -0.714136), (1, 1.772, 0)))


def per_rendering(direction, make_tag):
    """The three tags of a direction. `make_tag` is given the map from the display's XYZ to the tag's side."""
    return {
        (f"{direction}0", f"{direction}2"): make_tag(TO_PCS @ TO_REFERENCE_MEDIUM),
        f"{direction}1": make_tag(TO_PCS),
    }


def srgb_family(name, tables, **header):
    """A profile for the reference display of sRGB, whose darkest luminance is 1 in 80."""
    tags = {
        "cprt": icc.localized(icc.copyright_line(2002)),
        "desc": icc.localized(name),
        "wtpt": icc.xyz(*D50),
        "bkpt": icc.xyz(0.012054, 0.012497, 0.010315),
        "chad": icc.matrix_tag(D65_TO_D50),
    }
    return icc.profile(tags | tables, version=(4, 0), intent=1, **header)


def decoding_tags(low, high, entries, **front):
    """The A2B tags for sRGB values from `low` to `high`, which reach the M curves as 0 to 1."""
    linear = [srgb_decode(low + (high - low) * position) for position in icc.ramp(entries)]
    # The curves cannot leave 0..1, so they are scaled into it, with black and white on whole codes.
    unit = math.floor(65534 / (linear[-1] - linear[0]))
    zero = math.ceil(-linear[0] * unit)
    curves = [icc.curve([(zero + unit * value) / 65535 for value in linear])] * 3
    to_xyz = SRGB_TO_XYZ @ scaling(65535 / unit, -zero / unit)
    return per_rendering("A2B", lambda to_pcs: icc.lookup("mAB ", STRAIGHT, to_pcs @ to_xyz, curves, **front))


def e_srgb_encoding_tags():
    """The matrix maps black to white onto the table, whose linear RGB the A curves encode."""
    to_linear = SRGB_TO_XYZ.inverse() @ diagonal(D50)
    corners = [to_linear(corner) for corner in icc.grid(2)]
    low, high = min(map(min, corners)), max(map(max, corners))
    # The table's corners leave only 50 entries between black and white, and the sRGB curve bends most within
    # the first of them. The curve is odd, so black may lie midway between two entries, which halves that step.
    unit = math.floor(254 / (high - low))
    below_black = math.ceil(-low * unit - 0.5)
    zero = icc.nearest((below_black + 0.5) * 257) / 257  # on a whole code of the table
    table = icc.clut([scaling(unit / 255, zero / 255)(corner) for corner in corners])

    def exact(entry):
        return srgb_encode((entry - zero) / unit)

    # Chords sag below the curve; raising their ends leaves as much error above it as below.
    values = [exact(i) + (exact(i) - (exact(i - 0.5) + exact(i + 0.5)) / 2) / 3 for i in range(256)]
    # The chord across black passes through it.
    values[below_black] = values[below_black + 1] * (below_black - zero) / (below_black + 1 - zero)
    curves = [icc.curve([min(max(E_SRGB_ZERO + E_SRGB_UNIT * value, 0), 1) for value in values])] * 3

    def make_tag(to_pcs):
        return icc.lookup("mBA ", STRAIGHT, (to_pcs @ diagonal(D50)).inverse(), STRAIGHT, table, curves)

    return per_rendering("B2A", make_tag)


def e_srgb():
    decoding = decoding_tags(-E_SRGB_ZERO / E_SRGB_UNIT, (1 - E_SRGB_ZERO) / E_SRGB_UNIT, 256)
    tables = decoding | e_srgb_encoding_tags()
    return srgb_family("e-sRGB", tables, kind="mntr", space="RGB ", date=(2002, 10, 15))


def ycc(name, bits, chroma_range, entries):
    """The table undoes the YCC matrix. With these `entries`, sRGB values of 0 and 1 fall on two of them."""
    neutral = 2 ** (bits - 1) / (2**bits - 1)
    to_ycc = diagonal((1, chroma_range, chroma_range), (0, -neutral * chroma_range, -neutral * chroma_range))
    low, high = -chroma_range, 1 + chroma_range
    to_curves = scaling(high - low, low).inverse() @ YCC_TO_SRGB @ to_ycc
    table = icc.clut([to_curves(corner) for corner in icc.grid(2)])
    tables = decoding_tags(low, high, entries, table=table, a=STRAIGHT)
    return srgb_family(name, tables, kind="scnr", space="YCbr", date=(2002, 8, 2))


def sycc(name, bits):
    return ycc(name, bits, chroma_range=1, entries=256)


def e_sycc(name, bits):
    return ycc(name, bits, chroma_range=2, entries=1286)


def scrgb():
    """IEC 61966-2-2: linear light on the primaries of sRGB, here from -4 to 4."""
    span = TO_PCS @ SRGB_TO_XYZ @ scaling(8)
    to_pcs = Affine(span.rows, (-1.928436, -2.000031, -1.649826))  # -4 times the white
    from_pcs = Affine(span.inverse().rows, (0.5, 0.500015, 0.500015))
    tags = {
        "cprt": icc.localized(icc.copyright_line("(c) 2007") + "."),
        "desc": icc.localized("scRGB with encoding range [-4.0, 4.0)"),
        "wtpt": icc.xyz(*D50),
        "chad": icc.matrix_tag(D65_TO_D50),
        "A2B0": icc.lookup("mAB ", STRAIGHT, to_pcs, STRAIGHT),
        "B2A0": icc.lookup("mBA ", STRAIGHT, from_pcs, STRAIGHT),
    }
    return icc.profile(
        tags, version=(4, 2), kind="scnr", space="RGB ", date=(2007, 8, 23), intent=1, platform=icc.NO_CODE
    )


def romm():
    """ISO 22028-2. Its medium is the reference medium, so one pair of tags serves every intent."""
    primaries = (0.7347, 0.2653), (0.1596, 0.8404), (0.0366, 0.0001)
    to_pcs = TO_PCS @ TO_REFERENCE_MEDIUM @ rgb_to_xyz(primaries, D50)
    decode = [icc.parametric_curve(3, 1.8, 1, 0, 1 / 16, 1 / 32)] * 3
    encode = [icc.parametric_curve(3, 1 / 1.8, 1, 0, 16, 1 / 512)] * 3
    all_in_gamut = icc.clut([[0]] * 8, size=1)
    tags = {
        "cprt": icc.localized(icc.copyright_line(2006)),
        "desc": icc.localized("ROMM-RGB"),
        "wtpt": icc.xyz(0.858139, 0.889999, 0.734161),
        "bkpt": icc.xyz(0.002975, 0.003098, 0.002548),
        ("A2B0", "A2B1", "A2B2"): icc.lookup("mAB ", STRAIGHT, to_pcs, decode),
        ("B2A0", "B2A1", "B2A2"): icc.lookup("mBA ", STRAIGHT, to_pcs.inverse(), encode),
        "gamt": icc.lookup("mBA ", STRAIGHT, table=all_in_gamut, a=[icc.IDENTITY_CURVE], outputs=1),
    }
    return icc.profile(tags, version=(4, 0), kind="prtr", space="RGB ", date=(2006, 7, 13), intent=1)
