"""The three motorbikes, each as the parts its template moves: body (frame, engine, tank, seat, bodywork), fork
(upper tubes, triple clamp, handlebar with the grip nodes "grip_left" and "grip_right"), fork_lower (lower legs
and front mudguard), swingarm, and the two wheels (tyre first, so the wheel tint lands on the tyre).

    blender -b --factory-startup -P tools/models/motorbikes.py [-- /tmp/bikes]

reads assets/templates/motorbike5-7.json for where the wheels, fork and swingarm sit, and writes
assets/models/bike<N>_<part>.glb, each part in the frame of the template object that carries it. With a directory
after "--" it also renders a preview of each assembled bike there.
  5: sport bike: full red fairing, clip-on bars, cast five-arm wheels with twin front discs, tail-up seat.
  6: touring twin: blue, big tank, V-twin in chrome, windscreen and headlight, wire wheels, pull-back bars,
     saddlebags, wide seat with a backrest.
  7: off-road: green and white, slim and tall, high mudguards, wide braced bars, number plate, knobbly tyres on
     wire wheels, single cylinder with a high pipe.
"""
import json
import math
import os
import sys

import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(__file__))
import common as C  # noqa: E402
from common import E  # noqa: E402


def template_layout(n):
    """Positions (game frame, chassis-local) the parts are built around."""
    with open(os.path.join(C.ROOT, "assets", "templates", f"motorbike{n}.json")) as f:
        t = json.load(f)
    kids = {c["name"]: c for c in t["children"]}

    def pos(o):
        return Vector(o.get("position", [0, 0, 0]))

    out = {}
    for end in ("front", "rear"):
        coll = kids[f"coll_{end}_wheel"]
        wc = next(c for c in coll["components"] if c["type"] == "WheelCollider")["fields"]
        mesh = coll["children"][0]
        out[f"{end}_axle"] = pos(coll) + pos(mesh)
        out[f"{end}_radius"] = wc["radius"]
    out["fork"] = pos(kids["fork"])
    lower = kids["fork"]["children"][0]
    # The chassis puts the lower fork 0.15 m below the front wheel mesh and the wheel back by (y + 0.4) / 5.
    lower_local = Vector((0, pos(kids["coll_front_wheel"]["children"][0]).y - 0.15, lower["position"][2]))
    out["fork_lower"] = out["fork"] + lower_local
    out["front_axle"].z += (lower_local.y + 0.4) / -5.0
    out["swingarm"] = pos(kids["swingarm"])
    out["ground"] = out["rear_axle"].y - out["rear_radius"]
    return out


STYLES = {
    5: dict(name="sport", paint=(0.8, 0.05, 0.04), trim=(0.95, 0.95, 0.95), frame=(0.7, 0.72, 0.75),
            tyre_w=0.16, rake=24),
    6: dict(name="touring", paint=(0.06, 0.16, 0.55), trim=(0.85, 0.85, 0.88), frame=(0.08, 0.08, 0.09),
            tyre_w=0.15, rake=28),
    7: dict(name="offroad", paint=(0.1, 0.55, 0.12), trim=(0.95, 0.95, 0.95), frame=(0.2, 0.2, 0.22),
            tyre_w=0.11, rake=26),
}


