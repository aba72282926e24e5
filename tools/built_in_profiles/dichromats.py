"""Simulations of dichromat vision, for proofing: colours enter as they are and leave as they are seen.

The model is that of F. Vienot, H. Brettel and J. D. Mollon, "Digital video colourmaps for checking the
legibility of displays by dichromats", Color Research and Application 24 (1999), 243-252. It replaces the
missing cone's response by a mixture of the other two that leaves white and blue as they are.
"""

import icc
from colorimetry import D50, SRGB_TO_XYZ, TO_PCS, Affine

GAMMA = 563 / 256
RGB_TO_CONES = Affine(
    ((17.8824, 43.5161, 4.11935), (3.45565, 27.1554, 3.86714), (0.0299566, 0.184309, 1.46709))
)
CREDIT = "It simulates dichromats by the model of Vienot, Brettel and Mollon, of 1999."


def simulation(name, reduction):
    to_pcs = TO_PCS @ SRGB_TO_XYZ
    as_seen = RGB_TO_CONES.inverse() @ Affine(reduction) @ RGB_TO_CONES
    straight = [icc.IDENTITY_CURVE] * 3
    tags = {
        "desc": icc.localized(name),
        "cprt": icc.localized(f"{icc.copyright_line(2008)}. {CREDIT}"),
        "wtpt": icc.xyz(*D50),
        "A2B0": icc.lookup("mAB ", straight, to_pcs @ as_seen, [icc.parametric_curve(0, GAMMA)] * 3),
        "B2A0": icc.lookup("mBA ", straight, to_pcs.inverse(), [icc.parametric_curve(0, 1 / GAMMA)] * 3),
    }
    date = (2008, 1, 25, 2, 47, 22)
    return icc.profile(
        tags, version=(4, 2), kind="spac", space="RGB ", date=date, intent=1, platform=icc.NO_CODE
    )


def protanopia():
    return simulation("P-type (Protanopia)", ((0, 2.02344, -2.52581), (0, 1, 0), (0, 0, 1)))


def deuteranopia():
    return simulation("D-type (Deuteranopia)", ((1, 0, 0), (0.494207, 0, 1.24827), (0, 0, 1)))
