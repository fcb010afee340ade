"""The one look of the game's UI: palette, canvas, rounded panels, buttons (icon + label, press feedback), titles,
texts, toggles, dialogs, the loading overlay and the menu backdrop, as scene-file objects.

Scene generators (tools/levels, tools/menus) import this module and nest what it returns into their scene's
"objects". Every builder returns one object dict {"name", "components", "children", ...}; the caller places it
with anchors. docs/ui-theme.md shows how.

Layout rules that hold for every screen:
- Canvases use the reference resolution 1280 x 720 and follow the screen's height (matchWidthOrHeight 1), so a
  rect unit is screen height / 720 pixels everywhere. The width then runs from 960 units (4:3) through 1280 (16:9)
  to 1600 (19.5:9): place things against the left, right or centre anchors, never at a fixed x from one edge
  that assumes 1280, and keep a screen's content within the middle 960 units or pinned to the sides.
- Touch targets are at least TOUCH (104) units on each side. On a 6-inch 19.5:9 phone the screen is 64 mm
  high, so 104 of 720 units is 9.2 mm; on 16:9 and 4:3 phones of that size it is larger.
- Pictures are white on transparent and take the palette colour through the Image's colour; rounded shapes are
  nine-slice pictures whose corners keep their radius at any size.
"""

# --- palette (RGBA 0 ... 1) ---------------------------------------------------------------------------------
INK = [0.07, 0.06, 0.16, 1.0]          # darkest: text shadows, overlays
NIGHT = [0.11, 0.10, 0.25, 1.0]        # panel body
DUSK = [0.18, 0.16, 0.38, 1.0]         # inner panels, cards
VIOLET = [0.33, 0.24, 0.62, 1.0]       # secondary buttons
ORANGE = [1.0, 0.55, 0.12, 1.0]        # primary action (play, select, buy)
YELLOW = [1.0, 0.84, 0.25, 1.0]        # highlights, cash, titles
GREEN = [0.22, 0.78, 0.38, 1.0]        # go, owned, confirm
RED = [0.92, 0.22, 0.3, 1.0]           # danger, close, locked
BLUE = [0.2, 0.56, 0.98, 1.0]          # video / reward
WHITE = [1.0, 1.0, 1.0, 1.0]
MUTED = [0.74, 0.72, 0.88, 1.0]        # secondary text
SCRIM = [0.03, 0.02, 0.08, 0.72]       # behind dialogs

STYLES = {  # button face colour, label colour
    "primary": (ORANGE, WHITE),
    "go": (GREEN, WHITE),
    "danger": (RED, WHITE),
    "video": (BLUE, WHITE),
    "secondary": (VIOLET, WHITE),
    "dark": (DUSK, WHITE),
    "light": (WHITE, NIGHT),
}

# --- sizes (rect units of the 1280 x 720 reference) ---------------------------------------------------------
REFERENCE = [1280, 720]
MATCH = 1.0
TOUCH = 104          # smallest side of anything the player presses
GAP = 24             # space between elements
MARGIN = 32          # from the screen's edges
FONT_TITLE = 56
FONT_HEADING = 40
FONT_BUTTON = 34
FONT_BODY = 28
FONT_SMALL = 22

# --- pictures (resource paths under assets/) ----------------------------------------------------------------
PANEL = "ui/panel"       # radius 40 of 128: slice 48
BUTTON = "ui/button"     # radius 36 and a 12 px lip: slice 48
PILL = "ui/pill"         # radius 62 of 128: slice 63
CARD = "ui/card"         # radius 28 with an inner frame: slice 36
SHADOW = "ui/shadow"     # blurred, 160 px: slice 64
CIRCLE, RING, GLOW, SHEEN, FADE, VIGNETTE = "ui/circle", "ui/ring", "ui/glow", "ui/sheen", "ui/fade", "ui/vignette"
BACKDROP = "ui/bg_menu"
ICONS = ("pause", "play", "restart", "home", "next", "arrow_left", "arrow_right", "back", "settings", "music",
         "music_off", "language", "video", "cash", "lock", "tick", "close", "star", "shop", "exit", "privacy",
         "more", "mail", "gift", "flag", "trophy", "road", "timer", "info")
