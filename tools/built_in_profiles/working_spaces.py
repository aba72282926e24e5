"""The RGB spaces that are three curves and three colorants. The colorants are adapted to D50."""

import icc
from colorimetry import D50, srgb_decode

D65_WHITE = (0.950455, 1, 1.089050)
CURVES = ("rTRC", "gTRC", "bTRC")
SRGB_CURVE = icc.curve([srgb_decode(value) for value in icc.ramp(1024)])


def colorants(red, green, blue):
    return {"rXYZ": icc.xyz(*red), "gXYZ": icc.xyz(*green), "bXYZ": icc.xyz(*blue)}


def gamma_space(name, white, gamma, *primaries):
    tags = {
        "wtpt": icc.xyz(*white),
        "bkpt": icc.xyz(0, 0, 0),
        **{signature: icc.gamma_curve(gamma) for signature in CURVES},
        **colorants(*primaries),
    }
    return icc.profile_of_1999(name, tags, kind="mntr", space="RGB ")


def orvel_rgb():
    primaries = (0.609741, 0.311111, 0.019470), (0.205276, 0.625671, 0.060867), (0.149185, 0.063217, 0.744568)
    return gamma_space("Orvel RGB (1998)", D65_WHITE, 2.2, *primaries)


def color_match_rgb():
    primaries = (0.509445, 0.274948, 0.024261), (0.320847, 0.658096, 0.108749), (0.133911, 0.066971, 0.691895)
    return gamma_space("ColorMatch RGB", (0.964294, 1, 0.825104), 1.8, *primaries)


def apple_rgb():
    primaries = (0.475540, 0.255157, 0.018448), (0.339722, 0.672592, 0.113327), (0.148956, 0.072250, 0.693115)
    return gamma_space("Apple RGB", D65_WHITE, 1.8, *primaries)


def linear_romm():
    tags = {
        "cprt": icc.text(icc.copyright_line(2006)),
        "desc": icc.description("Linear ROMM-RGB"),
        "wtpt": icc.xyz(*D50),
        CURVES: icc.gamma_curve(1),
        **colorants((0.797699, 0.287994, 0), (0.135193, 0.711899, 0), (0.031296, 0.000107, 0.824905)),
    }
    return icc.profile(
        tags, version=(2, 1), kind="mntr", space="RGB ", date=(2006, 9, 5), intent=1, platform=icc.NO_CODE
    )


def srgb():
    observer_of_1931, unknown_geometry, flare, d50_type, d65_type = 1, 0, 0.01, 1, 2
    room_light, surround = (19.6445, 20.3718, 16.8089), (3.9289, 4.0744, 3.3618)
    tags = {
        "cprt": icc.text(icc.copyright_line(1998) + "."),
        "desc": icc.description("sRGB IEC61966-2.1", script=True),
        "wtpt": icc.xyz(*D65_WHITE),
        "bkpt": icc.xyz(0, 0, 0),
        **colorants(
            (0.436066, 0.222488, 0.013916), (0.385147, 0.716873, 0.097076), (0.143066, 0.060608, 0.714096)
        ),
        "dmnd": icc.description("International Electrotechnical Commission"),
        "dmdd": icc.description("IEC 61966-2.1 default RGB"),
        "vued": icc.description("IEC 61966-2.1 reference viewing environment"),
        "view": icc.tag("view", icc.fixed(*room_light, *surround), icc.u32(d50_type)),
        "lumi": icc.xyz(76.036469, 80, 87.124619),
        "meas": icc.tag(
            "meas",
            icc.u32(observer_of_1931) + icc.fixed(0, 0, 0),
            icc.u32(unknown_geometry) + icc.fixed(flare) + icc.u32(d65_type),
        ),
        "tech": icc.signature("CRT "),
        CURVES: SRGB_CURVE,
    }
    return icc.profile(
        tags,
        version=(2, 1),
        kind="mntr",
        space="RGB ",
        date=(1998, 2, 9, 6, 49, 0),
        platform="MSFT",
        manufacturer="IEC ",
        model="sRGB",
        maker=icc.NO_CODE,
    )
