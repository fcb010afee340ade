#!/usr/bin/env python3
"""Writes the scenes a player sees between launch and a level: assets/scenes/health.json (startup notice),
MainMenu.json, LevelSelection.json and BusSelection.json (the vehicle shop). Every screen is built from the UI
theme (tools/ui/theme.py); texts are keys of the text table assets/My/lang.txt. Run from the repository root
after changing it; the scene files are committed (a test checks they match: `make_menus.py OUT_DIR` writes the
scenes elsewhere).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui"))
sys.path.insert(0, os.path.join(HERE, "..", "levels"))
import theme as T  # noqa: E402
from vehicles import vehicle_entries, vehicle_visuals  # noqa: E402

# Prices of vehicles 2 ... 10 (vehicle 1 is free).
BUS_PRICES = [1000, 1500, 2500, 1200, 2000, 3000, 800, 1200, 1800]

C = "Canvas"  # every screen's canvas; paths below start here

# What a vehicle on the shop's turntable does not do: drive, sound, mark the floor, draw its dashboard.
DISPLAY_OFF = ["pro_bike5Bike", "bike_soundBike", "skidMarksBike", "skidMarksDestroyBike", "Speedometer",
               "VehicleAudio", "VehicleController", "bike_sound", "skidMarks", "skidMarksDestroy", "Bicycle",
               "bicycle_code", "biker_logic_mecanimBike", "biker_logic_mecanim", "AudioSource"]


def publisher():
    """The bridge and the host's callback object. Only the first scene's copy lives on (the bridge keeps the
    first instance; the callback object survives loads and drops later copies). Not in test mode: on the
    desktop the host stands for a store channel, videos pay out at once."""
    return {"name": "Publisher", "components": [{"type": "Constant", "fields": {"isTest": False}},
                                                {"type": "RewardNode"}]}


def music():
    """The menu music: survives scene loads (one copy), so it plays on from screen to screen."""
    return {"name": "MainmenuSound", "components": [
        {"type": "AudioSource", "fields": {"clip": "sounds/menu_music", "loop": True, "volume": 1.0,
                                           "playOnEnable": True, "spatialMix": 0.0}},
        {"type": "musicScript"}]}


def camera(position=(0, 2, -8), rotation=(8, 0, 0), extra=()):
    return {"name": "MainCamera", "tag": "MainCamera", "position": list(position), "rotation": list(rotation),
            "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "nearPlane": 0.1, "farPlane": 200}},
                           {"type": "AudioListener"}, *extra]}


OUT_DIR = "assets/scenes"


def write(name, objects):
    with open(os.path.join(OUT_DIR, f"{name}.json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def music_toggle(name, layout, manager_path):
    """The music switch with effect: "MusicOff" underneath (always there) turns it on; "MusicOn" on top, shown
    by the MusicManager while "music" is 1, turns it off."""
    return T.obj(name, [layout, {"type": "MusicManager", "fields": {
        "music_on": f"{manager_path}/MusicOn", "music_off": f"{manager_path}/MusicOff"}}], [
        T.icon_button("MusicOff", "music_off", T.stretch(), style="dark",
                      on_click=[T.call(manager_path, "MusicManager", "setMusic", 1)]),
        T.icon_button("MusicOn", "music", T.stretch(), style="go",
                      on_click=[T.call(manager_path, "MusicManager", "setMusic", 0)]),
    ])


def show(path):
    return T.call("Panels", "PanelSwitch", "Show", {"object": path})


def hide(path):
    return T.call("Panels", "PanelSwitch", "Hide", {"object": path})


def age_notice(name, layout):
    """The age notice (publisher element 6): the badge picture "img" or the text "Text"."""
    return T.obj(name, [layout, {"type": "ButtonMgr", "fields": {"name": "AGE"}},
                        {"type": "Button", "fields": {"pressedScale": 0.94}}], [
        T.obj("img", [T.stretch(), T.image("My/Textrues/8", raycast=True)]),
        T.text("Text", "适龄提示", size=T.FONT_SMALL, key="age_notice", wrap=True, align="MiddleLeft",
               layout=T.rect((0, 0), (1, 1), (0, 0.5), (260, 0), (0, 0))),
    ])


# --- health --------------------------------------------------------------------------------------------------
def health_scene():
    notice = T.panel("Notice", T.at("center", (880, 440), (0, -70)), [
        T.obj("Band", [T.rect((0, 1), (1, 1), (0.5, 1), (-24, 96), (0, -12)), T.image(T.PANEL, T.DUSK)]),
        T.title("Heading", "健康游戏忠告", key="health_title", size=T.FONT_HEADING,
                layout=T.rect((0, 1), (1, 1), (0.5, 1), (-48, 96), (0, -12))),
        T.text("Body", "", size=32, key="health_body", wrap=True, colour=T.WHITE,
               layout=T.rect((0, 0), (1, 1), (0.5, 0.5), (-100, -150), (0, -30)), ),
        age_notice("AgeNotice", T.at("bottom_left", (96, 120), (40, 24))),
        T.obj("Spinner", [T.at("bottom_right", (56, 56), (-40, 36)),
                          T.image(T.RING, T.YELLOW, fillMethod="Radial", fillAmount=0.7), {"type": "UiSpinner"}]),
    ], colour=T.NIGHT)
    canvas = T.canvas(C, [
        T.backdrop(),
        T.obj("Logo", [T.at("top", (400, 164), (0, -14)), T.image("My/Textrues/Logo_zh"),
                       {"type": "LocalizationImage", "fields": {"zh": "My/Textrues/Logo_zh",
                                                                "en": "My/Textrues/Logo_en"}}]),
        T.obj("health", [T.stretch()], [notice], active=False),
    ])
    write("health", [
        publisher(),
        {"name": "Health", "components": [{"type": "Health", "fields": {"health": f"{C}/health"}}]},
        camera(), T.event_system(), canvas])


# --- main menu -----------------------------------------------------------------------------------------------
def main_menu_scene():
    mm = "MainMenu"
    buttons = T.obj("MainmenuButtons", [T.stretch()], [
        T.button("PlayButton", T.at("center", (400, 128), (0, -96)), label="开始游戏", key="play", icon="play",
                 style="primary", font=52, icon_size=72,
                 on_click=[T.call(mm, "MainMenuScript", "PlayClicked")],
                 components=[{"type": "ButtonScaleEff", "fields": {"scaleStartValue": 1.0, "scaleEndValue": 1.08,
                                                                     "scaleCD": 0.03}}]),
        T.button("FreeCashButton", T.at("bottom", (290, T.TOUCH), (-310, 40)), label="免费金币", key="free_cash",
                 icon="video", style="video", on_click=[T.call(mm, "MainMenuScript", "ShowRewardedAd_ForCash")]),
        T.button("RateButton", T.at("bottom", (290, T.TOUCH), (0, 40)), label="评分", key="rate", icon="star",
                 style="secondary", on_click=[show(f"{C}/RateDialouge")]),
        T.button("ExitButton", T.at("bottom", (290, T.TOUCH), (310, 40)), label="退出", key="exit", icon="exit",
                 style="dark", on_click=[T.call(mm, "MainMenuScript", "ShowExitdialouge")]),
        T.obj("MoreGames", [T.at("bottom_left", (T.TOUCH, T.TOUCH), (T.MARGIN, 170)),
                            {"type": "ButtonMgr", "fields": {"name": "MOREGAME"}}], [
            T.icon_button("Icon", "more", T.stretch(), style="secondary",
                          on_click=[T.call(mm, "MainMenuScript", "MoreApps_Clicked")])]),
    ])
    top = [
        T.cash_counter(layout=T.at("top_left", (300, 80), (T.MARGIN, -T.MARGIN), pivot=(0, 1))),
        music_toggle("MusicToggle", T.at("top_right", (T.TOUCH, T.TOUCH), (-T.MARGIN - T.TOUCH - T.GAP, -T.MARGIN)),
                     f"{C}/MusicToggle"),
        T.icon_button("SettingsButton", "settings", T.at("top_right", (T.TOUCH, T.TOUCH), (-T.MARGIN, -T.MARGIN)),
                      style="secondary", on_click=[show(f"{C}/Settings")]),
    ]
    cash_text = top[0]["children"][2]
    cash_text["components"].append({"type": "CashLabel"})
    privacy = T.obj("Privacy", [T.at("bottom_left", (180, T.TOUCH), (T.MARGIN, 40)),
                                {"type": "ButtonMgr", "fields": {"name": "YINSI"}},
                                {"type": "PolicyManager"},
                                {"type": "Button", "fields": {"pressedScale": 0.94, "onClick": [
                                    T.call(mm, "MainMenuScript", "privacyLink")]}}], [
        T.obj("Body", [T.stretch(), T.image(T.PILL, [0.05, 0.04, 0.12, 0.7], raycast=True)]),
        T.obj("Icon", [T.at("left", (44, 44), (14, 0), pivot=(0, 0.5)), T.image(T.icon_path("privacy"), T.MUTED)]),
        T.text("Label", "隐私政策", size=T.FONT_SMALL, key="privacy", colour=T.MUTED,
               layout=T.rect((0, 0), (1, 1), (0.5, 0.5), (-70, 0), (28, 0))),
    ])
    exit_dialog = T.dialog("ExitDialouge", "要走了吗？", "", heading_key="exit_title", body_key="exit_body",
                           icon="exit", buttons=[
        T.button("Yes", T.dialog_button_layout(0, 2), label="确定", key="yes", style="danger",
                 on_click=[T.call(mm, "MainMenuScript", "ConfirmExit")]),
        T.button("No", T.dialog_button_layout(1, 2), label="取消", key="no", style="go",
                 on_click=[T.call(mm, "MainMenuScript", "CancleExit")]),
    ])
    rate_dialog = T.dialog("RateDialouge", "喜欢这款游戏吗？", "", heading_key="rate_title", body_key="rate_body",
                           icon="star", buttons=[
        T.button("RateNow", T.dialog_button_layout(0, 2), label="去评分", key="rate_now", icon="star",
                 style="primary", on_click=[T.call(mm, "MainMenuScript", "LikeClicked")]),
        T.button("Later", T.dialog_button_layout(1, 2), label="以后再说", key="later", style="dark",
                 on_click=[hide(f"{C}/RateDialouge")]),
    ])
    privacy_dialog = T.dialog("PrivacyDial", "隐私政策", "", heading_key="privacy_title", body_key="privacy_body",
                              icon="privacy", buttons=[
        T.button("Read", T.dialog_button_layout(0, 2), label="查看", key="read", style="secondary",
                 on_click=[T.call(mm, "MainMenuScript", "privacyLink")]),
        T.button("Ok", T.dialog_button_layout(1, 2), label="好的", key="ok", style="go",
                 on_click=[hide(f"{C}/PrivacyDial")]),
    ])

    def row(name, y, key, text, control):
        return T.obj(name, [T.rect((0, 1), (1, 1), (0.5, 1), (-80, T.TOUCH), (0, y))], [
            T.text("Label", text, size=T.FONT_BUTTON, key=key, align="MiddleLeft",
                   layout=T.rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))), control])

    settings = T.dialog("Settings", "设置", "", heading_key="settings_title", size=(760, 500), icon="settings",
                        buttons=[T.button("Close", T.dialog_button_layout(0, 1, 300), label="关闭", key="close",
                                          style="go", on_click=[hide(f"{C}/Settings")])],
                        extra=[
        row("MusicRow", -124, "music", "音乐",
            music_toggle("MusicToggle", T.at("right", (T.TOUCH, T.TOUCH), (0, 0), pivot=(1, 0.5)),
                         f"{C}/Settings/Window/MusicRow/MusicToggle")),
        row("LanguageRow", -124 - T.TOUCH - 12, "language", "语言",
            T.button("LanguageButton", T.at("right", (260, T.TOUCH), (0, 0), pivot=(1, 0.5)), label="中文",
                     key="language_value", icon="language", style="secondary",
                     on_click=[T.call("Panels", "LanguageToggle", "Toggle")])),
        T.obj("Clean", [T.at("bottom_left", (T.TOUCH, T.TOUCH), (40, 32)), {"type": "ButtonMgr", "fields": {"name": "Clean"}}],
              [T.icon_button("Icon", "restart", T.stretch(), style="danger")]),
        T.obj("Support", [T.at("bottom_right", (T.TOUCH, T.TOUCH), (-40, 32)),
                          {"type": "ButtonMgr", "fields": {"name": "KEFU"}}],
              [T.icon_button("Icon", "mail", T.stretch(), style="dark")]),
    ])
    canvas = T.canvas(C, [
        T.backdrop(),
        T.obj("Logo", [T.at("top", (560, 230), (0, -124)), T.image("My/Textrues/Logo_zh"),
                       {"type": "LocalizationImage", "fields": {"zh": "My/Textrues/Logo_zh",
                                                                "en": "My/Textrues/Logo_en"}}]),
        buttons, *top, privacy,
        age_notice("AgeNotice", T.at("top_left", (80, 100), (T.MARGIN, -T.MARGIN - 80 - T.GAP))),
        exit_dialog, rate_dialog, privacy_dialog, settings,
        T.loading_overlay(),
    ])
    write("MainMenu", [
        publisher(), music(),
        {"name": mm, "components": [{"type": "MainMenuScript", "fields": {
            "ExitDialouge": f"{C}/ExitDialouge", "RateDialouge": f"{C}/RateDialouge", "Loading": f"{C}/Loading",
            "MainmenuButtons": f"{C}/MainmenuButtons", "PrivacyDial": f"{C}/PrivacyDial"}}]},
        {"name": "Panels", "components": [{"type": "PanelSwitch"}, {"type": "LanguageToggle"},
                                          {"type": "BackKey", "fields": {"onBack": [
                                              T.call(mm, "MainMenuScript", "ShowExitdialouge")]}}]},
        camera(), T.event_system(), canvas, reward_controller()])


def reward_controller():
    """The publisher's reward pop-ups (one for the app): a landscape canvas with a backdrop and a gift panel."""
    def canvas(name, active):
        rc = f"RewardController/{name}"
        panel = T.panel("GiftPanel", T.at("center", (640, 420)), [
            T.title("Heading", "每日礼包", key="gift_title", size=T.FONT_HEADING,
                    layout=T.rect((0, 1), (1, 1), (0.5, 1), (-40, 90), (0, -16))),
            T.obj("Gift", [T.at("center", (120, 120), (0, 30)), T.image(T.icon_path("gift"), T.YELLOW)]),
            T.text("Body", "", key="gift_body", layout=T.at("center", (560, 50), (0, -60))),
            T.button("Claim", T.rect((0.5, 0), (0.5, 0), (0.5, 0), (250, T.TOUCH), (-135, 28)), label="领取奖励",
                     key="claim", style="go", on_click=[T.call(rc, "RewardCanvas", "OnGetRewardBtnClick",
                                                               {"object": f"{rc}/GiftPanel"})]),
            T.button("Double", T.rect((0.5, 0), (0.5, 0), (0.5, 0), (250, T.TOUCH), (135, 28)), label="双倍领取",
                     key="claim_double", icon="video", style="video",
                     on_click=[T.call(rc, "RewardCanvas", "OnDoubleRewardBtnClick", {"object": f"{rc}/GiftPanel"})]),
            T.icon_button("CloseBtn", "close", T.at("top_right", (T.TOUCH, T.TOUCH), (30, 30), pivot=(0.5, 0.5)),
                          style="danger", on_click=[T.call(rc, "RewardCanvas", "OnCloseBtnClick",
                                                           {"object": f"{rc}/GiftPanel"})]),
        ], components=[{"type": "RewardPanel", "fields": {"panelState": 1}}])
        c = T.canvas(name, [T.obj("RewardPanel", [T.stretch(), T.image(None, T.SCRIM, raycast=True)]), panel],
                     sort_order=50)
        c["components"].append({"type": "RewardCanvas", "fields": {"rewardPanels": [f"{rc}/GiftPanel"],
                                                                   "rewardPanel": f"{rc}/RewardPanel"}})
        c["active"] = active
        return c
    return {"name": "RewardController", "components": [{"type": "RewardController", "fields": {"isPortrait": False}}],
            "children": [canvas("RewardCanvas_Portrait", False), canvas("RewardCanvas_Landscape", True)]}


