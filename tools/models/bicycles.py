"""The three bicycles as the parts their templates move: frame (with saddle, and the MTB's front triangle),
fork (steerer, blades or stanchions, bar, stem and the grip nodes "grip_left" and "grip_right"), the MTB's lower
fork legs and swingarm, the crank (chainring and arms, turning about the bottom bracket), a pedal, and the two
wheels (tyre first, so the wheel tint lands on the tyre).

    blender -b --factory-startup -P tools/models/bicycles.py [-- /tmp/previews]

Positions come from bicycle_layout.py (shared with the template writer); each part is exported in the frame of
the template object that carries it, as assets/models/cycle<N>_<part>.glb.
"""
import math
import os
import sys

import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(__file__))
import bicycle_layout as BL  # noqa: E402
import common as C  # noqa: E402
from common import E  # noqa: E402


def V(p):
    return Vector(p)


def mats(n):
    b = BL.BIKES[n]
    return dict(
        paint=C.material(f"frame_paint_{n}", b["colour"], metallic=0.4, roughness=0.25),
        accent=C.material(f"accent_{n}", b["accent"], metallic=0.5, roughness=0.3),
        alloy=C.material("alloy", (0.75, 0.76, 0.78), metallic=0.9, roughness=0.25),
        dark=C.material("dark_alloy", (0.12, 0.12, 0.13), metallic=0.7, roughness=0.35),
        rubber=C.material("tyre", (0.03, 0.03, 0.03), roughness=0.85),
        tan=C.material("tan_wall", (0.55, 0.4, 0.22), roughness=0.8),
        saddle=C.material("saddle", (0.04, 0.04, 0.04), roughness=0.6),
        tape=C.material("bar_tape", (0.05, 0.05, 0.05), roughness=0.7),
        grip=C.material("grip", (0.06, 0.06, 0.06), roughness=0.8),
        gold=C.material("stanchion", (0.85, 0.65, 0.2), metallic=0.9, roughness=0.2),
    )


def wheel(n, end, m):
    b = BL.BIKES[n]
    r, t = b["radius"], b["tyre"]
    tyre_parts = [C.torus_x("tyre", (0, 0, 0), r - t, t, m["rubber"], 56, 10)]
    if b["kind"] in ("mtb", "bmx"):
        knobs = 44 if b["kind"] == "mtb" else 32
        for i in range(knobs):
            ang = 2 * math.pi * i / knobs
            side = 0.012 if i % 2 else -0.012
            p = (side, math.sin(ang) * (r - 0.002), math.cos(ang) * (r - 0.002))
            tyre_parts.append(C.ebox(f"knob{i}", p, (0.022, 0.012, 0.02), m["rubber"], pitch=-math.degrees(ang)))
    tyre = C.join(f"cycle{n}_{end}_tyre", tyre_parts)
    rim_r = r - 2 * t
    depth = 0.03 if b["kind"] == "road" else 0.02
    rim = [C.torus_x("rim", (0, 0, 0), rim_r - depth / 2, depth / 2, m["alloy"] if b["kind"] != "road" else m["dark"],
                     56, 8),
           C.cylinder_x("hub", (0, 0, 0), 0.022, 0.1 if end == "front" else 0.13, m["alloy"], 16)]
    if b["kind"] == "road" and end == "rear":
        rim.append(C.cylinder_x("cassette", (0.045, 0, 0), 0.05, 0.03, m["alloy"], 20))
    if b["kind"] == "mtb":
        rim.append(C.cylinder_x("rotor", (-0.045, 0, 0), 0.08, 0.004, m["alloy"], 24))
    spokes = {"road": 20, "bmx": 36, "mtb": 32}[b["kind"]]
    inner = rim_r - depth
    for i in range(spokes):
        ang = 2 * math.pi * i / spokes
        side = 1 if i % 2 == 0 else -1
        off = 0 if b["kind"] == "road" and end == "front" else 2.5 * math.pi / spokes * side
        h = Vector((side * 0.035, math.cos(ang + off) * 0.022, math.sin(ang + off) * 0.022))
        q = Vector((side * 0.004, math.cos(ang) * inner, math.sin(ang) * inner))
        rim.append(C.cylinder_between(f"spoke{i}", h, q, 0.0012, m["alloy"], 4))
    rims = C.join(f"cycle{n}_{end}_wheel", rim)  # after the tyre by name: the tint lands on the tyre
    return [tyre, rims]


