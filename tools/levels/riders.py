#!/usr/bin/env python3
"""Puts the models and the rider on the three motorbike templates (assets/templates/motorbike5-7.json), and the
rider on the three bicycle templates (bicycle8-10.json, after tools/levels/make_bicycles.py has made them):

    python3 tools/levels/riders.py

Each part model hangs on the template object that moves it (body on the chassis, fork, lower fork, swingarm,
wheels); the rider "char_anim" sits on the chassis with its controller, its hands on the fork model's grips, its
look target ahead, the sway joint "sway" and the ragdoll template for crashes. Running it again replaces what an
earlier run added and keeps everything else in the templates.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ADDED = {"body_model", "char_anim", "sway", "lookTarget", "fork_model", "fork_lower_model", "swingarm_model",
         "wheel_model"}

# Where the rider object stands in the chassis frame (m): on the ground below the seat, so the riding clips'
# seated hips land on the saddle.
RIDER_AT = {5: [0, -0.66, -0.04], 6: [0, -0.66, -0.12], 7: [0, -0.64, -0.02]}


def rider(n):
    return {
        "model": "models/rider.glb", "name": "char_anim", "position": RIDER_AT[n],
        "components": [
            {"type": "AnimationController", "fields": {"controller": "anim/rider_bike.json"}},
            {"type": "biker_logic_mecanimBike", "fields": {
                "camPoint": "lookTarget", "poi01": "lookTarget", "distanceToPoi": 0.0,
                "IK_rightHandTarget": "fork/fork_model/grip_right", "IK_leftHandTarget": "fork/fork_model/grip_left",
                "ragDoll": "templates/char_ragDoll.json", "fakeCharPhysJoint": "sway", "bikeRideOn": "."}}]}


def strip(obj):
    if "children" not in obj:
        return
    obj["children"] = [c for c in obj["children"] if c.get("name") not in ADDED]
    for c in obj["children"]:
        strip(c)


def find(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
        hit = find(c, name)
        if hit:
            return hit
    return None


def model(n, part, name):
    return {"model": f"models/bike{n}_{part}.glb", "name": name}


def dress(n):
    path = os.path.join(ROOT, "templates", f"motorbike{n}.json")
    with open(path) as f:
        t = json.load(f)
    strip(t)
    find(t, "fork").setdefault("children", []).append(model(n, "fork", "fork_model"))
    find(t, "fork_lower").setdefault("children", []).append(model(n, "fork_lower", "fork_lower_model"))
    find(t, "swingarm").setdefault("children", []).append(model(n, "swingarm", "swingarm_model"))
    find(t, "front_wheel_mesh").setdefault("children", []).append(model(n, "wheel_front", "wheel_model"))
    find(t, "rear_wheel_mesh").setdefault("children", []).append(model(n, "wheel_rear", "wheel_model"))
    t["children"] += [
        model(n, "body", "body_model"),
        {"name": "sway"},
        {"name": "lookTarget", "position": [0, 1.3, 12]},
        rider(n),
    ]
    with open(path, "w") as f:
        json.dump(t, f, indent=1)
        f.write("\n")


def bicycle_rider():
    return {
        "model": "models/rider.glb", "name": "char_anim",
        "components": [
            {"type": "AnimationController", "fields": {"controller": "anim/rider_bicycle.json"}},
            {"type": "biker_logic_mecanim", "fields": {
                "camPoint": "lookTarget", "poi01": "lookTarget", "distanceToPoi": 0.0,
                "IK_rightHandTarget": "fork/grip_right", "IK_leftHandTarget": "fork/grip_left",
                "IK_rightLegTarget": "bicycle_pedals/pedal_right", "IK_leftLegTarget": "bicycle_pedals/pedal_left",
                "ragDoll": "templates/char_ragDoll.json", "fakeCharPhysJoint": "sway", "bikeRideOn": "."}}]}


def seat_bicycle(n):
    """The rider stands on the template's "veloMan/seat" (the ground below the saddle), so the pedal stroke that
    rocks veloMan rocks the rider; the crank's stunts move the chassis itself."""
    path = os.path.join(ROOT, "templates", f"bicycle{n}.json")
    with open(path) as f:
        t = json.load(f)
    strip(t)
    find(t, "seat").setdefault("children", []).append(bicycle_rider())
    t["children"] += [{"name": "sway"}, {"name": "lookTarget", "position": [0, 1.3, 12]}]
    for c in find(t, "bicycle_pedals").get("components", []):
        if c["type"] == "pedalControls":
            c.setdefault("fields", {})["stuntBike"] = "."
    with open(path, "w") as f:
        json.dump(t, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    for n in (5, 6, 7):
        dress(n)
    for n in (8, 9, 10):
        seat_bicycle(n)
