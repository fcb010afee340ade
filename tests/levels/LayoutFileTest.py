#!/usr/bin/env python3
"""The track-piece generator: committed layouts match their files, and bad layout files fail with an error that
names the file, the layout and the field (never a crash, never a silently broken level)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))

import layout_catalog  # noqa: E402
from layout_file import LayoutError, load_layout  # noqa: E402
from make_layouts import build  # noqa: E402

GOOD = {"name": "Test Ride", "time": 60, "theme": "meadow",
        "start": {"position": [0, 0.6, 0], "rotation": [0, 0, 0]},
        "pieces": [{"piece": "straight", "length": 20}, {"piece": "checkpoint"}, {"piece": "finish"}]}


def variant(change):
    data = json.loads(json.dumps(GOOD))
    change(data)
    return data


class LayoutFiles(unittest.TestCase):
    def load(self, data, raw=None):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "broken.json")
            with open(path, "w") as f:
                f.write(raw if raw is not None else json.dumps(data))
            return load_layout(path), path

    def test_committed_templates_match_the_layout_files(self):
        r = subprocess.run([sys.executable, os.path.join(ROOT, "tools/levels/make_layouts.py"), "--check"],
                           cwd=ROOT, capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_bad_files_name_the_file_the_layout_and_the_field(self):
        cases = [
            ("unknown piece", lambda d: d["pieces"].insert(0, {"piece": "loop", "length": 3}),
             "pieces[0].piece", "unknown piece"),
            ("missing start", lambda d: d.pop("start"), "start", "missing"),
            ("start without rotation", lambda d: d["start"].pop("rotation"), "start.rotation", "missing"),
            ("bad value", lambda d: d["pieces"][0].update(length="long"), "pieces[0].length", "number"),
            ("out of range", lambda d: d["pieces"][0].update(length=-5), "pieces[0].length", "from 1 to 400"),
            ("unknown parameter", lambda d: d["pieces"][0].update(lenght=5), "pieces[0].lenght", "not a parameter"),
            ("missing parameter", lambda d: d["pieces"].insert(0, {"piece": "curve", "radius": 10}),
             "pieces[0].angle", "missing"),
            ("no finish", lambda d: d["pieces"].pop(), "pieces", "finish"),
            ("finish not last", lambda d: d["pieces"].append({"piece": "straight", "length": 5}),
             "pieces[2]", "last"),
            ("bad theme", lambda d: d.update(theme="moon"), "theme", "must be one of"),
            ("missing time", lambda d: d.pop("time"), "time", "missing"),
            ("nan speed", lambda d: d["pieces"][0].update(speed=float("nan")), "pieces[0].speed", "km/h"),
            ("bad side", lambda d: d["pieces"].insert(0, {"piece": "hurdle", "side": "up"}), "pieces[0].side", "left"),
        ]
        for name, change, field, words in cases:
            with self.subTest(name):
                with self.assertRaises(LayoutError) as caught:
                    self.load(variant(change))
                text = str(caught.exception)
                self.assertIn("broken.json", text)
                self.assertIn('layout "Test Ride"', text)
                self.assertIn(f": {field}: ", text)
                self.assertIn(words, text)

    def test_unreadable_json_is_an_error_not_a_crash(self):
        for raw in ("{", "[1, 2]", "\xff\xfe"):
            with self.subTest(raw=raw), self.assertRaises(LayoutError) as caught:
                self.load(None, raw=raw)
            self.assertIn("broken.json", str(caught.exception))

    def test_a_layout_builds_the_objects_the_level_needs(self):
        layout, _ = self.load(GOOD)
        template, meshes = build(layout)
        tags = []

        def walk(o):
            if "tag" in o:
                tags.append(o["tag"])
            for c in o.get("children", []):
                walk(c)
        walk(template)
        self.assertEqual([t for t in tags if t.startswith("FinalPos")],
                         ["FinalPosFirstPoint", "FinalPos2Point", "FinalPos3Point"])
        self.assertEqual(tags.count("checkpointlight"), 1)
        line = next(c for c in template["children"] if c["name"] == "RacingLine")["components"][0]["fields"]
        self.assertEqual(len(line["points"]), len(line["speeds"]))
        self.assertEqual(line["speeds"][-1], 0)  # the line ends at rest in the bay
        self.assertTrue(meshes)

    def test_the_catalog_lists_fifteen_levels_of_each_mode(self):
        for paths, starts, times in ((layout_catalog.challenge_layouts(), layout_catalog.challenge_start_points(),
                                      layout_catalog.challenge_level_times()),
                                     (layout_catalog.free_layouts(), layout_catalog.free_start_points(),
                                      layout_catalog.free_level_times())):
            self.assertEqual(len(paths), 15)
            self.assertEqual(len(starts), 15)
            self.assertEqual(len(times), 15)
            for p in paths:
                self.assertTrue(os.path.exists(os.path.join(ROOT, "assets", p)), p)
            for position, rotation in starts:
                self.assertEqual((len(position), len(rotation)), (3, 3))


if __name__ == "__main__":
    unittest.main()