SLICES = {PANEL: 48, BUTTON: 48, PILL: 63, CARD: 36, SHADOW: 64}


def icon_path(name):
    assert name in ICONS, f"no icon '{name}': draw it in tools/ui/make_ui_pictures.py first"
    return "ui/icon_" + name


# --- building blocks ---------------------------------------------------------------------------------------
def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), position=(0, 0)):
    """An AnchoredRect. anchor_max defaults to anchor_min (a fixed-size box at one anchor point)."""
    return {"type": "AnchoredRect", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max if anchor_max is not None else anchor_min),
        "pivot": list(pivot), "sizeOffset": list(size), "anchoredPosition": list(position)}}


def stretch(inset=0):
    """An AnchoredRect that fills its parent, `inset` units in from every side."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (-2 * inset, -2 * inset), (0, 0))


def at(anchor, size, position=(0, 0), pivot=None):
    """A box of `size` whose pivot (default: the anchor itself) sits `position` from the anchor point.
    anchor is a name ("center", "top", "bottom", "left", "right", "top_left", ...) or a pair."""
    names = {"center": (0.5, 0.5), "top": (0.5, 1), "bottom": (0.5, 0), "left": (0, 0.5), "right": (1, 0.5),
             "top_left": (0, 1), "top_right": (1, 1), "bottom_left": (0, 0), "bottom_right": (1, 0)}
    a = names[anchor] if isinstance(anchor, str) else tuple(anchor)
    return rect(a, a, pivot if pivot is not None else a, size, position)


def image(picture=None, colour=WHITE, raycast=False, slice_px=None, **extra):
    fields = {"color": list(colour), "raycastTarget": raycast}
    if picture:
        fields["picture"] = picture
        border = slice_px if slice_px is not None else SLICES.get(picture)
        if border:
            fields["sliceBorder"] = [border] * 4
            # pictures are drawn at half size: a 128 px panel has 20-unit corners
            fields["slicePixelsPerUnit"] = 2.0
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def obj(name, components, children=None, active=True, **extra):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    o.update(extra)
    return o


def call(target, component, method, argument=None):
    """A bound call for a button's onClick: target is the object's path in the scene file."""
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def localized(key):
    """The component that keeps a Text in the current language (key of the text table "My/lang")."""
    return {"type": "LocalizationText", "fields": {"key": key}}


def text(name, string, size=FONT_BODY, colour=WHITE, align="MiddleCenter", key=None, layout=None, shadow=True,
         wrap=False, active=True):
    """A label. With `key` it follows the current language (the string is what shows before the first frame
    and what a missing key leaves). `layout` is an AnchoredRect (default: fill the parent)."""
    fields = {"text": string, "fontSize": size, "color": list(colour), "alignment": align, "wrap": wrap}
    if shadow:
        fields["shadowColor"] = [INK[0], INK[1], INK[2], 0.75]
        fields["shadowOffset"] = [0, -max(2, size // 14)]
    comps = [layout or stretch(), {"type": "Text", "fields": fields}]
    if key:
        comps.append(localized(key))
    return obj(name, comps, active=active)


def title(name, string, key=None, size=FONT_TITLE, colour=YELLOW, layout=None, align="MiddleCenter"):
    return text(name, string, size=size, colour=colour, key=key, layout=layout, align=align)


def drop_shadow(offset=(0, -8), grow=28, alpha=0.55):
    """A soft shadow under a panel or button (a sibling drawn first, or the first child)."""
    return obj("Shadow", [rect((0, 0), (1, 1), (0.5, 0.5), (grow, grow), offset),
                          image(SHADOW, [0, 0, 0, alpha])])


def panel(name, layout, children=(), colour=NIGHT, picture=PANEL, shadow=True, raycast=True, active=True,
          components=()):
    """A rounded panel; `raycast` makes it catch the pointer so nothing under it is pressed."""
    kids = ([drop_shadow()] if shadow else []) + [
        obj("Body", [stretch(), image(picture, colour, raycast=raycast)])] + list(children)
    return obj(name, [layout, *components], kids, active=active)


def button(name, layout, label=None, key=None, icon=None, style="primary", on_click=(), font=FONT_BUTTON,
           icon_size=None, active=True, components=(), label_name="Label", shape=BUTTON, extra_children=()):
    """A pressable button: shadow, face (the nine-slice button picture in the style's colour, tinted darker
    and dipped to 94 % while held), an optional icon on the left (or centred without a label) and a label.
    `on_click` is a list of call(...) dicts."""
    face, ink = STYLES[style]
    w, h = layout["fields"]["sizeOffset"]
    assert min(w, h) >= TOUCH or layout["fields"]["anchorMin"] != layout["fields"]["anchorMax"], \
        f"button '{name}' is {w} x {h}: touch targets are at least {TOUCH} units"
    shadow = drop_shadow((0, -6), 22, 0.45) if shape != CIRCLE else \
        obj("Shadow", [rect((0, 0), (1, 1), (0.5, 0.5), (6, 6), (0, -6)), image(CIRCLE, [0, 0, 0, 0.35])])
    kids = [shadow, obj("Face", [stretch(), image(shape, face, raycast=True)])]
    if shape != CIRCLE:  # the gloss band follows a rounded rectangle's straight top edge
        kids.append(obj("Sheen", [rect((0, 0.45), (1, 1), (0.5, 1), (-24, -8), (0, -6)),
                                  image(SHEEN, [1, 1, 1, 0.22])]))
    if icon:
        s = icon_size or min(h - 44, 64)
        if label is None:
            kids.append(obj("Icon", [at("center", (s, s), (0, 4)), image(icon_path(icon), ink)]))
        else:
            kids.append(obj("Icon", [at("left", (s, s), (28, 4), pivot=(0, 0.5)), image(icon_path(icon), ink)]))
    if label is not None:
        left = (28 + (icon_size or min(h - 44, 64)) + 8) if icon else 16
        kids.append(text(label_name, label, size=font, colour=ink, key=key,
                         layout=rect((0, 0), (1, 1), (0.5, 0.5), (-(left + 16), 0), ((left - 16) / 2, 4))))
    kids.extend(extra_children)
    btn = {"type": "Button", "fields": {"pressedColor": [0.82, 0.8, 0.86, 1], "pressedScale": 0.94,
                                        "onClick": list(on_click)}}
    return obj(name, [layout, btn, *components], kids, active=active)


def icon_button(name, icon, layout, style="dark", on_click=(), round_=True, active=True, components=()):
    """A square or round button that is only an icon (pause, home, arrows, settings)."""
    return button(name, layout, icon=icon, style=style, on_click=on_click, active=active, components=components,
                  shape=CIRCLE if round_ else BUTTON, icon_size=int(layout["fields"]["sizeOffset"][1] * 0.5))


def toggle(name, layout, on_name, off_name, icon_on, icon_off, on_click_on=(), on_click_off=(), on_active=True):
    """Two halves of one toggle button, one shown at a time: `on_name` shows while the setting is on and its
    press turns it off (on_click_on); `off_name` the other way round."""
    return obj(name, [layout], [
        icon_button(on_name, icon_on, stretch(), style="go", on_click=on_click_on, active=on_active),
        icon_button(off_name, icon_off, stretch(), style="dark", on_click=on_click_off, active=not on_active),
    ])


def tick(name, layout, on=True):
    """A round tick badge (owned, done)."""
    return obj(name, [layout], [obj("Disc", [stretch(), image(CIRCLE, GREEN)]),
                                obj("Tick", [stretch(10), image(icon_path("tick"))])], active=on)


def scrim(name="Scrim", colour=SCRIM):
    """A full-screen dark layer that also swallows presses meant for what is under a dialog."""
    return obj(name, [stretch(), image(None, colour, raycast=True)])


def dialog(name, heading, body, buttons, heading_key=None, body_key=None, size=(760, 440), icon=None, active=False,
           extra=()):
    """A modal dialog: scrim, a rounded panel with a heading band, a body text and a row of buttons
    (each from button(...) with a layout made by dialog_button_layout)."""
    w, h = size
    kids = [obj("Band", [rect((0, 1), (1, 1), (0.5, 1), (-24, 96), (0, -12)), image(PANEL, DUSK)])]
    if icon:
        kids.append(obj("Icon", [at("top_left", (72, 72), (36, -24)), image(CIRCLE, YELLOW)],
                        [obj("Glyph", [stretch(14), image(icon_path(icon), NIGHT)])]))
    kids.append(title("Heading", heading, key=heading_key, size=FONT_HEADING,
                      layout=rect((0, 1), (1, 1), (0.5, 1), (-48, 96), (0, -12))))
    kids.append(text("Body", body, size=FONT_BODY, colour=WHITE, key=body_key, wrap=True,
                     layout=rect((0, 0), (1, 1), (0.5, 0.5), (-80, -(96 + 40 + TOUCH + 40)), (0, (TOUCH + 40 - 96) / 2))))
    kids.extend(extra)
    kids.extend(buttons)
    return obj(name, [stretch()], [scrim(), panel("Window", at("center", (w, h)), kids, colour=NIGHT)], active=active)


def dialog_button_layout(index, count, width=260):
    """Where button `index` of `count` sits along a dialog's bottom edge."""
    span = count * width + (count - 1) * GAP
    x = -span / 2 + width / 2 + index * (width + GAP)
    return rect((0.5, 0), (0.5, 0), (0.5, 0), (width, TOUCH), (x, 32))


