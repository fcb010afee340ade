#!/usr/bin/env python3
"""Writes assets/templates/car1.json ... car4.json: the four cars (1 hatchback, 2 sports car, 3 pick-up,
4 van), each a rigid body on four wheel colliders driven by its VehicleController, with its own tuning.

Layout of every car (the level relies on children 0-4 in this order):
  0 CameraTarget, 1 FixedView, 2 FinishView (inactive), 3 HurdleHit (inactive), 4 FinishEffect (inactive),
  then CoM, the four wheel colliders (WheelFL, WheelFR, WheelRL, WheelRR: the top of each suspension), the
  wheel meshes (Wheels/FL ...; the controller places and spins them) and the body's look (Body/...).

The root's origin is on the ground under the middle of the car when it rests. Run from the repository root:
    python3 tools/levels/cars.py
"""
import json
import math
import os

MODEL_NAMES = {1: "hatchback", 2: "sports", 3: "pickup", 4: "van"}


def model_parts(n):
    """The parts of car n's model (tools/models/car_*.py writes them), or None before the model is made."""
    path = os.path.join("assets", "meshes", "cars", MODEL_NAMES[n], "parts.json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def model_body(manifest):
    """The body drawn from the model's parts, each at its centre (so the body deformation can move it)."""
    parts = []
    for p in manifest["parts"]:
        material = {"color": p["colour"]}
        if p["emissive"]:
            material["emissive"] = p["colour"][:3]
        parts.append({"name": p["name"], "position": p["centre"], "components": [
            {"type": "MeshDrawer", "fields": {"mesh": p["mesh"], "material": material}}]})
    return {"name": "Body", "children": parts}


def model_wheel(name, x, z, y, manifest):
    """A wheel from the model; the left ones turned round so their rims face out."""
    kids = [{"name": w["name"], "components": [{"type": "MeshDrawer", "fields": {
        "mesh": w["mesh"], "material": {"color": w["colour"]}}}]} for w in manifest["wheel"]]
    look = {"name": "Look", "children": kids}
    if x < 0:
        look["rotation"] = [0, 180, 0]
    return {"name": name, "position": [x, y, z], "children": [look]}

DARK = [0.08, 0.08, 0.09, 1]
TYRE = [0.11, 0.11, 0.12, 1]
RIM = [0.78, 0.8, 0.84, 1]
GLASS = [0.16, 0.22, 0.3, 1]
HEAD = [1.0, 0.97, 0.85, 1]
TAIL = [0.9, 0.08, 0.06, 1]
CHROME = [0.85, 0.86, 0.88, 1]


def drawer(mesh, colour, **extra):
    fields = {"mesh": mesh, "material": {"color": colour}}
    fields.update(extra)
    return {"type": "MeshDrawer", "fields": fields}


def part(name, position, scale, colour, mesh="box", rotation=(0, 0, 0), children=None):
    o = {"name": name, "position": list(position), "scale": list(scale), "components": [drawer(mesh, colour)]}
    if any(rotation):
        o["rotation"] = list(rotation)
    if children:
        o["children"] = children
    return o


# name: look and tuning. Dimensions in metres, masses in kg, forces in N, speeds in m/s.
CARS = {
    1: dict(name="Car1", kind="hatchback", colour=[0.92, 0.62, 0.08, 1],
            length=3.9, width=1.72, wheelbase=2.46, track=1.48, radius=0.31, clearance=0.17,
            body_h=0.62, cabin_h=0.58, cabin_len=2.1, cabin_off=-0.25, nose_drop=0.12,
            mass=1100, drive="front", maxDriveForce=2600, maxSpeedForward=30, maxSpeedReverse=9,
            maxBrakeForce=3600, tireFriction=1.05, maxSteerAngle=36, aeroDrag=0.35, aeroDownforce=0.6,
            tc=True, abs=True, esp=True, espRatio=0.45, antiRoll=0.25, forceCurveShape=0.55,
            spring=32000, damper=3400, travel=0.2, view=(7.5, 2.8, 0.4),
            sound=dict(clip="car_engine_four", turbo=False, maxRpm=6500, gears=5, ratio=16)),
    2: dict(name="Car2", kind="sports", colour=[0.82, 0.06, 0.08, 1],
            length=4.3, width=1.86, wheelbase=2.6, track=1.6, radius=0.33, clearance=0.12,
            body_h=0.5, cabin_h=0.44, cabin_len=1.8, cabin_off=-0.35, nose_drop=0.16,
            mass=1250, drive="rear", maxDriveForce=4400, maxSpeedForward=44, maxSpeedReverse=10,
            maxBrakeForce=5200, tireFriction=1.2, maxSteerAngle=32, aeroDrag=0.3, aeroDownforce=1.6,
            tc=True, abs=True, esp=False, espRatio=0.5, antiRoll=0.15, forceCurveShape=0.6,
            spring=48000, damper=4800, travel=0.14, view=(7.5, 2.4, 0.35),
            sound=dict(clip="car_engine_six", turbo=True, maxRpm=7500, gears=6, ratio=15)),
    3: dict(name="Car3", kind="pickup", colour=[0.16, 0.42, 0.72, 1],
            length=5.0, width=1.95, wheelbase=3.05, track=1.66, radius=0.4, clearance=0.3,
            body_h=0.78, cabin_h=0.66, cabin_len=1.75, cabin_off=0.45, nose_drop=0.05,
            mass=1900, drive="all", maxDriveForce=2900, maxSpeedForward=33, maxSpeedReverse=10,
            maxBrakeForce=4200, tireFriction=1.0, maxSteerAngle=34, aeroDrag=0.6, aeroDownforce=0.5,
            tc=True, abs=True, esp=True, espRatio=0.55, antiRoll=0.35, forceCurveShape=0.5,
            spring=45000, damper=5200, travel=0.28, view=(9, 3.3, 0.4),
            sound=dict(clip="car_engine_eight", turbo=False, maxRpm=5500, gears=4, ratio=17)),
    4: dict(name="Car4", kind="van", colour=[0.93, 0.93, 0.9, 1],
            length=4.9, width=1.95, wheelbase=3.0, track=1.66, radius=0.35, clearance=0.2,
            body_h=0.95, cabin_h=0.9, cabin_len=3.9, cabin_off=-0.35, nose_drop=0.25,
            mass=2100, drive="rear", maxDriveForce=3200, maxSpeedForward=30, maxSpeedReverse=8,
            maxBrakeForce=4600, tireFriction=1.0, maxSteerAngle=34, aeroDrag=0.7, aeroDownforce=0.4,
            tc=True, abs=True, esp=True, espRatio=0.6, antiRoll=0.4, forceCurveShape=0.5,
            spring=52000, damper=6000, travel=0.22, view=(9.5, 3.6, 0.45),
            sound=dict(clip="car_engine_diesel", turbo=True, maxRpm=4800, gears=5, ratio=15)),
}


def wheel_mesh(name, x, z, y, c):
    """A wheel: tyre, rim and five spokes (so the spin shows), turned to roll about x."""
    r = c["radius"]
    side = 1 if x > 0 else -1
    spokes = [part(f"Spoke{i}", (side * 0.02, 0, 0), (0.04, r * 1.05, 0.06), DARK, rotation=(i * 72, 0, 0))
              for i in range(5)]
    return {"name": name, "position": [x, y, z], "children": [
        part("Tyre", (0, 0, 0), (2 * r, 0.24, 2 * r), TYRE, mesh="cylinder", rotation=(0, 0, 90)),
        part("Rim", (side * 0.01, 0, 0), (1.3 * r, 0.25, 1.3 * r), RIM, mesh="cylinder", rotation=(0, 0, 90)),
        {"name": "Spokes", "children": spokes},
    ]}


def body_look(c):
    L, W, h0, bh, ch = c["length"], c["width"], c["clearance"] + 0.05, c["body_h"], c["cabin_h"]
    col = c["colour"]
    y_body = h0 + bh / 2
    top = h0 + bh
    parts = [part("Lower", (0, y_body, 0), (W, bh, L), col),
             part("Bumper_F", (0, h0 + 0.12, L / 2 + 0.03), (W * 0.98, 0.2, 0.1), DARK),
             part("Bumper_R", (0, h0 + 0.12, -L / 2 - 0.03), (W * 0.98, 0.2, 0.1), DARK),
             part("Grille", (0, h0 + bh * 0.55, L / 2 + 0.005), (W * 0.45, bh * 0.28, 0.02), DARK)]
    for sx in (-1, 1):
        parts += [part(f"Head{'L' if sx < 0 else 'R'}", (sx * W * 0.36, h0 + bh * 0.62, L / 2 + 0.01),
                       (W * 0.18, 0.12, 0.04), HEAD),
                  part(f"Tail{'L' if sx < 0 else 'R'}", (sx * W * 0.38, h0 + bh * 0.66, -L / 2 - 0.01),
                       (W * 0.14, 0.13, 0.04), TAIL),
                  part(f"Mirror{'L' if sx < 0 else 'R'}", (sx * (W / 2 + 0.08), top + 0.1, L * 0.22 + c["cabin_off"]),
                       (0.14, 0.1, 0.08), col)]
    # Cabin: glass house with a painted roof, set back or forward by cabin_off.
    cl, co = c["cabin_len"], c["cabin_off"]
    parts += [part("Glass", (0, top + ch / 2 - 0.02, co), (W * 0.9, ch, cl), GLASS),
              part("Roof", (0, top + ch - 0.02, co - 0.05), (W * 0.86, 0.06, cl * 0.82), col),
              part("Pillar_L", (-W * 0.455, top + ch / 2, co), (0.04, ch, cl * 0.25), col),
              part("Pillar_R", (W * 0.455, top + ch / 2, co), (0.04, ch, cl * 0.25), col)]
    if c["kind"] == "pickup":
        # Open bed behind the cab: side walls and a tailgate.
        bed_len = L / 2 - (co + cl / 2) - 0.1
        bz = co + cl / 2 + 0.05 + bed_len / 2
        bz = -(L / 2) + bed_len / 2 + 0.05
        parts += [part("BedFloor", (0, top + 0.01, bz), (W * 0.9, 0.04, bed_len), DARK),
                  part("BedL", (-W * 0.46, top + 0.2, bz), (0.06, 0.4, bed_len), col),
                  part("BedR", (W * 0.46, top + 0.2, bz), (0.06, 0.4, bed_len), col),
                  part("Tailgate", (0, top + 0.2, -L / 2 + 0.05), (W * 0.9, 0.4, 0.06), col),
                  part("RollBar", (0, top + 0.45, bz + bed_len / 2 - 0.1), (W * 0.85, 0.06, 0.06), CHROME)]
    if c["kind"] == "sports":
        parts += [part("Spoiler", (0, top + 0.18, -L / 2 + 0.2), (W * 0.85, 0.04, 0.3), DARK),
                  part("SpoilerL", (-W * 0.35, top + 0.08, -L / 2 + 0.2), (0.05, 0.16, 0.12), DARK),
                  part("SpoilerR", (W * 0.35, top + 0.08, -L / 2 + 0.2), (0.05, 0.16, 0.12), DARK),
                  part("Stripe", (0, top + 0.005, L * 0.2), (0.3, 0.01, L * 0.55), [0.95, 0.95, 0.95, 1])]
    if c["kind"] == "van":
        parts += [part("Stripe", (0, h0 + bh * 0.5, 0), (W + 0.01, 0.12, L * 0.9), [0.1, 0.45, 0.8, 1]),
                  part("RoofRack", (0, top + ch + 0.05, co), (W * 0.8, 0.05, cl * 0.7), DARK)]
    if c["kind"] == "hatchback":
        parts += [part("Stripe", (0, h0 + bh * 0.35, 0), (W + 0.01, 0.06, L * 0.8), DARK)]
    return {"name": "Body", "children": parts}


def wheel_collider(c, steer):
    return {"type": "WheelCollider", "fields": {
        "radius": c["radius"], "suspensionDistance": c["travel"], "mass": 20,
        "suspensionSpring": {"spring": c["spring"], "damper": c["damper"], "targetPosition": 0.5},
        "forwardFriction": {"stiffness": 0}, "sidewaysFriction": {"stiffness": 0}}}


def audio_source(name, clip, spatial=0.85, min_distance=4):
    return {"name": name, "components": [{"type": "AudioSource", "fields": {
        "clip": "sounds/" + clip, "loop": True, "playOnEnable": False, "volume": 0, "spatialMix": spatial,
        "dopplerScale": 0.4, "minDistance": min_distance}}]}


def car_audio(c):
    """The looping sources under "Audio" and the car's VehicleAudio tuning."""
    snd = c["sound"]
    sources = [audio_source("Engine", snd["clip"]), audio_source("Transmission", "car_transmission"),
               audio_source("Skid", "tyre_skid"), audio_source("Offroad", "car_offroad"),
               audio_source("ScrapeHard", "car_scrape_hard"), audio_source("ScrapeSoft", "car_scrape_soft"),
               audio_source("Wind", "car_wind", spatial=0.3)]
    if snd["turbo"]:
        sources.append(audio_source("Turbo", "car_turbo"))
    audio = {"type": "VehicleAudio", "fields": {
        "engine": {"audioSource": "Audio/Engine", "maxRpm": snd["maxRpm"], "gears": snd["gears"],
                   "wheelsToEngineRatio": snd["ratio"], "gearUpRpm": snd["maxRpm"] * 0.8,
                   "gearDownRpm": snd["maxRpm"] * 0.42},
        "engineExtras": {"transmissionAudioSource": "Audio/Transmission",
                         **({"turboAudioSource": "Audio/Turbo", "turboMaxVolume": 0.35} if snd["turbo"] else {})},
        "wheels": {"skidAudioSource": "Audio/Skid", "offroadAudioSource": "Audio/Offroad",
                   "bumpAudioClip": "sounds/car_bump"},
        "impacts": {"hardImpactAudioClip": "sounds/car_impact_hard", "softImpactAudioClip": "sounds/car_impact_soft",
                    "minPitch": 0.8, "maxPitch": 1.1},
        "drags": {"hardDragAudioSource": "Audio/ScrapeHard", "softDragAudioSource": "Audio/ScrapeSoft",
                  "scratchAudioClip": "sounds/car_scratch"},
        "wind": {"windAudioSource": "Audio/Wind", "maxVolume": 0.35}}}
    return {"name": "Audio", "children": sources}, audio


def car_template(n):
    c = CARS[n]
    r, travel = c["radius"], c["travel"]
    # At rest the wheel centre hangs half its travel below the top of the suspension, r above the ground.
    top_y = r + travel * 0.5
    hw, hz = c["track"] / 2, c["wheelbase"] / 2
    spots = {"FL": (-hw, hz), "FR": (hw, hz), "RL": (-hw, -hz), "RR": (hw, -hz)}
    driven = {"front": ("FL", "FR"), "rear": ("RL", "RR"), "all": ("FL", "FR", "RL", "RR")}[c["drive"]]
    wheels = [{"wheelCollider": f"Wheel{k}", "wheelTransform": f"Wheels/{k}", "steer": k[0] == "F",
               "drive": k in driven, "brake": True, "handbrake": k[0] == "R"} for k in spots]
    L, W, h0, bh, ch = c["length"], c["width"], c["clearance"] + 0.05, c["body_h"], c["cabin_h"]
    vd, vh, vr = c["view"]
    controller = {"type": "VehicleController", "fields": {
        "wheels": wheels, "centerOfMass": "CoM", "tireFriction": c["tireFriction"], "antiRoll": c["antiRoll"],
        "maxSteerAngle": c["maxSteerAngle"], "aeroDrag": c["aeroDrag"], "aeroDownforce": c["aeroDownforce"],
        "maxSpeedForward": c["maxSpeedForward"], "maxSpeedReverse": c["maxSpeedReverse"],
        "maxDriveForce": c["maxDriveForce"], "forceCurveShape": c["forceCurveShape"],
        "maxBrakeForce": c["maxBrakeForce"], "tcEnabled": c["tc"], "absEnabled": c["abs"],
        "espEnabled": c["esp"], "espRatio": c["espRatio"], "defaultGroundGrip": 1.0, "defaultGroundDrag": 0.1}}
    audio_children, audio = car_audio(c)
    model = model_parts(n)
    # The collision box's floor stands 0.12 m above the body's underside (m): at speed the front suspension
    # bottoms out on a kicker's foot, and a floor at the body's own height would catch the ramp and stop the
    # car dead; the tyres meet kickers, stair edges and bumps first.
    floor, roof = c["clearance"] + 0.12, h0 + bh + ch * 0.8
    body_size = [W, round(roof - floor, 4), L]
    body_centre = [0, round((roof + floor) / 2, 4), 0]
    return {
        "name": c["name"],
        "components": [
            {"type": "RigidBody", "fields": {"mass": c["mass"], "angularDrag": 0.05, "interpolate": True,
                                             "maxAngularVelocity": 14}},
            {"type": "BoxCollider", "fields": {"size": body_size, "center": body_centre,
                                               "material": {"name": "car_body", "friction": 0.4, "bounciness": 0.05}}},
            controller,
            audio,
            {"type": "CarEffects", "fields": {"marks": "Effects/TyreMarks", "body": "Body",
                                              "markWidth": round(0.55 * r, 3)}},
            {"type": "VehicleNitro"},
            {"type": "VehicleViewConfig", "fields": {"viewDistance": vd, "viewHeight": vh, "viewHeight_Ratio": vr}},
        ],
        "children": [
            {"name": "CameraTarget", "position": [0, h0 + bh + 0.3, 0]},
            {"name": "FixedView", "position": [0, h0 + bh + ch + 0.9, -L / 2 - 4.0]},
            {"name": "FinishView", "active": False, "position": [3.5, 1.8, L / 2 + 3.5], "rotation": [10, 210, 0]},
            {"name": "HurdleHit", "active": False},
            {"name": "FinishEffect", "active": False, "position": [0, h0 + bh + ch + 0.5, 0]},
            {"name": "CoM", "position": [0, h0 + bh * 0.35, 0.05 if c["drive"] == "front" else -0.05]},
            *[{"name": f"Wheel{k}", "position": [x, top_y, z], "components": [wheel_collider(c, k[0] == "F")]}
              for k, (x, z) in spots.items()],
            {"name": "Wheels", "children": [model_wheel(k, x, z, r, model) if model else wheel_mesh(k, x, z, r, c)
                                            for k, (x, z) in spots.items()]},
            model_body(model) if model else body_look(c),
            audio_children,
            {"name": "Effects", "children": [{"name": "TyreMarks", "components": [
                {"type": "DecalBatch", "fields": {"capacity": 3000, "fadePerSecond": 0.012}}]}]},
        ],
    }


def main():
    for n in CARS:
        with open(f"assets/templates/car{n}.json", "w") as f:
            json.dump(car_template(n), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
