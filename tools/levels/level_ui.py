"""The level's UI in the game's theme (tools/ui/theme.py): the HUD (level title, timer panel with the extra-time
button, pause button, the finish bar), the banners between the end of a run and its dialog, the objective dialog,
the pause menu with the car's three control schemes, the completion screen with its rate prompt and video buttons,
the failure screen and the loading overlay; and the two-wheelers' on-screen controls.

Object names here are the ones the level components look up or are wired to (see docs/levels.md); every path
passed to a component field is the object's path in the scene file.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
import theme as T  # noqa: E402

CONTROLLER = "GameController"  # the object that carries GamePlayScript
MENUS = "Dialogs"              # the canvas that carries PauseScript, GameCompleteScript, GameFailedScript


def _disabled_text(o):
    """The same label with its Text switched off (a banner the controller enables)."""
    for c in o["components"]:
        if c["type"] == "Text":
            c["enabled"] = False
    return o


def hud():
    """The HUD canvas. Paths: HUD/TimerPanel/TimeText (its parent is the timer panel), HUD/TitlePill/LevelText,
    HUD/FinishBar/FillBar, HUD/CompleteBanner, HUD/FailBanner."""
    # The extra-time button sits on the timer panel, so free mode (which hides the panel) hides it too.
    add_time = T.button("AddTimeButton", T.at("right", (200, T.TOUCH), (220, -2), pivot=(1, 0.5)),
                        label="+60s", key="add_time", icon="video", style="video", font=30,
                        on_click=[T.call(CONTROLLER, "GamePlayScript", "AddTime")])
    timer = T.obj("TimerPanel", [T.at("top", (300, 92), (0, -T.MARGIN + 8), pivot=(0.5, 1))], [
        T.obj("Body", [T.stretch(), T.image(T.PILL, [0.05, 0.04, 0.12, 0.8])]),
        T.obj("Icon", [T.at("left", (60, 60), (18, 0), pivot=(0, 0.5)), T.image(T.icon_path("timer"), T.YELLOW)]),
        T.text("TimeText", "0 : 00", size=48, colour=T.WHITE,
               layout=T.rect((0, 0), (1, 1), (0.5, 0.5), (-96, 0), (30, 2))),
        add_time,
    ])
    title = T.obj("TitlePill", [T.at("top_left", (250, 76), (T.MARGIN, -T.MARGIN - 8), pivot=(0, 1))], [
        T.obj("Body", [T.stretch(), T.image(T.PILL, [0.05, 0.04, 0.12, 0.8])]),
        T.obj("Icon", [T.at("left", (52, 52), (16, 0), pivot=(0, 0.5)), T.image(T.icon_path("flag"), T.ORANGE)]),
        T.text("LevelText", "Level1", size=36, colour=T.YELLOW,
               layout=T.rect((0, 0), (1, 1), (0.5, 0.5), (-84, 0), (30, 2))),
    ])
    pause = T.icon_button("PauseButton", "pause", T.at("top_right", (T.TOUCH, T.TOUCH), (-T.MARGIN, -T.MARGIN)),
                          style="dark", on_click=[T.call(CONTROLLER, "GamePlayScript", "pausebuttonclicked")])
    # The finish bar: empty until the vehicle parks in the finish bay (first point 30 %, second 60 %, third full).
    bar = T.obj("FinishBar", [T.at("top", (440, 52), (0, -T.MARGIN - 100), pivot=(0.5, 1))], [
        T.obj("Track", [T.stretch(), T.image(T.PILL, [0.05, 0.04, 0.12, 0.75])]),
        T.obj("FillBar", [T.stretch(6), T.image(T.PILL, T.GREEN, fillMethod="Horizontal", fillAmount=0.0)]),
        T.obj("Flag", [T.at("left", (40, 40), (12, 0), pivot=(0, 0.5)), T.image(T.icon_path("flag"), T.WHITE)]),
        T.text("Label", "FINISH", size=T.FONT_SMALL, colour=T.WHITE, key="finish_bar"),
    ])
    banners = [
        _disabled_text(T.text("CompleteBanner", "LEVEL COMPLETE!", size=84, colour=T.YELLOW, key="level_complete",
                              layout=T.at("center", (1100, 130), (0, 80)))),
        _disabled_text(T.text("FailBanner", "FAILED", size=96, colour=T.RED, key="level_failed",
                              layout=T.at("center", (1000, 140), (0, 80)))),
    ]
    return T.canvas("HUD", [title, timer, pause, bar, *banners], sort_order=5)


def _objective():
    ok = T.button("OkButton", T.dialog_button_layout(0, 1, width=300), label="GO!", key="go", icon="play",
                  style="go", on_click=[T.call(f"{MENUS}/Objective", "ObjectiveScript", "OKClicked")])
    body = ("Ride past the checkpoint lights, keep clear of the red hurdles and park in the finish bay before "
            "the clock runs out.")
    return T.obj("Objective", [T.stretch(), {"type": "ObjectiveScript", "fields": {
        "ObjDialouge": f"{MENUS}/Objective/ObjectiveDialog", "controls": "Controls"}}], [
        _lower(T.dialog("ObjectiveDialog", "OBJECTIVE", body, [ok], heading_key="objective_title",
                        body_key="objective_body", size=(820, 440), icon="flag", active=True))])


def _lower(d, dy=-36):
    """Moves a dialog's window down so its badge clears the HUD's top row."""
    d["children"][1]["components"][0]["fields"]["anchoredPosition"] = [0, dy]
    return d


def _scheme_option(name, label, key, tick_name, index, method, ticked):
    """One of the car's three control schemes: a card-like button with its tick badge in the corner."""
    x = (index - 1) * (220 + T.GAP)
    return T.button(name, T.rect((0.5, 0), (0.5, 0), (0.5, 0), (220, T.TOUCH), (x, 32 + T.TOUCH + 44)),
                    label=label, key=key, style="dark", font=28,
                    on_click=[T.call(MENUS, "PauseScript", method)],
                    extra_children=[T.tick(tick_name, T.at("top_right", (48, 48), (14, 14), pivot=(0.5, 0.5)),
                                           on=ticked)])


