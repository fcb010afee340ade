"""The library of track pieces. A layout is a list of pieces laid end to end from its start point; each piece adds
road geometry to the layout's mesh buckets, objects (hurdles, checkpoint lights, the finish zone, spinners) and
waypoints of the racing line, and moves the cursor to where the next piece begins.

Every piece states its parameters with their unit, default and range in PARAMS below; layout_file.py checks a
layout against them before anything is built, so a builder may trust its arguments.

Target speeds of the racing line are in km/h in the layout files (what the speedometer shows) and m/s in the
template (what the physics uses).
"""
import math

from track_geometry import Cursor, forward_of, right_of, v_add, v_scale, v_sub

REQUIRED = object()

# Parameters of each piece: name -> (type, default or REQUIRED, minimum, maximum, unit and meaning).
# "number" accepts ints and floats; "side" is "left" or "right".
PARAMS = {
    "straight": {"length": ("number", REQUIRED, 1, 400, "m")},
    "curve": {"angle": ("number", REQUIRED, -180, 180, "degrees, positive turns right"),
              "radius": ("number", REQUIRED, 5, 300, "m, of the centre line")},
    "banked": {"angle": ("number", REQUIRED, -180, 180, "degrees, positive turns right"),
               "radius": ("number", REQUIRED, 8, 300, "m"),
               "bank": ("number", 15, 0, 35, "degrees the road leans into the turn")},
    "climb": {"length": ("number", REQUIRED, 4, 200, "m"), "height": ("number", REQUIRED, 0.2, 20, "m")},
    "drop": {"length": ("number", REQUIRED, 4, 200, "m"), "height": ("number", REQUIRED, 0.2, 20, "m")},
    "jump": {"ramp": ("number", 8, 3, 30, "m, length of the kicker"),
             "height": ("number", REQUIRED, 0.3, 4, "m the lip stands above the road"),
             "gap": ("number", REQUIRED, 0, 14, "m of open air between lip and landing"),
             "landing": ("number", 12, 4, 40, "m, length of the landing slope down to the road")},
    "plank": {"length": ("number", REQUIRED, 2, 80, "m"), "width": ("number", 1.4, 0.8, 3, "m")},
    "bridge": {"length": ("number", REQUIRED, 4, 120, "m"), "width": ("number", 3.5, 2, 8, "m")},
    "stairs": {"steps": ("int", REQUIRED, 1, 40, "count"),
               "rise": ("number", 0.1, -0.2, 0.2, "m per step, negative goes down"),
               "run": ("number", 1.2, 0.4, 4, "m per step")},
    "bumps": {"count": ("int", REQUIRED, 1, 30, "count"), "height": ("number", 0.25, 0.05, 0.8, "m"),
              "spacing": ("number", 4, 2, 12, "m between crests")},
    "rollers": {"count": ("int", REQUIRED, 1, 20, "count"), "spacing": ("number", 3, 1.5, 10, "m between logs"),
                "diameter": ("number", 0.3, 0.2, 0.4, "m")},
    "hurdle": {"length": ("number", 16, 8, 60, "m"),
               "side": ("side", "left", None, None, "side of the road the hurdle stands on")},
    "slalom": {"length": ("number", REQUIRED, 16, 200, "m"), "hurdles": ("int", REQUIRED, 2, 12, "count"),
               "side": ("side", "left", None, None, "side of the first hurdle")},
    "checkpoint": {},
    "spinner": {"side": ("side", "left", None, None, "side of the road"),
                "distance": ("number", 9, 5, 40, "m from the centre line")},
    "finish": {},
}
# Every piece may also give "speed": the racing line's target speed on it, km/h.
SPEED_RANGE = (3, 120)

ROAD_LIFT = 0.03  # m the road surface stands above the ground, so it never flickers against it
KERB = 0.35       # m, width of the painted kerb stripes along each edge
STRIPE = 2.0      # m, length of one kerb stripe
LATERAL_ACCEL = 3.0  # m/s², what the default curve speed asks of the tyres