def frame(n, m):
    b = BL.BIKES[n]
    kind = b["kind"]
    bbp = V(BL.bb(n))
    rear = V(BL.rear_axle(n))
    saddle = V(b["saddle"])
    ht, hb = V(b["head_top"]), V(b["head_bottom"])
    seat_dir = (saddle - bbp).normalized()
    cluster = bbp + seat_dir * ((saddle - bbp).length - (0.12 if kind != "bmx" else 0.16))
    tube = {"road": 0.016, "bmx": 0.022, "mtb": 0.024}[kind]
    p = [C.etube("head_tube", ht + V((0, 0.02, -0.008)), hb - V((0, 0.02, -0.008)), tube * 1.5, m["paint"]),
         C.etube("top_tube", ht + V((0, -0.02, 0.0)), cluster if kind != "mtb" else cluster - seat_dir * 0.06,
                 tube, m["paint"]),
         C.etube("down_tube", hb, bbp, tube * 1.3, m["paint"]),
         C.etube("seat_tube", bbp, cluster, tube * 1.1, m["paint"]),
         C.etube("seat_post", cluster, saddle - V((0, 0.03, 0)), tube * 0.8, m["alloy"]),
         C.etube("bb_shell", bbp - V((0.04, 0, 0)), bbp + V((0.04, 0, 0)), tube * 1.6, m["paint"])]
    if not b["suspension"]:
        for x in (-0.05, 0.05):
            p.append(C.etube("chain_stay", bbp + V((x * 0.5, 0, 0)), rear + V((x, 0, 0)), tube * 0.6, m["paint"]))
            p.append(C.etube("seat_stay", cluster + V((x * 0.4, 0, 0)), rear + V((x, 0, 0)), tube * 0.55, m["paint"]))
        p.append(C.etube("dropout", rear + V((-0.06, 0, 0)), rear + V((0.06, 0, 0)), 0.008, m["dark"]))
    if kind == "bmx":
        # Gusset under the top and down tubes, and pegs on the rear axle.
        p.append(C.etube("gusset", ht - (ht - hb) * 0.3 + V((0, 0, -0.1)), hb + V((0, 0.0, -0.08)), 0.014, m["paint"]))
        for x in (-0.09, 0.09):
            p.append(C.etube("peg", rear + V((x * 0.75, 0, 0)), rear + V((x * 1.4, 0, 0)), 0.018, m["accent"], 12))
    # Chain from the chainring to the rear sprocket, on the right.
    cr = b["crank"] * 0.6
    for dy in (cr, -cr):
        p.append(C.etube("chain", bbp + V((0.07, dy, 0)), rear + V((0.07, dy * 0.45, 0)), 0.004, m["dark"], 6))
    # Saddle: a tapered pad, nose forward.
    sad = {"road": (0.13, 0.03, 0.27), "bmx": (0.15, 0.05, 0.24), "mtb": (0.14, 0.04, 0.27)}[kind]
    p.append(C.eball("saddle", saddle + V((0, 0.0, 0.02)), 0.5, m["saddle"], scale=(sad[0], sad[1], sad[2])))
    p.append(C.ebox("saddle_nose", saddle + V((0, -0.005, 0.11)), (0.05, 0.025, 0.1), m["saddle"], bevel=0.01))
    if kind == "road":
        p.append(C.etube("bottle", bbp + (hb - bbp) * 0.35 + V((0, 0.04, 0.0)), bbp + (hb - bbp) * 0.65 + V((0, 0.04, 0)),
                         0.033, m["accent"], 14))
    if b["suspension"]:
        # The shock from the swingarm's seat-stay bridge to the top tube's brace.
        brace = cluster - seat_dir * 0.14
        p.append(C.etube("brace", brace, brace + V((0, 0.0, 0.16)), tube * 0.8, m["paint"]))
        p.append(C.etube("shock_body", brace + V((0, 0.0, 0.16)), brace + V((0, -0.05, -0.05)), 0.022, m["dark"], 14))
    return [C.join(f"cycle{n}_frame", p)]


def swingarm(n, m):
    """The MTB's rear triangle; its object pivots at SWINGARM_PIVOT."""
    bbp = V(BL.bb(n))
    rear = V(BL.rear_axle(n))
    pivot = bbp + V(BL.SWINGARM_PIVOT) + V((0, 0.07, 0))
    top = pivot + V((0, 0.24, -0.12))
    p = []
    for x in (-0.055, 0.055):
        p.append(C.etube("chain_stay", pivot + V((x * 0.6, 0, 0)), rear + V((x, 0, 0)), 0.014, m["paint"]))
        p.append(C.etube("seat_stay", top + V((x * 0.5, 0, 0)), rear + V((x, 0, 0)), 0.012, m["paint"]))
    p.append(C.etube("bridge", top + V((-0.03, 0, 0)), top + V((0.03, 0, 0)), 0.016, m["paint"]))
    p.append(C.etube("pivot_axle", pivot + V((-0.05, 0, 0)), pivot + V((0.05, 0, 0)), 0.016, m["dark"]))
    p.append(C.etube("spring", top, top + V((0, 0.04, 0.12)), 0.03, m["accent"], 14))
    p.append(C.etube("caliper", rear + V((-0.06, 0.05, 0.05)), rear + V((-0.06, 0.08, 0.02)), 0.014, m["dark"]))
    return C.join(f"cycle{n}_swingarm", p), pivot


