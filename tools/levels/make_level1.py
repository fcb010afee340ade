#!/usr/bin/env python3
"""Writes assets/scenes/Level1.json: the scene every challenge level is played in.

"LevelsHandler" (LevelsHandlerScript) spawns the layout of "C_Level" from its fifteen layout templates and puts
the selected vehicle on that level's start point under "CarsPositions"; the rest of the scene (vehicles, control
sets, run controller, HUD and dialogs, sounds) comes from level_scene.py. The layouts and start points come from
layout_catalog.py. Run it from the repository root after changing it; the scene file is committed (a test checks it is
up to date).
"""
import json

import level_scene
from layout_catalog import challenge_layouts, challenge_start_points


def main(out="assets/scenes/Level1.json"):
    layouts, starts = challenge_layouts(), challenge_start_points()
    assert len(layouts) == 15 and len(starts) == 15, "fifteen challenge layouts and start points"
    layout_objects = [
        {"name": "LevelsHandler", "components": [{"type": "LevelsHandlerScript", "fields": {
            "CarsPositions": "CarsPositions", "Levels": list(layouts)}}]},
        level_scene.start_points(starts),
    ]
    scene = {"objects": level_scene.level_objects(layout_objects, level_scene.template_children_of())}
    with open(out, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    import sys
    main(*sys.argv[1:2])  # an optional other output file (the test that the committed scene is up to date)
