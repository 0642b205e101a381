"""Checks of the converter that need no package files: a missing or damaged
source stops it with a message naming the file, and no table is half written.

Run: python3 -m unittest -v test_convert   (in tools/catalog)
"""

import contextlib
import gzip
import io
import math
import os
import struct
import tempfile
import unittest

import convert


class TempTree(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.root = self._tmp.name
        self.out = os.path.join(self.root, "out")
        os.makedirs(self.out)

    def tearDown(self):
        self._tmp.cleanup()

    def put(self, rel, data):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
        return path

    def run_main(self):
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            code = convert.main(["--stellarium", os.path.join(self.root, "st"),
                                 "--kstars", os.path.join(self.root, "ks"),
                                 "--xplanet", os.path.join(self.root, "xp"), "--out", self.out])
        return code, err.getvalue()


class SourceFaults(TempTree):
    def setUp(self):
        super().setUp()
        # An old table that a failed run must leave alone.
        self.old = self.put("out/NGCObjects.tsv", "old\n")

    def assert_untouched(self):
        with open(self.old) as f:
            self.assertEqual(f.read(), "old\n")
        self.assertEqual(sorted(os.listdir(self.out)), ["NGCObjects.tsv"])

    def test_missing_file_is_named(self):
        code, err = self.run_main()
        self.assertEqual(code, 1)
        # The first file the converter reads is named, with its full path.
        self.assertIn(os.path.join(self.root, "st", "skycultures", "western",
                                   "constellation_names.eng.fab") + ": missing", err)
        self.assert_untouched()

    def test_damaged_file_is_named(self):
        path = self.put("st/data/constellation_boundaries.dat", "3 1.0 2.0 oops\n")
        names = "\n".join('%s\t"%s"\t_("%s")' % (a, a, a) for a in
                          ["C%02d" % i for i in range(87)] + ["Ser"])
        self.put("st/skycultures/western/constellation_names.eng.fab", names)
        code, err = self.run_main()
        self.assertEqual(code, 1)
        self.assertIn(path, err)
        self.assert_untouched()

    def test_star_file_of_another_kind_is_named(self):
        path = self.put("stars_0_0v0_8.cat", struct.pack("<8i", 1, 0, 0, 8, 0, 0, 1, 1))
        with self.assertRaises(convert.SourceError) as caught:
            convert.read_star_file(path)
        self.assertIn(path, str(caught.exception))

    def test_star_file_cut_short_is_named(self):
        header = struct.pack("<8i", convert.STAR_MAGIC - (1 << 32), 0, 0, 8, 0, -2000, 12800, 256)
        zones = struct.pack("<20I", *([1] + [0] * 19))
        path = self.put("stars_0_0v0_8.cat", header + zones + b"\0" * 27)
        with self.assertRaises(convert.SourceError) as caught:
            convert.read_star_file(path)
        self.assertIn(path, str(caught.exception))
        self.assertIn("length", str(caught.exception))

    def test_object_catalogue_cut_short_is_named(self):
        def text(s):
            b = s.encode("utf-16-be")
            return struct.pack(">I", len(b)) + b
        record = struct.pack(">iddddi", 1, 0.1, 0.2, 99.0, 9.0, 0) + text("")
        path = self.put("catalog.dat", gzip.compress(text("3.16") + text("standard") + record))
        with self.assertRaises(convert.SourceError) as caught:
            convert.read_dso(path)
        self.assertIn(path, str(caught.exception))

    def test_object_catalogue_that_is_not_gzip_is_named(self):
        path = self.put("catalog.dat", b"plain text")
        with self.assertRaises(convert.SourceError) as caught:
            convert.read_dso(path)
        self.assertIn(path, str(caught.exception))


class Writing(TempTree):
    def test_a_bad_table_leaves_every_table_as_it_was(self):
        old = self.put("out/MessierObjects.tsv", "old\n")
        good = ["Messier", "        31", "M31", "Galaxy", "Andromeda", "3.4", None,
                "0", "42.74", "+", "41", "16.1"]
        bad = list(good)
        bad[1] = "12345678901"  # eleven characters
        with self.assertRaises(RuntimeError):
            convert.write_tables(self.out, {
                "MessierObjects": (convert.CATALOG_FIELDS, [good]),
                "NGCObjects": (convert.CATALOG_FIELDS, [bad]),
            })
        with open(old) as f:
            self.assertEqual(f.read(), "old\n")
        self.assertEqual(os.listdir(self.out), ["MessierObjects.tsv"])

    def test_tables_are_written_with_header_and_nulls_as_empty_fields(self):
        row = ["Messier", "        31", "M31", "Galaxy", "Andromeda", "3.4", None,
               "0", "42.74", "+", "41", "16.1"]
        convert.write_tables(self.out, {"MessierObjects": (convert.CATALOG_FIELDS, [row])})
        with open(os.path.join(self.out, "MessierObjects.tsv")) as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[0].split("\t"), convert.CATALOG_FIELDS)
        self.assertEqual(lines[1].split("\t")[6], "")


