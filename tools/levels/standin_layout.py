#!/usr/bin/env python3
"""Stand-in layouts used for the levels until the layout catalogue (layout_catalog.py) exists: the practice
ground with one checkpoint light, one hurdle, a spinner and the finish bay, written to
assets/templates/levels/standin_practice.json. Run from the repository root."""
import json

from vehicles import renderer


def static_box(name, position, size, colour, rotation=(0, 0, 0), tag=None):
    o = {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(size),
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, renderer("box", colour)]}
    if tag:
        o["tag"] = tag
    return o


def trigger(name, tag, position, size, colour=None):
    o = {"name": name, "tag": tag, "position": list(position), "components": [
        {"type": "BoxCollider", "fields": {"size": list(size), "isTrigger": True}}]}
    if colour:
        o["children"] = [{"name": "Paint", "position": [0, -size[1] / 2 + 0.02, 0], "scale": [size[0], 1, size[2]],
                          "components": [renderer("plane", colour, castShadows=False)]}]
    return o


def layout(hurdle_x=2.5):
    track = [
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [400, 1, 400],
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
        {"name": "GroundMesh", "scale": [400, 1, 400],
         "components": [renderer("plane", [0.42, 0.6, 0.34, 1], castShadows=False)]},
        {"name": "Asphalt", "position": [0, 0.01, 60], "scale": [10, 1, 160],
         "components": [renderer("plane", [0.3, 0.31, 0.34, 1], castShadows=False)]},
        static_box("Ramp", (0, 0.6, 40), (6, 0.3, 8), [0.95, 0.7, 0.15, 1], rotation=(-12, 0, 0)),
        static_box("KerbL", (-5.5, 0.1, 60), (1, 0.2, 160), [0.95, 0.95, 0.95, 1]),
        static_box("KerbR", (5.5, 0.1, 60), (1, 0.2, 160), [0.95, 0.95, 0.95, 1]),
        static_box("BayEnd", (0, 0.5, 134.5), (10, 1, 1), [0.95, 0.95, 0.95, 1]),
    ]
    light = {"name": "Checkpoint1", "tag": "checkpointlight", "position": [0, 1.5, 20], "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 3, 1], "isTrigger": True}}], "children": [
        {"name": "PostL", "position": [-5, 0, 0], "scale": [0.3, 3, 0.3], "components": [renderer("box", [1, 0.85, 0.2, 1])]},
        {"name": "PostR", "position": [5, 0, 0], "scale": [0.3, 3, 0.3], "components": [renderer("box", [1, 0.85, 0.2, 1])]},
        {"name": "Beam", "position": [0, 1.5, 0], "scale": [10, 0.25, 0.25],
         "components": [{"type": "MeshDrawer", "fields": {"mesh": "box", "material": {
             "color": [1, 0.9, 0.3, 1], "emissive": [1.0, 0.8, 0.2]}}}]}]}
    hurdle = static_box("Hurdle1", (hurdle_x, 0.6, 80), (3, 1.2, 0.6), [0.9, 0.15, 0.12, 1], tag="Hurdle")
    spinner = {"name": "Cylinder002", "position": [-12, 3, 60], "rotation": [90, 0, 0], "scale": [3, 0.3, 3],
               "components": [renderer("cylinder", [0.95, 0.5, 0.1, 1])]}
    bay = [
        trigger("FinishPoint1", "FinalPosFirstPoint", (0, 1.5, 126), (10, 3, 6), [0.95, 0.8, 0.2, 0.9]),
        # Each point overlaps the next by 1.5 m (docs/levels.md).
        trigger("FinishPoint2", "FinalPos2Point", (0, 1.5, 129.5), (10, 3, 4), [0.95, 0.55, 0.15, 0.9]),
        trigger("FinishPoint3", "FinalPos3Point", (0, 1.5, 131.5), (10, 3, 3), [0.3, 0.85, 0.35, 0.9]),
    ]
    return {"name": "StandInLayout", "components": [{"type": "LayoutCountdown", "fields": {"levelTime": 90}}],
            "children": [{"name": "Track", "children": track}, light, hurdle, spinner, *bay]}


def main():
    import os
    os.makedirs("assets/templates/levels", exist_ok=True)
    # The second one has its hurdle on the middle of the road (a run that fails).
    for name, x in (("standin_practice", 2.5), ("standin_blocked", 0.0)):
        with open(f"assets/templates/levels/{name}.json", "w") as f:
            json.dump(layout(x), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