def mats(style):
    return dict(
        paint=C.material(f"paint_{style['name']}", style["paint"], metallic=0.3, roughness=0.25),
        trim=C.material(f"trim_{style['name']}", style["trim"], roughness=0.35),
        frame=C.material(f"frame_{style['name']}", style["frame"], metallic=0.6, roughness=0.35),
        chrome=C.material("chrome", (0.9, 0.9, 0.92), metallic=1.0, roughness=0.12),
        black=C.material("black_plastic", (0.03, 0.03, 0.035), roughness=0.5),
        rubber=C.material("tyre", (0.02, 0.02, 0.02), roughness=0.85),
        engine=C.material("engine_grey", (0.22, 0.22, 0.24), metallic=0.7, roughness=0.4),
        seat=C.material("seat_leather", (0.04, 0.04, 0.04), roughness=0.7),
        glass=C.material("screen", (0.25, 0.3, 0.35, 0.55), metallic=0.2, roughness=0.05),
        lamp=C.material("lamp", (1.0, 0.95, 0.8), roughness=0.1),
        tail=C.material("tail_lamp", (0.8, 0.02, 0.02), roughness=0.2),
        disc=C.material("brake_disc", (0.6, 0.6, 0.62), metallic=0.9, roughness=0.3),
        gold=C.material("fork_gold", (0.85, 0.6, 0.15), metallic=0.9, roughness=0.25),
    )


def fork_line(L, rake_deg):
    """Points along the steering line through the front axle: up and back at the rake angle."""
    a = L["front_axle"]
    u = Vector((0, math.cos(math.radians(rake_deg)), -math.sin(math.radians(rake_deg))))
    return lambda s: a + u * s


def wheel(n, end, L, m, style):
    r = L[f"{end}_radius"]
    tw = style["tyre_w"]
    tyre_r = tw / 2
    parts = []
    if style["name"] == "offroad":
        # Knobbly tyre: a tyre with blocks round the tread.
        parts.append(C.torus_x(f"bike{n}_{end}_tyre", (0, 0, 0), r - tyre_r, tyre_r, m["rubber"], 48, 10))
        for i in range(36):
            ang = 2 * math.pi * i / 36
            side = 0.025 if i % 2 else -0.025
            p = (side, math.sin(ang) * (r - 0.004), math.cos(ang) * (r - 0.004))
            parts.append(C.ebox(f"knob{i}", p, (0.04, 0.02, 0.035), m["rubber"], pitch=-math.degrees(ang)))
        spokes, disc = 36, None
    elif style["name"] == "touring":
        parts.append(C.torus_x(f"bike{n}_{end}_tyre", (0, 0, 0), r - tyre_r, tyre_r, m["rubber"], 48, 12))
        spokes, disc = 40, None
    else:
        parts.append(C.torus_x(f"bike{n}_{end}_tyre", (0, 0, 0), r - tyre_r, tyre_r, m["rubber"], 48, 12))
        spokes, disc = 0, (5, m["paint"])
    tyre = C.join(f"tyre", parts)
    rim_r = r - tw * 0.95
    rim = [C.torus_x("rim", (0, 0, 0), rim_r, 0.014, m["chrome"] if disc is None else m["black"], 48, 8),
           C.cylinder_x("hub", (0, 0, 0), 0.05, 0.12, m["engine"], 20)]
    if disc is None:
        for i in range(spokes):
            ang = 2 * math.pi * i / spokes
            side = 1 if i % 2 == 0 else -1
            off = 3 * math.pi / spokes * side
            h = Vector((side * 0.045, math.cos(ang + off) * 0.045, math.sin(ang + off) * 0.045))
            q = Vector((side * 0.008, math.cos(ang) * rim_r, math.sin(ang) * rim_r))
            rim.append(C.cylinder_between(f"spoke{i}", h, q, 0.0025, m["chrome"], 5))
    else:
        for i in range(disc[0]):
            ang = 2 * math.pi * i / disc[0]
            for side in (-0.02, 0.02):
                a = Vector((side, math.cos(ang) * 0.05, math.sin(ang) * 0.05))
                b = Vector((side * 0.5, math.cos(ang + 0.12) * rim_r, math.sin(ang + 0.12) * rim_r))
                rim.append(C.cylinder_between(f"arm{i}", a, b, 0.016, disc[1], 8, radius_b=0.011))
    if end == "front":
        for x in ((-0.075, 0.075) if style["name"] == "sport" else (0.075,)):
            rim.append(C.cylinder_x("disc", (x, 0, 0), r * 0.42, 0.006, m["disc"], 32))
    else:
        rim.append(C.cylinder_x("disc", (-0.07, 0, 0), r * 0.36, 0.006, m["disc"], 32))
        rim.append(C.cylinder_x("sprocket", (0.07, 0, 0), r * 0.3, 0.008, m["engine"], 24))
    rims = C.join("rim", rim)
    # The exporter writes nodes by name: "tyre" before "wheel", so the tyre is the first renderer the chassis
    # finds for its drive and brake tint.
    tyre.name = f"bike{n}_{end}_tyre"
    rims.name = f"bike{n}_{end}_wheel"
    return [tyre, rims]


