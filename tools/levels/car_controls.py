"""The car's control set under "Controls/CarControls": the on-screen steering buttons ("Buttonss") and the
on-screen steering wheel ("Steering") that the pause menu shows and hides by the chosen scheme, and the pedals
(accelerator, brake/reverse, handbrake, reset) that every scheme uses. CarControlsLayout shows what fits the
device and the stored scheme when the level starts (nothing on a keyboard). Every level scene builds its car
controls from here. Round translucent widgets in the theme's palette, bottom corners within thumb reach."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
import theme as T  # noqa: E402

BASE = "Controls/CarControls"
FACE = 0.42  # alpha of a widget's face: the road shows through


def tinted(colour, alpha=FACE):
    return [colour[0], colour[1], colour[2], alpha]


def control(name, layout, action, value, colour, label=None, key=None, icon=None, picture=T.CIRCLE,
            label_size=T.FONT_SMALL):
    """A held control: a translucent face that takes the finger, a rim, and an icon or a label (`key` its entry
    in the text table, so it follows the language)."""
    kids = [T.obj("Rim", [T.stretch(-4), T.image(T.RING, [1, 1, 1, 0.55])])] if picture == T.CIRCLE else []
    w, h = layout["fields"]["sizeOffset"]
    if icon:
        s = int(min(w, h) * 0.46)
        kids.append(T.obj("Icon", [T.at("center", (s, s)), T.image(T.icon_path(icon), [1, 1, 1, 0.95])]))
    if label:
        # Under the pedal's grooves; in the middle of a round button.
        where = T.rect((0, 0), (1, 0.42), (0.5, 0), (0, 0), (0, 10)) if picture != T.CIRCLE else T.stretch()
        kids.append(T.text("Label", label, size=label_size, key=key, layout=where))
    return T.obj(name, [layout, T.image(picture, tinted(colour), raycast=True),
                        {"type": "CarPedal", "fields": {"action": action, "value": value}}], kids)


def pedals():
    return T.obj("Pedals", [T.stretch()], [
        control("Gas", T.at("bottom_right", (132, 196), (-40, 36)), "Race", 1, T.GREEN, label="GAS",
                key="car_gas", picture="ui/car_pedal"),
        control("Brake", T.at("bottom_right", (132, 164), (-196, 36)), "Race", -1, T.RED, label="BRAKE",
                key="car_brake", picture="ui/car_pedal"),
        control("Handbrake", T.at("bottom_right", (118, 118), (-352, 40)), "Handbrake", 1, T.ORANGE, label="DRIFT",
                key="car_drift"),
        control("Reset", T.at("right", (104, 104), (-40, 40)), "Reset", 1, T.VIOLET, icon="restart"),
    ])


def steering_buttons():
    return T.obj("Buttonss", [T.stretch()], [
        control("Left", T.at("bottom_left", (150, 150), (40, 40)), "Steer", -1, T.BLUE, icon="arrow_left"),
        control("Right", T.at("bottom_left", (150, 150), (214, 40)), "Steer", 1, T.BLUE, icon="arrow_right"),
    ])


def steering_wheel():
    """The wheel turns about its centre; the backing disc stays. The picture's top marker shows the turn."""
    return T.obj("Steering", [T.stretch(), {"type": "SteeringWheelScript", "fields": {
        "UI_Element": f"{BASE}/Steering/Wheel", "maximumSteeringAngle": 200, "wheelReleasedSpeed": 300}}], [
        T.obj("Backing", [T.at("bottom_left", (300, 300), (36, 30)), T.image(T.CIRCLE, [0.07, 0.06, 0.16, 0.28])]),
        T.obj("Wheel", [T.at("bottom_left", (292, 292), (40, 34)),
                        T.image("ui/car_wheel", [1, 1, 1, 0.8], raycast=True)]),
    ], active=False)


def car_control_set():
    """Controls/CarControls with its two steering schemes and the pedals."""
    wheel = steering_wheel()
    # The wheel turns about its centre: pivot in the middle, placed by its centre.
    wheel["children"][1]["components"][0] = T.rect((0, 0), (0, 0), (0.5, 0.5), (292, 292), (40 + 146, 34 + 146))
    return {"name": "CarControls", "active": True, "components": [
        {"type": "AnchoredRect"},
        {"type": "Canvas", "fields": {"referenceResolution": T.REFERENCE, "matchWidthOrHeight": T.MATCH,
                                      "sortOrder": 5}},
        {"type": "CarControlsLayout", "fields": {"Buttonss": f"{BASE}/Buttonss", "Steering": f"{BASE}/Steering",
                                                 "Pedals": f"{BASE}/Pedals"}}],
        "children": [steering_buttons(), wheel, pedals()]}
