#!/usr/bin/env python3
"""Writes the motorbike dashboard's pictures into assets/textures/dashboard/: the speed dial face (0-200 km/h),
the RPM dial face (0-10 x1000 rpm, red from 8) and the needle.

The dials sweep 270 degrees clockwise from lower left (at 0) through the top to lower right (at full scale);
the needle points right with the middle of its left edge on the turning point, and is 0.85 of the dial's radius
long when drawn at the sizes the dashboard uses (face / 2 with needle / 2, face / 1.5 with needle / 1.5).
Pure Python (zlib only), 4x4 supersampled; run from the repository root: python3 tools/ui/make_dials.py
"""
import math
import os
import struct
import zlib

FACE = 256   # px, square
NEEDLE = (108, 16)  # px: 0.85 x FACE / 2 long
SS = 4       # supersampling per axis

# 3x5 digits, rows top to bottom.
DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}
LETTERS = {
    "k": ["100", "101", "110", "101", "101"], "m": ["000", "110", "111", "101", "101"],
    "/": ["001", "001", "010", "100", "100"], "h": ["100", "100", "111", "101", "101"],
    "r": ["000", "110", "100", "100", "100"], "p": ["000", "111", "101", "111", "100"],
    "x": ["000", "101", "010", "101", "101"],
}
GLYPHS = {**DIGITS, **LETTERS}


def write_png(path, w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    """A supersampled RGBA canvas; shapes are tested per subpixel and painted over (source-over)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h * SS * SS)]

    def paint(self, test, colour, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        r, g, b, a = colour
        W = self.w * SS
        for sy in range(y0 * SS, y1 * SS):
            fy = (sy + 0.5) / SS
            for sx in range(x0 * SS, x1 * SS):
                fx = (sx + 0.5) / SS
                if test(fx, fy):
                    p = self.px[sy * W + sx]
                    inv = 1.0 - a
                    p[0] = r * a + p[0] * inv
                    p[1] = g * a + p[1] * inv
                    p[2] = b * a + p[2] * inv
                    p[3] = a + p[3] * inv

    def rgba(self):
        out = bytearray(self.w * self.h * 4)
        W, n = self.w * SS, SS * SS
        for y in range(self.h):
            for x in range(self.w):
                acc = [0.0] * 4
                for sy in range(SS):
                    row = (y * SS + sy) * W + x * SS
                    for sx in range(SS):
                        p = self.px[row + sx]
                        acc[0] += p[0] * p[3]; acc[1] += p[1] * p[3]; acc[2] += p[2] * p[3]; acc[3] += p[3]
                a = acc[3] / n
                i = (y * self.w + x) * 4
                if a > 0:
                    out[i:i + 4] = bytes([round(255 * acc[0] / acc[3]), round(255 * acc[1] / acc[3]),
                                          round(255 * acc[2] / acc[3]), round(255 * a)])
        return out


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def segment(ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    def test(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= half_width * half_width
    return test


def text(canvas, s, cx, cy, scale, colour):
    """Centred text of block glyphs, `scale` px per glyph cell."""
    width = len(s) * 4 * scale - scale
    x = cx - width / 2
    y = cy - 2.5 * scale
    for ch in s:
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    bx, by = x + col * scale, y + row * scale
                    canvas.paint(lambda px, py, bx=bx, by=by: bx <= px < bx + scale and by <= py < by + scale,
                                 colour, (bx, by, bx + scale + 1, by + scale + 1))
        x += 4 * scale


def dial_angle(fraction):
    """Screen angle (radians, clockwise from pointing right, y down) of a fraction of full scale."""
    return math.radians(135 + 270 * fraction)


def face(path, top, major, minor_per_major, labels, red_from, unit):
    c = Canvas(FACE, FACE)
    cx = cy = FACE / 2
    R = FACE / 2 - 2
    c.paint(ring(cx, cy, 0, R), (0.06, 0.07, 0.09, 0.92))           # face
    c.paint(ring(cx, cy, R - 7, R), (0.75, 0.78, 0.82, 1.0))        # bezel
    c.paint(ring(cx, cy, R - 9, R - 7), (0.2, 0.22, 0.25, 1.0))
    if red_from is not None:  # the red zone as an arc band
        a0, a1 = dial_angle(red_from / top), dial_angle(1.0)
        def red(x, y):
            d = math.hypot(x - cx, y - cy)
            if not (R - 26 <= d <= R - 12):
                return False
            a = math.atan2(y - cy, x - cx) % (2 * math.pi)
            lo, hi = a0 % (2 * math.pi), a1 % (2 * math.pi)
            return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
        c.paint(red, (0.85, 0.12, 0.1, 1.0))
    steps = int(round(top / major)) * minor_per_major
    for i in range(steps + 1):
        f = i / steps
        a = dial_angle(f)
        is_major = i % minor_per_major == 0
        r0 = R - (30 if is_major else 22)
        r1 = R - 12
        ax, ay = cx + r0 * math.cos(a), cy + r0 * math.sin(a)
        bx, by = cx + r1 * math.cos(a), cy + r1 * math.sin(a)
        c.paint(segment(ax, ay, bx, by, 2.2 if is_major else 1.1), (0.95, 0.95, 0.95, 1.0),
                (min(ax, bx) - 4, min(ay, by) - 4, max(ax, bx) + 4, max(ay, by) + 4))
        if is_major:
            label = labels(i // minor_per_major)
            lr = R - 48
            text(c, label, cx + lr * math.cos(a), cy + lr * math.sin(a), 3, (0.95, 0.95, 0.95, 1.0))
    text(c, unit, cx, cy + 52, 3, (0.6, 0.75, 0.95, 1.0))
    c.paint(ring(cx, cy, 0, 11), (0.3, 0.32, 0.35, 1.0))            # hub
    c.paint(ring(cx, cy, 0, 6), (0.85, 0.12, 0.1, 1.0))
    write_png(path, FACE, FACE, c.rgba())


def needle(path):
    w, h = NEEDLE
    c = Canvas(w, h)
    def shape(x, y):  # a taper from 6 px wide at the pivot to a point at the tip
        half = 3.2 * (1 - x / w) + 0.6
        return abs(y - h / 2) <= half
    c.paint(shape, (0.95, 0.2, 0.12, 1.0))
    c.paint(lambda x, y: abs(y - h / 2) <= 0.8 and x < w * 0.9, (1.0, 0.75, 0.6, 0.8))
    write_png(path, w, h, c.rgba())


def main():
    out = "assets/textures/dashboard"
    os.makedirs(out, exist_ok=True)
    face(f"{out}/speed_dial.png", 200, 20, 2, lambda k: str(20 * k), None, "km/h")
    face(f"{out}/rpm_dial.png", 10, 1, 4, lambda k: str(k), 8, "x1000")
    needle(f"{out}/needle.png")


if __name__ == "__main__":
    main()
