#!/usr/bin/env python3
"""Rides one layout without the rest of the level: a designer's preview.

    python3 tools/levels/preview_layout.py challenge07 [OUT_DIR]

writes OUT_DIR (default /tmp/stuntlane-preview) as an asset directory: the game's assets, linked, and a scene
"LayoutPreview" made from Level1 with the practice ground taken out, the layout template placed and every vehicle
on the layout's start point. It prints the command that rides it, for example

    build/ci/app/stuntlane --assets /tmp/stuntlane-preview --scene LayoutPreview --set SelectedCar=5 --autopilot
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from layout_file import LayoutError, load_layout  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    stem = argv[0].removesuffix(".json")
    out = argv[1] if len(argv) > 1 else "/tmp/stuntlane-preview"
    try:
        layout = load_layout(os.path.join(HERE, "layouts", stem + ".json"))
    except LayoutError as e:
        print(f"error: {e}", file=sys.stderr)
        return 2
    assets = os.path.join(ROOT, "assets")
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    for entry in os.listdir(assets):
        if entry == "scenes":
            continue
        link = os.path.join(out, entry)
        if os.path.islink(link):
            os.remove(link)
        if not os.path.exists(link):
            os.symlink(os.path.join(assets, entry), link)
    with open(os.path.join(assets, "scenes", "Level1.json"), encoding="utf-8") as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if o.get("name") not in ("Practice", "Environment")]
    start = layout["start"]
    for o in objects:
        if o.get("name") == "Vehicles":
            for v in o.get("children", []):
                v["position"], v["rotation"] = start["position"], start["rotation"]
    objects.append({"template": f"templates/levels/{stem}.json", "name": stem})
    scene["objects"] = objects
    with open(os.path.join(out, "scenes", "LayoutPreview.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f)
    with open(os.path.join(out, "scenes", "BuildList.json"), "w", encoding="utf-8") as f:
        json.dump({"scenes": [{"name": "LayoutPreview", "file": "scenes/LayoutPreview.json"}]}, f)
    print(f"build/ci/app/stuntlane --assets {out} --scene LayoutPreview --set SelectedCar=5 --autopilot")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
