"""Affine maps of three components, and the published figures that several spaces share."""

import math
from typing import NamedTuple

# The white of the profile connection space, as ICC.1 encodes it.
D50 = (0xF6D6 / 65536, 1.0, 0xD32D / 65536)

# The black of the perceptual reference medium of version 4, relative to its white (ICC.1, 6.3.4).
REFERENCE_BLACK = 0.0034731

# In a lookup table 1.0 stands for an X, Y or Z of this much.
PCS_XYZ_RANGE = 65535 / 32768


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


class Affine(NamedTuple):
    """A 3 by 3 matrix and three offsets. `outer @ inner` applies `inner` first."""

    rows: tuple
    offsets: tuple = (0, 0, 0)

    def __call__(self, vector):
        return tuple(dot(row, vector) + offset for row, offset in zip(self.rows, self.offsets))

    def __matmul__(self, inner):
        rows = tuple(tuple(dot(row, column) for column in zip(*inner.rows)) for row in self.rows)
        return Affine(rows, self(inner.offsets))

    def inverse(self):
        a, b, c = self.rows
        determinant = dot(a, cross(b, c))
        adjugate = zip(cross(b, c), cross(c, a), cross(a, b))
        linear = Affine(tuple(tuple(value / determinant for value in row) for row in adjugate))
        return Affine(linear.rows, tuple(-value for value in linear(self.offsets)))


def diagonal(scales, offsets=(0, 0, 0)):
    x, y, z = scales
    return Affine(((x, 0, 0), (0, y, 0), (0, 0, z)), tuple(offsets))


def scaling(scale, offset=0):
    """The same scale and offset for every component."""
    return diagonal([scale] * 3, [offset] * 3)


def from_chromaticity(x, y):
    return (x / y, 1.0, (1 - x - y) / y)


def rgb_to_xyz(primaries, white):
    """From linear RGB, given the chromaticities of the primaries and the XYZ of the white."""
    columns = Affine(tuple(zip(*(from_chromaticity(*primary) for primary in primaries))))
    return columns @ diagonal(columns.inverse()(white))


def adaptation(source_white, destination_white):
    """The linear Bradford transform (ICC.1, annex E)."""
    cones = Affine(((0.8951, 0.2664, -0.1614), (-0.7502, 1.7135, 0.0367), (0.0389, -0.0685, 1.0296)))
    gains = [to / source for to, source in zip(cones(destination_white), cones(source_white))]
    return cones.inverse() @ diagonal(gains) @ cones


# From XYZ to the numbers of a lookup table.
TO_PCS = scaling(1 / PCS_XYZ_RANGE)

# Lifts black to that of the reference medium and keeps white, as perceptual tables of version 4 must.
TO_REFERENCE_MEDIUM = diagonal([1 - REFERENCE_BLACK] * 3, [REFERENCE_BLACK * value for value in D50])

# IEC 61966-2-1.
D65 = from_chromaticity(0.3127, 0.3290)
SRGB_TO_XYZ = adaptation(D65, D50) @ rgb_to_xyz(((0.64, 0.33), (0.30, 0.60), (0.15, 0.06)), D65)

# What the "chad" tags hold: the Bradford adaptation from D65 to D50.
D65_TO_D50 = (
    (1.047836, 0.022888, -0.050201),
    (0.029541, 0.990509, -0.017075),
    (-0.009247, 0.015076, 0.751724),
)


def srgb_decode(value):
    """The sRGB curve, mirrored below 0 and continued above 1 as its extended encodings require."""
    size = abs(value)
    return math.copysign(size / 12.92 if size <= 0.04045 else ((size + 0.055) / 1.055) ** 2.4, value)


def srgb_encode(linear):
    size = abs(linear)
    return math.copysign(size * 12.92 if size <= 0.0031308 else 1.055 * size ** (1 / 2.4) - 0.055, linear)