def loading_overlay(name="Loading", key="loading", string="Loading...", active=False):
    """The loading overlay: the backdrop dimmed, a spinning ring (UiSpinner turns it on real time) and a
    label. Shown by the screens' loading step until the next scene replaces this one."""
    return obj(name, [stretch()], [
        obj("Backdrop", [stretch(), image(BACKDROP, [1, 1, 1, 1], raycast=True)]),
        obj("Dim", [stretch(), image(None, [0.03, 0.02, 0.1, 0.55])]),
        obj("Spinner", [at("center", (120, 120), (0, 40)), image(RING, YELLOW, fillMethod="Radial", fillAmount=0.7),
                        {"type": "UiSpinner"}]),
        text("Label", string, size=FONT_HEADING, colour=WHITE, key=key,
             layout=at("center", (800, 64), (0, -70))),
    ], active=active)


def backdrop(name="Backdrop"):
    """The menus' full-screen backdrop with a vignette."""
    return obj(name, [stretch()], [
        obj("Picture", [stretch(), image(BACKDROP, WHITE)]),
        obj("Vignette", [stretch(), image(VIGNETTE, [1, 1, 1, 0.9])]),
    ])


def canvas(name, children, sort_order=0):
    return obj(name, [{"type": "AnchoredRect"},
                      {"type": "Canvas", "fields": {"referenceResolution": REFERENCE, "matchWidthOrHeight": MATCH,
                                                    "sortOrder": sort_order}}], children)


def event_system():
    return obj("EventSystem", [{"type": "EventSystem"}])


def top_bar(children, height=120):
    """A band along the top of the screen for a back button, a heading and the cash counter."""
    return obj("TopBar", [rect((0, 1), (1, 1), (0.5, 1), (0, height), (0, 0))], [
        obj("Fade", [stretch(), image(FADE, [1, 1, 1, 0.0])]),
    ] + list(children))


def cash_counter(name="Cash", text_name="CashText", layout=None, string="0"):
    """A pill with the coin icon and the cash figure (the text object is `text_name`)."""
    layout = layout or at("top_right", (280, 76), (-MARGIN, -MARGIN))
    return obj(name, [layout], [
        obj("Body", [stretch(), image(PILL, [0.05, 0.04, 0.12, 0.78])]),
        obj("Coin", [at("left", (64, 64), (6, 0), pivot=(0, 0.5)), image(icon_path("cash"), YELLOW)]),
        text(text_name, string, size=FONT_HEADING, colour=YELLOW, align="MiddleRight",
             layout=rect((0, 0), (1, 1), (0.5, 0.5), (-110, 0), (14, 0))),
    ])
