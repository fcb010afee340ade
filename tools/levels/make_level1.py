#!/usr/bin/env python3
"""Writes assets/scenes/Level1.json: the level scene every challenge level is played in.

It holds "gameScenario" with the vehicle router, the car input and the two two-wheeler hubs, the three control
sets, the ten vehicles (inactive, each from its template; see vehicles.py), the follow camera, light, sky and a
practice ground. Run it from the repository root after changing it; the scene file is committed.
"""
import json

from car_controls import car_control_set
from vehicles import renderer, vehicle_entries, vehicle_paths, vehicle_visuals

def rect(anchor_min, anchor_max, pivot, size, position):
    return {"type": "AnchoredRect", "fields": {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
                                               "sizeOffset": size, "anchoredPosition": position}}


def image(colour, raycast=True):
    return {"type": "Image", "fields": {"color": colour, "raycastTarget": raycast}}


def label(text, size=24):
    return {"name": "Label", "components": [
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
        {"type": "Text", "fields": {"text": text, "fontSize": size, "color": [1, 1, 1, 0.95],
                                    "alignment": "MiddleCenter", "wrap": False}}]}


def touch_panel(set_name, component):
    """The on-screen controls of a two-wheeler: two sticks and the named buttons, read by the touch component
    on the panel. Both stick backgrounds are named "Stick" (a press on either runs the stick mapping) and have
    their pivot at the bottom-right corner, as the mapping expects; the right stick drives and steers, the
    small left one (kept within the bottom 170 pixels) shifts the rider's weight."""
    base = f"Controls/{set_name}/Touch/TouchPanel"

    def stick(pad, anchor, pad_pos, size, knob):
        return {"name": pad, "components": [rect(anchor, anchor, anchor, [size, size], pad_pos)], "children": [
            {"name": "Stick", "components": [rect([1, 0], [1, 0], [1, 0], [size, size], [0, 0]),
                                             image([1, 1, 1, 0.18])],
             "children": [{"name": "Knob", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [knob, knob], [0, 0]),
                                                          image([1, 1, 1, 0.55], raycast=False)]}]}]}

    def button(name, text, anchor, position, size, colour):
        return {"name": name, "components": [rect(anchor, anchor, anchor, size, position), image(colour)],
                "children": [label(text)]}

    red, grey, blue = [0.85, 0.2, 0.15, 0.55], [0.2, 0.2, 0.22, 0.55], [0.15, 0.4, 0.85, 0.55]
    return {"name": "Touch", "active": False, "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}}],
        "children": [{"name": "TouchPanel", "components": [
            rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), image([0, 0, 0, 0]),
            {"type": component, "fields": {"bgImgJoyRight": f"{base}/RightPad/Stick",
                                           "bgImgJoyLeft": f"{base}/LeftPad/Stick"}}],
            "children": [
                stick("RightPad", [1, 0], [-40, 40], 260, 110),
                stick("LeftPad", [0, 0], [20, 10], 140, 60),
                button("Button_X", "BRAKE", [1, 0], [-330, 40], [120, 120], red),
                button("Button_rev", "REV", [1, 0], [-330, 180], [120, 64], grey),
                button("Button_R", "RESET", [1, 1], [-40, -110], [130, 64], grey),
                button("Button_Rf", "START", [1, 1], [-190, -110], [130, 64], grey),
                button("Button_E", "ESP", [1, 1], [-340, -110], [130, 64], blue),
            ]}]}


def control_set(name, keyboard_type, touch_type, active=False):
    return {"name": name, "active": active, "components": [{"type": "ControlsByDevice", "fields": {
        "keyboardControls": f"Controls/{name}/Keyboard", "touchControls": f"Controls/{name}/Touch"}}],
        "children": [{"name": "Keyboard", "components": [{"type": keyboard_type}]}, touch_panel(name, touch_type)]}


def static_box(name, position, size, colour, rotation=(0, 0, 0)):
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(size),
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, renderer("box", colour)]}


def main():
    vehicles = vehicle_entries()

    ground = [
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [400, 1, 400],
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
        {"name": "GroundMesh", "position": [0, 0, 0], "scale": [400, 1, 400],
         "components": [renderer("plane", [0.42, 0.6, 0.34, 1], castShadows=False)]},
        {"name": "Asphalt", "position": [0, 0.01, 60], "scale": [10, 1, 160],
         "components": [renderer("plane", [0.3, 0.31, 0.34, 1], castShadows=False)]},
        static_box("Ramp", (0, 0.6, 40), (6, 0.3, 8), [0.95, 0.7, 0.15, 1], rotation=(-12, 0, 0)),
        static_box("Wall", (0, 1.5, 140), (12, 3, 1), [0.8, 0.2, 0.2, 1]),
        static_box("KerbL", (-5.5, 0.1, 60), (1, 0.2, 160), [0.95, 0.95, 0.95, 1]),
        static_box("KerbR", (5.5, 0.1, 60), (1, 0.2, 160), [0.95, 0.95, 0.95, 1]),
    ]

    scene = {"objects": [
        {"name": "Environment", "components": [{"type": "SceneEnvironment", "fields": {
            "skyTop": [0.24, 0.46, 0.82], "skyHorizon": [0.78, 0.86, 0.94], "skyGround": [0.45, 0.5, 0.42],
            "ambientSky": [0.5, 0.56, 0.66], "ambientGround": [0.32, 0.3, 0.26], "fog": True,
            "fogColor": [0.78, 0.86, 0.94], "fogStart": 60, "fogEnd": 260}}]},
        {"name": "Sun", "position": [0, 20, 0], "rotation": [50, 35, 0], "components": [{"type": "DirectionalLight",
            "fields": {"color": [1.0, 0.95, 0.85], "intensity": 0.9, "shadows": True, "shadowDistance": 60,
                       "shadowStrength": 0.65}}]},
        {"name": "Publisher", "components": [{"type": "Constant", "fields": {"isTest": True}}, {"type": "RewardNode"}]},
        {"name": "gameScenario", "components": [
            {"type": "VehicleManager", "fields": {
                "Cars": vehicle_paths(),
                "CarControls": "Controls/CarControls", "BikeControls": "Controls/BikeControls",
                "CycleControls": "Controls/CycleControls"}},
            {"type": "VehicleStandardInput", "enabled": True},
            {"type": "controlHub", "enabled": False},
            {"type": "MotorBikeControl", "enabled": False}]},
        # The scene's own control set and input are those of vehicle 1, which the router falls back to.
        {"name": "Controls", "children": [
            car_control_set(),
            control_set("BikeControls", "keyboardControlsBike", "mobileControlsBike"),
            control_set("CycleControls", "keyboardControls", "mobileControls")]},
        {"name": "Vehicles", "children": vehicles},
        *vehicle_visuals(),
        {"name": "MainCamera", "tag": "MainCamera", "position": [0, 4, -10], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60, "nearPlane": 0.3, "farPlane": 500}},
            {"type": "VehicleCameraController"},
            {"type": "AudioListener"}]},
        {"name": "Practice", "children": ground},
        # Below this the selected vehicle is put back at the reset point (the ground is 400 m across).
        {"name": "LevelFloor", "components": [{"type": "LevelFloor", "fields": {"floorHeight": -50}}]},
    ]}
    with open("assets/scenes/Level1.json", "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
