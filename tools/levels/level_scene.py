"""What every level scene (Level1 for the challenge levels, FreeMode) is made of, besides its layout component:
sky and sun, the publisher bridge, the vehicle router on "gameScenario" with the three input components, the
control sets, the ten vehicles with the level's components on each (checkpoints and hurdles, the finish zone,
the point scheme) and a finish camera on child 2, the follow camera, the level's sounds, the run controller and
the UI (level_ui.py).

File order is start order: the layout component's object comes before "GameController", so the layout's
countdown reaches the controller before it starts (docs/levels.md). `level_objects` keeps that order.
"""
import math

import level_ui
from car_controls import car_control_set
from ground_materials import ground_materials
from vehicles import vehicle_entries, vehicle_paths, vehicle_visuals

# Each sound object the level components find by name, with the clip it plays (made by tools/sound_synth).
SOUNDS = {
    "LoseAudioEffect": ("sounds/lose_sting", 0.9, False),
    "checkPointSoundEffect": ("sounds/checkpoint_chime", 0.8, False),
    "winerSoundEffect": ("sounds/win_jingle", 0.9, False),
    "PauseMenuSound": ("sounds/button_click", 0.8, False),
}


def environment():
    return [
        {"name": "Environment", "components": [{"type": "SceneEnvironment", "fields": {
            "skyTop": [0.24, 0.46, 0.82], "skyHorizon": [0.78, 0.86, 0.94], "skyGround": [0.45, 0.5, 0.42],
            "ambientSky": [0.5, 0.56, 0.66], "ambientGround": [0.32, 0.3, 0.26], "fog": True,
            "fogColor": [0.78, 0.86, 0.94], "fogStart": 60, "fogEnd": 260}}]},
        {"name": "Sun", "position": [0, 20, 0], "rotation": [50, 35, 0], "components": [{"type": "DirectionalLight",
            "fields": {"color": [1.0, 0.95, 0.85], "intensity": 0.9, "shadows": True, "shadowDistance": 60,
                       "shadowStrength": 0.65}}]},
        {"name": "Publisher", "components": [{"type": "Constant", "fields": {"isTest": True}}, {"type": "RewardNode"}]},
    ]


def start_points(points):
    """CarsPositions: child i is the start point of level i + 1 ((x, y, z), (pitch, yaw, roll))."""
    return {"name": "CarsPositions", "children": [
        {"name": f"Start{i + 1:02d}", "position": list(p), "rotation": list(r)} for i, (p, r) in enumerate(points)]}


def control_set(name, keyboard_type, touch_type, active=False):
    return {"name": name, "active": active, "components": [{"type": "ControlsByDevice", "fields": {
        "keyboardControls": f"Controls/{name}/Keyboard", "touchControls": f"Controls/{name}/Touch"}}],
        "children": [{"name": "Keyboard", "components": [{"type": keyboard_type}]},
                     level_ui.touch_panel(name, touch_type)]}


def game_scenario(vehicles):
    return [
        {"name": "gameScenario", "components": [
            {"type": "VehicleManager", "fields": {
                "Cars": vehicle_paths(),
                "CarControls": "Controls/CarControls", "BikeControls": "Controls/BikeControls",
                "CycleControls": "Controls/CycleControls"}},
            {"type": "VehicleStandardInput", "enabled": True},
            {"type": "controlHub", "enabled": False},
            {"type": "MotorBikeControl", "enabled": False}]},
        {"name": "Controls", "children": [
            car_control_set(),
            control_set("BikeControls", "keyboardControlsBike", "mobileControlsBike"),
            control_set("CycleControls", "keyboardControls", "mobileControls")]},
    ]


def placement(entry):
    """The template placement of a vehicle entry (a motorbike's sits in a holder object)."""
    return entry["children"][0] if "children" in entry else entry


def level_vehicles():
    """The ten vehicles, each with the level's components on its root (the object with the rigid body): every
    vehicle carries them, so whichever is driven reacts to the checkpoints, hurdles and finish points."""
    vehicles = vehicle_entries()
    for v in vehicles:
        placement(v)["components"] = [{"type": "CheckPointsScript"}, {"type": "FinalPositionScript"},
                                      {"type": "pointScript"}]
    return vehicles


def _look_angles(frm, to):
    """Euler (pitch, yaw, 0) in degrees that turn +z from `frm` towards `to` (a positive pitch lowers the nose)."""
    d = [to[i] - frm[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return [round(pitch, 3), round(yaw, 3), 0]


def finish_cameras(vehicles, template_children):
    """The finish view: a camera on child 2 of each vehicle ("FinishView", switched on at completion while the
    main camera is switched off). A FinishView the template already turns is taken as aimed; an unturned one
    gets a camera that looks at the vehicle's middle."""
    out = []
    for v, path in zip(vehicles, vehicle_paths()):
        template = placement(v)["template"]
        view = template_children[template][2]
        assert view["name"] == "FinishView", f"{template}: child 2 must be FinishView"
        rotation = [0, 0, 0] if view.get("rotation") else _look_angles(view.get("position", [0, 0, 0]), [0, 0.8, 0])
        out.append({"name": "FinishCamera", "parent": f"{path}/FinishView", "rotation": rotation,
                    "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "nearPlane": 0.2,
                                                                 "farPlane": 500, "order": 1}},
                                   {"type": "AudioListener"}]})
    return out


