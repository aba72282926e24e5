"""Gray profiles: two gammas, five dot gains and the gray of sRGB."""

import bisect

import icc
from colorimetry import D50, D65_TO_D50, Affine
from working_spaces import SRGB_CURVE

# Of 256 entries that rise from 0 to 65535, those at 64, 128 and 192.
DOT_GAIN_POINTS = {
    10: (10540, 26350, 45036),
    15: (8076, 23074, 42640),
    20: (5938, 19795, 40032),
    25: (4128, 16513, 37153),
    30: (2645, 13227, 33909),
}


def natural_spline(xs, ys):
    """The cubic spline through five points that has no curvature at either end."""
    h = [right - left for left, right in zip(xs, xs[1:])]
    slopes = [(ys[i + 1] - ys[i]) / h[i] for i in range(4)]
    system = Affine(
        (
            (2 * (h[0] + h[1]), h[1], 0),
            (h[1], 2 * (h[1] + h[2]), h[2]),
            (0, h[2], 2 * (h[2] + h[3])),
        )
    )
    curvatures = (0, *system.inverse()([6 * (slopes[i + 1] - slopes[i]) for i in range(3)]), 0)

    def evaluate(x):
        i = bisect.bisect_right(xs, x, hi=4) - 1
        t = (x - xs[i]) / h[i]
        s = 1 - t
        bend = (s**3 - s) * curvatures[i] + (t**3 - t) * curvatures[i + 1]
        return s * ys[i] + t * ys[i + 1] + bend * h[i] ** 2 / 6

    return evaluate


def gray(name, kind, white, curve):
    tags = {"wtpt": icc.xyz(*white), "bkpt": icc.xyz(0, 0, 0), "kTRC": curve}
    return icc.profile_of_1999(name, tags, kind=kind, space="GRAY")


def gamma(exponent):
    return gray(f"Gray Gamma {exponent}", "mntr", (0.9505, 1, 1.089096), icc.gamma_curve(exponent))


def dot_gain(percent):
    spline = natural_spline((0, 64, 128, 192, 255), (0, *DOT_GAIN_POINTS[percent], 65535))
    return gray(f"Dot Gain {percent}%", "prtr", D50, icc.curve([spline(i) / 65535 for i in range(256)]))


def s_gray():
    tags = {
        "cprt": icc.text(icc.copyright_line(2002)),
        "desc": icc.description("sGray"),
        "wtpt": icc.xyz(*D50),
        "chad": icc.matrix_tag(D65_TO_D50),
        "kTRC": SRGB_CURVE,
    }
    return icc.profile(tags, version=(2, 4), kind="mntr", space="GRAY", date=(2002, 8, 7), intent=1)
