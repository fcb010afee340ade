"""The car's control set under "Controls/CarControls": the on-screen buttons ("Buttonss") and the on-screen
steering wheel ("Steering") that the pause menu shows and hides by the chosen scheme, with the car input reading
them. Every level scene builds its car controls from here."""


def car_control_set():
    """Controls/CarControls with its two on-screen schemes (filled in with the car input)."""
    return {"name": "CarControls", "active": True, "children": [
        {"name": "Buttonss", "active": True},
        {"name": "Steering", "active": False},
    ]}