CONFETTI = [[1.0, 0.84, 0.25, 1], [0.22, 0.78, 0.38, 1], [0.2, 0.56, 0.98, 1], [0.92, 0.22, 0.3, 1],
            [1.0, 0.55, 0.12, 1]]


def _glowing(mesh, colour, **placement):
    o = {"components": [{"type": "MeshDrawer", "fields": {"mesh": mesh, "castShadows": False, "material": {
        "color": colour, "emissive": [c * 0.6 for c in colour[:3]]}}}]}
    o.update({k: list(v) for k, v in placement.items()})
    return o


def vehicle_effects(vehicles):
    """What children 3 and 4 of each vehicle show: a red cross above it when it hits a hurdle, and a slowly
    turning ring of pennants around it when it completes the level."""
    out = []
    for base in vehicle_paths():
        out.append({"name": "HitMark", "parent": f"{base}/HurdleHit", "position": [0, 2.6, 0], "children": [
            dict(_glowing("box", [0.92, 0.16, 0.2, 1], rotation=(0, 0, 45), scale=(0.9, 0.18, 0.18)), name="BarA"),
            dict(_glowing("box", [0.92, 0.16, 0.2, 1], rotation=(0, 0, -45), scale=(0.9, 0.18, 0.18)), name="BarB")],
            "components": [{"type": "VehicleRotationScript"}]})
        pennants = []
        for i in range(10):
            a = 2 * math.pi * i / 10
            pennants.append(dict(_glowing("box", CONFETTI[i % len(CONFETTI)],
                                          position=(1.7 * math.sin(a), 1.5 + 0.25 * (i % 2), 1.7 * math.cos(a)),
                                          rotation=(0, math.degrees(a), 0), scale=(0.3, 0.2, 0.03)),
                                 name=f"Pennant{i + 1}"))
        out.append({"name": "Pennants", "parent": f"{base}/FinishEffect", "position": [0, -1.0, 0],
                    "components": [{"type": "WheelRotationScript"}], "children": pennants})
    return out


def main_camera():
    return {"name": "MainCamera", "tag": "MainCamera", "position": [0, 4, -10], "components": [
        {"type": "Camera", "fields": {"fieldOfView": 60, "nearPlane": 0.3, "farPlane": 500}},
        {"type": "VehicleCameraController"},
        {"type": "AudioListener"}]}


def sounds():
    objs = [{"name": name, "components": [{"type": "AudioSource", "fields": {
        "clip": clip, "volume": volume, "loop": loop, "spatialMix": 0}}]}
        for name, (clip, volume, loop) in SOUNDS.items()]
    # The winner effect: switched off when the finish zone starts, on at completion, when its jingle plays.
    objs.append({"name": "WinnerAudioEffect", "components": [{"type": "AudioSource", "fields": {
        "clip": "sounds/win_jingle", "volume": 1.0, "playOnEnable": True, "spatialMix": 0}}]})
    return objs


def controller(free_mode=False):
    """The run controller. LevelTime is the scene's default; the layout's LayoutCountdown replaces it."""
    fields = dict(level_ui.controller_fields())
    fields["LevelTime"] = 120
    return {"name": "GameController", "components": [{"type": "GamePlayScript", "fields": fields}]}


def level_objects(layout_objects, template_children, free_mode=False):
    """A whole level scene: `layout_objects` (the layout component and CarsPositions) go before the controller."""
    import theme as T
    vehicles = level_vehicles()
    return [
        *environment(),
        T.event_system(),
        *layout_objects,
        *game_scenario(vehicles),
        controller(free_mode),
        ground_materials(),
        {"name": "Vehicles", "children": vehicles},
        *vehicle_visuals(),
        *finish_cameras(vehicles, template_children),
        *vehicle_effects(vehicles),
        main_camera(),
        *sounds(),
        level_ui.hud(),
        level_ui.dialogs(free_mode),
        # Below this the selected vehicle is put back at the reset point and the run goes on.
        {"name": "LevelFloor", "components": [{"type": "LevelFloor", "fields": {"floorHeight": -50}}]},
    ]


def template_children_of(vehicles_dir="assets"):
    """The first children of each vehicle template (to aim the finish cameras)."""
    import json
    out = {}
    for v in vehicle_entries():
        template = placement(v)["template"]
        with open(f"{vehicles_dir}/{template}") as f:
            out[template] = json.load(f).get("children", [])
    return out
