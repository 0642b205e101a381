"""Checks of the converter that need no package files: a missing or damaged
source stops it with a message naming the file, and no table is half written.

Run: python3 -m unittest -v test_convert   (in tools/catalog)
"""

import contextlib
import gzip
import io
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


if __name__ == "__main__":
    unittest.main()