def _pause_menu():
    buttons = [
        T.button("Home", T.dialog_button_layout(0, 3, 230), label="HOME", key="home", icon="home", style="secondary",
                 on_click=[T.call(MENUS, "PauseScript", "GoToHome")]),
        T.button("Restart", T.dialog_button_layout(1, 3, 230), label="RESTART", key="restart_level", icon="restart",
                 style="primary", on_click=[T.call(MENUS, "PauseScript", "RestartGame")]),
        T.button("Resume", T.dialog_button_layout(2, 3, 230), label="RESUME", key="resume", icon="play",
                 style="go", on_click=[T.call(MENUS, "PauseScript", "ResumeGame")]),
    ]
    schemes = [
        T.text("SchemeHeading", "CAR CONTROLS", size=T.FONT_SMALL, colour=T.MUTED, key="car_controls",
               layout=T.rect((0.5, 0), (0.5, 0), (0.5, 0), (700, 36), (0, 32 + T.TOUCH + 44 + T.TOUCH + 12))),
        # Before a scheme is chosen the buttons are ticked, as the car shows them.
        _scheme_option("ButtonsOption", "BUTTONS", "scheme_buttons", "ButtonsTick", 0, "ButtonOption", True),
        _scheme_option("SteeringOption", "WHEEL", "scheme_wheel", "SteeringTick", 1, "SelectSteering", False),
        _scheme_option("TiltOption", "TILT", "scheme_tilt", "TiltTick", 2, "SelectTilt", False),
    ]
    return _lower(T.dialog("PauseMenu", "PAUSED", "", buttons, heading_key="pause_title", size=(820, 440),
                           icon="pause", extra=schemes))


def _rate_prompt():
    return T.panel("RatePrompt", T.at("top", (900, 128), (0, -16), pivot=(0.5, 1)), [
        T.obj("Star", [T.at("left", (72, 72), (24, 0), pivot=(0, 0.5)), T.image(T.icon_path("star"), T.YELLOW)]),
        # The question fills the space left of the two buttons (which take the right 410 units).
        T.text("Ask", "Enjoying the ride? Rate us!", size=T.FONT_SMALL + 2, key="rate_ask", align="MiddleLeft",
               layout=T.rect((0, 0), (1, 1), (0, 0.5), (-(110 + 420), 0), (110, 0))),
        T.button("Later", T.at("right", (170, T.TOUCH), (-228, 0), pivot=(1, 0.5)), label="LATER", key="level_later",
                 style="dark", font=26, on_click=[T.call(CONTROLLER, "GamePlayScript", "LaterClicked")]),
        T.button("Like", T.at("right", (200, T.TOUCH), (-12, 0), pivot=(1, 0.5)), label="RATE", key="level_rate",
                 icon="star", style="primary", font=26, on_click=[T.call(CONTROLLER, "GamePlayScript", "LikeClicked")]),
    ], colour=T.DUSK)


