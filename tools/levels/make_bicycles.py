#!/usr/bin/env python3
"""Writes assets/templates/bicycle8.json, bicycle9.json and bicycle10.json: the three bicycles.

Each template is the chassis object "rigid_bike" (the rider's crash handshake knows the chassis by that name),
with the children the level expects first (0 camera target, 1 fixed view, 2 finish view, 3 hurdle hit,
4 finish effect), then the centre-of-mass marker, the two wheel colliders with their wheel meshes, the fork
(steered) with its grips, the MTB's lower fork and swingarm, the frame, the crank "bicycle_pedals" with its two
pedals, and "veloMan", the holder the pedal stroke rocks (the rider sits in it).
Part positions come from tools/models/bicycle_layout.py, which the model script shares, so the models fit.
Run from the repository root after changing it; the templates are committed.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "models"))
import bicycle_layout as BL  # noqa: E402

# The parts wear their glTF models ("model" entries); False gives them simple shapes instead.
USE_MODELS = True

# Tuning per bicycle: the road bike is fastest (about 35 km/h flat out), the BMX quickest off the line and
# slowest on top (about 25 km/h), the mountain bike in between (about 33 km/h) on its soft suspension.
# Dampers of 1000 N·s/m: the chassis' pitch inertia is small (its colliders' own), so a wheel's contact moves
# only about 17 kg of it, and 1000 damps that at about 0.7 of critical.
# Torques are given as the chassis reads them (LegsPower × 20 and frontBrakePower × 30 N·m).
TUNING = {
    8: dict(mass=88, LegsPower=4.2, frontBrakePower=5, airRes=4.5, normalCoM=-0.62, CoMWhenCrahsed=-0.2,
            suspensionDistance=0.06, spring=32000, damper=1000, grip=1.0, apd=0.06, view=(7, 2.6)),
    9: dict(mass=80, LegsPower=3.6, frontBrakePower=4, airRes=10.5, normalCoM=-0.5, CoMWhenCrahsed=-0.15,
            suspensionDistance=0.05, spring=34000, damper=1000, grip=1.1, apd=0.05, view=(6, 2.4)),
    10: dict(mass=98, LegsPower=4.6, frontBrakePower=6, airRes=4.6, normalCoM=-0.66, CoMWhenCrahsed=-0.22,
             suspensionDistance=0.12, spring=20000, damper=1000, grip=1.05, apd=0.08, view=(7, 2.8)),
}

# m from the ground to the bottom of the chassis box at rest, at least: the box stands for the frame and the
# rider, and it must clear a stair's step (0.12 m) and a roller log (0.1 m) with the suspension compressed and the
# nose dipped; lower, the small-wheeled BMX stopped dead against the steps of a staircase.
BOX_CLEARANCE = 0.3


def drawer(mesh, colour):
    return {"type": "MeshDrawer", "fields": {"mesh": mesh, "material": {"color": colour}}}


def tube(name, a, b, width, colour):
    """A thin box from a to b (both in the parent's frame, in the y-z plane or nearly)."""
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(x * x for x in d))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[2], d[0])))
    yaw = math.degrees(math.atan2(d[0], d[2])) if abs(d[0]) + abs(d[2]) > 1e-6 else 0.0
    return {"name": name, "position": [round((a[i] + b[i]) / 2, 4) for i in range(3)],
            "rotation": [round(pitch, 3), round(yaw, 3), 0], "scale": [width, width, round(length, 4)],
            "components": [drawer("box", colour)]}


def rel(p, origin):
    return [round(p[i] - origin[i], 4) for i in range(3)]


def wheel_visual(n, end):
    b = BL.BIKES[n]
    if USE_MODELS:
        return [{"name": "model", "model": f"models/cycle{n}_wheel_{end}.glb"}]
    d = 2 * b["radius"]
    return [{"name": "tyre", "rotation": [0, 0, 90], "scale": [d, b["tyre"] * 2.5, d],
             "components": [drawer("cylinder", [0.05, 0.05, 0.05, 1])]}]


