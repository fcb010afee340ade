#!/usr/bin/env python3
"""Writes assets/scenes/UiTheme.json: every building block of the UI theme on one screen (a look-book for the
people who build screens, and what the theme's screenshot test draws). Run from the repository root."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import theme as T  # noqa: E402


def main():
    styles = ["primary", "go", "video", "secondary", "danger", "dark"]
    icons = ["pause", "play", "restart", "home", "next", "settings", "language", "shop"]
    buttons = [T.button(f"Button_{s}", T.at("left", (250, T.TOUCH), (0, 0), pivot=(0, 0.5)), label=s.capitalize(),
                        icon=["play", "tick", "video", "settings", "close", "back"][i], style=s)
               for i, s in enumerate(styles)]
    for i, b in enumerate(buttons):
        b["components"][0]["fields"]["anchoredPosition"] = [40 + (i % 3) * 280, 110 - (i // 3) * 140]
    icon_row = [T.icon_button(f"Icon_{n}", n, T.at("bottom_left", (T.TOUCH, T.TOUCH), (40 + i * 124, 40)),
                              style="dark" if i % 2 else "secondary") for i, n in enumerate(icons)]
    scene = {"objects": [
        T.event_system(),
        T.canvas("Canvas", [
            T.backdrop(),
            T.obj("Logo", [T.at("top_left", (520, 200), (T.MARGIN, -T.MARGIN)), T.image("My/Textrues/Logo_en")]),
            T.cash_counter(string="12500"),
            T.panel("Panel", T.at("left", (880, 420), (T.MARGIN, -20), pivot=(0, 0.5)), [
                T.title("Heading", "Building blocks", size=T.FONT_HEADING,
                        layout=T.rect((0, 1), (1, 1), (0.5, 1), (0, 80), (0, -10))),
                *buttons]),
            *icon_row,
            T.toggle("Music", T.at("bottom_right", (T.TOUCH, T.TOUCH), (-T.MARGIN, T.MARGIN)), "On", "Off",
                     "music", "music_off"),
            T.tick("Owned", T.at("bottom_right", (64, 64), (-T.MARGIN - 130, T.MARGIN + 20))),
            T.panel("Card", T.at("right", (300, 300), (-T.MARGIN, 40), pivot=(1, 0.5)), [
                T.text("Num", "7", size=120, colour=T.YELLOW),
                T.obj("Lock", [T.at("bottom_right", (72, 72), (-14, 14)), T.image(T.icon_path("lock"), T.WHITE)])],
                colour=T.DUSK, picture=T.CARD),
        ]),
    ]}
    with open("assets/scenes/UiTheme.json", "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