def body(n, L, m, style):
    g = L["ground"]
    kind = style["name"]
    p = []
    head = L["fork"] + Vector((0, -0.05, 0.0))  # steering head
    pivot = L["swingarm"]
    if kind == "sport":
        for x in (-0.11, 0.11):
            p.append(C.etube("beam", (x * 0.6, head.y, head.z - 0.05), (x, pivot.y + 0.05, pivot.z + 0.05), 0.035,
                             m["frame"], 8))
        p.append(C.ebox("engine", (0, g + 0.42, 0.12), (0.3, 0.3, 0.36), m["engine"], bevel=0.02))
        p.append(C.ebox("cyl_head", (0, g + 0.6, 0.24), (0.28, 0.12, 0.16), m["engine"], pitch=-30, bevel=0.02))
        p.append(C.ebox("tank", (0, g + 0.88, 0.14), (0.34, 0.2, 0.42), m["paint"], pitch=8, bevel=0.07))
        p.append(C.ebox("seat", (0, g + 0.82, -0.25), (0.26, 0.07, 0.34), m["seat"], pitch=-6, bevel=0.025))
        p.append(C.ebox("tail", (0, g + 0.86, -0.55), (0.22, 0.14, 0.36), m["paint"], pitch=-14, bevel=0.03))
        p.append(C.ebox("tail_lamp", (0, g + 0.89, -0.74), (0.12, 0.04, 0.02), m["tail"], pitch=-14))
        p.append(C.ebox("seat_cowl", (0, g + 0.9, -0.45), (0.2, 0.04, 0.14), m["trim"], pitch=-14, bevel=0.015))
        # Fairing: nose round the headlights, side panels down to the belly pan.
        p.append(C.eball("nose", (0, g + 0.9, 0.55), 0.22, m["paint"], scale=(0.85, 0.6, 1.3)))
        p.append(C.eball("headlamp", (0, g + 0.9, 0.8), 0.06, m["lamp"], scale=(1.6, 0.6, 0.5)))
        p.append(C.ebox("screen", (0, g + 1.1, 0.58), (0.28, 0.02, 0.22), m["glass"], pitch=-55))
        for x in (-0.17, 0.17):
            p.append(C.ebox("side_panel", (x, g + 0.66, 0.36), (0.03, 0.3, 0.5), m["paint"], pitch=-25, bevel=0.012))
            p.append(C.ebox("side_low", (x * 0.95, g + 0.42, 0.22), (0.03, 0.2, 0.45), m["paint"], pitch=-10, bevel=0.012))
            p.append(C.ebox("side_stripe", (x * 1.07, g + 0.7, 0.34), (0.01, 0.04, 0.45), m["trim"], pitch=-25))
        p.append(C.ebox("belly", (0, g + 0.3, 0.15), (0.34, 0.1, 0.5), m["paint"], bevel=0.02))
        p.append(C.etube("exhaust", (0.08, g + 0.3, 0.3), (0.15, g + 0.38, -0.2), 0.03, m["chrome"]))
        p.append(C.etube("muffler", (0.15, g + 0.38, -0.2), (0.17, g + 0.52, -0.55), 0.06, m["engine"], 16))
        pegs = [(0.17, g + 0.38, -0.12), (-0.17, g + 0.38, -0.12)]
    elif kind == "touring":
        p.append(C.epath("frame", [(0, head.y, head.z), (0, g + 0.75, -0.1), (0, g + 0.78, -0.5)], 0.035, m["frame"]))
        for x in (-0.1, 0.1):
            p.append(C.epath("down", [(x * 0.4, head.y - 0.05, head.z - 0.02), (x, g + 0.25, 0.35),
                                      (x, g + 0.22, -0.1), (x, pivot.y, pivot.z)], 0.028, m["frame"]))
        p.append(C.ebox("crankcase", (0, g + 0.36, 0.05), (0.26, 0.24, 0.42), m["chrome"], bevel=0.04))
        for i, ang in enumerate((-28, 28)):
            base = Vector((0, g + 0.48, 0.05 + (0.08 if ang < 0 else -0.08)))
            top = base + Vector((0, math.cos(math.radians(ang)), math.sin(math.radians(-ang)))) * 0.28
            p.append(C.etube(f"cyl{i}", base, top, 0.075, m["engine"], 16))
            for k in range(5):
                f = base + (top - base) * (0.25 + 0.14 * k)
                p.append(C.etube(f"fin{i}{k}", f - (top - base).normalized() * 0.008,
                                 f + (top - base).normalized() * 0.008, 0.095, m["engine"], 16))
            p.append(C.etube(f"rocker{i}", top, top + (top - base).normalized() * 0.05, 0.07, m["chrome"], 16))
        p.append(C.eball("tank", (0, g + 0.93, 0.22), 0.25, m["paint"], scale=(0.9, 0.6, 1.25)))
        p.append(C.ebox("tank_badge", (0.2, g + 0.93, 0.24), (0.01, 0.05, 0.14), m["chrome"]))
        p.append(C.ebox("tank_badge2", (-0.2, g + 0.93, 0.24), (0.01, 0.05, 0.14), m["chrome"]))
        p.append(C.ebox("seat", (0, g + 0.8, -0.2), (0.36, 0.1, 0.5), m["seat"], bevel=0.04))
        p.append(C.ebox("pillion", (0, g + 0.86, -0.52), (0.3, 0.09, 0.26), m["seat"], bevel=0.035))
        p.append(C.ebox("backrest", (0, g + 1.05, -0.66), (0.3, 0.3, 0.06), m["seat"], pitch=12, bevel=0.03))
        p.append(C.arc_strip("rear_fender", (0, L["rear_axle"].y, L["rear_axle"].z), L["rear_radius"] + 0.06, 40,
                             170, 0.2, 0.012, m["paint"]))
        for x in (-0.27, 0.27):
            p.append(C.ebox("saddlebag", (x, g + 0.62, -0.5), (0.16, 0.3, 0.44), m["paint"], bevel=0.05))
            p.append(C.ebox("bag_lid", (x, g + 0.78, -0.5), (0.17, 0.04, 0.45), m["trim"], bevel=0.015))
            p.append(C.epath("crash_bar", [(x * 0.5, g + 0.7, 0.35), (x * 1.15, g + 0.5, 0.3), (x * 1.1, g + 0.25, 0.2)],
                             0.018, m["chrome"]))
        for x in (-1, 1):
            p.append(C.etube("pipe", (0.08 * x, g + 0.45, 0.25), (0.18 * x, g + 0.2, -0.1), 0.028, m["chrome"]))
            p.append(C.etube("muffler", (0.18 * x, g + 0.2, -0.1), (0.2 * x, g + 0.28, -0.7), 0.05, m["chrome"], 16))
        p.append(C.ebox("tail_lamp", (0, g + 0.72, -0.8), (0.14, 0.05, 0.03), m["tail"]))
        pegs = []
        for x in (-0.22, 0.22):
            p.append(C.ebox("footboard", (x, g + 0.28, 0.1), (0.12, 0.02, 0.28), m["black"], bevel=0.01))
    else:  # offroad
        p.append(C.epath("spine", [(0, head.y, head.z), (0, g + 0.82, 0.0), (0, g + 0.88, -0.6)], 0.025, m["frame"]))
        p.append(C.epath("cradle", [(0, head.y - 0.04, head.z), (0, g + 0.2, 0.32), (0, g + 0.16, -0.05),
                                    (0, pivot.y, pivot.z)], 0.025, m["frame"]))
        p.append(C.ebox("engine", (0, g + 0.35, 0.08), (0.22, 0.26, 0.3), m["engine"], bevel=0.02))
        p.append(C.etube("cylinder", (0, g + 0.46, 0.12), (0, g + 0.66, 0.2), 0.07, m["engine"], 16))
        for k in range(4):
            p.append(C.etube(f"fin{k}", (0, g + 0.5 + 0.04 * k, 0.135 + 0.016 * k), (0, g + 0.512 + 0.04 * k, 0.14 + 0.016 * k),
                             0.09, m["engine"], 16))
        p.append(C.ebox("skid_plate", (0, g + 0.2, 0.1), (0.2, 0.03, 0.4), m["frame"], pitch=-5))
        p.append(C.eball("tank", (0, g + 0.92, 0.2), 0.19, m["paint"], scale=(0.75, 0.55, 1.1)))
        for x in (-0.13, 0.13):
            p.append(C.ebox("shroud", (x, g + 0.86, 0.28), (0.03, 0.22, 0.3), m["trim"], pitch=-20, bevel=0.01))
        p.append(C.ebox("seat", (0, g + 0.93, -0.25), (0.22, 0.08, 0.7), m["seat"], pitch=-3, bevel=0.03))
        p.append(C.ebox("rear_fender", (0, g + 0.93, -0.78), (0.2, 0.02, 0.5), m["trim"], pitch=-12, bevel=0.01))
        for x in (-0.13, 0.13):
            p.append(C.ebox("side_plate", (x, g + 0.8, -0.5), (0.02, 0.18, 0.28), m["trim"], bevel=0.01))
        p.append(C.epath("pipe", [(0.05, g + 0.62, 0.26), (0.12, g + 0.45, 0.3), (0.15, g + 0.6, -0.1),
                                  (0.15, g + 0.82, -0.4)], 0.022, m["chrome"]))
        p.append(C.etube("silencer", (0.15, g + 0.8, -0.35), (0.15, g + 0.9, -0.72), 0.05, m["engine"], 16))
        pegs = [(0.17, g + 0.4, -0.08), (-0.17, g + 0.4, -0.08)]
    for i, q in enumerate(pegs):
        p.append(C.etube(f"peg{i}", (q[0] * 0.6, q[1], q[2]), q, 0.015, m["chrome"]))
    return [C.join(f"bike{n}_body", p)]