def fork(n, m):
    """The fork object's parts in the chassis frame: upper part (steered), lower legs (MTB), grip nodes."""
    b = BL.BIKES[n]
    kind = b["kind"]
    ht, hb = V(b["head_top"]), V(b["head_bottom"])
    axle = V(BL.front_axle(n))
    crown = hb - V((0, 0.03, -0.012))
    up = [C.etube("steerer", ht + V((0, 0.03, 0)), crown, 0.014, m["dark"])]
    lower = []
    if kind == "mtb":
        mid = crown + (axle - crown) * 0.45
        for x in (-0.055, 0.055):
            up.append(C.etube("stanchion", crown + V((x, 0, 0)), mid + V((x, 0, 0)), 0.018, m["gold"], 14))
            lower.append(C.etube("lower_leg", mid + V((x, 0.05, 0)) , axle + V((x, 0, 0)), 0.024, m["dark"], 14))
        lower.append(C.ebox("arch", mid + V((0, 0.02, 0.03)), (0.13, 0.03, 0.03), m["dark"], bevel=0.01))
        lower.append(C.etube("caliper", axle + V((-0.06, 0.06, -0.04)), axle + V((-0.06, 0.1, -0.02)), 0.014, m["dark"]))
        up.append(C.ebox("crown", crown, (0.15, 0.035, 0.05), m["dark"], bevel=0.01))
    else:
        width = 0.05 if kind == "road" else 0.06
        for x in (-width, width):
            up.append(C.epath("blade", [crown + V((x * 0.7, 0, 0)), crown + (axle - crown) * 0.6 + V((x, 0, 0)),
                                        axle + V((x, 0, 0.02 if kind == "road" else 0))],
                              0.012 if kind == "road" else 0.016, m["paint"] if kind == "road" else m["accent"]))
        up.append(C.ebox("crown", crown, (0.12, 0.03, 0.04), m["paint"], bevel=0.01))
        if kind == "bmx":
            for x in (-0.07, 0.07):
                up.append(C.etube("peg", axle + V((x, 0, 0)), axle + V((x * 1.9, 0, 0)), 0.018, m["accent"], 12))
        else:
            up.append(C.ebox("brake", crown + V((0, 0.0, 0.03)), (0.05, 0.05, 0.03), m["alloy"], bevel=0.008))
    # Stem and bar.
    g = BL.grips(n)
    stem_end = ht + V((0, 0.04 if kind != "bmx" else 0.06, 0.09 if kind == "road" else 0.05))
    up.append(C.etube("stem", ht + V((0, 0.03, 0)), stem_end, 0.016, m["dark"]))
    L, R = V(g["grip_left"]), V(g["grip_right"])
    if kind == "road":
        for s, grip in ((-1, L), (1, R)):
            top = stem_end
            pts = [top, V((0.2 * s, top.y, top.z)), V((0.2 * s, top.y, top.z + 0.08)),
                   V((0.2 * s, top.y - 0.08, top.z + 0.12)), V((0.2 * s, top.y - 0.15, top.z + 0.06)),
                   V((0.2 * s, top.y - 0.15, top.z - 0.02))]
            up.append(C.epath("drop", pts, 0.012, m["tape"]))
            up.append(C.ebox("hood", grip + V((0, 0.01, 0)), (0.03, 0.05, 0.06), m["dark"], pitch=-20, bevel=0.01))
    elif kind == "bmx":
        rise = b["bar_rise"]
        for s, grip in ((-1, L), (1, R)):
            pts = [stem_end, V((0.1 * s, stem_end.y + 0.02, stem_end.z)), V((0.15 * s, grip.y, grip.z)),
                   V((0.3 * s, grip.y, grip.z))]
            up.append(C.epath("riser", pts, 0.011, m["alloy"]))
            up.append(C.etube("grip", V((0.22 * s, grip.y, grip.z)), V((0.32 * s, grip.y, grip.z)), 0.017, m["grip"]))
        up.append(C.etube("crossbar", V((-0.13, stem_end.y + rise * 0.6, stem_end.z - 0.01)),
                          V((0.13, stem_end.y + rise * 0.6, stem_end.z - 0.01)), 0.009, m["alloy"]))
    else:
        up.append(C.epath("bar", [V((-0.34, L.y, L.z)), V((-0.08, stem_end.y + 0.01, stem_end.z)),
                                  V((0.08, stem_end.y + 0.01, stem_end.z)), V((0.34, R.y, R.z))], 0.012, m["dark"]))
        for s, grip in ((-1, L), (1, R)):
            up.append(C.etube("grip", V((0.26 * s, grip.y, grip.z)), V((0.35 * s, grip.y, grip.z)), 0.017, m["grip"]))
            up.append(C.etube("lever", V((0.2 * s, grip.y + 0.01, grip.z)), V((0.28 * s, grip.y, grip.z + 0.06)), 0.005,
                              m["alloy"]))
    upper = C.join(f"cycle{n}_fork", up)
    lower_obj = C.join(f"cycle{n}_fork_lower", lower) if lower else None
    empties = [C.empty(k, E(v)) for k, v in sorted(g.items())]
    return upper, empties, lower_obj


