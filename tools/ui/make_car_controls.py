#!/usr/bin/python3
"""Draws the car's on-screen control pictures into assets/ui/ (run from the repository root with Debian's
python3 and python3-pil: `/usr/bin/python3 tools/ui/make_car_controls.py`). White on transparent, like every
picture of the theme, so the scene tints them.

  car_wheel    a steering wheel seen from the driver's seat: rim with finger grips, three spokes, hub, and a
               marker at the top so the turn shows
  car_pedal    a pedal face with grooves (accelerator, brake)
"""
import math
import os
import sys

from PIL import ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_pictures import SS, UI_DIR, canvas, finish, save  # noqa: E402


def wheel():
    n = 256
    m = canvas(n, n)
    d = ImageDraw.Draw(m)
    c = n * SS / 2
    outer, inner = 124 * SS, 100 * SS
    d.ellipse([c - outer, c - outer, c + outer, c + outer], fill=255)
    d.ellipse([c - inner, c - inner, c + inner, c + inner], fill=0)
    # finger grips: small notches cut into the inside of the rim
    for i in range(24):
        a = 2 * math.pi * i / 24
        x, y = c + math.cos(a) * inner, c + math.sin(a) * inner
        r = 5 * SS
        d.ellipse([x - r, y - r, x + r, y + r], fill=255)
    # three spokes (left, right, down) and the hub
    w = 22 * SS
    d.rectangle([c - inner - 4 * SS, c - w / 2, c + inner + 4 * SS, c + w / 2], fill=255)
    d.polygon([(c - w / 2, c), (c + w / 2, c), (c + w * 0.8, c + inner + 4 * SS), (c - w * 0.8, c + inner + 4 * SS)],
              fill=255)
    hub = 38 * SS
    d.ellipse([c - hub, c - hub, c + hub, c + hub], fill=255)
    ring = 26 * SS
    d.ellipse([c - ring, c - ring, c + ring, c + ring], fill=0)
    dot = 16 * SS
    d.ellipse([c - dot, c - dot, c + dot, c + dot], fill=255)
    # the top marker: a gap in the rim with a bar
    d.rectangle([c - 7 * SS, c - outer, c + 7 * SS, c - inner + 2 * SS], fill=0)
    d.rectangle([c - 4 * SS, c - outer + 3 * SS, c + 4 * SS, c - inner - 1 * SS], fill=255)
    return finish(m, n, n)


def pedal():
    w, h = 128, 192
    m = canvas(w, h)
    d = ImageDraw.Draw(m)
    d.rounded_rectangle([6 * SS, 6 * SS, (w - 6) * SS, (h - 6) * SS], 30 * SS, fill=255)
    for i in range(4):  # grooves in the upper part; the label goes below them
        y = (26 + i * 24) * SS
        d.rounded_rectangle([26 * SS, y, (w - 26) * SS, y + 10 * SS], 5 * SS, fill=0)
    return finish(m, w, h)


def main():
    save(wheel(), UI_DIR, "car_wheel")
    save(pedal(), UI_DIR, "car_pedal")


if __name__ == "__main__":
    main()
