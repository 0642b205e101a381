#!/usr/bin/env python3
"""Turns Debian's stellarium-data (and kstars-data) files into the catalog
source tables of data/catalog/, which the build turns into Stelvane.mdb.

Usage:
    convert.py --stellarium ROOT/usr/share/stellarium \
               --kstars ROOT/usr/share/kstars --out data/catalog

Every table is computed in memory first; only when all sources were read
without fault is each table written, each through a temporary file that is
renamed over the old one. A bad or missing source file stops the run with a
message naming the file, and leaves data/catalog/ as it was.
"""

import argparse
import gzip
import math
import os
import re
import struct
import sys
from collections import defaultdict

CATALOG_FIELDS = ["Category", "ObjectNum", "Name", "Type", "Constellation", "Magnitude",
                  "Info", "RAHour", "RAMinute", "DecSign", "DecDeg", "DecMinute"]
MAPSTAR_FIELDS = ["Name", "Magnitude", "RAHour", "RAMinute", "DecSign", "DecDeg", "DecMinute",
                  "Alignment", "autoalignment", "AlignmentName"]
MAX_LEN = {"Category": 15, "ObjectNum": 10, "Name": 60, "Type": 30, "Magnitude": 20,
           "Constellation": 30, "Info": 60}

# Two stars of one double-star system further apart than this are a pair only
# where the catalogue measured them so (arcseconds).
WIDE_PAIR_LIMIT = 600.0

# Showpiece pairs whose companion, lost in the primary's glare, is in neither
# star list: position angle, separation (WDS) and the companion's V.
PUBLISHED_COMPANIONS = {"02318+8916": (231.0, 18.2, 8.7),   # Polaris, STF 93 AB
                        "05145-0812": (202.0, 9.7, 6.7),    # Rigel, STF 668 AB
                        "16294-2626": (275.0, 2.8, 5.5)}    # Antares, GNT 1 AB

# Years from the Hipparcos epoch 1991.25 to J2000.
PM_YEARS = 8.75

# Stars of the chart to this magnitude; the printed charts use those to 4.5.
MAPSTAR_LIMIT = 5.5

# The hand control's alignment stars: (name it shows, proper name in the star
# names file). Spread over both hemispheres and all hours of RA.
ALIGNMENT_STARS = [
    ("Alpheratz", "Alpheratz"), ("Ankaa", "Ankaa"), ("Schedar", "Shedar"),
    ("Diphda", "Diphda"), ("Mirach", "Mirach"), ("Achernar", "Achernar"),
    ("Almach", "Almach"), ("Hamal", "Hamal"), ("Polaris", "Polaris"),
    ("Menkar", "Menkar"), ("Algol", "Algol"), ("Mirfak", "Mirfak"),
    ("Aldebaran", "Aldebaran"), ("Rigel", "Rigel"), ("Capella", "Capella"),
    ("Bellatrix", "Bellatrix"), ("Elnath", "Elnath"), ("Alnilam", "Alnilam"),
    ("Betelgeuse", "Betelgeuse"), ("Menkalinan", "Menkalinan"), ("Canopus", "Canopus"),
    ("Alhena", "Alhena"), ("Sirius", "Sirius"), ("Adhara", "Adhara"),
    ("Castor", "Castor"), ("Procyon", "Procyon"), ("Pollux", "Pollux"),
    ("Naos", "Naos"), ("Avior", "Avior"), ("Suhail", "Suhail"),
    ("Miaplacidus", "Miaplacidus"), ("Alphard", "Alphard"), ("Regulus", "Regulus"),
    ("Dubhe", "Dubhe"), ("Denebola", "Denebola"), ("Gienah", "Gienah"),
    ("Acrux", "Acrux"), ("Gacrux", "Gacrux"), ("Mimosa", "Mimosa"),
    ("Alioth", "Alioth"), ("Mizar", "Mizar"), ("Spica", "Spica"),
    ("Alkaid", "Alkaid"), ("Hadar", "Hadar"), ("Menkent", "Menkent"),
    ("Arcturus", "Arcturus"), ("Rigil Kent", "Rigil Kentaurus"), ("Kochab", "Kochab"),
    ("Alphecca", "Alphecca"), ("Antares", "Antares"), ("Atria", "Atria"),
    ("Sabik", "Sabik"), ("Shaula", "Shaula"), ("Rasalhague", "Rasalhague"),
    ("Eltanin", "Eltanin"), ("Kaus Austral", "Kaus Australis"), ("Vega", "Vega"),
    ("Nunki", "Nunki"), ("Altair", "Altair"), ("Peacock", "Peacock"),
    ("Sadr", "Sadr"), ("Deneb", "Deneb"), ("Alderamin", "Alderamin"),
    ("Enif", "Enif"), ("Alnair", "Alnair"), ("Fomalhaut", "Fomalhaut"),
    ("Scheat", "Scheat"), ("Markab", "Markab"),
]
# Alignment stars at least this bright are offered for automatic alignment.
AUTO_ALIGN_LIMIT = 1.5

GREEK = {"α": "alpha", "β": "beta", "γ": "gamma", "δ": "delta", "ε": "epsilon", "ζ": "zeta",
         "η": "eta", "θ": "theta", "ι": "iota", "κ": "kappa", "λ": "lambda", "μ": "mu",
         "ν": "nu", "ξ": "xi", "ο": "omicron", "π": "pi", "ρ": "rho", "σ": "sigma",
         "τ": "tau", "υ": "upsilon", "φ": "phi", "χ": "chi", "ψ": "psi", "ω": "omega"}

# Discoverer codes of the double-star names file in their WDS spelling.
DISCOVERERS = [("ΟΣΣ", "STTA"), ("ΟΣ", "STT"), ("Σ_I_", "STFA_"), ("Σ_II_", "STFB_"),
               ("Σ", "STF"), ("β", "BU"), ("φ", "FIN"), ("λ", "SEE")]


class SourceError(Exception):
    def __init__(self, path, problem):
        super().__init__("%s: %s" % (path, problem))


def need(path):
    if not os.path.isfile(path):
        raise SourceError(path, "missing")
    return path


def read_text(path):
    try:
        with open(need(path), encoding="utf-8") as f:
            return f.read().splitlines()
    except UnicodeDecodeError as e:
        raise SourceError(path, "not UTF-8 text (%s)" % e)


# ---------------------------------------------------------------- geometry

def vec_to_radec(x, y, z):
    """Unit vector to (RA hours 0..24, Dec degrees)."""
    n = math.sqrt(x * x + y * y + z * z)
    ra = math.degrees(math.atan2(y, x)) % 360.0
    dec = math.degrees(math.asin(max(-1.0, min(1.0, z / n))))
    return ra / 15.0, dec


def radec_to_vec(ra_h, dec_d):
    ra = math.radians(ra_h * 15.0)
    dec = math.radians(dec_d)
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def separation_arcsec(a, b):
    dx, dy, dz = a[0] - b[0], a[1] - b[1], a[2] - b[2]
    chord = math.sqrt(dx * dx + dy * dy + dz * dz)
    return math.degrees(2.0 * math.asin(min(1.0, chord / 2.0))) * 3600.0


def offset_position(ra_h, dec_d, sep_arcsec, pa_deg):
    """Position at the given separation and position angle (from north via east)."""
    ra1, dec1 = math.radians(ra_h * 15.0), math.radians(dec_d)
    d, pa = math.radians(sep_arcsec / 3600.0), math.radians(pa_deg)
    dec2 = math.asin(math.sin(dec1) * math.cos(d) + math.cos(dec1) * math.sin(d) * math.cos(pa))
    ra2 = ra1 + math.atan2(math.sin(pa) * math.sin(d) * math.cos(dec1),
                           math.cos(d) - math.sin(dec1) * math.sin(dec2))
    return (math.degrees(ra2) / 15.0) % 24.0, math.degrees(dec2)