class Layout:
    """What the pieces build: buckets of triangles by surface, objects, and the racing line."""

    def __init__(self, buckets, width):
        self.buckets = buckets
        self.width = width
        self.objects = []      # template children (hurdles, checkpoint lights, finish zone, spinners)
        self.waypoints = []    # (point, speed m/s)
        self.centre = []       # (point, half width) along the road, to keep scenery off it
        self.stripe_run = 0.0  # m along the kerbs, so stripes continue across pieces
        self.counts = {}

    def name(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return f"{kind}{self.counts[kind]:02d}"

    def waypoint(self, point, kmh):
        self.waypoints.append((point, kmh / 3.6))


def default_speed(piece, params, layout_speed):
    kind = piece
    if kind in ("curve", "banked"):
        a = LATERAL_ACCEL * (1.6 if kind == "banked" else 1.0)
        return min(layout_speed, 3.6 * math.sqrt(a * params["radius"]))
    return {"plank": 18, "bridge": 30, "stairs": 14, "bumps": 22, "rollers": 26, "hurdle": 30, "slalom": 24,
            "jump": max(layout_speed, 45)}.get(kind, layout_speed)


# ---------------------------------------------------------------- road sweeping

def section(point, heading, half, bank=0.0):
    """The road's two top edges at a centre point; bank lifts the left edge for a right turn (bank > 0)."""
    r = right_of(heading)
    b = math.radians(bank)
    offset = v_add(v_scale(r, half * math.cos(b)), (0.0, -half * math.sin(b), 0.0))
    return v_sub(point, offset), v_add(point, offset)


def sweep(layout, samples, half, solid=True, deck=0.35, kerbs=True, surface="road", side="wall"):
    """Builds a stretch of road from centre samples [(point, heading, bank)].

    solid: the sides go down to the ground (an embankment); otherwise a deck `deck` m thick with an underside.
    """
    b = layout.buckets
    lefts, rights, ups = [], [], []
    for p, h, bank in samples:
        l, r = section(p, h, half, bank)
        lefts.append(l)
        rights.append(r)
        layout.centre.append((p, half))
    b[surface].strip(lefts, rights, (0.0, 1.0, 0.0))

    def down(p):
        return (p[0], 0.0, p[2]) if solid else (p[0], p[1] - deck, p[2])

    for edge, sign in ((lefts, -1), (rights, 1)):
        if max(p[1] for p in edge) < 0.05 and solid:
            continue
        outs = [v_scale(right_of(h), sign) for _, h, _ in samples[:-1]]
        b[side].strip(edge, [down(p) for p in edge], outs)
    if not solid:
        b[side].strip([down(p) for p in lefts], [down(p) for p in rights], (0.0, -1.0, 0.0))
    # Closed ends, so a raised piece never shows a hollow.
    for i, out_sign in ((0, -1), (len(samples) - 1, 1)):
        l, r = lefts[i], rights[i]
        if max(l[1], r[1]) > 0.05:
            b[side].quad(l, r, down(r), down(l), v_scale(forward_of(samples[i][1]), out_sign))
    if kerbs:
        paint_kerbs(layout, samples, half)


def paint_kerbs(layout, samples, half):
    """Red and white stripes along both edges, a few millimetres above the road (drawn, not collided)."""
    for i in range(len(samples) - 1):
        (p0, h0, b0), (p1, h1, b1) = samples[i], samples[i + 1]
        seg = math.dist(p0, p1)
        colour = "kerb_red" if int(layout.stripe_run / STRIPE) % 2 == 0 else "kerb_white"
        layout.stripe_run += seg
        for sign in (-1, 1):
            outer0 = section(p0, h0, half, b0)[sign > 0]
            outer1 = section(p1, h1, half, b1)[sign > 0]
            inner0 = section(p0, h0, half - KERB, b0)[sign > 0]
            inner1 = section(p1, h1, half - KERB, b1)[sign > 0]
            lift = (0.0, 0.012, 0.0)
            layout.buckets[colour].quad(v_add(outer0, lift), v_add(outer1, lift), v_add(inner1, lift),
                                        v_add(inner0, lift), (0.0, 1.0, 0.0))


def line_samples(cursor, length, step=2.0, height=lambda t: 0.0):
    n = max(1, int(math.ceil(length / step)))
    out = []
    for i in range(n + 1):
        t = i / n
        p = cursor.ahead(length * t, up=height(t))
        out.append((p, cursor.heading, 0.0))
    return out


def add_line(layout, cursor, length, kmh, lateral=lambda t: 0.0, height=lambda t: 0.0, every=5.0):
    n = max(1, int(round(length / every)))
    for i in range(1, n + 1):
        t = i / n
        layout.waypoint(cursor.ahead(length * t, lateral(t), height(t) + 0.0), kmh)


def advance(cursor, length, rise=0.0):
    c = cursor.copy()
    c.position = cursor.ahead(length, up=rise)
    return c


# ---------------------------------------------------------------- pieces

def straight(layout, cursor, p, kmh):
    sweep(layout, line_samples(cursor, p["length"]), layout.width / 2)
    add_line(layout, cursor, p["length"], kmh)
    return advance(cursor, p["length"])


def arc_samples(cursor, angle, radius, bank=0.0):
    sign = 1.0 if angle > 0 else -1.0
    steps = max(2, int(math.ceil(abs(angle) / 5.0)))
    centre = v_add(cursor.position, v_scale(right_of(cursor.heading), sign * radius))
    out = []
    for i in range(steps + 1):
        t = i / steps
        h = cursor.heading + angle * t
        # Bank eases in over the first and out over the last quarter of the turn.
        ease = min(1.0, t / 0.25, (1.0 - t) / 0.25)
        ease = 0.5 - 0.5 * math.cos(math.pi * max(0.0, ease))
        b = sign * bank * ease
        p = v_sub(centre, v_scale(right_of(h), sign * radius))
        out.append((p, h, b))
    return out


def curve(layout, cursor, p, kmh, bank=0.0):
    half = layout.width / 2
    samples = arc_samples(cursor, p["angle"], p["radius"], bank)
    # A banked road keeps its inner edge at road height: the centre rises with the bank.
    samples = [((q[0], q[1] + half * abs(math.sin(math.radians(b))), q[2]), h, b) for q, h, b in samples]
    sweep(layout, samples, half)
    # The racing line cuts a little towards the inside of the turn.
    sign = 1.0 if p["angle"] > 0 else -1.0
    n = max(1, int(round(abs(math.radians(p["angle"])) * p["radius"] / 5.0)))
    for i in range(1, n + 1):
        t = i / n
        idx = min(len(samples) - 1, int(round(t * (len(samples) - 1))))
        q, h, b = samples[idx]
        inside = sign * min(half * 0.3, 1.0) * math.sin(math.pi * t)
        layout.waypoint(v_add(q, v_scale(right_of(h), inside)), kmh)
    end = samples[-1]
    return Cursor((end[0][0], cursor.position[1], end[0][2]), cursor.heading + p["angle"])


def banked(layout, cursor, p, kmh):
    return curve(layout, cursor, p, kmh, bank=p["bank"])


def slope(layout, cursor, length, rise, kmh):
    ease = lambda t: rise * (0.5 - 0.5 * math.cos(math.pi * t))
    sweep(layout, line_samples(cursor, length, height=ease), layout.width / 2)
    add_line(layout, cursor, length, kmh, height=ease)
    return advance(cursor, length, rise)


def climb(layout, cursor, p, kmh):
    return slope(layout, cursor, p["length"], p["height"], kmh)


def drop(layout, cursor, p, kmh):
    rise = -min(p["height"], cursor.position[1] - ROAD_LIFT)
    return slope(layout, cursor, p["length"], rise, kmh)


def jump(layout, cursor, p, kmh):
    half = layout.width / 2
    h, ramp, gap, landing = p["height"], p["ramp"], p["gap"], p["landing"]
    kick = lambda t: h * t * t  # concave kicker: the lip leans back at atan(2 h / ramp)
    sweep(layout, line_samples(cursor, ramp, step=1.0, height=kick), half, surface="ramp")
    add_line(layout, cursor, ramp, kmh, height=kick, every=ramp / 2)
    after_gap = advance(cursor, ramp + gap)
    down = lambda t: h * (0.5 + 0.5 * math.cos(math.pi * t))
    sweep(layout, line_samples(after_gap, landing, height=down), half, surface="ramp")
    add_line(layout, after_gap, landing, kmh, height=down)
    if gap > 0:  # the pit under the gap: darker ground, so the gap reads as a gap
        pit = layout.buckets["pit"]
        a = cursor.ahead(ramp, -half)
        bb = cursor.ahead(ramp, half)
        c = cursor.ahead(ramp + gap, half)
        d = cursor.ahead(ramp + gap, -half)
        y = 0.015
        pit.quad(*[(q[0], y, q[2]) for q in (a, bb, c, d)], (0.0, 1.0, 0.0))
    return advance(after_gap, landing)


def deck_piece(layout, cursor, length, width, rails, surface):
    half = width / 2
    elevated = cursor.position[1] > 0.3
    samples = line_samples(cursor, length)
    sweep(layout, samples, half, solid=not elevated, deck=0.3, kerbs=False, surface=surface, side="timber")
    if elevated:  # posts under the deck every 4 m
        n = max(1, int(length / 4))
        for i in range(n + 1):
            for sign in (-1, 1):
                base = cursor.ahead(length * i / n, sign * (half - 0.15))
                top = base[1] - 0.3
                layout.buckets["timber"].box((base[0], top / 2, base[2]), (0.25, top, 0.25), cursor.heading)
    if rails:
        for sign in (-1, 1):
            a = cursor.ahead(0, sign * (half + 0.06), 0.45)
            bpt = cursor.ahead(length, sign * (half + 0.06), 0.45)
            mid = v_scale(v_add(a, bpt), 0.5)
            layout.buckets["rail"].box(mid, (0.12, 0.9, length), cursor.heading)
    return advance(cursor, length)


def plank(layout, cursor, p, kmh):
    c = deck_piece(layout, cursor, p["length"], p["width"], False, "plank")
    add_line(layout, cursor, p["length"], kmh, every=4.0)
    return c


def bridge(layout, cursor, p, kmh):
    c = deck_piece(layout, cursor, p["length"], p["width"], True, "plank")
    add_line(layout, cursor, p["length"], kmh)
    return c


def stairs(layout, cursor, p, kmh):
    half = layout.width / 2
    n, rise, run = p["steps"], p["rise"], p["run"]
    base = cursor.position[1]
    if rise < 0:
        n = min(n, int((base - ROAD_LIFT) / -rise + 1e-6))
    for i in range(n):
        top = base + rise * (i + 1)
        centre = cursor.ahead(run * (i + 0.5))
        layout.buckets["step" if i % 2 == 0 else "wall"].box((centre[0], top / 2, centre[2]),
                                                            (layout.width, top, run), cursor.heading)
        layout.centre.append((centre, half))
    add_line(layout, cursor, run * n, kmh, height=lambda t: rise * n * t, every=2.0)
    return advance(cursor, run * n, rise * n)


def bumps(layout, cursor, p, kmh):
    n, h, s = p["count"], p["height"], p["spacing"]
    length = n * s
    wave = lambda t: h * (0.5 - 0.5 * math.cos(2 * math.pi * n * t))
    sweep(layout, line_samples(cursor, length, step=s / 8, height=wave), layout.width / 2)
    add_line(layout, cursor, length, kmh, height=wave, every=s / 2)
    return advance(cursor, length)


def rollers(layout, cursor, p, kmh):
    """Logs across the road that turn as the rider rolls over them, half sunk into the road. Each log's turning
    part is named "Cylinder002", so the level spins it about its own forward axis, laid across the road; the
    collider is a capsule on a sibling that stays put (a log turning about its own axis keeps its shape)."""
    n, s, d = p["count"], p["spacing"], p["diameter"]
    length = (n + 1) * s
    sweep(layout, line_samples(cursor, length), layout.width / 2)
    for i in range(n):
        at = cursor.ahead(s * (i + 1), 0, -0.15 * d)  # the log stands out 0.35 of its diameter
        layout.objects.append({"name": layout.name("Roller"), "position": rnd(at),
                               "rotation": [0, round(cursor.heading + 90, 2), 0], "children": [
            {"name": "Log", "components": [{"type": "CapsuleCollider", "fields": {
                "radius": round(d / 2, 3), "height": round(layout.width, 3), "direction": 2}}]},
            {"name": "Cylinder002", "children": [
                {"name": "Wood", "rotation": [90, 0, 0], "scale": [d, layout.width - 0.1, d],
                 "components": [renderer("cylinder", [0.55, 0.36, 0.2, 1])]},
                {"name": "Band", "rotation": [90, 0, 0], "scale": [d * 1.02, 0.25, d * 1.02],
                 "components": [renderer("cylinder", [0.85, 0.7, 0.2, 1])]}]}]})
    add_line(layout, cursor, length, kmh, every=s / 2)
    return advance(cursor, length)


def hurdle_object(layout, point, heading):
    """A striped barrier on the road: solid, tagged "Hurdle" (touching it ends the run)."""
    name = layout.name("Hurdle")
    stripes = [{"name": f"Stripe{i}", "position": [0, 0, (i - 1) * 0.34], "scale": [1.02, 1.02, 0.16],
                "components": [renderer("box", [0.95, 0.95, 0.95, 1] if i % 2 else [0.85, 0.12, 0.1, 1])]}
               for i in range(3)]
    layout.objects.append({"name": name, "tag": "Hurdle", "position": rnd(v_add(point, (0, 0.55, 0))),
                           "rotation": [0, round(heading + 90, 2), 0], "scale": [0.35, 1.1, 1.6],
                           "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                                          renderer("box", [0.85, 0.12, 0.1, 1])],
                           "children": stripes})


def side_sign(side):
    return -1.0 if side == "left" else 1.0


def hurdle(layout, cursor, p, kmh):
    half = layout.width / 2
    length, sign = p["length"], side_sign(p["side"])
    sweep(layout, line_samples(cursor, length), half)
    hurdle_object(layout, cursor.ahead(length / 2, sign * (half - 1.3)), cursor.heading)
    # The line swings to the free side well before the hurdle and back after it.
    swing = lambda t: -sign * (half - 1.6) * math.sin(math.pi * t)
    add_line(layout, cursor, length, kmh, lateral=swing, every=2.5)
    return advance(cursor, length)


def slalom(layout, cursor, p, kmh):
    half = layout.width / 2
    length, n, sign = p["length"], p["hurdles"], side_sign(p["side"])
    sweep(layout, line_samples(cursor, length), half)
    for i in range(n):
        t = (i + 0.5) / n
        s = sign if i % 2 == 0 else -sign
        hurdle_object(layout, cursor.ahead(length * t, s * (half - 1.3)), cursor.heading)
    # Weave: opposite each hurdle at its station, through the centre between them.
    weave = lambda t: -sign * (half - 1.6) * math.sin(math.pi * n * t)
    add_line(layout, cursor, length, kmh, lateral=weave, every=length / n / 4)
    return advance(cursor, length)


def checkpoint(layout, cursor, p, kmh):
    """A gate of two posts and lamps over the road; its trigger is collected once (tag "checkpointlight")."""
    half = layout.width / 2 + 0.4
    name = layout.name("CheckPoint")
    children = []
    for sign, side in ((-1, "L"), (1, "R")):
        children += [{"name": f"Post{side}", "position": [sign * half, 0, 0], "scale": [0.18, 1.0, 0.18],
                      "components": [renderer("cylinder", [0.2, 0.2, 0.22, 1])]},
                     {"name": f"Lamp{side}", "position": [sign * half, 0.65, 0], "scale": [0.42, 0.42, 0.42],
                      "components": [renderer("sphere", [1.0, 0.85, 0.2, 1], castShadows=False)]}]
    children.append({"name": "Beam", "position": [0, 0.95, 0], "scale": [2 * half, 0.12, 0.12],
                     "components": [renderer("box", [1.0, 0.75, 0.1, 1])]})
    layout.objects.append({"name": name, "tag": "checkpointlight",
                           "position": rnd(v_add(cursor.position, (0, 1.6, 0))),
                           "rotation": [0, round(cursor.heading, 2), 0], "scale": [1, 1.6, 1],
                           "components": [{"type": "BoxCollider", "fields": {
                               "isTrigger": True, "size": [2 * half, 2.0, 1.0]}}],
                           "children": children})
    return cursor


def spinner(layout, cursor, p, kmh):
    """A windmill beside the road; its rotor is named "Cylinder002", which the level sets spinning about its
    forward axis."""
    sign = side_sign(p["side"])
    base = cursor.ahead(0, sign * p["distance"])
    tower = 6.0
    blades = [{"name": f"Blade{i}", "rotation": [0, 0, i * 90], "position": [0, 0, 0],
               "children": [{"name": "Sail", "position": [0, 2.1, 0], "scale": [0.7, 3.6, 0.08],
                             "components": [renderer("box", [0.93, 0.9, 0.84, 1])]}]} for i in range(4)]
    layout.objects.append({"name": layout.name("Windmill"), "position": rnd((base[0], 0, base[2])),
                           "rotation": [0, round(cursor.heading + 180, 2), 0], "children": [
        {"name": "Tower", "position": [0, tower / 2, 0], "scale": [2.2, tower, 2.2],
         "components": [renderer("cylinder", [0.82, 0.78, 0.7, 1])]},
        {"name": "Cap", "position": [0, tower + 0.6, 0], "scale": [2.4, 1.4, 2.4],
         "components": [renderer("sphere", [0.55, 0.22, 0.16, 1])]},
        {"name": "Cylinder002", "position": [0, tower, 1.3], "children": [
            {"name": "Hub", "rotation": [90, 0, 0], "scale": [0.5, 0.4, 0.5],
             "components": [renderer("cylinder", [0.3, 0.25, 0.2, 1])]}] + blades}]})
    return cursor


def finish(layout, cursor, p, kmh):
    """The parking bay: a wide pad with the three finish points in a row, painted bay lines, a sign and a low
    wall at the far end. The points overlap (first 6 m, second 4 m, third 3 m deep, each reaching 1.5 m into the
    one before), so a vehicle reaches the next point while still in the previous one and the bar never drains
    on the way; the bay is slow enough that the first point alone holds it for more than 0.3 s."""
    half = layout.width / 2
    approach = 6.0
    sweep(layout, line_samples(cursor, approach), half)
    bay = advance(cursor, approach)
    pad_half, pad_len = max(half, 3.0) + 1.5, 15.0
    sweep(layout, line_samples(bay, pad_len), pad_half, kerbs=False, surface="bay")
    points = [("FinalPosFirstPoint", 1.5, 6.0), ("FinalPos2Point", 6.0, 4.0), ("FinalPos3Point", 8.5, 3.0)]
    point_width = 2 * pad_half - 1.0
    paint = layout.buckets["paint"]
    lift = 0.012

    def stripe(a_along, b_along, lat_a, lat_b):
        pts = [bay.ahead(a_along, lat_a, lift), bay.ahead(b_along, lat_a, lift), bay.ahead(b_along, lat_b, lift),
               bay.ahead(a_along, lat_b, lift)]
        paint.quad(*pts, (0.0, 1.0, 0.0))

    side = point_width / 2
    for lat in (-side, side):  # the bay's two long lines
        stripe(1.5, 11.5, lat - 0.08, lat + 0.08)
    for along in (1.5, 7.5, 11.5):  # entry, middle and stop lines
        stripe(along - 0.08, along + 0.08, -side, side)
    for i in range(3):  # chevrons pointing into the bay
        a = 2.5 + 1.4 * i
        stripe(a, a + 0.5, -0.9, -0.2)
        stripe(a, a + 0.5, 0.2, 0.9)
    zone = {"name": "FinishZone", "position": rnd(bay.position), "rotation": [0, round(bay.heading, 2), 0],
            "children": []}
    for i, (tag, begin, depth) in enumerate(points):
        zone["children"].append({"name": f"FinishPoint{i + 1}", "tag": tag,
                                 "position": [0, 1.5, round(begin + depth / 2, 3)],
                                 "components": [{"type": "BoxCollider", "fields": {
                                     "isTrigger": True, "size": [round(point_width, 3), 3.0, depth]}}]})
    # The far end: a low wall (solid, not a hurdle) and the bay's sign over it.
    wall_at = pad_len - 0.6
    layout.buckets["wall"].box(bay.ahead(wall_at, 0, 0.35), (2 * pad_half, 0.7, 0.5), bay.heading)
    post = lambda x: {"name": f"SignPost{'L' if x < 0 else 'R'}", "position": [x, 1.8, wall_at],
                      "scale": [0.15, 3.6, 0.15], "components": [renderer("cylinder", [0.2, 0.2, 0.22, 1])]}
    zone["children"] += [
        post(-pad_half + 0.4), post(pad_half - 0.4),
        {"name": "Sign", "position": [0, 3.4, wall_at], "scale": [2 * pad_half - 0.4, 0.9, 0.12],
         "components": [renderer("box", [0.1, 0.45, 0.85, 1])]},
        {"name": "SignBand", "position": [0, 3.4, wall_at - 0.07], "scale": [2 * pad_half - 1.2, 0.22, 0.02],
         "components": [renderer("box", [1, 1, 1, 1])]},
        {"name": "Flag", "position": [-pad_half + 0.4, 3.9, wall_at], "scale": [0.9, 0.6, 0.04],
         "components": [renderer("box", [0.1, 0.75, 0.3, 1])]},
    ]
    layout.objects.append(zone)
    # The line slows to walking pace in the bay and stops in the third point only.
    layout.waypoint(cursor.ahead(approach * 0.5), min(kmh, 22))
    layout.waypoint(bay.ahead(0), 12)
    layout.waypoint(bay.ahead(4.0), 9)
    layout.waypoint(bay.ahead(8.0), 7)
    layout.waypoint(bay.ahead(10.6), 0)
    return advance(bay, pad_len)


BUILDERS = {"straight": straight, "curve": curve, "banked": banked, "climb": climb, "drop": drop, "jump": jump,
            "plank": plank, "bridge": bridge, "stairs": stairs, "bumps": bumps, "rollers": rollers, "hurdle": hurdle,
            "slalom": slalom, "checkpoint": checkpoint, "spinner": spinner, "finish": finish}
assert set(BUILDERS) == set(PARAMS), "every piece needs a builder and a parameter list"


def renderer(mesh, colour, **extra):
    fields = {"mesh": mesh, "material": {"color": colour}}
    fields.update(extra)
    return {"type": "MeshDrawer", "fields": fields}


def rnd(p):
    return [round(c, 3) for c in p]
