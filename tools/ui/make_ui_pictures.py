#!/usr/bin/python3
"""Draws the pictures of the game's UI theme into assets/ (run from the repository root with Debian's python3
and python3-pil: `/usr/bin/python3 tools/ui/make_ui_pictures.py`). The pictures are committed.

assets/ui/           shapes and icons of the one theme (white on transparent: scenes tint them with the palette)
  panel, button, pill, circle, ring, shadow, card   rounded shapes drawn as nine-slice pictures (see theme.py)
  sheen, vignette, glow, bg_menu                    overlays and the menu backdrop
  icon_*                                            128 x 128 icons, line weight 14 px
assets/My/Textrues/  the pictures the screens look up by resource path: the age badges "8", "12", "16", "18" and
                     the title logo in both languages ("Logo_zh", "Logo_en")

Shapes are drawn 4x larger and scaled down, which gives smooth edges. Fully transparent pixels keep the colour
of the shape next to them (white), so the linear filter never darkens an edge.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
UI_DIR = os.path.join(ROOT, "assets", "ui")
LOCAL_DIR = os.path.join(ROOT, "assets", "My", "Textrues")
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SS = 4  # supersampling factor


def canvas(w, h):
    return Image.new("L", (w * SS, h * SS), 0)


def finish(mask, w, h, rgb=(255, 255, 255)):
    """Alpha from a supersampled mask; colour white (or `rgb`) everywhere."""
    alpha = mask.resize((w, h), Image.LANCZOS)
    img = Image.new("RGBA", (w, h), rgb + (0,))
    img.putalpha(alpha)
    return img


def save(img, folder, name):
    os.makedirs(folder, exist_ok=True)
    img.save(os.path.join(folder, name + ".png"), optimize=True)


def rounded(w, h, radius, inset=2):
    m = canvas(w, h)
    d = ImageDraw.Draw(m)
    d.rounded_rectangle([inset * SS, inset * SS, (w - inset) * SS - 1, (h - inset) * SS - 1], radius * SS, fill=255)
    return m


def shapes():
    # A rounded panel: 128 x 128, corner radius 40; sliced at 48 px on every side.
    save(finish(rounded(128, 128, 40), 128, 128), UI_DIR, "panel")
    # A button: the same outline with a darker lip along the bottom (12 px), so a tinted button reads as raised.
    w = h = 128
    full = rounded(w, h, 36).resize((w, h), Image.LANCZOS)
    face = canvas(w, h)
    ImageDraw.Draw(face).rounded_rectangle([2 * SS, 2 * SS, (w - 2) * SS - 1, (h - 14) * SS - 1], 34 * SS, fill=255)
    face = face.resize((w, h), Image.LANCZOS)
    img = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    px = img.load()
    fa, fu = full.load(), face.load()
    for y in range(h):
        for x in range(w):
            a = fa[x, y]
            if a == 0:
                continue
            f = fu[x, y] / 255.0
            # face: white with a soft highlight towards the top; lip: 62 % grey
            top = 1.0 - 0.10 * (y / h)
            v = int(255 * (f * top + (1 - f) * 0.62))
            px[x, y] = (v, v, v, a)
    save(img, UI_DIR, "button")
    # A pill: ends fully round at any height (slice 62 of 128).
    save(finish(rounded(128, 128, 62), 128, 128), UI_DIR, "pill")
    # A circle and a ring for round icon buttons and badges.
    m = canvas(128, 128)
    ImageDraw.Draw(m).ellipse([2 * SS, 2 * SS, 126 * SS - 1, 126 * SS - 1], fill=255)
    save(finish(m, 128, 128), UI_DIR, "circle")
    m = canvas(128, 128)
    ImageDraw.Draw(m).ellipse([4 * SS, 4 * SS, 124 * SS - 1, 124 * SS - 1], outline=255, width=10 * SS)
    save(finish(m, 128, 128), UI_DIR, "ring")
    # A soft shadow: a rounded rectangle blurred by 14 px inside a 160 x 160 picture (slice 64).
    s = Image.new("L", (160, 160), 0)
    ImageDraw.Draw(s).rounded_rectangle([24, 24, 135, 135], 36, fill=200)
    s = s.filter(ImageFilter.GaussianBlur(12))
    img = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    img.putalpha(s)
    save(img, UI_DIR, "shadow")
    # A card (level tile): rounded 128, radius 28, with a 6 px inner border line at 55 % (tinted frame).
    w = h = 128
    outer = rounded(w, h, 28).resize((w, h), Image.LANCZOS)
    inner = canvas(w, h)
    ImageDraw.Draw(inner).rounded_rectangle([9 * SS, 9 * SS, (w - 9) * SS - 1, (h - 9) * SS - 1], 21 * SS, fill=255)
    inner = inner.resize((w, h), Image.LANCZOS)
    img = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    px, oa, ia = img.load(), outer.load(), inner.load()
    for y in range(h):
        for x in range(w):
            if oa[x, y]:
                f = ia[x, y] / 255.0
                v = int(255 * (f * (1.0 - 0.18 * y / h) + (1 - f) * 0.55))
                px[x, y] = (v, v, v, oa[x, y])
    save(img, UI_DIR, "card")
    # Sheen: white at the top fading out by the middle (a gloss over buttons and panels), 8 x 64.
    img = Image.new("RGBA", (8, 64), (255, 255, 255, 0))
    for y in range(64):
        a = max(0.0, 1.0 - y / 34.0) ** 1.6
        for x in range(8):
            img.putpixel((x, y), (255, 255, 255, int(255 * 0.9 * a)))
    save(img, UI_DIR, "sheen")
    # Vertical fade: opaque at the bottom, clear at the top (text bands over pictures), 8 x 64.
    img = Image.new("RGBA", (8, 64), (0, 0, 0, 0))
    for y in range(64):
        for x in range(8):
            img.putpixel((x, y), (0, 0, 0, int(255 * (y / 63.0) ** 1.3)))
    save(img, UI_DIR, "fade")
    # Vignette: clear centre, dark corners, 256 x 256.
    img = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    px = img.load()
    for y in range(256):
        for x in range(256):
            dx, dy = (x - 127.5) / 128.0, (y - 127.5) / 128.0
            r = math.sqrt(dx * dx + dy * dy) / math.sqrt(2.0)
            px[x, y] = (0, 0, 0, int(255 * min(1.0, max(0.0, (r - 0.45) / 0.55)) ** 1.5 * 0.85))
    save(img, UI_DIR, "vignette")
    # Glow: a radial white glow, 128 x 128.
    img = Image.new("RGBA", (128, 128), (255, 255, 255, 0))
    px = img.load()
    for y in range(128):
        for x in range(128):
            r = math.hypot(x - 63.5, y - 63.5) / 64.0
            px[x, y] = (255, 255, 255, int(255 * max(0.0, 1.0 - r) ** 2))
    save(img, UI_DIR, "glow")


def backdrop():
    """The menus' backdrop, 1024 x 512: a dusk sky, two ranges of hills and a track sweeping through them,
    with speed streaks. Stretched over the screen behind every menu. Drawn at twice the size and scaled down."""
    import random
    K = 2
    w, h = 1024, 512
    img = Image.new("RGB", (w * K, h * K))
    top, mid, low = (22, 30, 78), (92, 58, 140), (255, 138, 76)
    d = ImageDraw.Draw(img, "RGBA")
    for y in range(h * K):
        t = y / (h * K - 1)
        if t < 0.62:
            k = t / 0.62
            c = [int(top[i] + (mid[i] - top[i]) * k) for i in range(3)]
        else:
            k = (t - 0.62) / 0.38
            c = [int(mid[i] + (low[i] - mid[i]) * k) for i in range(3)]
        d.line([(0, y), (w * K, y)], fill=tuple(c))

    def P(pts):
        return [(x * K, y * K) for x, y in pts]

    for r, a in ((150, 30), (110, 50), (74, 255)):  # the sun
        d.ellipse([(700 - r) * K, (372 - r) * K, (700 + r) * K, (372 + r) * K], fill=(255, 196, 96, a))
    far = [(0, 380)] + [(x, 360 - 38 * math.sin(x / 97.0) - 22 * math.sin(x / 41.0 + 1.3)) for x in range(0, w + 4, 4)] + [(w, h), (0, h)]
    d.polygon(P(far), fill=(58, 40, 104, 255))
    near = [(0, 430)] + [(x, 420 - 30 * math.sin(x / 130.0 + 2.0) - 12 * math.sin(x / 53.0)) for x in range(0, w + 4, 4)] + [(w, h), (0, h)]
    d.polygon(P(near), fill=(30, 24, 64, 255))
    road = []
    for i in range(0, 129):
        t = i / 128.0
        x = 80 + 620 * t + 120 * math.sin(t * math.pi)
        y = h - (h - 392) * t
        half = 150 * (1 - t) ** 1.4 + 3
        road.append((x, y, half))
    left = [(x - hw, y) for x, y, hw in road]
    right = [(x + hw, y) for x, y, hw in reversed(road)]
    d.polygon(P(left + right), fill=(40, 38, 58, 255))
    for i in range(0, 128, 8):
        x0, y0, hw0 = road[i]
        x1, y1, hw1 = road[i + 4]
        d.polygon(P([(x0 - hw0 * 0.06, y0), (x0 + hw0 * 0.06, y0), (x1 + hw1 * 0.06, y1), (x1 - hw1 * 0.06, y1)]),
                  fill=(255, 214, 92, 230))
    for side in (-1, 1):
        d.line(P([(x + side * hw, y) for x, y, hw in road]), fill=(255, 255, 255, 200), width=3 * K)
    rnd = random.Random(7)
    for _ in range(40):  # speed streaks
        y = rnd.uniform(40, 330)
        x = rnd.uniform(-100, w)
        ln = rnd.uniform(60, 260)
        d.line(P([(x, y), (x + ln, y - ln * 0.08)]), fill=(255, 255, 255, rnd.randint(18, 60)), width=rnd.choice((1, 2, 3)) * K)
    save(img.resize((w, h), Image.LANCZOS), UI_DIR, "bg_menu")


def icon(name, draw, size=128):
    m = canvas(size, size)
    d = ImageDraw.Draw(m)
    draw(d, SS)
    save(finish(m, size, size), UI_DIR, "icon_" + name)


def icons():
    L = 14  # line weight, px

    def p(*pts, s=SS):
        return [(x * s, y * s) for x, y in pts]

    def pause(d, s):
        d.rounded_rectangle([34 * s, 26 * s, 56 * s, 102 * s], 6 * s, fill=255)
        d.rounded_rectangle([72 * s, 26 * s, 94 * s, 102 * s], 6 * s, fill=255)

    def play(d, s):
        d.polygon(p((40, 24), (40, 104), (104, 64)), fill=255)

    def arc_arrow(d, s, start, end, head_at_end=True):
        d.arc([22 * s, 22 * s, 106 * s, 106 * s], start, end, fill=255, width=L * s)
        a = math.radians(end if head_at_end else start)
        cx, cy, r = 64, 64, 35
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        tx, ty = -math.sin(a), math.cos(a)  # tangent (direction of growing angle)
        nx, ny = math.cos(a), math.sin(a)
        tip = (x + tx * 22, y + ty * 22)
        d.polygon(p(tip, (x + nx * 20, y + ny * 20), (x - nx * 20, y - ny * 20)), fill=255)

    def restart(d, s):
        arc_arrow(d, s, 120, 400)

    def home(d, s):
        d.polygon(p((64, 18), (112, 60), (98, 60), (98, 108), (30, 108), (30, 60), (16, 60)), fill=255)
        d.rounded_rectangle([54 * s, 76 * s, 74 * s, 108 * s], 3 * s, fill=0)

    def next_(d, s):
        d.polygon(p((22, 28), (22, 100), (70, 64)), fill=255)
        d.polygon(p((62, 28), (62, 100), (110, 64)), fill=255)

    def arrow(d, s, left):
        pts = [(84, 18), (38, 64), (84, 110)] if left else [(44, 18), (90, 64), (44, 110)]
        d.line(p(*pts), fill=255, width=20 * s, joint="curve")
        for x, y in pts[::2]:
            d.ellipse([(x - 10) * s, (y - 10) * s, (x + 10) * s, (y + 10) * s], fill=255)
        x, y = pts[1]
        d.ellipse([(x - 10) * s, (y - 10) * s, (x + 10) * s, (y + 10) * s], fill=255)

    def back(d, s):
        d.line(p((100, 64), (36, 64)), fill=255, width=L * s)
        d.polygon(p((18, 64), (56, 30), (56, 98)), fill=255)

    def settings(d, s):
        cx = cy = 64
        pts = []
        for i in range(48):
            a = i / 48.0 * 2 * math.pi
            tooth = (i // 3) % 2 == 0
            r = 52 if tooth else 40
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        d.polygon(p(*pts), fill=255)
        d.ellipse([46 * s, 46 * s, 82 * s, 82 * s], fill=0)

    def note(d, s):
        d.ellipse([12 * s, 78 * s, 54 * s, 112 * s], fill=255)
        d.ellipse([68 * s, 66 * s, 110 * s, 100 * s], fill=255)
        d.rectangle([42 * s, 24 * s, 54 * s, 96 * s], fill=255)
        d.rectangle([98 * s, 12 * s, 110 * s, 84 * s], fill=255)
        d.polygon(p((42, 24), (110, 10), (110, 36), (42, 50)), fill=255)

    def music_off(d, s):
        note(d, s)
        d.line(p((16, 16), (112, 112)), fill=0, width=26 * s)
        d.line(p((16, 16), (112, 112)), fill=255, width=12 * s)

    def globe(d, s):
        d.ellipse([16 * s, 16 * s, 112 * s, 112 * s], outline=255, width=10 * s)
        d.ellipse([42 * s, 16 * s, 86 * s, 112 * s], outline=255, width=8 * s)
        d.line(p((20, 64), (108, 64)), fill=255, width=8 * s)
        d.line(p((26, 40), (102, 40)), fill=255, width=7 * s)
        d.line(p((26, 88), (102, 88)), fill=255, width=7 * s)

    def video(d, s):
        d.rounded_rectangle([12 * s, 30 * s, 86 * s, 98 * s], 12 * s, fill=255)
        d.polygon(p((90, 54), (116, 36), (116, 92), (90, 74)), fill=255)
        d.polygon(p((38, 46), (38, 82), (64, 64)), fill=0)

    def coin(d, s):
        d.ellipse([14 * s, 14 * s, 114 * s, 114 * s], fill=255)
        d.ellipse([26 * s, 26 * s, 102 * s, 102 * s], fill=0)
        d.ellipse([32 * s, 32 * s, 96 * s, 96 * s], fill=255)
        f = ImageFont.truetype(FONT, 60 * s)
        d.text((64 * s, 66 * s), "$", font=f, fill=0, anchor="mm")

    def lock(d, s):
        d.arc([34 * s, 12 * s, 94 * s, 76 * s], 180, 360, fill=255, width=13 * s)
        d.rectangle([34 * s, 42 * s, 47 * s, 60 * s], fill=255)
        d.rectangle([81 * s, 42 * s, 94 * s, 60 * s], fill=255)
        d.rounded_rectangle([20 * s, 56 * s, 108 * s, 116 * s], 12 * s, fill=255)
        d.ellipse([56 * s, 72 * s, 72 * s, 88 * s], fill=0)
        d.rectangle([60 * s, 82 * s, 68 * s, 100 * s], fill=0)

    def tick(d, s):
        d.line(p((22, 66), (52, 96), (108, 34)), fill=255, width=18 * s, joint="curve")
        for x, y in ((22, 66), (52, 96), (108, 34)):
            d.ellipse([(x - 9) * s, (y - 9) * s, (x + 9) * s, (y + 9) * s], fill=255)

    def cross(d, s):
        for a, b in (((30, 30), (98, 98)), ((98, 30), (30, 98))):
            d.line(p(a, b), fill=255, width=18 * s)
            for x, y in (a, b):
                d.ellipse([(x - 9) * s, (y - 9) * s, (x + 9) * s, (y + 9) * s], fill=255)

    def star(d, s):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = 54 if i % 2 == 0 else 23
            pts.append((64 + r * math.cos(a), 68 + r * math.sin(a)))
        d.polygon(p(*pts), fill=255)

    def cart(d, s):
        d.line(p((10, 22), (28, 22), (42, 84), (100, 84)), fill=255, width=11 * s, joint="curve")
        d.polygon(p((32, 36), (116, 36), (104, 72), (40, 72)), fill=255)
        d.ellipse([38 * s, 92 * s, 58 * s, 112 * s], fill=255)
        d.ellipse([84 * s, 92 * s, 104 * s, 112 * s], fill=255)

    def exit_(d, s):
        d.line(p((60, 20), (24, 20), (24, 108), (60, 108)), fill=255, width=12 * s, joint="curve")
        d.line(p((50, 64), (96, 64)), fill=255, width=12 * s)
        d.polygon(p((116, 64), (88, 38), (88, 90)), fill=255)

    def shield(d, s):
        d.polygon(p((64, 10), (110, 26), (106, 70), (64, 118), (22, 70), (18, 26)), fill=255)
        d.line(p((42, 64), (58, 80), (88, 46)), fill=0, width=12 * s, joint="curve")

    def grid(d, s):
        for x in (18, 70):
            for y in (18, 70):
                d.rounded_rectangle([x * s, y * s, (x + 40) * s, (y + 40) * s], 10 * s, fill=255)

    def mail(d, s):
        d.rounded_rectangle([12 * s, 28 * s, 116 * s, 100 * s], 10 * s, fill=255)
        d.line(p((18, 36), (64, 70), (110, 36)), fill=0, width=9 * s, joint="curve")

    def gift(d, s):
        d.rectangle([22 * s, 56 * s, 106 * s, 112 * s], fill=255)
        d.rectangle([14 * s, 38 * s, 114 * s, 58 * s], fill=255)
        d.rectangle([58 * s, 38 * s, 70 * s, 112 * s], fill=0)
        d.ellipse([34 * s, 14 * s, 64 * s, 40 * s], outline=255, width=9 * s)
        d.ellipse([64 * s, 14 * s, 94 * s, 40 * s], outline=255, width=9 * s)

    def flag(d, s):
        d.rectangle([22 * s, 12 * s, 32 * s, 118 * s], fill=255)
        for i in range(4):
            for j in range(3):
                if (i + j) % 2 == 0:
                    d.rectangle([(32 + i * 20) * s, (14 + j * 18) * s, (52 + i * 20) * s, (32 + j * 18) * s], fill=255)
        d.rectangle([32 * s, 14 * s, 112 * s, 68 * s], outline=255, width=5 * s)

    def trophy(d, s):
        d.pieslice([28 * s, -6 * s, 100 * s, 82 * s], 0, 180, fill=255)
        d.rectangle([28 * s, 14 * s, 100 * s, 38 * s], fill=255)
        d.arc([8 * s, 20 * s, 44 * s, 60 * s], 90, 270, fill=255, width=8 * s)
        d.arc([84 * s, 20 * s, 120 * s, 60 * s], 270, 450, fill=255, width=8 * s)
        d.rectangle([56 * s, 78 * s, 72 * s, 98 * s], fill=255)
        d.rounded_rectangle([34 * s, 96 * s, 94 * s, 114 * s], 5 * s, fill=255)

    def road(d, s):
        d.polygon(p((46, 12), (82, 12), (118, 116), (10, 116)), fill=255)
        for y0, y1 in ((18, 36), (50, 72), (88, 112)):
            d.polygon(p((62, y0), (66, y0), (67 + (y1 - y0) * 0.06, y1), (61 - (y1 - y0) * 0.06, y1)), fill=0)

    def stopwatch(d, s):
        d.ellipse([18 * s, 24 * s, 110 * s, 116 * s], outline=255, width=11 * s)
        d.rectangle([54 * s, 6 * s, 74 * s, 18 * s], fill=255)
        d.rectangle([60 * s, 14 * s, 68 * s, 28 * s], fill=255)
        d.line(p((64, 70), (64, 44)), fill=255, width=10 * s)
        d.line(p((64, 70), (84, 84)), fill=255, width=10 * s)

    def info(d, s):
        d.ellipse([12 * s, 12 * s, 116 * s, 116 * s], fill=255)
        d.ellipse([56 * s, 30 * s, 72 * s, 46 * s], fill=0)
        d.rounded_rectangle([56 * s, 54 * s, 72 * s, 98 * s], 5 * s, fill=0)

    for name, fn in (("pause", pause), ("play", play), ("restart", restart), ("home", home), ("next", next_),
                     ("arrow_left", lambda d, s: arrow(d, s, True)), ("arrow_right", lambda d, s: arrow(d, s, False)),
                     ("back", back), ("settings", settings), ("music", note), ("music_off", music_off),
                     ("language", globe), ("video", video), ("cash", coin), ("lock", lock), ("tick", tick),
                     ("close", cross), ("star", star), ("shop", cart), ("exit", exit_), ("privacy", shield),
                     ("more", grid), ("mail", mail), ("gift", gift), ("flag", flag), ("trophy", trophy),
                     ("road", road), ("timer", stopwatch), ("info", info)):
        icon(name, fn)


def outlined_text(text, font_size, fill_top, fill_bottom, outline, stroke, pad=24, extra_shadow=True):
    """A title in the one font, filled with a vertical gradient, a dark stroke and a drop shadow."""
    f = ImageFont.truetype(FONT, font_size)
    probe = ImageDraw.Draw(Image.new("L", (8, 8)))
    x0, y0, x1, y1 = probe.textbbox((0, 0), text, font=f, stroke_width=stroke)
    w, h = x1 - x0 + 2 * pad, y1 - y0 + 2 * pad + 10
    img = Image.new("RGBA", (w, h), outline + (0,))
    origin = (pad - x0, pad - y0)
    if extra_shadow:
        sh = Image.new("L", (w, h), 0)
        ImageDraw.Draw(sh).text((origin[0] + 6, origin[1] + 10), text, font=f, fill=160, stroke_width=stroke, stroke_fill=160)
        sh = sh.filter(ImageFilter.GaussianBlur(5))
        shadow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        shadow.putalpha(sh)
        img = Image.alpha_composite(img, shadow)
    strokeMask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(strokeMask).text(origin, text, font=f, fill=255, stroke_width=stroke, stroke_fill=255)
    layer = Image.new("RGBA", (w, h), outline + (0,))
    layer.putalpha(strokeMask)
    img = Image.alpha_composite(img, layer)
    fillMask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(fillMask).text(origin, text, font=f, fill=255)
    grad = Image.new("RGBA", (w, h))
    gp = grad.load()
    top, bottom = pad, h - pad - 10
    for y in range(h):
        t = min(1.0, max(0.0, (y - top) / max(1, bottom - top)))
        c = tuple(int(fill_top[i] + (fill_bottom[i] - fill_top[i]) * t) for i in range(3))
        for x in range(w):
            gp[x, y] = c + (255,)
    grad.putalpha(fillMask)
    return Image.alpha_composite(img, grad)


def localized():
    # Title logo: the game's name over a slanted speed bar, in each language.
    for code, text, size, sub in (("en", "STUNTLANE", 150, "EXTREME RIDES"), ("zh", "特技赛道", 160, "极限挑战")):
        title = outlined_text(text, size, (255, 236, 120), (255, 140, 30), (40, 18, 60), 10)
        tag = outlined_text(sub, 52, (255, 255, 255), (190, 230, 255), (40, 18, 60), 6, pad=10, extra_shadow=False)
        w = max(title.width, tag.width + 80)
        h = title.height + tag.height - 10
        img = Image.new("RGBA", (w, h), (40, 18, 60, 0))
        d = ImageDraw.Draw(img)
        # a slanted ribbon behind the tag line
        bw = tag.width + 60
        bx = (w - bw) // 2
        by = title.height - 26
        d.polygon([(bx + 24, by), (bx + bw, by), (bx + bw - 24, by + tag.height - 8), (bx, by + tag.height - 8)],
                  fill=(220, 40, 70, 255))
        img.alpha_composite(title, ((w - title.width) // 2, 0))
        img.alpha_composite(tag, ((w - tag.width) // 2, title.height - 30))
        save(img, LOCAL_DIR, "Logo_" + code)
    # Age badges by the age bracket the publisher reports: a rounded square in the bracket's colour with the
    # age and a plus, and the words for "suitable age" under it.
    colours = {8: (46, 170, 80), 12: (40, 130, 220), 16: (240, 150, 20), 18: (220, 50, 50)}
    for age, colour in colours.items():
        w, h = 160, 200
        img = Image.new("RGBA", (w, h), colour + (0,))
        d = ImageDraw.Draw(img)
        d.rounded_rectangle([4, 4, w - 5, h - 5], 26, fill=(255, 255, 255, 255))
        d.rounded_rectangle([12, 12, w - 13, h - 13], 20, fill=colour + (255,))
        big = ImageFont.truetype(FONT, 78 if age < 10 else 70)
        d.text((w // 2, 82), f"{age}+", font=big, fill=(255, 255, 255, 255), anchor="mm")
        small = ImageFont.truetype(FONT, 30)
        d.text((w // 2, 158), "适龄提示", font=small, fill=(255, 255, 255, 255), anchor="mm")
        save(img, LOCAL_DIR, str(age))


def main():
    shapes()
    backdrop()
    icons()
    localized()


if __name__ == "__main__":
    main()