def fork_parts(n, L, m, style):
    """Upper fork, triple clamp, bars and grips (the fork object), and the lower legs (fork_lower)."""
    kind = style["name"]
    at = fork_line(L, style["rake"])
    spread = 0.09 if kind != "touring" else 0.1
    upper, lower = [], []
    top_s = 0.78 if kind != "offroad" else 0.85
    for x in (-spread, spread):
        off = Vector((x, 0, 0))
        lower.append(C.etube("leg", at(0.0) + off, at(0.42) + off, 0.032 if kind != "offroad" else 0.038,
                             m["black"] if kind == "sport" else m["chrome"] if kind == "touring" else m["trim"], 14))
        upper.append(C.etube("tube", at(0.38) + off, at(top_s) + off, 0.026,
                             m["gold"] if kind != "touring" else m["chrome"], 14))
    clamp = at(top_s - 0.03)
    upper.append(C.ebox("clamp_top", clamp, (spread * 2 + 0.08, 0.03, 0.07), m["frame"], pitch=-style["rake"]))
    upper.append(C.ebox("clamp_low", at(top_s - 0.17), (spread * 2 + 0.08, 0.04, 0.08), m["frame"],
                        pitch=-style["rake"]))
    # Front mudguard: on the lower legs for road bikes, high under the clamp for the off-roader.
    r = L["front_radius"]
    ax = L["front_axle"]
    if kind == "offroad":
        c = at(top_s - 0.25)
        upper.append(C.ebox("high_fender", (0, c.y, c.z + 0.1), (0.16, 0.015, 0.55), m["trim"], pitch=8, bevel=0.006))
        upper.append(C.ebox("plate", at(top_s + 0.02) + Vector((0, -0.02, 0.06)), (0.25, 0.2, 0.02), m["trim"],
                            pitch=-style["rake"], bevel=0.01))
        upper.append(C.ebox("plate_number", at(top_s + 0.02) + Vector((0, -0.02, 0.072)), (0.09, 0.12, 0.005),
                            m["paint"], pitch=-style["rake"]))
    else:
        lower.append(C.arc_strip("fender", (0, ax.y, ax.z), r + 0.03, 25 if kind == "sport" else 10,
                                 150 if kind == "sport" else 165, 0.14 if kind == "sport" else 0.2, 0.01,
                                 m["paint"]))
    if kind == "touring":
        lamp = at(top_s - 0.08) + Vector((0, 0, 0.14))
        upper.append(C.eball("lamp_shell", lamp, 0.1, m["chrome"], scale=(1, 1, 0.8)))
        upper.append(C.eball("lamp_glass", lamp + Vector((0, 0, 0.05)), 0.085, m["lamp"], scale=(1, 1, 0.35)))
        upper.append(C.ebox("windscreen", at(top_s + 0.18) + Vector((0, 0, 0.1)), (0.5, 0.45, 0.01), m["glass"],
                            pitch=-20))
    if kind == "offroad":
        lamp = at(top_s - 0.05) + Vector((0, 0, 0.12))
        upper.append(C.eball("lamp", lamp, 0.05, m["lamp"], scale=(1, 1, 0.5)))
    # Bars and grips: the grip nodes sit where the hands hold (x right in the game).
    base = clamp + Vector((0, 0.03, 0))
    if kind == "sport":
        bar_pts = [(s, [base + Vector((0.08 * s, -0.01, 0)), base + Vector((0.3 * s, -0.04, -0.06))]) for s in (-1, 1)]
    elif kind == "touring":
        bar_pts = [(s, [base + Vector((0.05 * s, 0.02, 0)), base + Vector((0.2 * s, 0.16, -0.02)),
                        base + Vector((0.33 * s, 0.2, -0.2))]) for s in (-1, 1)]
    else:
        bar_pts = [(s, [base + Vector((0.04 * s, 0.08, 0)), base + Vector((0.2 * s, 0.1, 0.0)),
                        base + Vector((0.4 * s, 0.14, -0.04))]) for s in (-1, 1)]
        upper.append(C.etube("crossbar", base + Vector((-0.16, 0.16, 0)), base + Vector((0.16, 0.16, 0)), 0.012,
                             m["frame"]))
        upper.append(C.ebox("bar_pad", base + Vector((0, 0.16, 0)), (0.18, 0.04, 0.04), m["paint"], bevel=0.012))
    grips = {}
    for s, pts in bar_pts:
        upper.append(C.epath("bar", pts, 0.012, m["chrome"] if kind != "offroad" else m["frame"]))
        a, b = pts[-2], pts[-1]
        d = (b - a).normalized()
        g0 = b - d * 0.1
        upper.append(C.etube("grip", g0, b + d * 0.015, 0.018, m["black"]))
        upper.append(C.etube("lever", g0 + Vector((0, 0.01, 0.03)), b + Vector((0, -0.01, 0.06)), 0.005,
                             m["chrome"]))
        grips["grip_right" if s > 0 else "grip_left"] = (g0 + b) / 2
    upper_obj = C.join(f"bike{n}_fork", upper)
    lower_obj = C.join(f"bike{n}_fork_lower", lower)
    empties = [C.empty(name, E(p)) for name, p in sorted(grips.items())]
    return upper_obj, empties, lower_obj


