"""The layouts the level scenes place, in level order, read from the layout files in tools/levels/layouts/.

Level n of the challenge (1-15) is challenge{n:02d}.json, free-mode level n is free{n:02d}.json. The scene
generators take from here the template paths (for `Levels` and the free-mode layout object's children), the start
points (the children of `CarsPositions`) and each level's countdown. A missing or bad layout file raises
LayoutError naming the file, the layout and the field.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

from layout_file import LayoutError, load_layout  # noqa: E402,F401  (LayoutError is part of this module's API)

LEVELS = 15


def _stems(prefix):
    return [f"{prefix}{n:02d}" for n in range(1, LEVELS + 1)]


def _layouts(prefix):
    return [load_layout(os.path.join(HERE, "layouts", stem + ".json")) for stem in _stems(prefix)]


def _start(layout):
    s = layout["start"]
    return (list(s["position"]), list(s["rotation"]))


def challenge_layouts():
    """Template paths (relative to the asset directory) of challenge levels 1-15."""
    return [f"templates/levels/{stem}.json" for stem in _stems("challenge")]


def challenge_start_points():
    """(position [x, y, z] m, Euler rotation [x, y, z] degrees) of challenge levels 1-15."""
    return [_start(layout) for layout in _layouts("challenge")]


def challenge_level_times():
    """Countdown of challenge levels 1-15 in seconds, before the bonus the level controller adds to 11-15."""
    return [layout["time"] for layout in _layouts("challenge")]


def free_layouts():
    """Template paths of free-mode levels 1-15."""
    return [f"templates/levels/{stem}.json" for stem in _stems("free")]


def free_start_points():
    """(position, rotation) of free-mode levels 1-15."""
    return [_start(layout) for layout in _layouts("free")]


def free_level_times():
    """Countdown of free-mode levels 1-15 in seconds (it runs there too, though hidden)."""
    return [layout["time"] for layout in _layouts("free")]
