#!/usr/bin/env python3
"""Writes the riders' animation controllers (assets/anim/rider_bike.json, rider_bicycle.json) and the ragdoll
template (assets/templates/char_ragDoll.json). Rerun after changing a value here:

    python3 tools/anim/make_controllers.py

Layers (the rider components set only the weights of 2 and 3 and the playback speed):
  0 "Ride"     the riding pose, a 2D blend by "lean" (x) and "moveAlong" (y); the IK pass runs here
  1 "Stunts"   empty until a trigger plays a stunt over everything, then back at the clip's end (bicycle only)
  2 "Reverse"  paddling backwards
  3 "Slow"     a foot down at low speed
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
CLIPS = "models/rider.glb"
STUNTS = ["bunnyHop", "manual", "backflip360", "rightflip180"]


def ride_layer():
    return {"name": "Ride", "ik": True, "entry": "Ride", "states": [
        {"name": "Ride", "motion": {"blend2d": ["lean", "moveAlong"], "children": [
            {"clip": "ride_center", "at": [0, 0]},
            {"clip": "ride_lean_left", "at": [-1, 0]},
            {"clip": "ride_lean_right", "at": [1, 0]},
            {"clip": "ride_forward", "at": [0, 1]},
            {"clip": "ride_back", "at": [0, -1]}]}}]}


def stunt_layer(stunts):
    states = [{"name": "None"}] + [{"name": s, "loop": False, "motion": {"clip": s}} for s in stunts]
    transitions = []
    for s in stunts:
        transitions.append({"from": "*", "to": s, "trigger": s, "fade": 0.12})
        transitions.append({"from": s, "to": "None", "exitTime": 0.95, "fade": 0.2})
    return {"name": "Stunts", "entry": "None", "states": states, "transitions": transitions}


def controller(stunts):
    return {
        "clips": CLIPS,
        "parameters": {"lean": 0.0, "moveAlong": 0.0, "reverseSpeed": 0.0},
        "triggers": stunts,
        "layers": [
            ride_layer(),
            stunt_layer(stunts),
            {"name": "Reverse", "weight": 0.0, "entry": "Paddle",
             "states": [{"name": "Paddle", "motion": {"clip": "reverse_paddle"}}]},
            {"name": "Slow", "weight": 0.0, "entry": "FootDown",
             "states": [{"name": "FootDown", "motion": {"clip": "slow_foot_down"}}]},
        ],
    }


# The ragdoll: one body per bone of the rider's eleven (masses of a 75 kg rider), capsules along the bones,
# cone-twist joints at the trunk, neck, shoulders and hips, hinges at elbows and knees. Bone lengths and axes
# follow the rider model: bones point along their local +y and bend about their local x. A joint's zero is the
# pose the ragdoll is spawned in (the rider's pose at the crash, knees and elbows already bent), so the hinges
# allow a turn either way from there.
def capsule(length, radius, mass, drag=0.3):
    return [{"type": "CapsuleCollider", "fields": {"radius": radius, "height": length + 2 * radius,
                                                    "direction": 1, "center": [0, length / 2, 0]}},
            {"type": "RigidBody", "fields": {"mass": mass, "drag": 0.05, "angularDrag": drag}}]


def cone(parent, swing, twist):
    return {"type": "Joint", "fields": {"kind": "ConeTwist", "connectedBody": parent, "axis": [0, 1, 0],
                                        "swingLimit": swing, "twistLimit": twist, "softness": 0.9}}


def hinge(parent, lower, upper):
    return {"type": "Joint", "fields": {"kind": "Hinge", "connectedBody": parent, "axis": [1, 0, 0],
                                        "lowerLimit": lower, "upperLimit": upper, "softness": 0.9}}


def ragdoll():
    H = "root/Hips"
    C = H + "/Spine/Chest"
    attach = {
        H: capsule(0.2, 0.14, 12.0),
        C: capsule(0.22, 0.15, 20.0) + [cone(H, 30, 20)],
        C + "/Neck/Head": capsule(0.16, 0.11, 5.0) + [cone(C, 40, 30)],
        H + "/lUpperLeg": capsule(0.43, 0.075, 8.0) + [cone(H, 60, 20)],
        H + "/rUpperLeg": capsule(0.43, 0.075, 8.0) + [cone(H, 60, 20)],
        H + "/lUpperLeg/lLeg": capsule(0.43, 0.06, 4.5) + [hinge(H + "/lUpperLeg", -90, 90)],
        H + "/rUpperLeg/rLeg": capsule(0.43, 0.06, 4.5) + [hinge(H + "/rUpperLeg", -90, 90)],
        C + "/lShoulder/lArm": capsule(0.28, 0.055, 2.5) + [cone(C, 75, 40)],
        C + "/rShoulder/rArm": capsule(0.28, 0.055, 2.5) + [cone(C, 75, 40)],
        C + "/lShoulder/lArm/lForearm": capsule(0.26, 0.045, 1.8) + [hinge(C + "/lShoulder/lArm", -90, 90)],
        C + "/rShoulder/rArm/rForearm": capsule(0.26, 0.045, 1.8) + [hinge(C + "/rShoulder/rArm", -90, 90)],
    }
    return {"model": CLIPS, "name": "char_ragDoll", "attach": attach}


def write(path, data):
    with open(os.path.join(ROOT, path), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("anim/rider_bike.json", controller([]))
    write("anim/rider_bicycle.json", controller(STUNTS))
    write("templates/char_ragDoll.json", ragdoll())
