"""The profiles whose device values are the connection space itself."""

import icc
from colorimetry import diagonal, scaling

# D50 with its Z truncated, where other profiles round it.
WHITE = (0xF6D6 / 65536, 1.0, 0xD32C / 65536)


def identity(name, space, tables):
    tags = {"wtpt": icc.xyz(*WHITE), **tables}
    return icc.profile_of_1999(name, tags, kind="spac", space=space, pcs=space, illuminant=WHITE)


def xyz_space(name, to_pcs):
    tables = {"A2B0": icc.matrix_only_lut(2, to_pcs), "B2A0": icc.matrix_only_lut(2, to_pcs.inverse())}
    return identity(name, "XYZ ", tables)


def flat_xyz():
    """XYZ relative to the white, which is 1, 1, 1."""
    return xyz_space("Flat XYZ", diagonal(WHITE))


def pcs_xyz():
    return xyz_space("PCS XYZ", scaling(1))


def lab_8_bit():
    return identity("Lab D50", "Lab ", {("A2B0", "B2A0"): icc.matrix_only_lut(1, scaling(1))})


def lab_16_bit():
    return identity("Lab D50", "Lab ", {("A2B0", "B2A0"): icc.matrix_only_lut(2, scaling(1))})