def crank(n, m):
    """Chainring on the right and the two arms, about the BB at the origin of the crank's frame."""
    b = BL.BIKES[n]
    off = BL.pedal_offsets(n)
    ring = b["crank"] * (0.62 if b["kind"] != "bmx" else 0.45)
    p = [C.torus_x("chainring", (0, 0, 0), ring, 0.006, m["dark"], 40, 6),
         C.cylinder_x("ring_plate", (0.075, 0, 0), ring * 0.8, 0.004, m["dark"], 32),
         C.cylinder_x("spindle", (0, 0, 0), 0.014, 0.16, m["alloy"], 12)]
    p[0].data.transform(__import__("mathutils").Matrix.Translation(E(0.075, 0, 0)))
    for name, (x, y, z) in sorted(off.items()):
        p.append(C.etube(f"arm_{name}", (x * 0.8, 0, 0), (x * 0.85, y, z), 0.011, m["alloy"], 10))
    return C.join(f"cycle{n}_crank", p)


def pedal(m):
    p = [C.ebox("pedal_body", (0, 0, 0), (0.09, 0.022, 0.07), m["dark"], bevel=0.006),
         C.etube("pedal_spindle", (-0.05, 0, 0), (0.05, 0, 0), 0.006, m["alloy"])]
    return C.join("pedal", p)


def build(n, preview_dir):
    C.reset()
    b = BL.BIKES[n]
    m = mats(n)
    parts = {}
    parts["frame"] = (frame(n, m), (0, 0, 0))
    upper, grips, lower = fork(n, m)
    pivot = BL.fork_pivot(n)
    parts["fork"] = ([upper] + grips, pivot)
    if lower is not None:
        fl = tuple(pivot[i] + BL.FORK_LOWER[i] for i in range(3))
        parts["fork_lower"] = ([lower], fl)
    if b["suspension"]:
        arm, arm_pivot = swingarm(n, m)
        parts["swingarm"] = ([arm], tuple(arm_pivot))
    parts["crank"] = ([crank(n, m)], None)
    parts["wheel_front"] = (wheel(n, "front", m), None)
    parts["wheel_rear"] = (wheel(n, "rear", m), None)
    pedals = pedal(m)
    if preview_dir:
        shown = []
        places = {"crank": BL.bb(n), "wheel_front": BL.front_axle(n), "wheel_rear": BL.rear_axle(n)}
        for key, (objs, _) in parts.items():
            for o in objs:
                o.hide_render = True
                c = o.copy()
                if o.data:
                    c.data = o.data.copy()
                bpy.context.scene.collection.objects.link(c)
                c.hide_render = False
                if key in places:
                    c.location = E(places[key])
                shown.append(c)
        for name, off in BL.pedal_offsets(n).items():
            c = pedals.copy()
            c.data = pedals.data.copy()
            bpy.context.scene.collection.objects.link(c)
            c.location = E(tuple(BL.bb(n)[i] + off[i] for i in range(3)))
            shown.append(c)
        pedals.hide_render = True
        for c in shown:
            c.location.z -= BL.ground_y(n)
        C.render_preview(os.path.join(preview_dir, f"cycle{n}.png"), target=(0, 0, 0.5), distance=2.6, azimuth=70,
                         elevation=12)
        C.render_preview(os.path.join(preview_dir, f"cycle{n}_top.png"), target=(0, 0, 0.6), distance=2.2,
                         azimuth=200, elevation=40)
        for c in shown:
            bpy.data.objects.remove(c)
        for objs, _ in parts.values():
            for o in objs:
                o.hide_render = False
        pedals.hide_render = False
    for key, (objs, origin) in parts.items():
        if origin is not None:
            C.move_to_origin(objs, origin)
        C.export_part(f"cycle{n}_{key}.glb", objs)
    if n == 8:
        C.export_part("cycle_pedal.glb", [pedals])


def main():
    preview = C.preview_arg()
    if preview:
        os.makedirs(preview, exist_ok=True)
    args = sys.argv[sys.argv.index("--") + 2:] if "--" in sys.argv else []
    for n in [int(a) for a in args] or [8, 9, 10]:
        build(n, preview)


main()