class Positions(unittest.TestCase):
    def test_rounding_never_reads_sixty(self):
        cases = [
            # (RA hours, Dec degrees) -> (hour, minute, sign, degrees, arcminutes)
            ((1.9999999, 10.9999999), (2, 0.0, "+", 11, 0.0)),
            ((23.9999999, -0.0000001), (0, 0.0, "+", 0, 0.0)),
            ((0.712313, 41.268747), (0, 42.74, "+", 41, 16.1)),
            ((6.752477, -16.716116), (6, 45.15, "-", 16, 43.0)),
            ((12.0, 89.9999999), (12, 0.0, "+", 90, 0.0)),
            ((5.0, -0.5), (5, 0.0, "-", 0, 30.0)),
        ]
        for (ra, dec), expected in cases:
            with self.subTest(ra=ra, dec=dec):
                self.assertEqual(convert.split_position(ra, dec), expected)

    def test_offset_position_follows_the_position_angle(self):
        ra, dec = convert.offset_position(0.0, 0.0, 3600.0, 90.0)  # one degree east
        self.assertAlmostEqual(ra * 15.0, 1.0, places=6)
        self.assertAlmostEqual(dec, 0.0, places=6)
        ra, dec = convert.offset_position(0.0, 10.0, 3600.0, 0.0)  # one degree north
        self.assertAlmostEqual(dec, 11.0, places=6)

    def test_designations_are_spelled_in_ascii(self):
        self.assertEqual(convert.designation("α_CMa"), "alpha CMa")
        self.assertEqual(convert.designation("γ1_And"), "gamma1 And")
        self.assertEqual(convert.discoverer_code("Σ_1744"), "STF 1744")
        self.assertEqual(convert.discoverer_code("ΟΣ_38"), "STT 38")
        self.assertEqual(convert.discoverer_code("Σ_I_43"), "STFA 43")
        self.assertEqual(convert.discoverer_code("β_860"), "BU 860")
        self.assertEqual(convert.discoverer_code("φ_78"), "FIN 78")
        self.assertEqual(convert.discoverer_code("λ_10"), "SEE 10")

    def test_magnitudes_never_read_minus_zero(self):
        cases = [((-0.01, 1), "0.0"), ((-0.04, 1), "0.0"), ((-0.05, 1), "-0.1"),
                 ((-0.01, 2), "-0.01"), ((-0.001, 2), "0.00"), ((-1.46, 1), "-1.5"),
                 ((8.4, 1), "8.4")]
        for (value, decimals), expected in cases:
            with self.subTest(value=value, decimals=decimals):
                self.assertEqual(convert.magnitude_text(value, decimals), expected)

    def test_a_star_moves_by_its_proper_motion(self):
        # Groombridge 1830 over the 8.75 years from the Hipparcos epoch.
        star = convert.Star(57939, 11.8822, 37.7209, 6.4)
        before = star.vec
        star.move(4003.98, -5813.62, convert.PM_YEARS)
        moved = convert.separation_arcsec(before, star.vec)
        self.assertAlmostEqual(moved, math.hypot(4003.98, 5813.62) * 8.75 / 1000.0, places=2)
        self.assertLess(star.dec, 37.7209)  # it runs south
        self.assertGreater(star.ra, 11.8822)  # and east


class Names(unittest.TestCase):
    def test_greek_letters_are_spelled_out_and_apostrophes_folded(self):
        self.assertEqual(convert.plain_name("η Car Nebula"), "eta Car Nebula")
        self.assertEqual(convert.plain_name("Dragon’s Head Nebula"), "Dragon's Head Nebula")
        self.assertEqual(convert.bsc_designation("  9Alp CMa"), "alpha CMa")
        self.assertEqual(convert.bsc_designation("   Alp1Cen"), "alpha1 Cen")
        self.assertEqual(convert.bsc_designation(" 24    Cnc"), "24 Cnc")
        self.assertIsNone(convert.bsc_designation("          "))

    def test_a_name_shared_by_two_objects_names_neither(self):
        def obj(**numbers):
            o = {k: 0 for k in convert.NAMED_KEYS}
            o.update(numbers)
            return o
        objects = [obj(NGC=3623, M=65), obj(NGC=3627, M=66), obj(NGC=224, M=31)]
        names = {("NGC", "3623"): ["Leo Triplet"], ("NGC", "3627"): ["Leo Triplet"],
                 ("M", "31"): ["Andromeda Galaxy"], ("NGC", "224"): ["Andromeda Galaxy"]}
        kept = convert.drop_shared_names(names, objects)
        self.assertEqual(kept[("NGC", "3623")], [])
        self.assertEqual(kept[("NGC", "224")], ["Andromeda Galaxy"])
        rows = [["NGC", "      4485", "Cocoon Galaxy, C 5", None, None, None, None, "0", "1",
                 "+", "2", "3"],
                ["NGC", "      4490", "Cocoon Galaxy", None, None, None, None, "0", "1", "+",
                 "2", "3"]]
        self.assertEqual([r[2] for r in convert.unique_names(rows)], ["C 5", None])


