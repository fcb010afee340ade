#!/usr/bin/env python3
"""Writes assets/scenes/FreeMode.json: the free-mode levels. Their layouts are the children of "FreeLevels"
(LevelsHandlerScript1), all inactive in the file; the one of "Current_FreeMode" is shown when the level starts and
the vehicle put on its start point under "CarsPositions". The clock runs but its panel is hidden (free mode, as
level selection stores "ModeSelection" 1); the completion screen's next button raises "Current_FreeMode". The
layouts and start points come from layout_catalog.py. Run from the repository root; the scene is committed (a test checks it is up to date).
"""
import json

import level_scene
from layout_catalog import free_layouts, free_start_points


def main(out="assets/scenes/FreeMode.json"):
    layouts, starts = free_layouts(), free_start_points()
    assert len(layouts) == len(starts) and layouts, "one start point per free layout"
    layout_objects = [
        {"name": "FreeLevels", "components": [{"type": "LevelsHandlerScript1", "fields": {
            "CarsPositions": "CarsPositions"}}],
         "children": [{"template": path, "name": f"Free{i + 1:02d}", "active": False}
                      for i, path in enumerate(layouts)]},
        level_scene.start_points(starts),
    ]
    scene = {"objects": level_scene.level_objects(layout_objects, level_scene.template_children_of(),
                                                  free_mode=True)}
    with open(out, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    import sys
    main(*sys.argv[1:2])  # an optional other output file (the test that the committed scene is up to date)