def swingarm(n, L, m, style):
    pv, ax = L["swingarm"], L["rear_axle"]
    parts = []
    for x in (-0.09, 0.09):
        if style["name"] == "sport":
            parts.append(C.ebox("arm", (x, (pv.y + ax.y) / 2, (pv.z + ax.z) / 2),
                                (0.03, 0.06, (ax - pv).length), m["frame"],
                                pitch=math.degrees(math.atan2(pv.y - ax.y, pv.z - ax.z)), bevel=0.01))
        else:
            parts.append(C.etube("arm", (x, pv.y, pv.z), (x, ax.y, ax.z), 0.024, m["frame"]))
    parts.append(C.etube("pivot", (-0.1, pv.y, pv.z), (0.1, pv.y, pv.z), 0.025, m["engine"]))
    parts.append(C.etube("chain", (0.07, pv.y + 0.04, pv.z), (0.07, ax.y + 0.05, ax.z), 0.008, m["engine"]))
    if style["name"] == "touring":
        for x in (-0.1, 0.1):
            parts.append(C.etube("shock", (x, ax.y + 0.05, ax.z + 0.12), (x, L["ground"] + 0.72, ax.z + 0.25), 0.028,
                                 m["chrome"]))
    return C.join(f"bike{n}_swingarm", parts)