def collider(n, end):
    b, t = BL.BIKES[n], TUNING[n]
    axle = BL.front_axle(n) if end == "front" else BL.rear_axle(n)
    hang = t["suspensionDistance"] * 0.5
    fields = {
        "radius": b["radius"], "suspensionDistance": t["suspensionDistance"], "mass": 2,
        "suspensionSpring": {"spring": t["spring"], "damper": t["damper"], "targetPosition": 0.5},
        "forwardFriction": {"extremumSlip": 0.3, "extremumValue": 1.2 * t["grip"], "asymptoteSlip": 0.8,
                            "asymptoteValue": 1.0 * t["grip"], "stiffness": 1.0},
        "sidewaysFriction": {"extremumSlip": 0.2, "extremumValue": 1.0 * t["grip"], "asymptoteSlip": 0.5,
                             "asymptoteValue": 0.75 * t["grip"], "stiffness": 1.0}}
    if end == "front":
        fields["forceAppPointDistance"] = t["apd"]
    return {"name": f"coll_{end}_wheel", "position": [0, round(axle[1] + hang, 4), axle[2]],
            "components": [{"type": "WheelCollider", "fields": fields}],
            "children": [{"name": f"{end}_wheel_mesh", "position": [0, -hang, 0], "children": wheel_visual(n, end)}]}


def fork(n):
    b = BL.BIKES[n]
    pivot = BL.fork_pivot(n)
    colour = list(b["colour"]) + [1]
    dark = [0.1, 0.1, 0.1, 1]
    axle = rel(BL.front_axle(n), pivot)
    grips = {k: rel(v, pivot) for k, v in BL.grips(n).items()}
    children = [{"name": k, "position": v} for k, v in sorted(grips.items())]
    if USE_MODELS:
        children.insert(0, {"name": "model", "model": f"models/cycle{n}_fork.glb"})
    else:
        children += [tube("blade", [0, 0, 0], axle, 0.03, colour),
                     tube("bar", grips["grip_left"], grips["grip_right"], 0.025, dark)]
    out = {"name": "fork", "position": list(pivot), "children": children}
    if b["suspension"]:
        lower = {"name": "fork_lower", "position": list(BL.FORK_LOWER), "children": []}
        if USE_MODELS:
            lower["children"].append({"name": "model", "model": f"models/cycle{n}_fork_lower.glb"})
        out["children"].append(lower)
    return out


def frame(n):
    b = BL.BIKES[n]
    if USE_MODELS:
        return {"name": "frame", "children": [{"name": "model", "model": f"models/cycle{n}_frame.glb"}]}
    colour = list(b["colour"]) + [1]
    bb, rear = BL.bb(n), BL.rear_axle(n)
    saddle, ht, hb = b["saddle"], b["head_top"], b["head_bottom"]
    return {"name": "frame", "children": [
        tube("top_tube", ht, saddle, 0.035, colour), tube("down_tube", hb, bb, 0.04, colour),
        tube("seat_tube", bb, saddle, 0.035, colour), tube("chain_stay", bb, rear, 0.025, colour),
        tube("seat_stay", saddle, rear, 0.02, colour),
        {"name": "saddle", "position": list(saddle), "scale": [0.13, 0.05, 0.26],
         "components": [drawer("box", [0.05, 0.05, 0.05, 1])]}]}


def swingarm(n):
    pivot = [BL.bb(n)[i] + BL.SWINGARM_PIVOT[i] for i in range(3)]
    pivot[1] += 0.07
    out = {"name": "swingarm", "position": [round(x, 4) for x in pivot], "children": []}
    if USE_MODELS:
        out["children"].append({"name": "model", "model": f"models/cycle{n}_swingarm.glb"})
    return out


def crank(n):
    b = BL.BIKES[n]
    pedals = []
    for name, off in sorted(BL.pedal_offsets(n).items()):
        p = {"name": name, "position": list(off), "children": []}
        if name == "pedal_right":
            # The crank turns the right pedal the same way as itself about the pedal's own x; turned half round
            # about y, that axis points the other way, so the pedal counter-turns and stays level like the left.
            p["rotation"] = [0, 180, 0]
        if USE_MODELS:
            p["children"].append({"name": "model", "model": "models/cycle_pedal.glb"})
        else:
            p["components"] = [drawer("box", [0.1, 0.1, 0.1, 1])]
            p["scale"] = [0.09, 0.02, 0.07]
        pedals.append(p)
    children = pedals
    if USE_MODELS:
        children = [{"name": "model", "model": f"models/cycle{n}_crank.glb"}] + pedals
    else:
        children = [tube("arm", BL.pedal_offsets(n)["pedal_left"], BL.pedal_offsets(n)["pedal_right"], 0.02,
                         [0.7, 0.7, 0.72, 1])] + pedals
    return {"name": "bicycle_pedals", "position": list(BL.bb(n)),
            "components": [{"type": "pedalControls", "fields": {
                "pedalLeft": "bicycle_pedals/pedal_left", "pedalRight": "bicycle_pedals/pedal_right",
                "CoM": "CoM", "veloMan": "veloMan"}}],
            "children": children}


