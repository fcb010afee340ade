"""What surrounds a layout: the sky and light of its theme, the ground, and props scattered off the road.

Props are built from the engine's built-in shapes, so the renderer draws all props of one shape in one instanced
call whatever their colour; a layout's scenery adds a few draw calls, not one per prop.
"""
import math
import random

from track_geometry import MeshBucket


def rgb(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [alpha]


# Each theme: sky (top, horizon), ground, road surfaces and the props that grow there.
THEMES = {
    "meadow": {"sky": ("#3b73d1", "#c8dcef"), "ground": "#6b9a52", "road": "#4b4d52", "wall": "#9a9387",
               "accent": "#e2a32a", "fog": (80, 320), "props": ["tree", "tree", "bush", "fence", "house", "rock"]},
    "autumn": {"sky": ("#5b7fb8", "#e7d3b5"), "ground": "#8c8a45", "road": "#4a4746", "wall": "#a08a72",
               "accent": "#d8642a", "fog": (70, 300), "props": ["autumn_tree", "autumn_tree", "bush", "hay", "house", "fence"]},
    "desert": {"sky": ("#3f86c9", "#f1d9a8"), "ground": "#cfa96a", "road": "#5b5550", "wall": "#b98f5e",
               "accent": "#c2452d", "fog": (90, 360), "props": ["cactus", "cactus", "rock", "rock", "mesa", "tyres"]},
    "snow": {"sky": ("#7d9fcf", "#e8eef5"), "ground": "#d3dde6", "road": "#55595f", "wall": "#9fa8b3",
             "accent": "#2f7fd6", "fog": (60, 260), "props": ["pine", "pine", "pine", "rock", "cabin", "fence"]},
    "dusk": {"sky": ("#2d2a5c", "#e8936b"), "ground": "#4f6b48", "road": "#3c3d45", "wall": "#7d7388",
             "accent": "#f0c13a", "fog": (60, 280), "props": ["tree", "pine", "lamp", "lamp", "house", "rock"]},
    "harbour": {"sky": ("#3d79c4", "#d6e6f0"), "ground": "#8f9a8e", "road": "#474a50", "wall": "#8a8f96",
                "accent": "#e0562b", "fog": (80, 320), "props": ["container", "container", "crate", "tyres", "lamp", "crane"]},
}


def make_buckets(theme):
    t = THEMES[theme]
    return {
        "road": MeshBucket("road", rgb(t["road"])),
        "wall": MeshBucket("wall", rgb(t["wall"])),
        "kerb_red": MeshBucket("kerb_red", rgb("#c8302a"), collide=False, shadows=False),
        "kerb_white": MeshBucket("kerb_white", rgb("#eeeeea"), collide=False, shadows=False),
        "ramp": MeshBucket("ramp", rgb(t["accent"])),
        "plank": MeshBucket("plank", rgb("#a0703e")),
        "timber": MeshBucket("timber", rgb("#6b4a2b")),
        "rail": MeshBucket("rail", rgb("#d9d9d4")),
        "step": MeshBucket("step", rgb("#b9b4aa")),
        "bay": MeshBucket("bay", rgb("#3a5d8c")),
        "paint": MeshBucket("paint", rgb("#f4f4f0"), collide=False, shadows=False),
        "pit": MeshBucket("pit", rgb("#3b2f25"), collide=False, shadows=False),
    }


def environment(theme):
    t = THEMES[theme]
    top, horizon = rgb(t["sky"][0])[:3], rgb(t["sky"][1])[:3]
    ground = rgb(t["ground"])[:3]
    return {"name": "Environment", "components": [{"type": "SceneEnvironment", "fields": {
        "skyTop": top, "skyHorizon": horizon, "skyGround": [round(g * 0.8, 3) for g in ground],
        "ambientSky": [round(0.35 + 0.3 * c, 3) for c in top], "ambientGround": [round(0.5 * g, 3) for g in ground],
        "fog": True, "fogColor": horizon, "fogStart": t["fog"][0], "fogEnd": t["fog"][1]}}]}


def ground(theme, centre, extent):
    """The ground: one plane to draw and one box to stand on, reaching well past the track."""
    t = THEMES[theme]
    size = round(extent + 520, 1)
    c = [round(centre[0], 2), 0, round(centre[2], 2)]
    return [
        {"name": "Ground", "position": [c[0], -0.5, c[2]], "scale": [size, 1, size],
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
        {"name": "GroundMesh", "position": c, "scale": [size, 1, size],
         "components": [renderer("plane", rgb(t["ground"]), castShadows=False)]},
    ]


def renderer(mesh, colour, **extra):
    fields = {"mesh": mesh, "material": {"color": colour}}
    fields.update(extra)
    return {"type": "MeshDrawer", "fields": fields}


def part(name, mesh, colour, position, scale, rotation=(0, 0, 0)):
    return {"name": name, "position": [round(c, 3) for c in position], "rotation": list(rotation),
            "scale": [round(c, 3) for c in scale], "components": [renderer(mesh, colour)]}


def prop(kind, rng):
    """One prop as (children, footprint radius m). Sizes vary a little so a row never looks stamped."""
    s = rng.uniform(0.8, 1.25)
    if kind in ("tree", "autumn_tree"):
        crown = rgb(rng.choice(["#3f7a36", "#4c8a3c", "#35682f"])) if kind == "tree" else \
            rgb(rng.choice(["#d0782c", "#c2502a", "#e0a53a", "#9a6a2a"]))
        return [part("Trunk", "cylinder", rgb("#6d4c33"), (0, 1.2 * s, 0), (0.35 * s, 2.4 * s, 0.35 * s)),
                part("Crown", "sphere", crown, (0, 3.2 * s, 0), (2.6 * s, 2.8 * s, 2.6 * s))], 1.6 * s
    if kind == "pine":
        green = rgb(rng.choice(["#2f5b3a", "#2a5233", "#3a6842"]))
        return [part("Trunk", "cylinder", rgb("#5a3e2b"), (0, 0.8 * s, 0), (0.3 * s, 1.6 * s, 0.3 * s)),
                part("Lower", "sphere", green, (0, 2.2 * s, 0), (2.4 * s, 2.2 * s, 2.4 * s)),
                part("Upper", "sphere", green, (0, 3.6 * s, 0), (1.5 * s, 2.0 * s, 1.5 * s)),
                part("Snow", "sphere", rgb("#f2f5f7"), (0, 4.4 * s, 0), (0.8 * s, 0.6 * s, 0.8 * s))], 1.4 * s
    if kind == "bush":
        return [part("Bush", "sphere", rgb(rng.choice(["#4e8a3a", "#5d9a45"])), (0, 0.5 * s, 0),
                     (1.8 * s, 1.1 * s, 1.6 * s))], 1.0 * s
    if kind == "rock":
        grey = rgb(rng.choice(["#8a8580", "#9b938a", "#77726d"]))
        return [part("Rock", "sphere", grey, (0, 0.3 * s, 0), (2.2 * s, 1.2 * s, 1.7 * s),
                     (0, rng.uniform(0, 180), rng.uniform(-10, 10)))], 1.2 * s
    if kind == "cactus":
        green = rgb("#4f8a4a")
        return [part("Stem", "capsule", green, (0, 1.5 * s, 0), (0.5 * s, 1.5 * s, 0.5 * s)),
                part("ArmL", "capsule", green, (-0.55 * s, 1.7 * s, 0), (0.3 * s, 0.45 * s, 0.3 * s)),
                part("ArmR", "capsule", green, (0.55 * s, 2.1 * s, 0), (0.3 * s, 0.4 * s, 0.3 * s))], 0.8
    if kind == "mesa":
        return [part("Base", "box", rgb("#b0683f"), (0, 1.5 * s, 0), (10 * s, 3 * s, 8 * s)),
                part("Mesa", "box", rgb("#b8704a"), (0.4 * s, 4.2 * s, -0.3 * s), (8 * s, 2.4 * s, 6.4 * s)),
                part("Top", "box", rgb("#c98a5c"), (0.6 * s, 5.6 * s, -0.4 * s), (6.6 * s, 0.5 * s, 5.2 * s)),
                part("Band", "box", rgb("#9a5636"), (0, 3.05 * s, 0), (10.1 * s, 0.3 * s, 8.1 * s))], 6 * s
    if kind in ("house", "cabin"):
        wall = rgb(rng.choice(["#e8dcc4", "#d9c6a5", "#c9b8a0"])) if kind == "house" else rgb("#8a5a36")
        roof = rgb(rng.choice(["#a8432f", "#6e4a3a", "#4a5a6e"]))
        return [part("Walls", "box", wall, (0, 1.6, 0), (6, 3.2, 5)),
                part("RoofL", "box", roof, (-1.55, 3.9, 0), (3.6, 0.25, 5.6), (0, 0, 35)),
                part("RoofR", "box", roof, (1.55, 3.9, 0), (3.6, 0.25, 5.6), (0, 0, -35)),
                part("Door", "box", rgb("#5a3a26"), (0, 1.0, -2.52), (1.0, 2.0, 0.08))], 4.2
    if kind == "fence":
        wood = rgb("#8a6440")
        out = [part(f"Post{i}", "box", wood, (i * 2.0 - 4, 0.55, 0), (0.15, 1.1, 0.15)) for i in range(5)]
        out += [part(f"Rail{j}", "box", wood, (0, 0.45 + 0.4 * j, 0), (8.2, 0.1, 0.06)) for j in range(2)]
        return out, 4.5
    if kind == "hay":
        return [part("Bale", "cylinder", rgb("#d8b45a"), (0, 0.7, 0), (1.4, 1.4, 1.4), (0, 0, 90))], 1.0
    if kind == "tyres":
        out = []
        for i in range(3):
            out.append(part(f"Tyre{i}", "cylinder", rgb("#202022"), (0, 0.15 + 0.3 * i, 0), (1.0, 0.28, 1.0)))
        return out, 0.8
    if kind == "lamp":
        return [part("Pole", "cylinder", rgb("#3a3b40"), (0, 2.5, 0), (0.14, 5, 0.14)),
                part("Arm", "box", rgb("#3a3b40"), (0.5, 4.95, 0), (1.1, 0.1, 0.1)),
                part("Light", "sphere", rgb("#ffe7a0"), (1.0, 4.85, 0), (0.45, 0.3, 0.45))], 0.8
    if kind == "container":
        colour = rgb(rng.choice(["#b8452e", "#2f6aa8", "#3a8a52", "#d0a03a"]))
        return [part("Box", "box", colour, (0, 1.3, 0), (2.5, 2.6, 6.1)),
                part("Doors", "box", [c * 0.8 for c in colour[:3]] + [1], (0, 1.3, 3.06), (2.3, 2.4, 0.05))], 3.4
    if kind == "crate":
        return [part("Crate", "box", rgb("#a77a48"), (0, 0.6, 0), (1.2, 1.2, 1.2), (0, rng.uniform(0, 45), 0))], 0.9
    if kind == "crane":
        yellow = rgb("#e0b030")
        return [part("Mast", "box", yellow, (0, 7, 0), (1.0, 14, 1.0)),
                part("Jib", "box", yellow, (4, 14, 0), (12, 0.8, 0.8)),
                part("Counter", "box", rgb("#55565a"), (-3, 13.6, 0), (2, 1.4, 1.4))], 2.0
    raise ValueError(kind)


# Far hills or mountains that close the horizon, by theme: (colour choices, snow caps).
HORIZON = {
    "meadow": (["#557f45", "#4c7440", "#62894d"], False),
    "autumn": (["#7d7a3c", "#8a6a34", "#6f7240"], False),
    "desert": (["#b9744a", "#c98a5c", "#a8643e"], False),
    "snow": (["#8e9cab", "#9fabb8", "#7f8d9c"], True),
    "dusk": (["#3f3a5a", "#4a4366", "#35344f"], False),
    "harbour": (["#6f7f78", "#7b8a80"], False),
}


def horizon(theme, seed, centre, extent):
    """A ring of hills well beyond the track, half sunk into the ground, fading into the fog; on the harbour a
    stretch of sea along one side instead of half of them."""
    rng = random.Random(seed * 7 + 1)
    colours, caps = HORIZON[theme]
    out = []
    radius = extent / 2 + 110
    count = 14
    for i in range(count):
        a = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / count
        if theme == "harbour" and math.cos(a) > 0.2:
            continue  # the sea side
        r = radius + rng.uniform(0, 60)
        x, z = centre[0] + r * math.cos(a), centre[2] + r * math.sin(a)
        w, h = rng.uniform(60, 110), rng.uniform(18, 40) * (1.6 if caps else 1.0)
        children = [part("Hill", "sphere", rgb(rng.choice(colours)), (0, 0, 0), (w, 2 * h, w * rng.uniform(0.6, 1.0)))]
        if caps:
            children.append(part("Cap", "sphere", rgb("#f1f4f7"), (0, h * 0.78, 0), (w * 0.38, h * 0.5, w * 0.3)))
        out.append({"name": f"Hill{len(out) + 1:02d}", "position": [round(x, 1), 0, round(z, 1)],
                    "rotation": [0, round(rng.uniform(0, 360), 1), 0], "children": children})
    if theme == "harbour":
        sea_x = centre[0] + extent / 2 + 85
        out.append({"name": "Sea", "position": [round(sea_x + 200, 1), 0.05, round(centre[2], 1)],
                    "scale": [400, 1, 900], "components": [renderer("plane", rgb("#2f6f9a"), castShadows=False)]})
        out.append({"name": "Quay", "position": [round(sea_x, 1), 0.4, round(centre[2], 1)],
                    "scale": [1.5, 0.8, 900], "components": [renderer("box", rgb("#7d7f80"))]})
    return out


def scatter(theme, seed, centre_line, count=70, near=7.0, far=70.0):
    """Props on both sides of the road, never within `near` metres of its edge. Deterministic per seed."""
    rng = random.Random(seed)
    kinds = THEMES[theme]["props"]
    placed, out = [], []
    # Keep a coarse sample of the road: every third centre point is enough to keep props off it.
    road = centre_line[::3] or centre_line
    tries = 0
    while len(out) < count and tries < count * 40:
        tries += 1
        anchor, half = road[rng.randrange(len(road))]
        angle = rng.uniform(0, 2 * math.pi)
        dist = rng.uniform(half + near, far)
        x, z = anchor[0] + dist * math.cos(angle), anchor[2] + dist * math.sin(angle)
        kind = rng.choice(kinds)
        children, radius = prop(kind, rng)
        if any(math.hypot(x - p[0], z - p[2]) < h + near * 0.6 + radius for p, h in road):
            continue
        if any(math.hypot(x - px, z - pz) < radius + pr + 0.5 for px, pz, pr in placed):
            continue
        placed.append((x, z, radius))
        out.append({"name": f"{kind.capitalize()}{len(out) + 1:02d}", "position": [round(x, 2), 0, round(z, 2)],
                    "rotation": [0, round(rng.uniform(0, 360), 1), 0], "children": children})
    return out