def build(n, preview_dir):
    C.reset()  # a fresh file per bike, so names never pick up numbered suffixes
    style = STYLES[n]
    L = template_layout(n)
    m = mats(style)
    parts = {}
    parts["body"] = (body(n, L, m, style), Vector((0, 0, 0)))
    fork_up, grips, fork_low = fork_parts(n, L, m, style)
    parts["fork"] = ([fork_up] + grips, L["fork"])
    parts["fork_lower"] = ([fork_low], L["fork_lower"])
    parts["swingarm"] = ([swingarm(n, L, m, style)], L["swingarm"])
    parts["wheel_front"] = (wheel(n, "front", L, m, style), None)
    parts["wheel_rear"] = (wheel(n, "rear", L, m, style), None)
    if preview_dir:
        # Assemble a copy for the preview: wheels moved to their axles.
        shown = []
        for key, (objs, _) in parts.items():
            for o in objs:
                o.hide_render = True
                c = o.copy()
                if o.data:
                    c.data = o.data.copy()
                bpy.context.scene.collection.objects.link(c)
                if key.startswith("wheel"):
                    c.location = E(L["front_axle" if key == "wheel_front" else "rear_axle"])
                c.hide_render = False
                shown.append(c)
        lift = -L["ground"]
        for c in shown:
            c.location.z += lift
        C.render_preview(os.path.join(preview_dir, f"bike{n}.png"), target=(0, 0, 0.6), distance=3.4, azimuth=65,
                         elevation=12)
        C.render_preview(os.path.join(preview_dir, f"bike{n}_front.png"), target=(0, 0, 0.7), distance=3.0,
                         azimuth=160, elevation=25)
        for c in shown:
            bpy.data.objects.remove(c)
        for objs, _ in parts.values():
            for o in objs:
                o.hide_render = False
    for key, (objs, origin) in parts.items():
        if origin is not None:
            C.move_to_origin(objs, origin)
        C.export_part(f"bike{n}_{key}.glb", objs)


def main():
    C.reset()
    preview = C.preview_arg()
    if preview:
        os.makedirs(preview, exist_ok=True)
    only = [int(a) for a in sys.argv[sys.argv.index("--") + 2:]] if "--" in sys.argv and len(sys.argv) > sys.argv.index("--") + 2 else [5, 6, 7]
    for n in only:
        build(n, preview)


main()