def template(n):
    b, t = BL.BIKES[n], TUNING[n]
    wheelbase = b["front_z"] - b["rear_z"]
    # Crash bands (degrees): rolled past 65, or nose up or down past 60. Riding head-on into a wall rears a
    # bicycle about 64 degrees; its full-power wheelie stays near 30.
    chassis = {
        "coll_frontWheel": "coll_front_wheel", "coll_rearWheel": "coll_rear_wheel",
        "meshFrontWheel": "coll_front_wheel/front_wheel_mesh", "meshRearWheel": "coll_rear_wheel/rear_wheel_mesh",
        "crashAngle01": 65, "crashAngle02": 295, "crashAngle03": 60, "crashAngle04": 300,
        "CoM": "CoM", "normalCoM": t["normalCoM"], "CoMWhenCrahsed": t["CoMWhenCrahsed"],
        "steeringWheel": "fork", "frontBrakePower": t["frontBrakePower"], "LegsPower": t["LegsPower"],
        "airRes": t["airRes"]}
    if b["suspension"]:
        chassis["rearPendulumn"] = "swingarm"
        chassis["suspensionFront_down"] = "fork/fork_lower"
    saddle = b["saddle"]
    children = [
        {"name": "CameraTarget", "position": [0, 0.8, 0]},
        {"name": "FixedView", "position": [0, 2.0, -5.0]},
        {"name": "FinishView", "active": False, "position": [3, 1.5, 4], "rotation": [10, 215, 0]},
        {"name": "HurdleHit", "active": False},
        {"name": "FinishEffect", "active": False, "position": [0, 1.5, 0]},
        {"name": "CoM", "position": [0, t["normalCoM"], 0]},
        collider(n, "front"), collider(n, "rear"), fork(n), frame(n), crank(n),
        # The mark the skid emitter copies under a sliding tyre (drawn as one batch; see skidMarksDestroyBike.h).
        {"name": "SkidMark", "components": [{"type": "skidMarksDestroy", "fields": {"destoryThisTime": 30,
                                                                                  "alphaFade": 0.001}}],
         "children": [{"name": "skidPrefabMesh", "scale": [0.07, 1, 0.3], "components": [
             {"type": "MeshDrawer", "fields": {"mesh": "plane", "material": {"color": [0.07, 0.07, 0.07, 0.7]}}}]}]},
        # The chase camera: the level's main camera, driven from behind the rider (no rigid body here, so
        # the rig's rotation freeze touches nothing).
        {"name": "CameraRig", "components": [{"type": "camSwitcher", "fields": {
            "cameraTarget": "CameraTarget", "dist": t["view"][0] * 0.45, "height": 1}}]},
        # The rider's hips sit 0.05 m above the saddle; the rider model's hips are 0.97 m above its origin.
        {"name": "veloMan", "children": [{"name": "seat", "position": [0, round(saddle[1] + 0.05 - 0.97, 4),
                                                                        saddle[2] + 0.02]}]},
    ]
    if b["suspension"]:
        children.insert(9, swingarm(n))
    box_y = max(saddle[1] - 0.3, BL.ground_y(n) + BOX_CLEARANCE + 0.25)  # centre of the 0.5 m tall box
    return {
        "name": "rigid_bike",
        "components": [
            {"type": "RigidBody", "fields": {"mass": t["mass"], "angularDrag": 7, "interpolate": True,
                                             "maxAngularVelocity": 14}},
            {"type": "BoxCollider", "fields": {"size": [0.25, 0.5, round(wheelbase * 0.85, 3)],
                                               "center": [0, round(box_y, 3), 0.05],
                                               "material": {"name": "bicycle", "friction": 0.5, "bounciness": 0.0}}},
            {"type": "bicycle_code", "fields": chassis},
            {"type": "VehicleViewConfig", "fields": {"viewDistance": t["view"][0], "viewHeight": t["view"][1],
                                                     "viewHeight_Ratio": 0.4}},
            {"type": "bike_sound", "fields": {"skid": "sounds/tyre_skid"}},
            {"type": "skidMarks", "fields": {"skidMarkDecal": "SkidMark"}},
        ],
        "children": children}


def main():
    for n in (8, 9, 10):
        path = os.path.join("assets", "templates", f"bicycle{n}.json")
        with open(path, "w") as f:
            json.dump(template(n), f, indent=1)
            f.write("\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