def _complete_dialog(free_mode):
    next_method = "NextClicked_FreeMode" if free_mode else "NextClicked"
    buttons = [
        T.button("Home", T.dialog_button_layout(0, 3, 230), label="HOME", key="home", icon="home", style="secondary",
                 on_click=[T.call(MENUS, "GameCompleteScript", "HomeClicked")]),
        T.button("Restart", T.dialog_button_layout(1, 3, 230), label="AGAIN", key="restart", icon="restart",
                 style="dark", on_click=[T.call(MENUS, "GameCompleteScript", "RestartClicked")]),
        T.button("Next", T.dialog_button_layout(2, 3, 230), label="NEXT", key="next", icon="next", style="go",
                 on_click=[T.call(MENUS, "GameCompleteScript", next_method)]),
    ]
    # The doubled reward: a video, then the same step and another 500 cash.
    video_row = [
        T.button("RestartReward", T.rect((0.5, 0), (0.5, 0), (0.5, 0), (350, T.TOUCH), (-187, 32 + T.TOUCH + T.GAP)),
                 label="AGAIN x2", key="restart_x2", icon="video", style="video", font=30,
                 on_click=[T.call(MENUS, "GameCompleteScript", "RestartClickedReward")]),
        T.button("NextReward", T.rect((0.5, 0), (0.5, 0), (0.5, 0), (350, T.TOUCH), (187, 32 + T.TOUCH + T.GAP)),
                 label="NEXT x2", key="next_x2", icon="video", style="video", font=30,
                 on_click=[T.call(MENUS, "GameCompleteScript", "NextClickedReawrd")]),
    ]
    reward = T.obj("Reward", [T.rect((0.5, 1), (0.5, 1), (0.5, 1), (420, 84), (0, -124))], [
        T.obj("Body", [T.stretch(), T.image(T.PILL, [0.05, 0.04, 0.12, 0.8])]),
        T.obj("Coin", [T.at("left", (68, 68), (10, 0), pivot=(0, 0.5)), T.image(T.icon_path("cash"), T.YELLOW)]),
        T.text("Cash", "500", size=52, colour=T.YELLOW, layout=T.rect((0, 0), (1, 1), (0.5, 0.5), (-100, 0), (20, 2))),
    ])
    d = T.dialog("CompleteDialog", "LEVEL COMPLETE", "", buttons + video_row, heading_key="level_complete",
                 size=(820, 470), extra=[reward])
    # The window sits lower so the rate prompt fits above it.
    window = d["children"][1]
    window["components"][0]["fields"]["anchoredPosition"] = [0, -60]
    d["children"].append(_rate_prompt())
    return d


def _fail_dialog():
    buttons = [
        T.button("Home", T.dialog_button_layout(0, 2, 260), label="HOME", key="home", icon="home", style="secondary",
                 on_click=[T.call(MENUS, "GameFailedScript", "HomeClicked")]),
        T.button("Restart", T.dialog_button_layout(1, 2, 260), label="RETRY", key="retry", icon="restart",
                 style="primary", on_click=[T.call(MENUS, "GameFailedScript", "RestartClicked")]),
    ]
    return _lower(T.dialog("FailDialog", "LEVEL FAILED", "Out of time, or a hurdle stopped you. Have another go!", buttons,
                    heading_key="level_failed", body_key="fail_body", size=(760, 420), icon="close"))


def dialogs(free_mode=False):
    """The dialog canvas with the pause menu's, the end screens' and the objective's components.
    Paths: Dialogs/PauseMenu, Dialogs/CompleteDialog (…/RatePrompt, …/Window/Reward/Cash), Dialogs/FailDialog,
    Dialogs/Objective/ObjectiveDialog, Dialogs/Loading."""
    c = T.canvas(MENUS, [_objective(), _pause_menu(), _complete_dialog(free_mode), _fail_dialog(),
                         T.loading_overlay()], sort_order=10)
    tick = f"{MENUS}/PauseMenu/Window"
    c["components"] += [
        {"type": "PauseScript", "fields": {
            "Pausedialouge": f"{MENUS}/PauseMenu", "ButtonsTick": f"{tick}/ButtonsOption/ButtonsTick",
            "SteeringTick": f"{tick}/SteeringOption/SteeringTick", "TiltTick": f"{tick}/TiltOption/TiltTick",
            "Buttonss": "Controls/CarControls/Buttonss", "Steering": "Controls/CarControls/Steering"}},
        {"type": "GameCompleteScript", "fields": {"Loading": f"{MENUS}/Loading"}},
        {"type": "GameFailedScript"},
    ]
    return c


