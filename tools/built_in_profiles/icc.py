"""The ICC file format: numbers, tag types and whole profiles. Each tag is a bytes object."""

import hashlib
import itertools
import math
import struct

from colorimetry import D50

MAKER = "ORVL"
NO_CODE = "\0\0\0\0"


def code(text):
    return text.encode("ascii")


def u32(*values):
    return struct.pack(f">{len(values)}I", *values)


def nearest(value):
    return math.floor(value + 0.5)


def fixed(*values):
    """s15Fixed16 numbers."""
    return struct.pack(f">{len(values)}i", *(nearest(value * 65536) for value in values))


def samples(values, size=2):
    """Values in 0..1 as unsigned numbers of `size` bytes. Any other value is an error."""
    return b"".join(nearest(value * (256**size - 1)).to_bytes(size, "big") for value in values)


def padded(data):
    return data + bytes(-len(data) % 4)


def ramp(count):
    return [i / (count - 1) for i in range(count)]


def grid(points, inputs=3):
    """The nodes of a lookup table, in the order in which they are stored."""
    return itertools.product(ramp(points), repeat=inputs)


def tag(tag_type, *fields):
    return code(tag_type) + bytes(4) + b"".join(fields)


def xyz(*values):
    return tag("XYZ ", fixed(*values))


def signature(value):
    return tag("sig ", code(value))


def matrix_tag(rows):
    return tag("sf32", *(fixed(*row) for row in rows))


def text(words):
    return tag("text", code(words + "\0"))


def description(words, script=False):
    """The textDescription of version 2, without Unicode; `script` repeats the words in the Roman script."""
    ascii_part = code(words + "\0")
    script_part = ascii_part if script else b""
    return tag(
        "desc",
        u32(len(ascii_part)) + ascii_part,
        u32(0, 0),
        struct.pack(">HB67s", 0, len(script_part), script_part),
    )


def localized(words):
    """The multiLocalizedUnicode of version 4, in American English only."""
    units = words.encode("utf-16-be")
    return tag("mluc", u32(1, 12), code("enUS"), u32(len(units), 28), units)


def copyright_line(year):
    return f"Copyright {year} Orvel. All rights reserved"


def curve(values):
    return tag("curv", u32(len(values)), samples(values))


def gamma_curve(gamma):
    return tag("curv", u32(1), struct.pack(">H", nearest(gamma * 256)))


def parametric_curve(function, *parameters):
    return tag("para", struct.pack(">HH", function, 0), fixed(*parameters))


IDENTITY_CURVE = curve([])


def clut(nodes, size=2):
    """The table of a version 4 lookup tag of three inputs, from the outputs at each node of a `grid`."""
    points = round(len(nodes) ** (1 / 3))
    return struct.pack(">16sB3x", bytes([points] * 3), size) + samples(itertools.chain(*nodes), size)


def lookup(tag_type, b, matrix=None, m=None, table=None, a=None, outputs=3):
    """An "mAB " or "mBA " tag of three inputs, from lists of curves, an Affine and a `clut`."""

    def curves(elements):
        return elements and b"".join(map(padded, elements))

    numbers = matrix and fixed(*itertools.chain(*matrix.rows), *matrix.offsets)
    offsets, body = [], b""
    for element in (curves(b), numbers, curves(m), table, curves(a)):
        offsets.append(32 + len(body) if element else 0)
        body += padded(element or b"")
    return tag(tag_type, struct.pack(">BB2x", 3, outputs), u32(*offsets), body)


def matrix_only_lut(size, matrix):
    """An "mft1" (`size` 1) or "mft2" (`size` 2) tag whose curves and table change nothing."""
    entries = 256 if size == 1 else 2
    curves = samples(ramp(entries), size) * 3
    return tag(
        f"mft{size}",
        bytes([3, 3, 2, 0]),
        fixed(*itertools.chain(*matrix.rows)),
        b"" if size == 1 else struct.pack(">HH", entries, entries),
        curves + samples(itertools.chain(*grid(2)), size) + curves,
    )


def profile(
    tags,
    *,
    version,
    kind,
    space,
    date,
    pcs="XYZ ",
    intent=0,
    platform="APPL",
    manufacturer=NO_CODE,
    model=NO_CODE,
    maker=MAKER,
    illuminant=D50,
):
    """A whole profile. `tags` maps a signature, or a tuple of those that share their bytes, to a tag."""
    tags = {(key,) if isinstance(key, str) else key: data for key, data in tags.items()}
    count = sum(map(len, tags))
    start = 132 + 12 * count
    table, body = u32(count), b""
    for signatures, data in tags.items():
        table += b"".join(code(name) + u32(start + len(body), len(data)) for name in signatures)
        body += padded(data)

    def assemble(stored_intent, identifier):
        major, minor = version
        header = [
            u32(start + len(body)) + code(maker) + bytes([major, minor << 4, 0, 0]),
            code(kind + space + pcs) + struct.pack(">6H", *(*date, 0, 0, 0)[:6]),
            code("acsp" + platform) + u32(0) + code(manufacturer + model) + u32(0, 0, stored_intent),
            fixed(*illuminant) + code(maker) + identifier + bytes(28),
        ]
        return b"".join(header) + table + body

    no_id = bytes(16)
    digest = hashlib.md5(assemble(0, no_id), usedforsecurity=False).digest()
    return assemble(intent, digest if version >= (4, 0) else no_id)


def profile_of_1999(name, tags, **header):
    """A member of the first set of built-in profiles, which share a date and most of their header."""
    texts = {"cprt": text(copyright_line(1999)), "desc": description(name)}
    return profile(texts | tags, version=(2, 1), date=(1999, 6, 3), manufacturer="none", **header)