# --- level selection -----------------------------------------------------------------------------------------
def level_selection_scene():
    ls = "LevelSelection"
    top = T.obj("TopBar", [T.rect((0, 1), (1, 1), (0.5, 1), (0, 140), (0, 0))], [
        T.icon_button("BackButton", "back", T.at("top_left", (T.TOUCH, T.TOUCH), (T.MARGIN, -T.MARGIN)),
                      style="secondary", on_click=[T.call(ls, "LevelSelectionScript", "BackClicked")]),
        T.title("Heading", "选择模式", key="select_mode",
                layout=T.at("top_left", (460, 104), (T.MARGIN + T.TOUCH + T.GAP, -T.MARGIN)), align="MiddleLeft"),
        T.cash_counter(layout=T.at("top_right", (300, 80), (-T.MARGIN, -T.MARGIN - 12))),
    ])
    top["children"][2]["children"][2]["components"].append({"type": "CashLabel"})

    def mode_card(name, x, icon, colour, key, text, desc_key, method, style):
        return T.button(name, T.at("center", (400, 420), (x, -40)), style=style, on_click=[
            T.call(ls, "LevelSelectionScript", method)], extra_children=[
            T.obj("Emblem", [T.at("top", (200, 200), (0, -36)), T.image(T.CIRCLE, [1, 1, 1, 0.18])],
                  [T.obj("Glyph", [T.stretch(40), T.image(T.icon_path(icon), T.WHITE)])]),
            T.title("Title", text, key=key, size=T.FONT_HEADING, colour=T.WHITE,
                    layout=T.rect((0, 0), (1, 0), (0.5, 0), (-40, 60), (0, 120))),
            T.text("Desc", "", key=desc_key, size=T.FONT_SMALL, wrap=True,
                   layout=T.rect((0, 0), (1, 0), (0.5, 0), (-60, 90), (0, 30))),
        ])

    modes = T.obj("Modes", [T.stretch()], [
        mode_card("ChallengeButton", -220, "flag", T.ORANGE, "challenge", "挑战模式", "challenge_desc",
                  "ChallengeModeClicked", "primary"),
        mode_card("FreeModeButton", 220, "road", T.GREEN, "free_mode", "自由模式", "free_mode_desc",
                  "FreeModeClicked", "go"),
    ])
    tiles, locks = [], []
    size, gap = 132, 22
    for i in range(15):
        col, rowi = i % 5, i // 5
        x = (col - 2) * (size + gap)
        y = (1 - rowi) * (size + gap)
        tile = T.button(f"Level{i + 1}", T.at("center", (size, size), (x, y)), style="light", shape=T.CARD,
                        on_click=[T.call(ls, "LevelSelectionScript", "SelectLevel", i)], extra_children=[
            T.text("Num", str(i + 1), size=60, colour=T.NIGHT, shadow=False,
                   layout=T.rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 8))),
        ])
        lock = T.obj(f"Lock{i + 1}", [T.at("center", (size, size), (x, y)),
                                       {"type": "Button", "fields": {"pressedScale": 0.94, "onClick": [
                                           T.call(ls, "LevelSelectionScript", "UnLockLevel")]}}], [
            T.obj("Face", [T.stretch(), T.image(T.CARD, [0.16, 0.14, 0.3, 1.0], raycast=True)]),
            T.obj("Icon", [T.at("center", (60, 60), (0, 12)), T.image(T.icon_path("lock"), T.MUTED)]),
            T.obj("Video", [T.at("bottom", (40, 40), (0, 12)), T.image(T.icon_path("video"), T.BLUE)]),
        ])
        tiles.append(tile)
        locks.append(lock)
    levels = T.obj("LevelsPanel", [T.stretch()], [
        T.obj("Cover", [T.stretch(), T.image(T.BACKDROP, T.WHITE, raycast=True)]),
        T.obj("Vignette", [T.stretch(), T.image(T.VIGNETTE, [1, 1, 1, 0.9])]),
        T.cash_counter(layout=T.at("top_right", (300, 80), (-T.MARGIN, -T.MARGIN - 12))),
        T.icon_button("ModesButton", "back", T.at("top_left", (T.TOUCH, T.TOUCH), (T.MARGIN, -T.MARGIN)),
                      style="secondary", on_click=[hide(f"{C}/LevelsPanel")]),
        T.title("Heading", "选择关卡", key="select_level",
                layout=T.at("top_left", (460, 104), (T.MARGIN + T.TOUCH + T.GAP, -T.MARGIN)), align="MiddleLeft"),
        T.obj("Grid", [T.at("center", (5 * size + 4 * gap, 3 * size + 2 * gap), (0, -56))], tiles),
        T.obj("Locks", [T.at("center", (5 * size + 4 * gap, 3 * size + 2 * gap), (0, -56))], locks),
    ], active=False)
    levels["children"][2]["children"][2]["components"].append({"type": "CashLabel"})
    canvas = T.canvas(C, [T.backdrop(), top, modes, levels, T.loading_overlay()])
    write("LevelSelection", [
        publisher(),
        {"name": ls, "components": [{"type": "LevelSelectionScript", "fields": {
            "LevelsPanel": f"{C}/LevelsPanel", "LocksParent": f"{C}/LevelsPanel/Locks",
            "Loading": f"{C}/Loading", "locks": [f"{C}/LevelsPanel/Locks/Lock{i + 1}" for i in range(15)]}}]},
        {"name": "Panels", "components": [{"type": "PanelSwitch"}, {"type": "BackKey", "fields": {"onBack": [
            T.call(ls, "LevelSelectionScript", "BackClicked")]}}]},
        camera(), T.event_system(), canvas])