class DeepSky(unittest.TestCase):
    @staticmethod
    def obj(kind, vmag=99.0, bmag=99.0, mtype=""):
        o = {k: 0 for k in convert.NAMED_KEYS}
        o.update({"type": convert.DSO_TYPES.index(kind) if kind in convert.DSO_TYPES else kind,
                  "vmag": vmag, "bmag": bmag, "mtype": mtype})
        return o

    def test_the_catalogue_that_classifies_an_object_gives_its_type(self):
        cases = [
            # (stellarium kind number, OpenNGC type) -> type
            ((21, "Galaxy"), "Galaxy"),                 # a BL Lac object in stellarium
            ((5, "Nebula"), "Nebula"),                  # generic star cluster: the Lagoon
            ((5, "Globular Cluster"), "Globular Cluster"),
            ((5, "Supernova Remnant"), "Supernova Remnant"),
            ((16, "Open Cluster"), "Cluster Nebulosity"),
            ((12, "Nebula"), "Dark Nebula"),
            ((7, "Unknown"), "Globular Cluster"),
            ((7, None), "Globular Cluster"),
        ]
        for (kind, openngc), expected in cases:
            with self.subTest(kind=kind, openngc=openngc):
                x = {"type": openngc, "mag": None} if openngc else None
                self.assertEqual(convert.object_type(self.obj(kind), x), expected)

    def test_the_visual_magnitude_comes_before_the_blue_one(self):
        galaxy = self.obj(0, vmag=8.4, bmag=13.21)
        self.assertEqual(convert.object_magnitude(galaxy, {"mag": 13.21}), "8.4")
        self.assertEqual(convert.object_magnitude(self.obj(0, bmag=10.69), None), "10.7")
        self.assertEqual(convert.object_magnitude(self.obj(5), {"mag": 5.0}), "5.0")
        self.assertIsNone(convert.object_magnitude(self.obj(12, vmag=3.0), None))
        self.assertEqual(convert.object_magnitude(self.obj(19), None, [("NGC", 6729)]), "9.7")


class BrightStars(unittest.TestCase):
    def test_catalogue_numbers_go_to_the_star_at_their_place(self):
        def star(hip, ra, dec, mag, sao=None, hd=None, hr=None):
            s = convert.Star(hip, ra, dec, mag)
            s.sao, s.hd, s.hr = sao, hd, hr
            return s
        # Mizar: the cross-identification gave the companion's numbers to the
        # primary; a faint star far away carries the HR and SAO of another.
        mizar = star(65378, 13.3988, 54.9254, 2.23, sao=28738, hd=116657, hr=5055)
        mizar.components = [star(65378, 13.3989, 54.9215, 3.88)]
        stray = star(56000, 11.0, -80.0, 10.2, sao=179967, hd=1, hr=4443)
        stars = {65378: mizar, 56000: stray}
        bright = [convert.BrightStar(5054, 116656, 28737, 13.3988, 54.9254, 2.27, "zeta1 UMa"),
                  convert.BrightStar(5055, 116657, 28738, 13.3989, 54.9215, 3.95, "zeta2 UMa"),
                  convert.BrightStar(4443, 100286, 179967, 11.5378, -29.2611, 5.1, "17 Crt"),
                  convert.BrightStar(9999, 5, None, 1.0, 1.0, 6.0, None)]
        alone = convert.attach_bright_stars(stars, bright, {})
        self.assertEqual((mizar.sao, mizar.hd, mizar.hr), (28737, 116656, 5054))
        companion = mizar.components[0]
        self.assertEqual((companion.sao, companion.hd, companion.hr), (28738, 116657, 5055))
        self.assertEqual((stray.sao, stray.hr), (None, None))
        # The star no Hipparcos star stands for is taken from the catalogue;
        # one without an SAO number gets no row.
        self.assertEqual([(s.sao, s.hr, s.mag) for s in alone], [(179967, 4443, 5.1)])
        rows = convert.numbered_stars(stars, alone)
        self.assertEqual(sorted(s.sao for s in rows), [28737, 28738, 179967])


if __name__ == "__main__":
    unittest.main()
