#!/usr/bin/env python3
"""The track-piece generator: turns every layout file in tools/levels/layouts/ into a layout template.

For layouts/NAME.json it writes
    assets/templates/levels/NAME.json   the layout: environment, ground, track, racing line, hurdles,
                                        checkpoint lights, finish zone, spinners and scenery
    assets/meshes/levels/NAME/*.json    the track's meshes, one per surface colour
The track collides as one static triangle mesh; every surface colour draws in one call.

Run from the repository root:  python3 tools/levels/make_layouts.py [--check] [LAYOUT.json ...]
--check writes nothing and fails when a committed file differs from what the layout files make.
A bad layout file stops the run with an error naming the file, the layout and the field.
"""
import glob
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from layout_file import LayoutError, load_layout  # noqa: E402
from pieces import BUILDERS, ROAD_LIFT, Layout, default_speed  # noqa: E402
from scenery import environment, ground, horizon, make_buckets, scatter  # noqa: E402
from track_geometry import Cursor, merged_mesh_json  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
LAYOUT_DIR = os.path.join(HERE, "layouts")


def template_name(stem):
    return "".join(part.capitalize() for part in stem.replace("_", " ").split()) if "_" in stem else \
        stem[:1].upper() + stem[1:]


def build(layout_data):
    """Builds one checked layout; returns (template dict, {mesh file name: mesh dict})."""
    stem = layout_data["stem"]
    width = layout_data["width"]
    layout = Layout(make_buckets(layout_data["theme"]), width)
    pos = layout_data["start"]["position"]
    heading = layout_data["start"]["rotation"][1]
    cursor = Cursor((pos[0], ROAD_LIFT, pos[2]), heading)
    # The line starts just ahead of the vehicle, so the first target is in front of it.
    for piece in layout_data["pieces"]:
        kmh = piece["speed"] or default_speed(piece["piece"], piece["params"], layout_data["speed"])
        cursor = BUILDERS[piece["piece"]](layout, cursor, piece["params"], kmh)

    # Two meshes with vertex colours: what casts shadows (road, walls, planks, rails) and the flat paint on top.
    meshes, drawers, col_v, col_i = {}, [], [], []
    for name, shadows in (("Surfaces", True), ("Paint", False)):
        group = [b for b in layout.buckets.values() if b.indices and b.shadows == shadows]
        if not group:
            continue
        mesh_path = f"meshes/levels/{stem}/{name.lower()}.json"
        meshes[mesh_path] = merged_mesh_json(group)
        drawers.append({"name": name, "components": [{"type": "MeshDrawer", "fields": {
            "mesh": mesh_path, "material": {"color": [1, 1, 1, 1]}, "castShadows": shadows,
            "receiveShadows": True}}]})
    for bucket in layout.buckets.values():
        if bucket.collide and bucket.indices:
            base = len(col_v)
            col_v += bucket.positions
            col_i += [base + i for i in bucket.indices]
    r = lambda x: round(x, 3)
    track = {"name": "Track", "components": [{"type": "MeshCollider", "fields": {
        "vertices": [[r(c) for c in p] for p in col_v], "indices": col_i,
        "material": {"name": "road", "friction": 0.9, "bounciness": 0.0}}}], "children": drawers}

    xs = [p[0] for p, _ in layout.centre]
    zs = [p[2] for p, _ in layout.centre]
    centre = ((min(xs) + max(xs)) / 2, 0, (min(zs) + max(zs)) / 2)
    extent = max(max(xs) - min(xs), max(zs) - min(zs))

    points = [[r(c) for c in p] for p, _ in layout.waypoints]
    speeds = [round(s, 2) for _, s in layout.waypoints]
    line = {"name": "RacingLine", "components": [{"type": "RacingLine", "fields": {
        "points": points, "speeds": speeds}}]}
    scenery = {"name": "Scenery", "children": scatter(layout_data["theme"], layout_data["seed"], layout.centre) +
               horizon(layout_data["theme"], layout_data["seed"], centre, extent)}
    template = {"name": template_name(stem), "components": [
        {"type": "LayoutCountdown", "fields": {"levelTime": layout_data["time"]}}], "children": [
        track, environment(layout_data["theme"]), *ground(layout_data["theme"], centre, extent), line,
        {"name": "Course", "children": layout.objects}, scenery]}
    return template, meshes


def dump(obj, depth=0):
    """JSON with one object field per line but every list of plain values (vectors, colours, the collision
    mesh) on one line, so the templates stay readable and small."""
    pad = " " * (depth + 1)
    if isinstance(obj, dict):
        if not obj:
            return "{}"
        items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {dump(v, depth + 1)}" for k, v in obj.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * depth + "}"
    if isinstance(obj, list) and any(isinstance(v, (dict, list)) for v in obj):
        if all(isinstance(v, list) and not any(isinstance(x, (dict, list)) for x in v) for v in obj):
            return json.dumps(obj, separators=(",", ":"))
        return "[\n" + ",\n".join(pad + dump(v, depth + 1) for v in obj) + "\n" + " " * depth + "]"
    return json.dumps(obj, ensure_ascii=False, separators=(", ", ": ") if isinstance(obj, list) else None)


def compact(obj):
    return json.dumps(obj, separators=(",", ":")) + "\n"


def main(argv):
    check = "--check" in argv
    files = [a for a in argv if not a.startswith("--")] or sorted(glob.glob(os.path.join(LAYOUT_DIR, "*.json")))
    outputs = {}
    try:
        for path in files:
            data = load_layout(path)
            template, meshes = build(data)
            outputs[f"assets/templates/levels/{data['stem']}.json"] = dump(template) + "\n"
            for mesh_path, mesh in meshes.items():
                outputs[f"assets/{mesh_path}"] = compact(mesh)
    except LayoutError as e:
        print(f"error: {e}", file=sys.stderr)
        return 2
    stale = []
    for rel, text in outputs.items():
        path = os.path.join(ROOT, rel)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(rel)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    # Mesh files a layout no longer makes (a surface it dropped) go, so nothing unused stays committed.
    for stem in {os.path.basename(rel).removesuffix(".json") for rel in outputs if rel.startswith("assets/templates/")}:
        mesh_dir = os.path.join(ROOT, "assets", "meshes", "levels", stem)
        for name in sorted(os.listdir(mesh_dir)) if os.path.isdir(mesh_dir) else []:
            rel = f"assets/meshes/levels/{stem}/{name}"
            if rel not in outputs:
                stale.append(rel)
                if not check:
                    os.remove(os.path.join(ROOT, rel))
    if check and stale:
        print("out of date (run tools/levels/make_layouts.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"{len(files)} layouts, {len(outputs)} files, {len(stale)} {'stale' if check else 'written'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