# --- the shop ------------------------------------------------------------------------------------------------
def shop_vehicles():
    """The ten vehicles on the turntable, each from its template (a motorbike in its holder), held still: no
    physics while on show. Returns the entries and the path of each vehicle's shown object."""
    entries = []
    for e in vehicle_entries():
        e = json.loads(json.dumps(e))
        e["position"] = [0, 0.62, 0]
        placed = e["children"][0] if "children" in e else e
        if "children" in e:
            e["active"] = False
            placed["active"] = True
            placed["position"] = [0, 0.0, 0]
        overrides = placed.setdefault("overrides", {})
        root = overrides.setdefault(".", {})
        if placed["template"].startswith("templates/motorbike"):
            root["RigidBody"] = {"isKinematic": True}
        entries.append(e)
    entries[0]["active"] = True
    return entries


def shop_scene():
    bs = "BusSelection"
    shop = f"{bs}"
    path = "Showroom/Turntable/Vehicles"
    vehicles = shop_vehicles()
    visuals = vehicle_visuals(path)
    env = {"name": "Environment", "components": [{"type": "SceneEnvironment", "fields": {
        "skyTop": [0.1, 0.1, 0.28], "skyHorizon": [0.42, 0.3, 0.55], "skyGround": [0.12, 0.1, 0.2],
        "ambientSky": [0.55, 0.5, 0.75], "ambientGround": [0.25, 0.2, 0.3], "fog": True,
        "fogColor": [0.3, 0.22, 0.42], "fogStart": 20, "fogEnd": 90}}]}
    sun = {"name": "Sun", "position": [0, 10, 0], "rotation": [55, 30, 0], "components": [
        {"type": "DirectionalLight", "fields": {"color": [1.0, 0.95, 0.9], "intensity": 1.0, "shadows": True,
                                                "shadowDistance": 20, "shadowStrength": 0.6}}]}
    floor = {"name": "Showroom", "children": [
        {"name": "Floor", "scale": [80, 1, 80], "components": [
            {"type": "MeshDrawer", "fields": {"mesh": "plane", "material": {"color": [0.16, 0.14, 0.24, 1]},
                                              "castShadows": False}}]},
        {"name": "Turntable", "components": [{"type": "VehicleRotationScript"}], "children": [
            {"name": "Disc", "position": [0, 0.1, 0], "scale": [7, 0.2, 7], "components": [
                {"type": "MeshDrawer", "fields": {"mesh": "cylinder", "material": {"color": [0.32, 0.3, 0.42, 1]}}}]},
            {"name": "Rim", "position": [0, 0.05, 0], "scale": [7.6, 0.1, 7.6], "components": [
                {"type": "MeshDrawer", "fields": {"mesh": "cylinder", "material": {"color": [1.0, 0.55, 0.12, 1]}}}]},
            {"name": "Target", "position": [0, 0.9, 0]},
            {"name": "Vehicles", "components": [{"type": "DisplayOnly", "fields": {"components": DISPLAY_OFF}}],
             "children": vehicles},
        ]},
    ]}
    cam = camera(position=(0, 2.6, -7), rotation=(12, 0, 0), extra=[
        {"type": "DragMouseOrbit", "fields": {"target": "Showroom/Turntable/Target", "distance": 7.5,
                                              "distanceMin": 3, "distanceMax": 12, "yMinLimit": 2, "yMaxLimit": 40,
                                              "xSpeed": 12, "ySpeed": 60, "rotationYAxis": 0}}])
    cam["rotation"] = [14, 35, 0]

    top = T.obj("TopBar", [T.rect((0, 1), (1, 1), (0.5, 1), (0, 140), (0, 0))], [
        T.icon_button("BackButton", "back", T.at("top_left", (T.TOUCH, T.TOUCH), (T.MARGIN, -T.MARGIN)),
                      style="secondary", on_click=[T.call(shop, "BusSelectionScript", "BackButtonClicked")]),
        T.cash_counter(text_name="CashText",
                       layout=T.at("top_right", (280, 80), (-T.MARGIN - T.TOUCH - T.GAP, -T.MARGIN - 12))),
        T.icon_button("AddCoinsButton", "video", T.at("top_right", (T.TOUCH, T.TOUCH), (-T.MARGIN, -T.MARGIN)),
                      style="video", on_click=[T.call(shop, "BusSelectionScript", "AddCoins")]),
    ])
    name_plate = T.obj("NamePlate", [T.at("top_left", (280, 110), (T.MARGIN, -150))], [
        T.obj("Body", [T.stretch(), T.image(T.PANEL, [0.05, 0.04, 0.12, 0.72])]),
        T.text("Kind", "", size=T.FONT_SMALL, colour=T.MUTED, key="car", align="MiddleLeft",
               layout=T.rect((0, 1), (1, 1), (0.5, 1), (-40, 36), (0, -12))),
        T.title("Name", "", key="vehicle1", size=34, colour=T.WHITE,
                layout=T.rect((0, 1), (1, 1), (0.5, 1), (-40, 50), (0, -48))),
    ])
    for t in name_plate["children"][1:3]:
        t["components"].insert(1, {"type": "ShopVehicleKey", "fields": {"byKind": t["name"] == "Kind"}})
    name_plate["children"][2]["components"][2]["fields"]["alignment"] = "MiddleLeft"

    locked = T.obj("Locked", [T.at("center", (120, 120), (0, 150))], [
        T.obj("Disc", [T.stretch(), T.image(T.CIRCLE, [0.05, 0.04, 0.12, 0.75])]),
        T.obj("Icon", [T.stretch(28), T.image(T.icon_path("lock"), T.WHITE)]),
    ], active=False)
    count = T.obj("Count", [T.at("top_right", (60, 60), (12, 12), pivot=(0.5, 0.5))], [
        T.obj("Disc", [T.stretch(), T.image(T.CIRCLE, T.RED)]),
        T.text("VidText", "x2", size=T.FONT_SMALL, layout=T.stretch(), shadow=False),
    ])
    count["children"][1]["components"].append({"type": "VideoCountLabel", "fields": {"prefix": "x"}})
    video = T.button("VideoButton", T.rect((0, 1), (1, 1), (0.5, 0), (0, T.TOUCH), (0, T.GAP)),
                     label="看视频", key="watch_video", icon="video", style="video",
                     components=[{"type": "RewardedVideoButton", "fields": {"onReward": [
                         T.call(shop, "BusSelectionScript", "Unlock_On_Videos")]}}], extra_children=[count])
    bottom = [
        T.icon_button("left", "arrow_left", T.at("center", (T.TOUCH, T.TOUCH), (-120, -170)),
                      style="dark", on_click=[T.call(shop, "BusSelectionScript", "LeftClicked")]),
        T.icon_button("right", "arrow_right", T.at("center", (T.TOUCH, T.TOUCH), (120, -170)),
                      style="dark", on_click=[T.call(shop, "BusSelectionScript", "RightClicked")]),
        T.text("Price", "", size=48, colour=T.YELLOW, align="MiddleRight",
               layout=T.at("bottom_right", (280, 60), (-T.MARGIN - 40, 36 + 120 + T.GAP + T.TOUCH + 16))),
        T.button("SelectButton", T.at("bottom_right", (280, 120), (-T.MARGIN, 36)), label="选择", key="select",
                 icon="tick", style="go", font=44,
                 on_click=[T.call(shop, "BusSelectionScript", "SelectButtonClicked")]),
        T.button("BuyButton", T.at("bottom_right", (280, 120), (-T.MARGIN, 36)), label="购买", key="buy",
                 icon="shop", style="primary", font=44, active=False, extra_children=[video],
                 on_click=[T.call(shop, "BusSelectionScript", "BuyButtonClicked")]),
        T.button("UnlockBtn", T.at("top_left", (280, T.TOUCH), (T.MARGIN + T.TOUCH + T.GAP, -T.MARGIN)),
                 label="全部解锁", key="unlock_all", icon="lock", style="secondary",
                 on_click=[T.call(shop, "BusSelectionScript", "UnlockAll_Vehicles")]),
        T.text("Hint", "", key="drag_to_turn", size=T.FONT_SMALL, colour=T.MUTED,
               layout=T.at("bottom", (500, 40), (0, 40))),
    ]
    # The reward panel: vehicles 2-4 for a video each; pressing any hides the panel for 30 s.
    reward_btns = []
    cards = []
    for k, n in enumerate((2, 3, 4)):
        cards.append(T.obj(f"Car{n}", [T.rect((0, 1), (1, 1), (0.5, 1), (-24, T.TOUCH), (0, -56 - k * (T.TOUCH + 10)))], [
            T.button("Get", T.stretch(), label="", style="video", on_click=[
                T.call(f"{C}/Reward", "GameReward", "ClickReward", n)], extra_children=[
                T.text("Name", "", key=f"vehicle{n}", size=T.FONT_SMALL, align="MiddleLeft",
                       layout=T.rect((0, 0), (1, 1), (0.5, 0.5), (-90, 0), (-25, 4))),
                T.obj("Play", [T.at("right", (48, 48), (-20, 4), pivot=(1, 0.5)), T.image(T.icon_path("video"), T.WHITE)]),
            ])]))
        reward_btns.append(f"{C}/Reward/RewardProps/Window/Car{n}/Get")
    reward = T.panel("RewardProps", T.at("top_left", (280, 56 + 3 * T.TOUCH + 2 * 10 + 14), (T.MARGIN, -280)), [
        T.title("Heading", "限时福利", key="reward_title", size=28,
                layout=T.rect((0, 1), (1, 1), (0.5, 1), (-24, 50), (0, -6))),
        T.obj("Window", [T.stretch()], cards),
    ], colour=[0.1, 0.09, 0.24, 0.92])
    # The panel's keeper stays active while the panel hides for a while after a press.
    reward = T.obj("Reward", [T.stretch(), {"type": "GameReward", "fields": {
        "btns": reward_btns, "RewardProps": f"{C}/Reward/RewardProps",
        "Car": [f"{C}/Reward/RewardProps/Window/Car{n}" for n in (2, 3, 4)]}}], [reward])
    buy_dialog = T.dialog("BuyDialog", "确认购买", "", heading_key="buy_title", body_key="buy_body", icon="shop",
                          buttons=[
        T.button("Yes", T.dialog_button_layout(0, 2), label="确定", key="yes", style="go",
                 on_click=[T.call(shop, "BusSelectionScript", "YesButtonClickedBuyDialog")]),
        T.button("No", T.dialog_button_layout(1, 2), label="取消", key="no", style="dark",
                 on_click=[T.call(shop, "BusSelectionScript", "NoButtonClickedBuyDialog")]),
    ])
    cash_dialog = T.dialog("NotEnoughCashDialog", "金币不足", "", heading_key="no_cash_title",
                           body_key="no_cash_body", icon="cash", buttons=[
        T.button("Ok", T.dialog_button_layout(0, 1, 300), label="好的", key="ok", style="go",
                 on_click=[T.call(shop, "BusSelectionScript", "OkButtonNotEnoughCash")]),
    ])
    canvas = T.canvas(C, [
        T.obj("Vignette", [T.stretch(), T.image(T.VIGNETTE, [1, 1, 1, 0.8])]),
        top, name_plate, locked, *bottom, reward, buy_dialog, cash_dialog, T.loading_overlay()])
    cars = [f"{path}/{v['name']}" for v in vehicles]
    write("BusSelection", [
        publisher(), env, sun, floor, *visuals, cam,
        {"name": shop, "components": [{"type": "BusSelectionScript", "fields": {
            "cashText": f"{C}/TopBar/Cash/CashText", "vidText": f"{C}/BuyButton/VideoButton/Count/VidText",
            "BusPriceText": f"{C}/Price",
            "BuyButton": f"{C}/BuyButton", "SelectButton": f"{C}/SelectButton", "Locked": f"{C}/Locked",
            "UnlockBtn": f"{C}/UnlockBtn", "BuyDialog": f"{C}/BuyDialog",
            "NotEnoughCashDialog": f"{C}/NotEnoughCashDialog", "Loading": f"{C}/Loading",
            "right": f"{C}/right", "left": f"{C}/left", "Cars": cars, "busPrices": BUS_PRICES}},
            {"type": "BackKey", "fields": {"onBack": [T.call(shop, "BusSelectionScript", "BackButtonClicked")]}}]},
        T.event_system(), canvas])


def main():
    global OUT_DIR
    if len(sys.argv) > 1:  # another folder (the test that the committed scenes match this script)
        OUT_DIR = sys.argv[1]
    health_scene()
    main_menu_scene()
    level_selection_scene()
    shop_scene()


if __name__ == "__main__":
    main()
