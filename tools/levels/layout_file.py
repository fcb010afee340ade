"""Reads and checks one layout file (tools/levels/layouts/*.json), the data a designer edits.

A layout file:
    {
      "name": "Challenge 3",              shown in errors and logs
      "time": 70,                          the level's countdown, s (LevelTime before the level's bonus)
      "theme": "meadow",                   scenery: one of scenery.THEMES
      "seed": 3,                           optional, places the scenery (default: from the file name)
      "width": 6,                          optional, road width, m (default 6)
      "speed": 40,                         optional, racing line speed on plain road, km/h (default 40)
      "start": {"position": [x, y, z],     where the vehicle starts, m (y: height above the ground)
                "rotation": [x, y, z]},    Euler angles, degrees; y is the heading the track starts along
      "pieces": [ {"piece": "straight", "length": 30}, ... ]   ends with exactly one "finish"
    }
Every mistake is a LayoutError that names the file, the layout and the field.
"""
import json
import math
import os

from pieces import PARAMS, REQUIRED, SPEED_RANGE
from scenery import THEMES


class LayoutError(Exception):
    def __init__(self, path, layout, field, message):
        super().__init__(f'{path}: layout "{layout}": {field}: {message}')


def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def _vec3(v):
    return isinstance(v, list) and len(v) == 3 and all(_number(c) for c in v)


def load_layout(path):
    """Returns the checked layout as a dict (defaults filled in) or raises LayoutError."""
    stem = os.path.splitext(os.path.basename(path))[0]
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except OSError as e:
        raise LayoutError(path, stem, "file", f"cannot be read ({e.strerror})") from None
    except (json.JSONDecodeError, UnicodeDecodeError) as e:
        raise LayoutError(path, stem, "file", f"is not valid JSON ({e})") from None
    if not isinstance(data, dict):
        raise LayoutError(path, stem, "file", "must hold one JSON object")
    name = data.get("name", stem)
    if not isinstance(name, str) or not name:
        raise LayoutError(path, stem, "name", "must be a non-empty text")

    def fail(field, message):
        raise LayoutError(path, name, field, message)

    known = {"name", "time", "theme", "seed", "width", "speed", "start", "pieces"}
    for key in data:
        if key not in known:
            fail(key, f"is not a layout field (known: {', '.join(sorted(known))})")

    def number(field, default, lo, hi):
        v = data.get(field, default)
        if v is REQUIRED:
            fail(field, "is missing")
        if not _number(v) or not lo <= v <= hi:
            fail(field, f"must be a number from {lo} to {hi}, not {json.dumps(v)}")
        return v

    out = {"name": name, "file": path, "stem": stem}
    out["time"] = number("time", REQUIRED, 10, 900)
    out["width"] = number("width", 6, 3, 16)
    out["speed"] = number("speed", 40, SPEED_RANGE[0], SPEED_RANGE[1])
    seed = data.get("seed", sum(ord(c) for c in stem))
    if not isinstance(seed, int) or isinstance(seed, bool):
        fail("seed", f"must be a whole number, not {json.dumps(seed)}")
    out["seed"] = seed
    theme = data.get("theme")
    if theme not in THEMES:
        fail("theme", f"must be one of {', '.join(sorted(THEMES))}, not {json.dumps(theme)}")
    out["theme"] = theme

    start = data.get("start")
    if start is None:
        fail("start", "is missing: a layout needs a start point {\"position\": [x, y, z], \"rotation\": [x, y, z]}")
    if not isinstance(start, dict):
        fail("start", "must be an object with \"position\" and \"rotation\"")
    for key in start:
        if key not in ("position", "rotation"):
            fail(f"start.{key}", "is not a start field (known: position, rotation)")
    for key in ("position", "rotation"):
        if key not in start:
            fail(f"start.{key}", "is missing")
        if not _vec3(start[key]):
            fail(f"start.{key}", f"must be three numbers [x, y, z], not {json.dumps(start[key])}")
    if not 0.2 <= start["position"][1] <= 3:
        fail("start.position", f"y must be 0.2 to 3 m above the ground, not {start['position'][1]}")
    if abs(start["rotation"][0]) > 30 or abs(start["rotation"][2]) > 30:
        fail("start.rotation", "x and z (pitch and roll) must stay within 30 degrees of level")
    out["start"] = {"position": list(start["position"]), "rotation": list(start["rotation"])}

    pieces = data.get("pieces")
    if not isinstance(pieces, list) or not pieces:
        fail("pieces", "must be a non-empty list of pieces")
    checked = []
    for i, piece in enumerate(pieces):
        where = f"pieces[{i}]"
        if not isinstance(piece, dict):
            fail(where, "must be an object such as {\"piece\": \"straight\", \"length\": 20}")
        kind = piece.get("piece")
        if kind not in PARAMS:
            fail(f"{where}.piece", f"unknown piece {json.dumps(kind)} (known: {', '.join(sorted(PARAMS))})")
        allowed = PARAMS[kind]
        params = {}
        for key, value in piece.items():
            if key in ("piece", "speed"):
                continue
            if key not in allowed:
                known_keys = ", ".join(sorted(list(allowed) + ["speed"]))
                fail(f"{where}.{key}", f"is not a parameter of \"{kind}\" (known: {known_keys})")
        for key, (kind_of, default, lo, hi, unit) in allowed.items():
            value = piece.get(key, default)
            if value is REQUIRED:
                fail(f"{where}.{key}", f"is missing ({unit})")
            if kind_of == "side":
                if value not in ("left", "right"):
                    fail(f"{where}.{key}", f"must be \"left\" or \"right\", not {json.dumps(value)}")
            elif kind_of == "int":
                if not isinstance(value, int) or isinstance(value, bool) or not lo <= value <= hi:
                    fail(f"{where}.{key}", f"must be a whole number from {lo} to {hi} ({unit}), not {json.dumps(value)}")
            else:
                if not _number(value) or not lo <= value <= hi:
                    fail(f"{where}.{key}", f"must be a number from {lo} to {hi} ({unit}), not {json.dumps(value)}")
            params[key] = value
        if kind in ("curve", "banked") and params["angle"] == 0:
            fail(f"{where}.angle", "must not be 0 (use a straight)")
        if "speed" in piece:
            s = piece["speed"]
            if not _number(s) or not SPEED_RANGE[0] <= s <= SPEED_RANGE[1]:
                fail(f"{where}.speed", f"must be a number from {SPEED_RANGE[0]} to {SPEED_RANGE[1]} km/h, not {json.dumps(s)}")
        checked.append({"piece": kind, "params": params, "speed": piece.get("speed")})
    finishes = [i for i, p in enumerate(checked) if p["piece"] == "finish"]
    if not finishes:
        fail("pieces", "has no \"finish\" piece: a layout ends in a parking bay")
    if finishes != [len(checked) - 1]:
        fail(f"pieces[{finishes[0]}]", "\"finish\" must be the last piece, and there must be only one")
    out["pieces"] = checked
    return out
