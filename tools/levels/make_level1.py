#!/usr/bin/env python3
"""Writes assets/scenes/Level1.json: the scene every challenge level is played in.

"LevelsHandler" (LevelsHandlerScript) spawns the layout of "C_Level" from its fifteen layout templates and puts
the selected vehicle on that level's start point under "CarsPositions"; the rest of the scene (vehicles, control
sets, run controller, HUD and dialogs, sounds) comes from level_scene.py. The layouts and start points come from
layout_catalog.py. Run it from the repository root after changing it; the scene file is committed.
"""
import json

import level_scene

try:
    from layout_catalog import challenge_layouts, challenge_start_points
except ImportError:  # until the layout catalogue exists, every level plays the stand-in practice layout
    def challenge_layouts():
        return ["templates/levels/standin_practice.json", "templates/levels/standin_blocked.json"] + \
            ["templates/levels/standin_practice.json"] * 13

    def challenge_start_points():
        return [((0, 0.6, 0), (0, 0, 0))] * 15


def main():
    layouts, starts = challenge_layouts(), challenge_start_points()
    assert len(layouts) == 15 and len(starts) == 15, "fifteen challenge layouts and start points"
    layout_objects = [
        {"name": "LevelsHandler", "components": [{"type": "LevelsHandlerScript", "fields": {
            "CarsPositions": "CarsPositions", "Levels": list(layouts)}}]},
        level_scene.start_points(starts),
    ]
    scene = {"objects": level_scene.level_objects(layout_objects, level_scene.template_children_of())}
    with open("assets/scenes/Level1.json", "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