def split_position(ra_h, dec_d):
    """RA hours and decimal minutes of time, Dec sign, degrees and decimal
    arcminutes. Rounded as a whole so that no minute reads 60."""
    total = round((ra_h % 24.0) * 60.0, 2)
    if total >= 1440.0:
        total -= 1440.0
    hour = int(total // 60)
    minute = round(total - hour * 60, 2)
    arc = round(abs(dec_d) * 60.0, 1)
    deg = int(arc // 60)
    dmin = round(arc - deg * 60, 1)
    sign = "-" if dec_d < 0 and arc > 0 else "+"
    return hour, minute, sign, deg, dmin


def magnitude_text(v, decimals):
    """A magnitude with the given decimals; a value that rounds to zero is
    "0.0", never "-0.0"."""
    text = "%.*f" % (decimals, v)
    return text[1:] if text.startswith("-") and float(text) == 0.0 else text


def num(v):
    """A number as the source tables write it: no trailing zeros."""
    text = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


class SkyIndex:
    """Finds catalogued points near a position (cells of about an arcminute)."""
    K = 3600.0

    def __init__(self):
        self.cells = defaultdict(list)

    def key(self, v):
        return (int(math.floor(v[0] * self.K)), int(math.floor(v[1] * self.K)),
                int(math.floor(v[2] * self.K)))

    def add(self, v, item):
        self.cells[self.key(v)].append((v, item))

    def near(self, v, radius_arcsec):
        reach = int(math.ceil(math.radians(radius_arcsec / 3600.0) * self.K)) + 1
        cx, cy, cz = self.key(v)
        for i in range(cx - reach, cx + reach + 1):
            for j in range(cy - reach, cy + reach + 1):
                for k in range(cz - reach, cz + reach + 1):
                    for w, item in self.cells.get((i, j, k), ()):
                        sep = separation_arcsec(v, w)
                        if sep <= radius_arcsec:
                            yield sep, item


# ---------------------------------------------------------------- constellations

class Constellations:
    """IAU boundaries: stellarium's boundary segments (J2000 points, with the two
    constellations each separates). A point lies in a constellation when a ray
    from it to the north pole crosses that constellation's boundary an odd
    number of times; the one holding the pole is the other way round."""

    def __init__(self, boundary_path, names_path):
        self.full = {}
        for line in read_text(names_path):
            m = re.match(r'^(\w+)\s+"([^"]+)"', line)
            if m:
                self.full[m.group(1).upper()] = m.group(2)
        if len(self.full) != 88:
            raise SourceError(names_path, "%d constellation names, expected 88" % len(self.full))
        self.full["SER1"] = self.full["SER2"] = self.full["SER"]
        tokens = " ".join(read_text(boundary_path)).split()
        self.edges = defaultdict(list)  # constellation -> segments (ra1, dec1, ra2, dec2) degrees
        i = 0
        try:
            while i < len(tokens):
                n = int(tokens[i])
                pts = [(float(tokens[i + 1 + 2 * k]) * 15.0, float(tokens[i + 2 + 2 * k]))
                       for k in range(n)]
                i += 1 + 2 * n
                count = int(tokens[i])
                cons = tokens[i + 1:i + 1 + count]
                i += 1 + count
                for c in cons:
                    if c not in self.full:
                        raise SourceError(boundary_path, "unknown constellation " + c)
                    for a, b in zip(pts, pts[1:]):
                        self.edges[c].append((a[0], a[1], b[0], b[1]))
        except (ValueError, IndexError):
            raise SourceError(boundary_path, "malformed boundary record near token %d" % i)
        if len(self.edges) != 89:
            raise SourceError(boundary_path, "%d constellations bounded, expected 89"
                              % len(self.edges))
        self.pole = self._find_pole_holder()

    @staticmethod
    def _crosses(edge, ra, dec):
        a1, d1, a2, d2 = edge
        da = (a2 - a1 + 180.0) % 360.0 - 180.0
        if da == 0.0:
            return False
        b2 = a1 + da
        r = (ra - a1 + 180.0) % 360.0 - 180.0 + a1
        lo, hi = (a1, b2) if a1 <= b2 else (b2, a1)
        return lo <= r < hi and d1 + (d2 - d1) * (r - a1) / da > dec

    def _find_pole_holder(self):
        # Every constellation's boundary is crossed an even number of times
        # from a point just below the pole, except the one around the pole.
        holders = [c for c, edges in self.edges.items()
                   if sum(self._crosses(e, 0.0, 89.999) for e in edges) % 2 == 1]
        return holders[0] if len(holders) == 1 else "UMI"

    def _build_bands(self):
        # The edges by the degree of RA they span, so a look-up tests few.
        self.bands = [[] for _ in range(360)]
        for con, edges in self.edges.items():
            for e in edges:
                a1, _d1, a2, _d2 = e
                da = (a2 - a1 + 180.0) % 360.0 - 180.0
                lo, hi = min(a1, a1 + da), max(a1, a1 + da)
                for band in range(int(math.floor(lo)), int(math.floor(hi)) + 1):
                    self.bands[band % 360].append((con, e))

    def name(self, ra_h, dec_d):
        if not hasattr(self, "bands"):
            self._build_bands()
        ra = (ra_h * 15.0) % 360.0
        counts = defaultdict(int)
        for con, e in self.bands[int(ra) % 360]:
            if self._crosses(e, ra, dec_d):
                counts[con] += 1
        for con, n in counts.items():
            if n % 2 == 1 and con != self.pole:
                return self.full[con]
        return self.full[self.pole]


# ---------------------------------------------------------------- stars

ICOSA_G = 0.5 * (1.0 + math.sqrt(5.0))
ICOSA_B = 1.0 / math.sqrt(1.0 + ICOSA_G * ICOSA_G)
ICOSA_A = ICOSA_B * ICOSA_G
ICOSA_CORNERS = [
    (ICOSA_A, -ICOSA_B, 0.0), (ICOSA_A, ICOSA_B, 0.0), (-ICOSA_A, ICOSA_B, 0.0),
    (-ICOSA_A, -ICOSA_B, 0.0), (0.0, ICOSA_A, -ICOSA_B), (0.0, ICOSA_A, ICOSA_B),
    (0.0, -ICOSA_A, ICOSA_B), (0.0, -ICOSA_A, -ICOSA_B), (-ICOSA_B, 0.0, ICOSA_A),
    (ICOSA_B, 0.0, ICOSA_A), (ICOSA_B, 0.0, -ICOSA_A), (-ICOSA_B, 0.0, -ICOSA_A)]
ICOSA_TRIANGLES = [
    (1, 0, 10), (0, 1, 9), (0, 9, 6), (9, 8, 6), (0, 7, 10), (6, 7, 0), (7, 6, 3), (6, 8, 3),
    (11, 10, 7), (7, 3, 11), (3, 2, 11), (2, 3, 8), (10, 11, 4), (2, 4, 11), (5, 4, 2),
    (2, 8, 5), (4, 1, 10), (4, 5, 1), (5, 9, 1), (8, 9, 5)]


def _add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _unit(a):
    n = math.sqrt(_dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n)


def zone_frames(level, max_pos_val):
    """Centre and the two scaled axes of every zone of the star files' geodesic
    grid (the subdivided icosahedron) at the given level, in zone order."""
    triangles = {}

    def visit(lev, index, c0, c1, c2):
        if lev == level:
            triangles[index] = (c0, c1, c2)
            return
        e0, e1, e2 = _unit(_add(c1, c2)), _unit(_add(c2, c0)), _unit(_add(c0, c1))
        index *= 4
        visit(lev + 1, index + 0, c0, e2, e1)
        visit(lev + 1, index + 1, e2, c1, e0)
        visit(lev + 1, index + 2, e1, e0, c2)
        visit(lev + 1, index + 3, e0, e1, e2)

    for i, (a, b, c) in enumerate(ICOSA_TRIANGLES):
        visit(0, i, ICOSA_CORNERS[a], ICOSA_CORNERS[b], ICOSA_CORNERS[c])
    frames = []
    scale = 0.0
    north = (0.0, 0.0, 1.0)
    for index in range(len(triangles)):
        c0, c1, c2 = triangles[index]
        center = _unit(_add(_add(c0, c1), c2))
        axis0 = _unit(_cross(north, center))
        axis1 = _cross(center, axis0)
        for c in (c0, c1, c2):
            mu0 = _dot(_sub(c, center), axis0)
            mu1 = _dot(_sub(c, center), axis1)
            f = 1.0 / math.sqrt(1.0 - mu0 * mu0 - mu1 * mu1)
            scale = max(scale, abs(mu0) * f, abs(mu1) * f)
        frames.append((center, axis0, axis1))
    scale /= max_pos_val
    return [(c, tuple(x * scale for x in a0), tuple(x * scale for x in a1))
            for c, a0, a1 in frames]


STAR_MAGIC = 0x835f040a


def read_star_file(path):
    """Yields (hip, ra_h, dec_d, mag) of one zone file: type 0 (Hipparcos
    records of 28 bytes) or type 1 (Tycho records of 10 bytes)."""
    with open(need(path), "rb") as f:
        data = f.read()
    if len(data) < 32:
        raise SourceError(path, "too short for a star file")
    magic, ftype, _major, _minor, level, mag_min, mag_range, mag_steps = \
        struct.unpack_from("<8i", data, 0)
    if magic & 0xffffffff != STAR_MAGIC or ftype not in (0, 1) or not 0 <= level <= 6 \
            or mag_steps <= 0:
        raise SourceError(path, "not a star zone file of a known kind")
    zones = 20 * 4 ** level
    size = 28 if ftype == 0 else 10
    counts = struct.unpack_from("<%dI" % zones, data, 32)
    offset = 32 + 4 * zones
    if offset + sum(counts) * size != len(data):
        raise SourceError(path, "length does not match its zone table")
    frames = zone_frames(level, 0x7FFFFFFF if ftype == 0 else (1 << 19) - 1)
    out = []
    for zone, count in enumerate(counts):
        center, axis0, axis1 = frames[zone]
        for _ in range(count):
            if ftype == 0:
                head, x0, x1, _bv, mag = struct.unpack_from("<IiiBB", data, offset)
                hip = head & 0xFFFFFF
            else:
                bits = int.from_bytes(data[offset:offset + 10], "little")
                x0 = bits & 0xFFFFF
                x1 = (bits >> 20) & 0xFFFFF
                x0 = x0 - (1 << 20) if x0 & (1 << 19) else x0
                x1 = x1 - (1 << 20) if x1 & (1 << 19) else x1
                mag = (bits >> 75) & 0x1F
                hip = 0
            offset += size
            v = (center[0] + x0 * axis0[0] + x1 * axis1[0],
                 center[1] + x0 * axis0[1] + x1 * axis1[1],
                 center[2] + x0 * axis0[2] + x1 * axis1[2])
            ra, dec = vec_to_radec(*v)
            out.append((hip, ra, dec, (mag_min + mag * mag_range / mag_steps) / 1000.0))
    return out


def read_kstars_magnitudes(path):
    """KStars' text star list: J2000 positions with Hipparcos magnitudes to two
    decimals, finer than the zone files' steps of 0.05."""
    index = SkyIndex()
    for n, line in enumerate(read_text(path), 1):
        if line.startswith("#") or not line.strip():
            continue
        try:
            ra = int(line[0:2]) + int(line[2:4]) / 60.0 + float(line[4:9]) / 3600.0
            sign = -1.0 if line[10] == "-" else 1.0
            dec = sign * (int(line[11:13]) + int(line[13:15]) / 60.0 + float(line[15:19]) / 3600.0)
            mag = float(line[46:51])
        except (ValueError, IndexError):
            raise SourceError(path, "line %d is not a star record" % n)
        index.add(radec_to_vec(ra, dec), mag)
    return index


class Star:
    __slots__ = ("hip", "ra", "dec", "mag", "vec", "sao", "hd", "hr", "names", "bayer",
                 "codes", "components", "from_bsc")

    def __init__(self, hip, ra, dec, mag):
        self.hip, self.ra, self.dec, self.mag = hip, ra, dec, mag
        self.vec = radec_to_vec(ra, dec)
        self.sao = self.hd = self.hr = None
        self.names, self.bayer, self.codes, self.components = [], [], [], []
        self.from_bsc = False

    def move(self, pm_ra, pm_dec, years):
        """Moves the star by its proper motion (mas/yr, pmRA with cos Dec)."""
        ra, dec = math.radians(self.ra * 15.0), math.radians(self.dec)
        east = (-math.sin(ra), math.cos(ra), 0.0)
        north = (-math.sin(dec) * math.cos(ra), -math.sin(dec) * math.sin(ra), math.cos(dec))
        k = math.radians(years / 3600000.0)
        v = tuple(self.vec[i] + k * (pm_ra * east[i] + pm_dec * north[i]) for i in range(3))
        self.ra, self.dec = vec_to_radec(*v)
        self.vec = radec_to_vec(self.ra, self.dec)


def designation(text):
    """'α_CMa' -> 'alpha CMa', 'γ1_And' -> 'gamma1 And', '22_And' -> '22 And'."""
    out = text
    for g, latin in GREEK.items():
        out = out.replace(g, latin)
    return out.replace("_", " ").strip()


# The classic discoverers first, so a pair shows the name observers know.
CLASSIC = ["STF", "STFA", "STT", "STTA", "BU", "H", "HJ", "SHJ", "S", "SH"]


def code_rank(code):
    prefix = code.split(" ")[0]
    return (CLASSIC.index(prefix) if prefix in CLASSIC else len(CLASSIC), code)


def discoverer_code(text):
    for g, latin in DISCOVERERS:
        if text.startswith(g):
            text = latin + text[len(g):]
            break
    text = designation(text)
    return text if text.isascii() else None


def load_stars(st, ks):
    sdir = os.path.join(st, "stars", "default")
    stars = {}
    faint = []  # stars without HIP number, for finding companions of doubles
    for name in ("stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat",
                 "stars_3_1v0_4.cat"):
        for hip, ra, dec, mag in read_star_file(os.path.join(sdir, name)):
            if hip:
                # A star listed more than once is resolved into components:
                # the brightest stands for it, the others are its companions.
                s = Star(hip, ra, dec, mag)
                if hip not in stars:
                    stars[hip] = s
                elif stars[hip].mag > mag:
                    s.components, stars[hip].components = stars[hip].components + [stars[hip]], []
                    stars[hip] = s
                else:
                    stars[hip].components.append(s)
            else:
                faint.append(Star(0, ra, dec, mag))
    if len(stars) < 100000:
        raise SourceError(sdir, "only %d Hipparcos stars in the zone files" % len(stars))

    # Finer magnitudes where KStars lists the same star.
    kmag = read_kstars_magnitudes(os.path.join(ks, "stars.dat"))

    # The zone files hold J2000 places, but a few fast stars sit at their
    # Hipparcos place of epoch 1991.25, up to a minute of arc off. A fast star
    # that KStars' J2000 list does not find where it stands but finds, closer,
    # where its proper motion brings it is moved there.
    path = os.path.join(sdir, "hip_pm.dat")
    for n, line in enumerate(read_text(path), 1):
        if line.startswith("#") or not line.strip():
            continue
        try:
            hip, pm_ra, pm_dec = line.split("\t")[:3]
            hip, pm_ra, pm_dec = int(hip), float(pm_ra), float(pm_dec)
        except ValueError:
            raise SourceError(path, "line %d is not HIP, pmRA, pmDE" % n)
        s = stars.get(hip)
        if not s or math.hypot(pm_ra, pm_dec) * PM_YEARS < 2000.0:
            continue

        def nearest(v, radius):
            return min([sep for sep, mag in kmag.near(v, radius) if abs(mag - s.mag) <= 0.5],
                       default=radius)

        moved = Star(hip, s.ra, s.dec, s.mag)
        moved.move(pm_ra, pm_dec, PM_YEARS)
        at_place, at_motion = nearest(s.vec, 70.0), nearest(moved.vec, 70.0)
        if at_place >= 2.0 and at_motion < 5.0 and at_motion < at_place - 1.0:
            for member in [s] + s.components:
                member.move(pm_ra, pm_dec, PM_YEARS)

    for s in stars.values():
        best = None
        for sep, mag in kmag.near(s.vec, 2.0):
            if abs(mag - s.mag) <= 0.8 and (best is None or sep < best[0]):
                best = (sep, mag)
        if best:
            s.mag = best[1]

    path = os.path.join(sdir, "cross-id.dat")
    crossed = set()
    for n, line in enumerate(read_text(path), 1):
        if line.startswith("#") or not line.strip():
            continue
        cells = line.split("\t")
        try:
            hip = int(cells[0])
            sao, hd, hr = (int(c) if c.strip() else None for c in (cells[2], cells[3], cells[4]))
        except (ValueError, IndexError):
            raise SourceError(path, "line %d is not HIP, SAO, HD, HR" % n)
        # A star resolved into components has a line per component; the
        # first (component A or none) is the star itself.
        if hip in stars and hip not in crossed:
            crossed.add(hip)
            stars[hip].sao, stars[hip].hd, stars[hip].hr = sao, hd, hr

    path = os.path.join(st, "skycultures", "western", "star_names.fab")
    for n, line in enumerate(read_text(path), 1):
        if line.startswith("#") or not line.strip():
            continue
        m = re.match(r'^\s*(\d+)\|_\("([^"]+)"\)', line)
        if not m:
            raise SourceError(path, "line %d is not HIP|_(\"name\")" % n)
        s = stars.get(int(m.group(1)))
        if s and m.group(2).isascii():
            s.names.append(m.group(2))
    for name, attr, convert in (("name.fab", "bayer", designation),
                                ("extra_name.fab", "codes", discoverer_code)):
        path = os.path.join(sdir, name)
        for n, line in enumerate(read_text(path), 1):
            if line.startswith("#") or not line.strip():
                continue
            m = re.match(r"^\s*(\d+)\|(.+)$", line)
            if not m:
                raise SourceError(path, "line %d is not HIP|designation" % n)
            s = stars.get(int(m.group(1)))
            text = convert(m.group(2).strip())
            if s and text and text not in getattr(s, attr):
                getattr(s, attr).append(text)
    return stars, faint


# ---------------------------------------------------------------- Bright Star Catalogue

BRIGHT_STAR_FIELDS = ["HR", "HD", "SAO", "RA", "Dec", "V", "Variable"]
BSC_GREEK = {"Alp": "alpha", "Bet": "beta", "Gam": "gamma", "Del": "delta", "Eps": "epsilon",
             "Zet": "zeta", "Eta": "eta", "The": "theta", "Iot": "iota", "Kap": "kappa",
             "Lam": "lambda", "Mu": "mu", "Nu": "nu", "Xi": "xi", "Omi": "omicron", "Pi": "pi",
             "Rho": "rho", "Sig": "sigma", "Tau": "tau", "Ups": "upsilon", "Phi": "phi",
             "Chi": "chi", "Psi": "psi", "Ome": "omega"}
BSC_LINE = re.compile(r'^\s*(-?\d+\.\d+)\s+(\d+\.\d+)\s+(-?\d+\.\d+)\s+"(.{10})"'
                      r'\s+(\d+)\s+(\d+)\s+(\d+)\s*$')
# A Bright Star Catalogue star is the Hipparcos star within this of its place.
BSC_MATCH_ARCSEC = 60.0
BSC_MATCH_MAG = 1.0


class BrightStar:
    __slots__ = ("hr", "hd", "sao", "ra", "dec", "v", "label", "star", "variable")

    def __init__(self, hr, hd, sao, ra, dec, v, label):
        self.hr, self.hd, self.sao, self.ra, self.dec, self.v = hr, hd, sao, ra, dec, v
        self.label, self.star, self.variable = label, None, ""


def large_amplitude(gcvs_type):
    """Miras, semiregular and slow irregular variables and novae: their
    magnitude in one catalogue may be far from another's."""
    return bool(re.match(r"^(M|SR|L|N)", gcvs_type or ""))


def bsc_designation(text):
    """'  9Alp CMa' -> 'alpha CMa', ' 58Alp1Ori' -> 'alpha1 Ori', ' 24    Cnc' -> '24 Cnc'."""
    flamsteed, bayer, index, con = text[0:3].strip(), text[3:6].strip(), text[6].strip(), \
        text[7:10].strip()
    if not con:
        return None
    if bayer in BSC_GREEK:
        return "%s%s %s" % (BSC_GREEK[bayer], index, con)
    return "%s %s" % (flamsteed, con) if flamsteed else None


def read_bright_stars(path):
    """xplanet's extract of the Bright Star Catalogue (5th revised edition):
    J2000 Dec and RA, V, Bayer/Flamsteed name, HR, HD and SAO (0 for none)."""
    out = []
    for n, line in enumerate(read_text(path), 1):
        if line.startswith("#") or not line.strip():
            continue
        m = BSC_LINE.match(line)
        if not m:
            raise SourceError(path, "line %d is not Dec, RA, V, name, HR, HD, SAO" % n)
        dec, ra, v = float(m.group(1)), float(m.group(2)), float(m.group(3))
        hr, hd, sao = (int(m.group(i)) or None for i in (5, 6, 7))
        out.append(BrightStar(hr, hd, sao, ra, dec, v, bsc_designation(m.group(4))))
    if len(out) < 9000:
        raise SourceError(path, "only %d stars" % len(out))
    return out


def read_variables(path):
    """GCVS types of the Hipparcos stars, as stellarium lists them."""
    types = {}
    for n, line in enumerate(read_text(path), 1):
        if line.startswith("#") or not line.strip():
            continue
        cells = line.split("\t")
        try:
            types[int(cells[0])] = cells[2].strip()
        except (ValueError, IndexError):
            raise SourceError(path, "line %d is not HIP, name, type" % n)
    return types


def attach_bright_stars(stars, bright, variables):
    """Gives each Bright Star Catalogue star's HR, HD and SAO numbers to the
    Hipparcos star (or resolved component) at its place and magnitude, takes
    them from any other star the cross-identification gave them to, and
    returns the catalogue stars that no Hipparcos star stands for."""
    index = SkyIndex()
    for s in stars.values():
        index.add(s.vec, s)
        for c in s.components:
            index.add(c.vec, c)
    taken = set()
    for b in sorted(bright, key=lambda x: x.v):
        best = None
        for sep, s in index.near(radec_to_vec(b.ra, b.dec), BSC_MATCH_ARCSEC):
            same_hd = bool(b.hd and s.hd == b.hd)
            # The HD number names the star whatever its magnitude (a nova's
            # catalogue magnitude is its outburst's).
            if id(s) in taken or (abs(s.mag - b.v) > BSC_MATCH_MAG and not same_hd
                                  and not large_amplitude(variables.get(s.hip, ""))):
                continue
            rank = (0 if same_hd else 1, sep / BSC_MATCH_ARCSEC + abs(s.mag - b.v))
            if best is None or rank < best[0]:
                best = (rank, s)
        if best:
            b.star = best[1]
            taken.add(id(b.star))
            b.variable = variables.get(b.star.hip, "") if b.star.hip else ""
    # A catalogue star that no Hipparcos star stands for is taken from the
    # catalogue itself.
    alone = []
    for b in bright:
        if not b.star and b.sao:
            b.star = Star(0, b.ra, b.dec, b.v)
            b.star.bayer = [b.label] if b.label else []
            alone.append(b.star)
    owner = {}
    for b in bright:
        if b.star:
            for kind, number in (("sao", b.sao), ("hd", b.hd), ("hr", b.hr)):
                if number:
                    owner[(kind, number)] = b.star
    everyone = [m for s in stars.values() for m in [s] + s.components]
    for s in everyone:
        for kind in ("sao", "hd", "hr"):
            number = getattr(s, kind)
            holder = owner.get((kind, number), s) if number else s
            # A number the catalogue gives to a star's own companion stays
            # with the star (the catalogue numbers close pairs alike).
            if holder is not s and not (kind == "sao" and holder in s.components):
                setattr(s, kind, None)
    by_hr = {b.hr: b for b in bright}
    for s in everyone:
        # An HR number the catalogue places elsewhere (or cannot place) is wrong.
        if s.hr and (s.hr not in by_hr or by_hr[s.hr].star is not s):
            s.hr = None
    for b in bright:
        if b.star:
            b.star.hr, b.star.from_bsc = b.hr, True
            b.star.sao = b.sao or b.star.sao
            b.star.hd = b.hd or b.star.hd
    return alone


def bright_star_rows(bright):
    return [[str(b.hr), str(b.hd) if b.hd else None, str(b.sao) if b.sao else None,
             "%.4f" % b.ra, "%.4f" % b.dec, "%.2f" % b.v, b.variable or None]
            for b in sorted(bright, key=lambda x: x.hr)]


def join_names(parts, limit=MAX_LEN["Name"]):
    out = []
    for p in parts:
        if p and p not in out and len(", ".join(out + [p])) <= limit:
            out.append(p)
    return ", ".join(out) if out else None


def star_label(s):
    return join_names(s.names[:1] + s.bayer)


def catalog_row(category, number, name, typ, con, mag, info, ra, dec):
    h, m, sign, d, dm = split_position(ra, dec)
    return [category, str(number).rjust(10), name, typ, con, mag, info,
            str(h), num(m), sign, str(d), num(dm)]


def numbered_stars(stars, alone):
    """The stars that get a row, each SAO, HD and HR number on one star only:
    the Bright Star Catalogue's stars first, then the brighter."""
    candidates = [m for s in stars.values() for m in [s] + s.components if m.sao] + alone
    candidates.sort(key=lambda x: (not x.from_bsc, x.mag, x.hip))
    seen = set()
    out = []
    for s in candidates:
        if ("sao", s.sao) in seen:
            continue
        for kind in ("sao", "hd", "hr"):
            number = getattr(s, kind)
            if number and (kind, number) in seen:
                setattr(s, kind, None)
            elif number:
                seen.add((kind, number))
        out.append(s)
    return sorted(out, key=lambda x: x.sao)


def star_tables(stars, faint, cons, wds_path, alone=()):
    star_rows = []
    for s in numbered_stars(stars, list(alone)):
        info = ", ".join(t for t in ("HD %d" % s.hd if s.hd else "",
                                     "HR %d" % s.hr if s.hr else "") if t) or None
        star_rows.append(catalog_row("SAO", s.sao, star_label(s), "Star", cons.name(s.ra, s.dec),
                                     magnitude_text(s.mag, 2), info, s.ra, s.dec))

    # Doubles: the Hipparcos stars that the WDS lists, each with its companion.
    index = SkyIndex()
    for s in list(stars.values()) + faint:
        index.add(s.vec, s)
        for c in s.components:
            index.add(c.vec, c)
    systems = defaultdict(list)
    for n, line in enumerate(read_text(wds_path), 1):
        if line.startswith("#") or not line.strip():
            continue
        cells = line.split("\t")
        try:
            hip, wds, pa, sep = int(cells[0]), cells[1].strip(), float(cells[3]), float(cells[4])
        except (ValueError, IndexError):
            raise SourceError(wds_path, "line %d is not HIP, WDS, year, angle, separation" % n)
        if hip in stars and len(wds) == 10:
            systems[wds].append((stars[hip], pa, sep))
    double_rows = []

    def add_pair(wds, a, b, named):
        if b.mag < a.mag:
            a, b = b, a
        sep = separation_arcsec(a.vec, b.vec)
        if sep < 1.0:
            return
        codes = sorted((c for m in named for c in m.codes), key=code_rank)[:1]
        names = [n for m in named for n in m.names][:1]
        bayer = [n for m in named for n in m.bayer][:1]
        double_rows.append(catalog_row(
            "Double Star", wds, join_names(codes + names + bayer), "Double Star",
            cons.name(a.ra, a.dec), magnitude_text(a.mag, 1) + "," + magnitude_text(b.mag, 1),
            "%.1f" % sep, a.ra, a.dec))

    for wds, members in sorted(systems.items()):
        before = len(double_rows)
        hips = sorted({m[0].hip: m[0] for m in members}.values(), key=lambda x: x.mag)
        measured = {m[0].hip: (m[1], m[2]) for m in members if 0.0 < m[2] < 999.0 and m[1] >= 0}
        # A Hipparcos star with a resolved companion of its own: the close
        # pair. Where the catalogue measured the pair elsewhere, the companion
        # stands where it was measured.
        for s in hips:
            if s.components:
                c = min(s.components, key=lambda x: x.mag)
                if s.hip in measured:
                    pa, sep = measured[s.hip]
                    apart = separation_arcsec(s.vec, c.vec)
                    # The measure of this pair, not of a wider member.
                    if 1.0 <= apart and sep <= 4.0 * apart \
                            and abs(apart - sep) > max(2.0, 0.3 * sep):
                        c = Star(0, *offset_position(s.ra, s.dec, sep, pa), c.mag)
                add_pair(wds, s, c, [s])
        # Two Hipparcos stars of one system: the wide pair, unless they are
        # further apart than the catalogue's measures allow (Proxima and
        # alpha Centauri share a system but are no pair at the eyepiece).
        if len(hips) >= 2:
            reach = max([sep for _pa, sep in measured.values()] + [WIDE_PAIR_LIMIT])
            if separation_arcsec(hips[0].vec, hips[1].vec) <= reach:
                add_pair(wds, hips[0], hips[1], hips[:2])
        if len(double_rows) > before:
            continue
        # Otherwise the companion at the WDS separation and angle, else the
        # brightest star close by.
        primary = hips[0]
        companion = None
        if primary.hip in measured:
            pa, sep = measured[primary.hip]
            ra2, dec2 = offset_position(primary.ra, primary.dec, sep, pa)
            hits = sorted((d, id(c), c) for d, c in
                          index.near(radec_to_vec(ra2, dec2), max(2.0, 0.2 * sep))
                          if c is not primary)
            companion = hits[0][2] if hits else None
        if companion is None:
            hits = sorted((c.mag, id(c), c) for d, c in index.near(primary.vec, 60.0)
                          if c is not primary and d >= 1.0)
            companion = hits[0][2] if hits else None
        if companion is None and wds in PUBLISHED_COMPANIONS:
            pa, sep, mag = PUBLISHED_COMPANIONS[wds]
            companion = Star(0, *offset_position(primary.ra, primary.dec, sep, pa), mag)
        if companion is not None:
            add_pair(wds, primary, companion, [primary])
    return star_rows, double_rows


def map_star_rows(stars, star_names_path):
    # A name means the brightest star that has it as its first name.
    by_name = {}
    for s in stars.values():
        for i, n in enumerate(s.names):
            rank = (min(i, 1), s.mag, s.hip)
            if n not in by_name or rank < by_name[n][0]:
                by_name[n] = (rank, s)
    by_name = {n: s for n, (_rank, s) in by_name.items()}
    align = {}
    for shown, proper in ALIGNMENT_STARS:
        s = by_name.get(proper)
        if s is None:
            raise SourceError(star_names_path, "no star named " + proper)
        if s.mag > 4.5 or len(shown) > 12:
            raise SourceError(star_names_path, "%s cannot be an alignment star" % proper)
        align[s.hip] = shown
    rows = []
    for s in sorted(stars.values(), key=lambda x: (x.mag, x.hip)):
        if s.mag > MAPSTAR_LIMIT:
            continue
        h, m, sign, d, dm = split_position(s.ra, s.dec)
        shown = align.get(s.hip)
        rows.append([star_label(s) or "HIP %d" % s.hip, magnitude_text(s.mag, 2), str(h),
                     num(m), sign, str(d), num(dm), "1" if shown else "0",
                     "1" if shown and s.mag <= AUTO_ALIGN_LIMIT else "0", shown])
    return rows


# ---------------------------------------------------------------- deep sky

# Stellarium's object kinds (the order of its catalogue's type numbers) and
# the Type texts the filter and the exports rely on.
DSO_TYPES = [
    "Galaxy", "Galaxy", "Galaxy", "Galaxy", "Quasar",                          # 0-4
    "Open Cluster", "Open Cluster", "Globular Cluster", "Stellar Association",  # 5-8
    "Star Cloud", "Nebula", "Planetary Nebula", "Dark Nebula", "Nebula",       # 9-13
    "Nebula", "Nebula", "Cluster Nebulosity", "Nebula", "Supernova Remnant",   # 14-18
    "Nebula", "Nebula", "Quasar", "Quasar", "Nebula", "Star",                  # 19-24
    "Quasar", "Planetary Nebula", "Planetary Nebula", "Star", "Star", "Star",  # 25-30
    "Supernova Remnant", "Supernova Remnant", "Galaxy Cluster", "Galaxy",      # 31-34
    "Region", "Unknown"]                                                       # 35-36


class DataStream:
    """Reader of the big-endian Qt data stream of stellarium's object catalogue."""

    def __init__(self, path, data):
        self.path, self.data, self.pos = path, data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise SourceError(self.path, "ends inside a record")
        value = struct.unpack_from(fmt, self.data, self.pos)[0]
        self.pos += size
        return value

    def i32(self):
        return self.take(">i")

    def f64(self):
        return self.take(">d")

    def text(self):
        n = self.take(">I")
        if n == 0xFFFFFFFF:
            return ""
        if n % 2 or self.pos + n > len(self.data):
            raise SourceError(self.path, "bad text at byte %d" % self.pos)
        s = self.data[self.pos:self.pos + n].decode("utf-16-be")
        self.pos += n
        return s.strip()


INT_IDS = ["NGC", "IC", "M", "C", "B", "SH2", "VDB", "RCW", "LDN", "LBN", "CR", "MEL", "PGC",
           "UGC"]


def read_dso(path):
    try:
        with gzip.open(need(path), "rb") as f:
            data = f.read()
    except (OSError, EOFError) as e:
        raise SourceError(path, "not a gzip file (%s)" % e)
    s = DataStream(path, data)
    version = s.text()
    s.text()  # edition
    if not version.startswith("3."):
        raise SourceError(path, "catalogue version %r, expected 3.x" % version)
    objects = []
    while s.pos < len(data):
        o = {"id": s.i32(), "ra": s.f64(), "dec": s.f64(), "bmag": s.f64(), "vmag": s.f64()}
        o["type"] = s.i32()
        o["mtype"] = s.text()
        o["major"], o["minor"] = s.f64(), s.f64()
        s.i32()  # orientation
        for _ in range(6):
            s.f64()  # redshift, parallax, distance and their errors
        for key in INT_IDS:
            o[key] = s.i32()
        o["CED"] = s.text()
        o["ARP"], o["VV"] = s.i32(), s.i32()
        for key in ("PK", "PNG", "SNRG", "ACO", "HCG", "ESO", "VDBH"):
            o[key] = s.text()
        for key in ("DWB", "TR", "ST", "RU", "VDBHA"):
            o[key] = s.i32()
        if not 0 <= o["type"] < len(DSO_TYPES) or not -4.0 < o["dec"] < 4.0 \
                or not -10.0 < o["ra"] < 10.0:
            raise SourceError(path, "record %d does not read as an object" % len(objects))
        objects.append(o)
    if len(objects) < 10000:
        raise SourceError(path, "only %d objects" % len(objects))
    return objects


def read_dso_names(path):
    names = defaultdict(list)
    for n, line in enumerate(read_text(path), 1):
        if line.startswith("#") or not line.strip():
            continue
        m = re.match(r'^(.{5})(.{15})\s*_\("([^"]+)"\)', line)
        if not m:
            raise SourceError(path, "line %d is not prefix, number, _(\"name\")" % n)
        key = (m.group(1).strip(), m.group(2).strip())
        text = plain_name(m.group(3))
        if text.isascii() and text not in UNUSED_NAMES:
            names[key].append(text)
    for key, name in PREFERRED_NAMES.items():
        names[key] = [name] + [n for n in names[key] if n != name]
    return names


def plain_name(text):
    """'η Car Nebula' -> 'eta Car Nebula', 'Dragon’s Head' -> "Dragon's Head"."""
    for g, latin in GREEK.items():
        text = text.replace(g, latin)
    return text.replace("’", "'").replace("‘", "'")


def drop_shared_names(names, objects):
    """A name given to more than one object names a group (the Leo Triplet,
    Markarian's Chain) or is ambiguous: it names none of them."""
    holder = {}
    for o in objects:
        for key in NAMED_KEYS:
            if o.get(key):
                holder.setdefault((key, str(o[key])), id(o))
    owners = defaultdict(set)
    for key, given in names.items():
        for n in given:
            owners[n].add(holder.get(key, key))
    return {key: [n for n in given if len(owners[n]) == 1] for key, given in names.items()}


# Names observers use, before the names file's own first choice.
PREFERRED_NAMES = {("NGC", "3372"): "Eta Carinae Nebula", ("NGC", "5139"): "Omega Centauri",
                   ("MEL", "20"): "Alpha Persei Cluster"}
# Names the names file gives that observers do not use for the object (a
# part of it, or a nickname from a single book).
UNUSED_NAMES = {"Homunculus Nebula", "Crab Globular Cluster", "Spider Globular Cluster",
                "Blowdryer Galaxy", "Little Cloud of Pirates"}

# Published visual magnitudes where the sources have none: the R CrA nebula
# (C68) and the Coalsack (C99), which as a dark nebula has no brightness of
# its own; it takes the naked-eye Milky Way's around it, as observing lists do.
PUBLISHED_MAGNITUDES = {("NGC", 6729): 9.7, ("C", 99): 6.0}

# The filter selects Messier and Caldwell objects by five types; the finer
# class of the others goes to Info.
# Clusters in nebulosity that observers seek as clusters (the Pleiades).
CLUSTER_FIRST = {("M", 45)}
FILTER_TYPES = {"Galaxy", "Globular Cluster", "Open Cluster", "Planetary Nebula", "Nebula"}
FILTER_TYPE_OF = {"Cluster Nebulosity": "Nebula", "Supernova Remnant": "Nebula",
                  "Dark Nebula": "Nebula", "Star Cloud": "Open Cluster",
                  "Stellar Association": "Open Cluster", "Asterism": "Open Cluster",
                  "Quasar": "Galaxy", "Galaxy Cluster": "Galaxy"}


def dso_type(o):
    typ = DSO_TYPES[o["type"]]
    # Stellarium files the Milky Way's star clouds (M 24) as clusters.
    if typ == "Open Cluster" and "cloud" in o["mtype"].lower():
        return "Star Cloud"
    return typ


def dso_info(o):
    parts = [size_text(o["major"] * 60.0, o["minor"] * 60.0)]
    if o["mtype"] and o["mtype"].isascii():
        parts.append(o["mtype"])
    text = ", ".join(p for p in parts if p)
    return text[:MAX_LEN["Info"]] if text else None


# (category, key in the catalogue, prefix in the names file)
MAIN_CATALOGS = [("Messier", "M", "M"), ("Caldwell", "C", "C"), ("NGC", "NGC", "NGC"),
                 ("IC", "IC", "IC")]
DEEP_CATALOGS = [("Collinder", "CR", "CR"), ("Melotte", "MEL", "MEL"), ("Trumpler", "TR", "TR"),
                 ("Stock", "ST", "ST"), ("Ruprecht", "RU", "RU"), ("Barnard", "B", "B"),
                 ("Sharpless", "SH2", "SH2"), ("van den Bergh", "VDB", "VDB"),
                 ("LBN", "LBN", "LBN"), ("Abell", "ACO", "ACO"), ("Hickson", "HCG", "HCG"),
                 ("Arp", "ARP", "ARP"), ("UGC", "UGC", "UGC"), ("PK", "PK", "PK")]
SHORT = {"M": "M", "C": "C", "NGC": "NGC", "IC": "IC"}


# KStars' object kinds in OpenNGC and the Type texts they become.
OPENNGC_TYPES = {0: "Star", 1: "Star", 3: "Open Cluster", 4: "Globular Cluster", 5: "Nebula",
                 6: "Planetary Nebula", 7: "Supernova Remnant", 8: "Galaxy", 13: "Asterism",
                 14: "Galaxy Cluster", 15: "Dark Nebula", 16: "Quasar", 17: "Double Star",
                 18: "Radio Source", 20: "Supernova", 255: "Unknown"}
CATALOG_ID = re.compile(r"^(NGC|IC)(\d{4})([A-Z]?)$")
IDENTIFIER = re.compile(r"^[A-Za-z]+[ -]?[+-]?\d")


def read_openngc(path):
    """OpenNGC as KStars ships it: an SQLite file whose table cat holds one row
    per NGC and IC object (positions J2000 in degrees, axes in arcminutes)."""
    import sqlite3
    try:
        db = sqlite3.connect("file:%s?mode=ro" % need(path), uri=True)
        rows = db.execute("SELECT type, ra, dec, magnitude, long_name, catalog_identifier, "
                          "major_axis, minor_axis FROM cat").fetchall()
        db.close()
    except sqlite3.Error as e:
        raise SourceError(path, "not a readable OpenNGC catalogue (%s)" % e)
    best = {}
    for typ, ra, dec, mag, long_name, ident, major, minor in rows:
        m = CATALOG_ID.match(ident or "")
        if not m:
            continue
        if typ not in OPENNGC_TYPES or ra is None or dec is None:
            raise SourceError(path, "object %s does not read as an object" % ident)
        key = (m.group(1), int(m.group(2)))
        # One row per number: the object itself before its lettered parts.
        if key in best and not (best[key][0] and not m.group(3)):
            continue
        best[key] = (m.group(3), {"type": OPENNGC_TYPES[typ], "ra": (ra / 15.0) % 24.0,
                                  "dec": dec, "mag": mag, "long_name": long_name or "",
                                  "major": major, "minor": minor})
    counts = {cat: sum(1 for k in best if k[0] == cat) for cat in ("NGC", "IC")}
    if counts["NGC"] < 7000 or counts["IC"] < 5000:
        raise SourceError(path, "only %(NGC)d NGC and %(IC)d IC objects" % counts)
    return {k: v[1] for k, v in best.items()}


def size_text(major, minor):
    if not major or major <= 0:
        return None
    if minor and minor > 0:
        return "%s' x %s'" % (num(round(major, 1)), num(round(minor, 1)))
    return "%s'" % num(round(major, 1))


NAMED_KEYS = ("M", "C", "NGC", "IC") + tuple(k for _c, k, _p in DEEP_CATALOGS)


def openngc_record(o, openngc):
    for key in ("NGC", "IC"):
        if o and o[key] > 0 and (key, o[key]) in openngc:
            return openngc[(key, o[key])]
    return None


def object_type(o, x):
    """The type of an object from the catalogue that classifies it: OpenNGC
    for NGC and IC objects, refined by stellarium's finer classes where the
    two agree; stellarium's own for the others."""
    finer = dso_type(o) if o and DSO_TYPES[o["type"]] not in ("Unknown", "Region") else None
    if not x or x["type"] == "Unknown":
        return finer or (x["type"] if x else "Unknown")
    refines = {"Open Cluster": ("Cluster Nebulosity", "Stellar Association", "Star Cloud"),
               "Nebula": ("Cluster Nebulosity", "Dark Nebula", "Supernova Remnant"),
               "Star": ("Double Star",)}
    return finer if finer in refines.get(x["type"], ()) else x["type"]


def object_magnitude(o, x, keys=()):
    """The visual magnitude where a source has one, else the blue one, as
    text; None for a dark nebula (its number there is its opacity)."""
    for key in keys:
        if key in PUBLISHED_MAGNITUDES:
            return magnitude_text(PUBLISHED_MAGNITUDES[key], 1)
    if o:
        if DSO_TYPES[o["type"]] == "Dark Nebula":
            return None
        for field in ("vmag", "bmag"):
            if o[field] < 50.0:
                return magnitude_text(o[field], 1)
    if x and x["mag"] is not None and x["mag"] < 50.0:
        return magnitude_text(x["mag"], 1)
    return None


def object_keys(o, category=None, number=None):
    keys = [(k, o[k]) for k in ("M", "C", "NGC", "IC") if o and o[k] > 0]
    return keys + ([(category, number)] if category else [])


DESIGNATION = re.compile(r"^(M|C|NGC|IC) \d+$")


def unique_names(rows):
    """Drops a common name that two rows of one table share (a pair's or a
    group's name, such as the Mice Galaxies): it names neither."""
    name_at = CATALOG_FIELDS.index("Name")
    count = defaultdict(int)
    for r in rows:
        for part in (r[name_at] or "").split(", "):
            count[part] += 1
    for r in rows:
        if r[name_at]:
            parts = [p for p in r[name_at].split(", ") if DESIGNATION.match(p) or count[p] == 1]
            r[name_at] = ", ".join(parts) or None
    return rows


def deep_sky_tables(objects, names, openngc, cons):
    names = drop_shared_names(names, objects)

    def common(o):
        out = []
        for key in NAMED_KEYS:
            v = o.get(key)
            if v:
                out += names.get((key, str(v)), [])
        return out

    def designations(o, skip):
        return ["%s %s" % (SHORT[k], o[k]) for k in ("M", "C", "NGC", "IC")
                if k != skip and o[k]]

    # One stellarium record per Messier, Caldwell, NGC and IC number: the one
    # with a magnitude, so that the object reads alike in every table.
    chosen = {}
    for o in objects:
        mag = object_magnitude(o, None)
        rank = (0 if o["M"] or o["C"] else 1, float(mag) if mag else 99.0)
        for key in ("M", "C", "NGC", "IC"):
            n = o[key]
            if n > 0 and ((key, n) not in chosen or rank < chosen[(key, n)][0]):
                chosen[(key, n)] = (rank, o)
    chosen = {k: o for k, (_rank, o) in chosen.items()}

    tables = {}
    for category, key, _prefix in MAIN_CATALOGS[:2]:
        rows = []
        for (k, n), o in sorted(chosen.items(), key=lambda i: (i[0][0], i[0][1])):
            if k != key:
                continue
            x = openngc_record(o, openngc)
            typ = object_type(o, x)
            info = dso_info(o)
            if (key, n) in CLUSTER_FIRST:
                info = ", ".join(p for p in (typ, info) if p)[:MAX_LEN["Info"]]
                typ = "Open Cluster"
            elif typ in FILTER_TYPE_OF:
                info = ", ".join(p for p in (typ, info) if p)[:MAX_LEN["Info"]]
                typ = FILTER_TYPE_OF[typ]
            ra, dec = (math.degrees(o["ra"]) / 15.0) % 24.0, math.degrees(o["dec"])
            rows.append(catalog_row(category, n, join_names(common(o)[:1] + designations(o, key)),
                                    typ, cons.name(ra, dec),
                                    object_magnitude(o, x, object_keys(o, key, n)), info,
                                    ra, dec))
        tables[category] = rows

    # NGC and IC from OpenNGC, named as stellarium names them.
    for category in ("NGC", "IC"):
        rows = []
        for (cat, n), x in sorted(openngc.items()):
            if cat != category:
                continue
            o = chosen.get((cat, n))
            given = common(o)[:1] + designations(o, category) if o else \
                names.get((cat, str(n)), [])[:1]
            given += [plain_name(p.strip()) for p in x["long_name"].split(",")
                      if not IDENTIFIER.match(p.strip())]
            given = [g for g in given if g.isascii() and g not in UNUSED_NAMES]
            ra, dec = x["ra"], x["dec"]
            # OpenNGC's placeholder for an object it cannot place: take
            # stellarium's place, or leave the object out.
            if ra == 0.0 and dec == 0.0:
                if not o:
                    continue
                ra, dec = (math.degrees(o["ra"]) / 15.0) % 24.0, math.degrees(o["dec"])
            info = ", ".join(p for p in (size_text(x["major"], x["minor"]),
                                         o["mtype"] if o and o["mtype"].isascii() else "") if p)
            rows.append(catalog_row(category, n, join_names(given), object_type(o, x),
                                    cons.name(ra, dec),
                                    object_magnitude(o, x, object_keys(o, cat, n)),
                                    info[:MAX_LEN["Info"]] or None, ra, dec))
        tables[category] = unique_names(rows)

    rows = []
    for category, key, _prefix in DEEP_CATALOGS:
        seen = set()
        for o in objects:
            n = o[key]
            if not n or str(n) in seen or len(str(n)) > 10:
                continue
            x = openngc_record(o, openngc)
            mag = object_magnitude(o, x, object_keys(o))
            # Keep the galaxies and galaxy clusters a visual observer can reach.
            if key in ("UGC", "ACO") and (mag is None or float(mag) > 14.0):
                continue
            seen.add(str(n))
            ra, dec = (math.degrees(o["ra"]) / 15.0) % 24.0, math.degrees(o["dec"])
            rows.append(catalog_row(category, n, join_names(common(o)[:1] + designations(o, None)),
                                    object_type(o, x), cons.name(ra, dec), mag, dso_info(o),
                                    ra, dec))
    tables["DeepSky"] = rows
    return tables


# ---------------------------------------------------------------- output

def check_rows(table, fields, rows):
    for r in rows:
        if len(r) != len(fields):
            raise RuntimeError("%s: row of %d fields" % (table, len(r)))
        for f, v in zip(fields, r):
            if v is None:
                continue
            if "\t" in v or "\n" in v or (f in MAX_LEN and len(v) > MAX_LEN[f]):
                raise RuntimeError("%s: bad %s %r" % (table, f, v))


def write_tables(out_dir, tables):
    os.makedirs(out_dir, exist_ok=True)
    temps = []
    try:
        for table, (fields, rows) in tables.items():
            check_rows(table, fields, rows)
            path = os.path.join(out_dir, table + ".tsv")
            temp = path + ".part"
            with open(temp, "w", encoding="utf-8", newline="\n") as f:
                f.write("\t".join(fields) + "\n")
                for r in rows:
                    f.write("\t".join("" if v is None else v for v in r) + "\n")
            temps.append((temp, path))
        for temp, path in temps:
            os.replace(temp, path)
    finally:
        for temp, _path in temps:
            if os.path.exists(temp):
                os.remove(temp)


def convert(st, ks, xp, out_dir):
    cons = Constellations(os.path.join(st, "data", "constellation_boundaries.dat"),
                          os.path.join(st, "skycultures", "western",
                                       "constellation_names.eng.fab"))
    objects = read_dso(os.path.join(st, "nebulae", "default", "catalog.dat"))
    names = read_dso_names(os.path.join(st, "nebulae", "default", "names.dat"))
    openngc = read_openngc(os.path.join(ks, "OpenNGC.kscat"))
    dso = deep_sky_tables(objects, names, openngc, cons)
    stars, faint = load_stars(st, ks)
    bright = read_bright_stars(os.path.join(xp, "stars", "BSC"))
    alone = attach_bright_stars(stars, bright, read_variables(
        os.path.join(st, "stars", "default", "gcvs_hip_part.dat")))
    star_rows, double_rows = star_tables(stars, faint, cons,
                                         os.path.join(st, "stars", "default",
                                                      "wds_hip_part.dat"), alone)
    map_rows = map_star_rows(stars, os.path.join(st, "skycultures", "western",
                                                 "star_names.fab"))
    tables = {
        "MessierObjects": (CATALOG_FIELDS, dso["Messier"]),
        "CaldwellObjects": (CATALOG_FIELDS, dso["Caldwell"]),
        "NGCObjects": (CATALOG_FIELDS, dso["NGC"]),
        "ICObjects": (CATALOG_FIELDS, dso["IC"]),
        "DeepSpaceObjects": (CATALOG_FIELDS, dso["DeepSky"]),
        "StarObjects": (CATALOG_FIELDS, star_rows),
        "DoubleStarObjects": (CATALOG_FIELDS, double_rows),
        "MapStars": (MAPSTAR_FIELDS, map_rows),
        "BrightStars": (BRIGHT_STAR_FIELDS, bright_star_rows(bright)),
    }
    write_tables(out_dir, tables)
    return {t: len(r) for t, (_f, r) in tables.items()}


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--stellarium", required=True, help="usr/share/stellarium of stellarium-data")
    p.add_argument("--kstars", required=True, help="usr/share/kstars of kstars-data")
    p.add_argument("--xplanet", required=True, help="usr/share/xplanet of xplanet")
    p.add_argument("--out", required=True, help="the folder of the source tables")
    a = p.parse_args(argv)
    try:
        counts = convert(a.stellarium, a.kstars, a.xplanet, a.out)
    except SourceError as e:
        print("convert.py: %s" % e, file=sys.stderr)
        return 1
    for table, n in counts.items():
        print("%-18s %7d rows" % (table, n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