def controller_fields():
    """GamePlayScript's references into the UI above."""
    return {
        "Controls": "Controls", "TimeText": "HUD/TimerPanel/TimeText", "levelText": "HUD/TitlePill/LevelText",
        "PauseDialouge": f"{MENUS}/PauseMenu", "RateDialouge": f"{MENUS}/CompleteDialog/RatePrompt",
        "CompleteDialog": f"{MENUS}/CompleteDialog", "FailDialog": f"{MENUS}/FailDialog",
        "completeImg": "HUD/CompleteBanner", "failedImg": "HUD/FailBanner",
        "CashText": f"{MENUS}/CompleteDialog/Window/Reward/Cash",
    }


# --- the two-wheelers' on-screen controls ------------------------------------------------------------------
def _stick(pad, anchor, position, size, knob):
    """A round translucent stick: the ring (the press target, named "Stick", pivot at its bottom-right corner as
    the touch mapping expects) and its knob (first child), which follows the thumb."""
    return T.obj(pad, [T.rect(anchor, anchor, anchor, (size, size), position)], [
        T.obj("Stick", [T.rect((1, 0), (1, 0), (1, 0), (size, size), (0, 0)),
                        T.image(T.CIRCLE, [0.05, 0.04, 0.12, 0.32], raycast=True)], [
            T.obj("Knob", [T.at("center", (knob, knob)), T.image(T.CIRCLE, [1, 1, 1, 0.78])], [
                T.obj("KnobRim", [T.stretch(knob * 0.16), T.image(T.CIRCLE, [T.ORANGE[0], T.ORANGE[1], T.ORANGE[2],
                                                                               0.85])])]),
            T.obj("Ring", [T.stretch(), T.image(T.RING, [1, 1, 1, 0.55])]),
        ])])


def _touch_button(name, label, key, icon, anchor, position, size, colour):
    """A round translucent button with an icon and a label (`key` its entry in the text table): the disc is the
    press target (named after the control), the ring, icon and label let presses through to it."""
    fill = [colour[0], colour[1], colour[2], 0.62]
    s = int(size * 0.42)
    return T.obj(name, [T.rect(anchor, anchor, anchor, (size, size), position), T.image(T.CIRCLE, fill, raycast=True)], [
        T.obj("Ring", [T.stretch(), T.image(T.RING, [1, 1, 1, 0.6])]),
        T.obj("Icon", [T.at("center", (s, s), (0, size * 0.1)), T.image(T.icon_path(icon), T.WHITE)]),
        T.text("Label", label, size=max(18, int(size * 0.17)), colour=T.WHITE, key=key,
               layout=T.at("bottom", (size, 30), (0, size * 0.12), pivot=(0.5, 0))),
    ])


def touch_panel(set_name, component):
    """The on-screen controls of a two-wheeler, for two thumbs: the right thumb drives and steers with the big
    stick (bottom right) and brakes the rear wheel beside it; the left thumb shifts the rider's weight with the
    small stick (kept within the bottom 170 pixels, where the mapping reads it) and reaches RESET, START and ESP
    just above it."""
    base = f"Controls/{set_name}/Touch/TouchPanel"
    canvas = T.canvas("Touch", [T.obj("TouchPanel", [
        T.stretch(), T.image(None, [0, 0, 0, 0], raycast=True),
        {"type": component, "fields": {"bgImgJoyRight": f"{base}/RightPad/Stick",
                                       "bgImgJoyLeft": f"{base}/LeftPad/Stick"}}], [
        _stick("RightPad", (1, 0), (-40, 28), 290, 120),
        _stick("LeftPad", (0, 0), (24, 8), 150, 64),
        _touch_button("Button_X", "BRAKE", "bike_brake", "close", (1, 0), (-360, 36), 156, T.RED),
        _touch_button("Button_rev", "REV", "bike_reverse", "back", (1, 0), (-372, 214), 116, T.VIOLET),
        _touch_button("Button_R", "RESET", "bike_reset", "restart", (0, 0), (202, 22), 124, T.VIOLET),
        _touch_button("Button_Rf", "START", "bike_start", "flag", (0, 0), (30, 196), 112, T.VIOLET),
        _touch_button("Button_E", "ESP", "bike_esp", "settings", (0, 0), (172, 176), 112, T.BLUE),
    ])])
    canvas["active"] = False
    return canvas
