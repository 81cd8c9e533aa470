"""The picture generator: every picture the game's content holds is drawn here from a row of a name
table (name, size, family, colours, seed, frames), at its final pixel size, deterministically: the
same row gives the same bytes. The look follows LOOK.md (palette, 1 px borders, 4 px corner cuts,
neutral greys for pictures the window library tints).
"""
import copy
import io
import math
import zlib

import numpy as np
from PIL import Image, ImageDraw

# The palette, as (r, g, b).
PANEL_FILL = (0x10, 0x18, 0x26)
PANEL_INNER = (0x18, 0x23, 0x38)
PANEL_BORDER = (0x3C, 0x5A, 0x80)
PANEL_HIGHLIGHT = (0x6F, 0xA8, 0xDC)
TEXT = (0xE6, 0xED, 0xF5)
TEXT_SECONDARY = (0x9F, 0xB2, 0xC8)
ACCENT = (0x48, 0xC6, 0xFF)
PRESSED = (0x2A, 0x8F, 0xC4)
GOOD, WARNING, BAD = (0x5F, 0xD0, 0x68), (0xF2, 0xC1, 0x4E), (0xE5, 0x53, 0x4B)
PANEL_ALPHA = 224  # 88 %


def rgb(value):
    """0xRRGGBB or an (r, g, b) tuple to a tuple."""
    if isinstance(value, int):
        return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)
    return tuple(value)


class Picture:
    """One row of a name table. name is the path below the content folder (or, inside a layout
    package, below the package root); family names a drawing function of FAMILIES."""

    def __init__(self, name, size, family, colours=(), seed=None, frames=1, **options):
        self.name = name
        self.size = tuple(size)
        self.family = family
        self.colours = tuple(rgb(c) for c in colours)
        self.seed = zlib.crc32(name.encode("cp1252")) if seed is None else seed
        self.frames = frames
        self.options = options
        if family not in FAMILIES:
            raise ValueError(f"{name}: unknown picture family {family!r}")
        if self.size[0] <= 0 or self.size[1] <= 0:
            raise ValueError(f"{name}: empty size {self.size}")

    def file_name(self):
        return self.name

    def key(self):
        return (self.name, self.size, self.family, self.colours, self.seed, self.frames,
                tuple(sorted(self.options.items())))

    def __eq__(self, other):
        return isinstance(other, Picture) and self.key() == other.key()

    def __hash__(self):
        return hash(self.key())

    def __repr__(self):
        return f"Picture({self.name!r}, {self.size}, {self.family!r})"

    def colour(self, index, default):
        return self.colours[index] if index < len(self.colours) else rgb(default)


def draw(picture):
    """The picture as a PIL image of its size (RGBA, or RGB for opaque families)."""
    rng = np.random.default_rng(picture.seed)
    image = FAMILIES[picture.family](picture, rng)
    if image.size != picture.size:
        raise ValueError(f"{picture.name}: drawn at {image.size}, listed at {picture.size}")
    return image


def png_bytes(picture):
    out = io.BytesIO()
    draw(picture).save(out, format="PNG", optimize=False, compress_level=6)
    return out.getvalue()


# -- helpers ------------------------------------------------------------------------------------

def _from_float(rgba):
    return Image.fromarray(np.clip(rgba * 255.0 + 0.5, 0, 255).astype(np.uint8), "RGBA")


def _grid(w, h):
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    return x, y


def _noise(rng, w, h, scale=8, octaves=3):
    """Smooth value noise in 0..1 from a coarse random grid scaled up, a few octaves summed."""
    total = np.zeros((h, w))
    amplitude, weight = 1.0, 0.0
    for octave in range(octaves):
        cells = max(2, int(scale * (2 ** octave)))
        coarse = rng.random((cells + 1, cells + 1))
        layer = np.asarray(Image.fromarray((coarse * 255).astype(np.uint8)).resize((w, h), Image.BICUBIC),
                           dtype=np.float64) / 255.0
        total += amplitude * layer
        weight += amplitude
        amplitude *= 0.5
    return total / weight


def _cut_corners(mask, cut):
    """Clears the corner triangles of a mask (a cut, not a rounding)."""
    h, w = mask.shape
    x, y = _grid(w, h)
    for cx, cy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        mask[(np.abs(x - cx) + np.abs(y - cy)) < cut] = 0
    return mask


def _frame_border(w, h, cut):
    """Masks of the 1 px border of a corner-cut rectangle and of its inside."""
    x, y = _grid(w, h)
    inside = np.ones((h, w))
    _cut_corners(inside, cut)
    d = np.minimum.reduce([x, y, w - 1 - x, h - 1 - y])
    corner = np.minimum.reduce([x + y, (w - 1 - x) + y, x + (h - 1 - y), (w - 1 - x) + (h - 1 - y)])
    border = ((d < 1) | ((corner >= cut) & (corner < cut + 1.5))) & (inside > 0)
    return border.astype(np.float64), inside


def _rgba(w, h, colour, alpha=1.0):
    out = np.zeros((h, w, 4))
    out[..., :3] = np.array(colour) / 255.0
    out[..., 3] = alpha
    return out


def _paint(out, mask, colour, alpha=1.0):
    """Paints colour over out where mask (0..1) is set."""
    m = (mask * alpha)[..., None]
    out[..., :3] = out[..., :3] * (1 - m) + (np.array(colour) / 255.0) * m
    out[..., 3:] = out[..., 3:] * (1 - m) + m
    return out


# -- interface families --------------------------------------------------------------------------

def panel(p, rng):
    """Deep blue-grey glass: fill at 88 %, 1 px border, 4 px corner cuts, a faint top highlight."""
    w, h = p.size
    fill = p.colour(0, PANEL_FILL)
    border_colour = p.colour(1, PANEL_BORDER)
    out = _rgba(w, h, fill, p.options.get("alpha", PANEL_ALPHA) / 255.0)
    x, y = _grid(w, h)
    shade = 1.0 + 0.08 * (1.0 - y / max(h - 1, 1)) + 0.02 * (_noise(rng, w, h, 4, 2) - 0.5)
    out[..., :3] *= shade[..., None]
    border, inside = _frame_border(w, h, 4)
    _paint(out, border, border_colour)
    if h > 4:
        top = ((y == 1) & (x > 4) & (x < w - 5)).astype(np.float64)
        _paint(out, top, PANEL_HIGHLIGHT, 0.6)
    out[..., 3] *= inside
    return _from_float(np.clip(out, 0, 1))


def inner_panel(p, rng):
    # A copy takes the inner colours: the table's picture stays as written, so that every use of
    # it in one package is still the same picture after it was drawn.
    inner = copy.copy(p)
    inner.colours = (p.colour(0, PANEL_INNER), p.colour(1, PANEL_BORDER))
    return panel(inner, rng)


BUTTON_STATES = {"normal": (0.55, 0.70), "over": (0.70, 0.95), "down": (0.40, 0.80), "disabled": (0.32, 0.42)}


def button(p, rng):
    """A three-slice button in neutral greys (the library tints it): the states differ by
    brightness and by the light of the edge, never by size."""
    w, h = p.size
    body, edge = BUTTON_STATES[p.options.get("state", "normal")]
    x, y = _grid(w, h)
    t = y / max(h - 1, 1)
    level = body * (1.08 - 0.22 * t)
    if p.options.get("state") == "down":
        level = body * (0.9 + 0.2 * t)
    out = np.zeros((h, w, 4))
    out[..., 0] = out[..., 1] = out[..., 2] = level
    out[..., 3] = 1.0
    border, inside = _frame_border(w, h, 3)
    _paint(out, border, (int(255 * edge),) * 3)
    if h > 6:
        _paint(out, ((y == 1) & (x > 3) & (x < w - 4)).astype(np.float64), (255, 255, 255), 0.35 * edge)
    out[..., 3] *= inside
    return _from_float(np.clip(out, 0, 1))


def glyph_button(p, rng):
    """A button back (as "button", at its full size) with a symbol of the icons in its middle: the
    option "symbol", turned by "turn" degrees counter-clockwise, in the first colour."""
    img = button(p, rng)
    w, h = p.size
    g = max(4, int(min(w, h) * 0.64))
    glyph = _symbol(p.options["symbol"], g, g, p.colour(0, TEXT), 1.0)
    turn = p.options.get("turn", 0)
    if turn:
        glyph = glyph.rotate(turn, resample=Image.BICUBIC)
    img.alpha_composite(glyph, ((w - g) // 2, (h - g) // 2))
    return img


def entry(p, rng):
    """An entry field's well: darker than the panel, a 1 px border."""
    w, h = p.size
    out = _rgba(w, h, (0x0A, 0x10, 0x1A), 0.95)
    border, inside = _frame_border(w, h, 2)
    _paint(out, border, PANEL_BORDER)
    out[..., 3] *= inside
    return _from_float(out)


def backdrop(p, rng):
    """A full-screen space backdrop: a dark gradient, nebula clouds in two colours and stars."""
    w, h = p.size
    a = np.array(p.colour(0, (0x1A, 0x24, 0x4A))) / 255.0
    b = np.array(p.colour(1, (0x4A, 0x1E, 0x52))) / 255.0
    x, y = _grid(w, h)
    base = 0.35 + 0.65 * (1 - np.hypot(x / w - 0.5, y / h - 0.55))
    cloud = _noise(rng, w, h, 5, 4)
    cloud2 = _noise(rng, w, h, 3, 3)
    out = np.zeros((h, w, 4))
    out[..., :3] = 0.02 + base[..., None] * (a * cloud[..., None] ** 2 * 1.2 + b * cloud2[..., None] ** 3 * 0.9)
    stars = rng.random((h, w))
    bright = np.where(stars > 0.9975, rng.random((h, w)) * 0.6 + 0.4, 0.0)
    out[..., :3] += bright[..., None]
    out[..., 3] = 1.0
    return _from_float(np.clip(out, 0, 1))


def emblem(p, rng):
    """The game's emblem: a ring with a rising arc and a star, light on a transparent ground, or
    with the option "ground" on a disc of the panel fill (an icon that must read on light
    desktops too)."""
    w, h = p.size
    img = Image.new("RGBA", (w * 4, h * 4), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = min(w, h) * 4
    cx, cy = w * 2, h * 2
    r = s * 0.42
    if p.options.get("ground"):
        d.ellipse([cx - s * 0.49, cy - s * 0.49, cx + s * 0.49, cy + s * 0.49], fill=(0x10, 0x18, 0x26, 255))
    accent = p.colour(0, ACCENT)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=accent + (255,), width=max(4, s // 24))
    d.arc([cx - r * 0.7, cy - r * 0.2, cx + r * 0.7, cy + r * 1.2], 200, 340, fill=TEXT + (255,),
          width=max(3, s // 30))
    star = [(cx + r * 0.35 * math.cos(math.pi / 2 + i * math.pi / 5) * (1 if i % 2 == 0 else 0.45),
             cy - r * 0.15 - r * 0.35 * math.sin(math.pi / 2 + i * math.pi / 5) * (1 if i % 2 == 0 else 0.45))
            for i in range(10)]
    d.polygon(star, fill=TEXT + (255,))
    return img.resize((w, h), Image.LANCZOS)


def busy_strip(p, rng):
    """A busy indicator strip: frames side by side, a ring of dots with one bright dot that moves."""
    w, h = p.size
    frames = p.frames
    fw = w // frames
    img = Image.new("RGBA", (w * 4, h * 4), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    dots = 8
    for f in range(frames):
        cx, cy = (f * fw + fw / 2) * 4, h * 2
        r = min(fw, h) * 4 * 0.36
        dot = min(fw, h) * 4 * 0.07
        for i in range(dots):
            angle = 2 * math.pi * i / dots
            lit = ((i - f * dots / frames) % dots) / dots
            level = 1.0 - lit * 0.8
            colour = tuple(int(c * level) for c in ACCENT) + (int(255 * (0.3 + 0.7 * level)),)
            x, y = cx + r * math.cos(angle), cy + r * math.sin(angle)
            d.ellipse([x - dot, y - dot, x + dot, y + dot], fill=colour)
    return img.resize((w, h), Image.LANCZOS)


def solid(p, rng):
    w, h = p.size
    colour = p.colour(0, (0, 0, 0))
    return Image.new("RGBA", (w, h), colour + (p.options.get("alpha", 255),))


# -- cursors ------------------------------------------------------------------------------------

def cursor(p, rng):
    """A strip of 32 x 32 cursor frames; the shape is the option "shape", drawn light with a dark
    outline so it reads on the map and on panels. Animated shapes pulse over the frames."""
    size = 32
    frames = p.frames
    shape = p.options["shape"]
    strip = Image.new("RGBA", (size * frames, size), (0, 0, 0, 0))
    for f in range(frames):
        pulse = 0.5 + 0.5 * math.cos(2 * math.pi * f / frames)
        frame = Image.new("RGBA", (size * 4, size * 4), (0, 0, 0, 0))
        d = ImageDraw.Draw(frame)
        _cursor_shape(d, shape, pulse, p.colour(0, ACCENT))
        strip.paste(frame.resize((size, size), Image.LANCZOS), (f * size, 0))
    return strip


def _cursor_shape(d, shape, pulse, accent):
    s = 4
    dark = (8, 12, 20, 255)
    light = TEXT + (255,)
    glow = tuple(int(c * (0.6 + 0.4 * pulse)) for c in accent) + (255,)
    if shape == "arrow":
        pts = [(1, 1), (1, 22), (6, 17), (10, 26), (13, 25), (9, 16), (16, 16)]
        d.polygon([(x * s, y * s) for x, y in pts], fill=light, outline=dark, width=s)
    elif shape in ("cross", "launch"):
        c = 16 * s
        r = (8 + 3 * pulse) * s
        d.ellipse([c - r, c - r, c + r, c + r], outline=dark, width=4 * s)
        d.ellipse([c - r, c - r, c + r, c + r], outline=glow, width=2 * s)
        for a, b in (((c, 1 * s), (c, 11 * s)), ((c, 21 * s), (c, 31 * s)), ((1 * s, c), (11 * s, c)),
                     ((21 * s, c), (31 * s, c))):
            d.line([a, b], fill=dark, width=4 * s)
            d.line([a, b], fill=light, width=2 * s)
        if shape == "launch":
            d.polygon([(c, c - 4 * s), (c + 4 * s, c + 3 * s), (c - 4 * s, c + 3 * s)], fill=glow, outline=dark)
    elif shape in ("place", "remove"):
        c = 16 * s
        d.ellipse([c - 9 * s, 3 * s, c + 9 * s, 21 * s], fill=glow if shape == "place" else BAD + (255,),
                  outline=dark, width=2 * s)
        d.polygon([(c - 7 * s, 16 * s), (c + 7 * s, 16 * s), (c, 30 * s)], fill=dark)
        d.ellipse([c - 4 * s, 8 * s, c + 4 * s, 16 * s], fill=light)
        if shape == "remove":
            d.line([(c - 3 * s, 12 * s), (c + 3 * s, 12 * s)], fill=dark, width=2 * s)
        else:
            d.line([(c - 3 * s, 12 * s), (c + 3 * s, 12 * s)], fill=dark, width=2 * s)
            d.line([(c, 9 * s), (c, 15 * s)], fill=dark, width=2 * s)
    elif shape == "move":
        c = 16 * s
        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            tip = (c + dx * 14 * s, c + dy * 14 * s)
            base = (c + dx * 8 * s, c + dy * 8 * s)
            side = (-dy * 5 * s, dx * 5 * s)
            d.polygon([tip, (base[0] + side[0], base[1] + side[1]), (base[0] - side[0], base[1] - side[1])],
                      fill=light, outline=dark)
        r = (5 + 2 * pulse) * s
        d.ellipse([c - r, c - r, c + r, c + r], fill=(0x8A, 0x7A, 0x66, 255), outline=dark, width=s)
    else:
        raise ValueError(f"unknown cursor shape {shape}")


# -- icons, portraits, logos, textures ------------------------------------------------------------

SYMBOLS = ("circle", "diamond", "triangle", "square", "star", "cross", "ring", "chevron", "hexagon", "bars",
           "arrow", "shield", "drop", "bolt", "eye", "gear", "leaf", "crown", "wave", "spike")


def icon(p, rng):
    """A symbol on a transparent ground: one outline weight (1 px at 16, 2 px from 32), the symbol
    from the option "symbol" or picked by the seed, turned by the option "turn" (degrees). Frames (when
    more than one) vary the fill; with the option "symbols" (one per frame) each frame draws its own
    symbol at full fill instead."""
    w, h = p.size
    frames = p.frames
    fw = w // frames
    symbol = p.options.get("symbol") or SYMBOLS[p.seed % len(SYMBOLS)]
    per_frame = p.options.get("symbols")
    colour = p.colour(0, ACCENT)
    # "turn": degrees counter-clockwise (an arrow pointing up turned 90 points left).
    turn = p.options.get("turn", 0)
    strip = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for f in range(frames):
        if per_frame:
            frame = _symbol(per_frame[f % len(per_frame)], fw, h, colour, 1.0)
        else:
            frame = _symbol(symbol, fw, h, colour, 1.0 - 0.35 * f / max(frames, 1))
        strip.paste(frame.rotate(turn, resample=Image.BICUBIC) if turn else frame, (f * fw, 0))
    return strip


def _symbol(symbol, w, h, colour, level):
    scale = 4
    img = Image.new("RGBA", (w * scale, h * scale), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    line = (1 if min(w, h) < 32 else 2) * scale
    fill = tuple(int(c * level) for c in colour) + (255,)
    dark = (8, 12, 20, 255)
    W, H = w * scale, h * scale
    m = line * 1.5
    box = [m, m, W - m, H - m]
    cx, cy, r = W / 2, H / 2, min(W, H) / 2 - m

    def poly(n, rot=0.0, inner=None):
        pts = []
        for i in range(n * (2 if inner else 1)):
            rr = r if not inner or i % 2 == 0 else r * inner
            a = rot + math.pi * 2 * i / (n * (2 if inner else 1))
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        d.polygon(pts, fill=fill, outline=dark, width=line)

    if symbol == "circle":
        d.ellipse(box, fill=fill, outline=dark, width=line)
    elif symbol == "diamond":
        poly(4, -math.pi / 2)
    elif symbol == "triangle":
        poly(3, -math.pi / 2)
    elif symbol == "square":
        d.rectangle([cx - r * 0.75, cy - r * 0.75, cx + r * 0.75, cy + r * 0.75], fill=fill, outline=dark, width=line)
    elif symbol == "star":
        poly(5, -math.pi / 2, 0.45)
    elif symbol == "cross":
        t = r * 0.35
        d.polygon([(cx - t, cy - r), (cx + t, cy - r), (cx + t, cy - t), (cx + r, cy - t), (cx + r, cy + t),
                   (cx + t, cy + t), (cx + t, cy + r), (cx - t, cy + r), (cx - t, cy + t), (cx - r, cy + t),
                   (cx - r, cy - t), (cx - t, cy - t)], fill=fill, outline=dark, width=line)
    elif symbol == "ring":
        d.ellipse(box, outline=dark, width=line * 4)
        d.ellipse([b + line for b in box[:2]] + [b - line for b in box[2:]], outline=fill, width=line * 2)
    elif symbol == "chevron":
        d.polygon([(cx - r, cy - r * 0.2), (cx, cy - r * 0.9), (cx + r, cy - r * 0.2), (cx + r, cy + r * 0.4),
                   (cx, cy - r * 0.3), (cx - r, cy + r * 0.4)], fill=fill, outline=dark, width=line)
    elif symbol == "hexagon":
        poly(6)
    elif symbol == "bars":
        for i in range(3):
            x0 = cx - r + i * r * 0.7
            d.rectangle([x0, cy + r - (i + 1) * r * 0.6, x0 + r * 0.5, cy + r], fill=fill, outline=dark, width=line)
    elif symbol == "arrow":
        d.polygon([(cx, cy - r), (cx + r, cy), (cx + r * 0.35, cy), (cx + r * 0.35, cy + r), (cx - r * 0.35, cy + r),
                   (cx - r * 0.35, cy), (cx - r, cy)], fill=fill, outline=dark, width=line)
    elif symbol == "shield":
        d.polygon([(cx - r * 0.8, cy - r), (cx + r * 0.8, cy - r), (cx + r * 0.8, cy), (cx, cy + r),
                   (cx - r * 0.8, cy)], fill=fill, outline=dark, width=line)
    elif symbol == "drop":
        d.ellipse([cx - r * 0.7, cy - r * 0.1, cx + r * 0.7, cy + r], fill=fill, outline=dark, width=line)
        d.polygon([(cx, cy - r), (cx + r * 0.6, cy + r * 0.2), (cx - r * 0.6, cy + r * 0.2)], fill=fill)
    elif symbol == "bolt":
        d.polygon([(cx + r * 0.2, cy - r), (cx - r * 0.6, cy + r * 0.1), (cx, cy + r * 0.1), (cx - r * 0.2, cy + r),
                   (cx + r * 0.6, cy - r * 0.1), (cx, cy - r * 0.1)], fill=fill, outline=dark, width=line)
    elif symbol == "eye":
        d.ellipse([cx - r, cy - r * 0.55, cx + r, cy + r * 0.55], fill=fill, outline=dark, width=line)
        d.ellipse([cx - r * 0.3, cy - r * 0.3, cx + r * 0.3, cy + r * 0.3], fill=dark)
    elif symbol == "gear":
        poly(8, 0, 0.7)
        d.ellipse([cx - r * 0.25, cy - r * 0.25, cx + r * 0.25, cy + r * 0.25], fill=dark)
    elif symbol == "leaf":
        d.chord([cx - r, cy - r, cx + r * 0.6, cy + r], 300, 120, fill=fill, outline=dark, width=line)
    elif symbol == "crown":
        d.polygon([(cx - r, cy + r * 0.6), (cx - r, cy - r * 0.5), (cx - r * 0.45, cy), (cx, cy - r * 0.8),
                   (cx + r * 0.45, cy), (cx + r, cy - r * 0.5), (cx + r, cy + r * 0.6)], fill=fill, outline=dark,
                  width=line)
    elif symbol == "wave":
        pts = [(cx - r + 2 * r * i / 16, cy + r * 0.35 * math.sin(i * math.pi / 4)) for i in range(17)]
        d.line(pts, fill=dark, width=line * 5)
        d.line(pts, fill=fill, width=line * 3)
    elif symbol == "disk":
        # A save disk: a body with a clipped corner, its shutter at the top and its label below
        # (drawn only when asked for by name, so the seeded picks of the other symbols stay).
        x0, y0, x1, y1 = cx - r * 0.85, cy - r * 0.85, cx + r * 0.85, cy + r * 0.85
        cut = r * 0.3
        d.polygon([(x0, y0), (x1 - cut, y0), (x1, y0 + cut), (x1, y1), (x0, y1)], fill=fill, outline=dark, width=line)
        d.rectangle([cx - r * 0.45, y0 + line, cx + r * 0.35, cy - r * 0.3], fill=dark)
        d.rectangle([cx + r * 0.05, y0 + line * 2, cx + r * 0.25, cy - r * 0.4], fill=fill)
        d.rectangle([x0 + r * 0.3, cy + r * 0.05, x1 - r * 0.3, y1 - line], fill=(230, 237, 245, 255), outline=dark,
                    width=line)
    elif symbol in ("plus", "minus"):
        # Zoom glyphs: a bar, crossed for plus (asked for by name only, as the disk).
        t = r * 0.22
        d.rectangle([cx - r * 0.85, cy - t, cx + r * 0.85, cy + t], fill=fill, outline=dark, width=line)
        if symbol == "plus":
            d.rectangle([cx - t, cy - r * 0.85, cx + t, cy + r * 0.85], fill=fill, outline=dark, width=line)
            d.rectangle([cx - r * 0.85 + line, cy - t + line, cx + r * 0.85 - line, cy + t - line], fill=fill)
    elif symbol == "rocks":
        # An asteroid field: three lumpy rocks of different sizes (asked for by name only).
        for (ox, oy, k, n) in ((-0.4, 0.3, 0.62, 7), (0.47, 0.4, 0.52, 6), (0.1, -0.42, 0.58, 7)):
            rx, ry, rr = cx + ox * r, cy + oy * r, k * r
            pts = [(rx + rr * (0.8 + 0.2 * ((i * 5) % 3) / 2) * math.cos(math.pi * 2 * i / n + ox),
                    ry + rr * (0.8 + 0.2 * ((i * 5) % 3) / 2) * math.sin(math.pi * 2 * i / n + ox)) for i in range(n)]
            d.polygon(pts, fill=fill, outline=dark, width=line)
    elif symbol == "crystal":
        # An ascension crystal: a tall cut gem with a lit facet (asked for by name only).
        top, bottom, half = cy - r, cy + r, r * 0.55
        d.polygon([(cx, top), (cx + half, cy - r * 0.35), (cx + half, cy + r * 0.35), (cx, bottom),
                   (cx - half, cy + r * 0.35), (cx - half, cy - r * 0.35)], fill=fill, outline=dark, width=line)
        lit = tuple(min(255, c + (255 - c) // 2) for c in fill[:3]) + (255,)
        d.polygon([(cx, top + line * 1.5), (cx + half - line, cy - r * 0.3), (cx, cy)], fill=lit)
    elif symbol == "page":
        # A new document: a sheet with a folded corner (asked for by name only).
        x0, y0, x1, y1 = cx - r * 0.7, cy - r * 0.95, cx + r * 0.7, cy + r * 0.95
        fold = r * 0.5
        d.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], fill=fill, outline=dark,
                  width=line)
        d.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], fill=dark)
    elif symbol == "folder":
        # Open: a folder with its tab (asked for by name only).
        x0, y0, x1, y1 = cx - r * 0.95, cy - r * 0.55, cx + r * 0.95, cy + r * 0.75
        d.polygon([(x0, y0 - r * 0.25), (cx - r * 0.15, y0 - r * 0.25), (cx + r * 0.05, y0), (x1, y0), (x1, y1),
                   (x0, y1)], fill=fill, outline=dark, width=line)
        d.line([(x0, y0 + r * 0.2), (x1, y0 + r * 0.2)], fill=dark, width=line)
    elif symbol == "pointer":
        # Select: the mouse pointer, its tip at the top left (asked for by name only).
        x0, y0 = cx - r * 0.6, cy - r
        d.polygon([(x0, y0), (x0, y0 + r * 1.6), (x0 + r * 0.4, y0 + r * 1.2), (x0 + r * 0.75, y0 + r * 1.95),
                   (x0 + r * 1.05, y0 + r * 1.8), (x0 + r * 0.7, y0 + r * 1.1), (x0 + r * 1.2, y0 + r * 1.1)],
                  fill=fill, outline=dark, width=line)
    elif symbol == "info":
        # About: a disc with the letter i (asked for by name only).
        d.ellipse(box, fill=fill, outline=dark, width=line)
        light = (230, 237, 245, 255)
        t = r * 0.16
        d.rectangle([cx - t, cy - r * 0.15, cx + t, cy + r * 0.6], fill=light)
        d.ellipse([cx - t * 1.2, cy - r * 0.6, cx + t * 1.2, cy - r * 0.6 + t * 2.4], fill=light)
    else:  # spike
        poly(4, -math.pi / 2, 0.3)
    return img.resize((w, h), Image.LANCZOS)


def portrait(p, rng):
    """A silhouette from parametric shapes on a gradient in the race's colour: head and shoulders,
    with the head's shape, eyes and crest chosen by the seed."""
    w, h = p.size
    colour = np.array(p.colour(0, (0x60, 0x80, 0xC0))) / 255.0
    x, y = _grid(w, h)
    t = y / max(h - 1, 1)
    out = np.zeros((h, w, 4))
    out[..., :3] = colour * (0.25 + 0.55 * (1 - t))[..., None] + 0.05
    out[..., 3] = 1.0
    img = _from_float(np.clip(out, 0, 1))
    big = img.resize((w * 4, h * 4), Image.NEAREST)
    d = ImageDraw.Draw(big)
    W, H = w * 4, h * 4
    head_w = W * (0.22 + 0.14 * rng.random())
    head_h = H * (0.24 + 0.14 * rng.random())
    cx, cy = W / 2, H * (0.38 + 0.06 * rng.random())
    body = (10, 14, 22, 255)
    d.ellipse([cx - W * 0.38, H * 0.72, cx + W * 0.38, H * 1.3], fill=body)
    d.rectangle([cx - head_w * 0.35, cy, cx + head_w * 0.35, H * 0.8], fill=body)
    kind = int(rng.integers(0, 4))
    if kind == 0:
        d.ellipse([cx - head_w, cy - head_h, cx + head_w, cy + head_h], fill=body)
    elif kind == 1:
        d.polygon([(cx, cy - head_h * 1.2), (cx + head_w, cy), (cx + head_w * 0.6, cy + head_h),
                   (cx - head_w * 0.6, cy + head_h), (cx - head_w, cy)], fill=body)
    elif kind == 2:
        d.rounded_rectangle([cx - head_w, cy - head_h, cx + head_w, cy + head_h], radius=head_w * 0.5, fill=body)
    else:
        d.ellipse([cx - head_w * 1.2, cy - head_h * 0.7, cx + head_w * 1.2, cy + head_h], fill=body)
    crest = int(rng.integers(0, 3))
    if crest == 1:
        for side in (-1, 1):
            d.polygon([(cx + side * head_w * 0.5, cy - head_h * 0.6), (cx + side * head_w * 1.4, cy - head_h * 1.6),
                       (cx + side * head_w * 0.9, cy - head_h * 0.3)], fill=body)
    elif crest == 2:
        d.polygon([(cx - head_w * 0.3, cy - head_h * 0.8), (cx, cy - head_h * 1.7), (cx + head_w * 0.3,
                                                                                      cy - head_h * 0.8)], fill=body)
    eye = tuple(int(255 * min(1.0, c * 0.6 + 0.5)) for c in colour) + (255,)
    er = max(2.0, head_w * 0.14)
    for side in (-1, 1):
        ex, ey = cx + side * head_w * 0.42, cy - head_h * 0.05
        d.ellipse([ex - er * 1.3, ey - er, ex + er * 1.3, ey + er], fill=eye)
    return big.resize((w, h), Image.LANCZOS)


def logo(p, rng):
    """An emblem from parametric shapes on a gradient disc in the colour given."""
    w, h = p.size
    colour = p.colour(0, (0x60, 0x80, 0xC0))
    W, H = w * 4, h * 4
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for i in range(24):
        k = i / 23
        c = tuple(int(v * (0.35 + 0.65 * (1 - k))) for v in colour) + (255,)
        inset = k * min(W, H) * 0.06
        d.ellipse([inset + W * 0.02, inset + H * 0.02, W * 0.98 - inset, H * 0.98 - inset], fill=c)
    d.ellipse([W * 0.02, H * 0.02, W * 0.98, H * 0.98], outline=TEXT + (255,), width=max(2, W // 40))
    symbol = SYMBOLS[p.seed % len(SYMBOLS)]
    mark = _symbol(symbol, w // 2, h // 2, TEXT, 1.0).resize((W // 2, H // 2), Image.LANCZOS)
    img.alpha_composite(mark, (W // 4, H // 4))
    return img.resize((w, h), Image.LANCZOS)


def texture(p, rng):
    """A seamless surface texture of two colours over value noise; opaque."""
    w, h = p.size
    a = np.array(p.colour(0, (90, 90, 100))) / 255.0
    b = np.array(p.colour(1, (160, 150, 140))) / 255.0
    n = _noise(rng, w, h, p.options.get("scale", 6), 4)
    out = np.zeros((h, w, 4))
    out[..., :3] = a + (b - a) * n[..., None]
    out[..., 3] = 1.0
    img = _from_float(np.clip(out, 0, 1))
    return img.convert("RGB") if p.options.get("opaque") else img


def star(p, rng):
    """A star's disc texture: a bright core with a limb darkening and surface granules."""
    w, h = p.size
    colour = np.array(p.colour(0, (255, 220, 150))) / 255.0
    x, y = _grid(w, h)
    r = np.hypot(x - (w - 1) / 2, y - (h - 1) / 2) / (min(w, h) / 2)
    grain = _noise(rng, w, h, 10, 3)
    light = np.clip(1.0 - r ** 2 * 0.5, 0, 1) * (0.85 + 0.3 * grain)
    out = np.zeros((h, w, 4))
    out[..., :3] = np.clip(colour * light[..., None] + (1 - r)[..., None] * 0.3, 0, 1)
    out[..., 3] = np.clip((1.0 - r) * 12, 0, 1)
    return _from_float(np.clip(out, 0, 1))


def halo(p, rng):
    """A soft glow that fades to nothing at the edge, for additive drawing."""
    w, h = p.size
    colour = np.array(p.colour(0, (255, 220, 150))) / 255.0
    x, y = _grid(w, h)
    r = np.hypot(x - (w - 1) / 2, y - (h - 1) / 2) / (min(w, h) / 2)
    a = np.clip(1 - r, 0, 1) ** 2.2
    out = np.zeros((h, w, 4))
    out[..., :3] = colour
    out[..., 3] = a
    return _from_float(out)


def clouds(p, rng):
    """A cloud layer: wisps in the colour given (white) over a transparent ground, seamless across
    the wrap; with the option "fade" they thin out towards the edge (a nebula on a quad)."""
    w, h = p.size
    n = _noise(rng, w, h, p.options.get("scale", 6), 4)
    cover = p.options.get("cover", 0.5)
    if p.options.get("fade"):
        x, y = _grid(w, h)
        r = np.hypot(x - (w - 1) / 2, y - (h - 1) / 2) / (min(w, h) / 2)
        n = n * np.clip(1.2 - r, 0, 1)
    out = np.zeros((h, w, 4))
    out[..., :3] = np.array(p.colour(0, (255, 255, 255))) / 255.0
    out[..., 3] = np.clip((n - (1.0 - cover)) / max(cover, 1e-3), 0, 1) ** 1.5
    return _from_float(out)


def scene(p, rng):
    """A small opaque picture for a query or an information pane: a horizon, a body and a few
    features in the colours given, over a dark sky."""
    w, h = p.size
    a = np.array(p.colour(0, (80, 110, 150))) / 255.0
    b = np.array(p.colour(1, (200, 170, 110))) / 255.0
    x, y = _grid(w, h)
    t = y / max(h - 1, 1)
    out = np.zeros((h, w, 4))
    out[..., :3] = (0.04 + 0.1 * (1 - t))[..., None] * np.array([0.6, 0.7, 1.0])
    n = _noise(rng, w, h, 4, 3)
    horizon = 0.55 + 0.15 * (n[0] - 0.5) + 0.1 * rng.random()
    ground = t > horizon + 0.12 * (n - 0.5)
    shade = (0.5 + 0.5 * n)[..., None]
    out[..., :3] = np.where(ground[..., None], a * shade + b * (1 - shade) * 0.4, out[..., :3])
    cx, cy, rad = w * (0.25 + 0.5 * rng.random()), h * (0.15 + 0.2 * rng.random()), min(w, h) * (0.1 + 0.12 * rng.random())
    body = np.hypot(x - cx, y - cy) < rad
    out[..., :3] = np.where(body[..., None], b * (0.7 + 0.3 * n[..., None]), out[..., :3])
    out[..., 3] = 1.0
    img = _from_float(np.clip(out, 0, 1))
    return img.convert("RGB") if p.options.get("opaque", True) else img


def planet(p, rng):
    """An equirectangular planet surface (twice as wide as high), seamless across the wrap: bands
    for quality pictures (option bands) or continents of two colours over noise."""
    w, h = p.size
    a = np.array(p.colour(0, (60, 90, 140))) / 255.0
    b = np.array(p.colour(1, (150, 130, 90))) / 255.0
    x, y = _grid(w, h)
    # Noise sampled on a cylinder keeps the left and right edges equal.
    angle = x / w * 2 * math.pi
    n = np.zeros((h, w))
    for octave in range(4):
        f = 2 ** octave
        phase = rng.random(3) * 2 * math.pi
        n += (np.sin(np.cos(angle) * 2.5 * f + phase[0] + y / h * 6 * f) *
              np.cos(np.sin(angle) * 2.5 * f + phase[1]) + np.sin(y / h * 9 * f + phase[2])) / (2 ** octave)
    n = (n - n.min()) / max(n.max() - n.min(), 1e-9)
    if p.options.get("bands"):
        band = 0.5 + 0.5 * np.sin(y / h * math.pi * p.options["bands"] + 3 * (n - 0.5))
        mix = band
    else:
        mix = (n > p.options.get("sea", 0.5)).astype(np.float64) * (0.6 + 0.4 * n)
    out = np.zeros((h, w, 4))
    out[..., :3] = a * (1 - mix[..., None]) + b * mix[..., None]
    out[..., :3] *= (0.8 + 0.2 * n)[..., None]
    out[..., 3] = 1.0
    return _from_float(np.clip(out, 0, 1)).convert("RGB")


def blend_mask(p, rng):
    """A terrain blending mask: white fading to black from the sides named by the option
    "sides" (N, E, S, W), with a noisy edge; opaque grey."""
    w, h = p.size
    x, y = _grid(w, h)
    n = _noise(rng, w, h, 4, 3)
    dist = {"N": y / h, "S": 1 - y / h, "W": x / w, "E": 1 - x / w}
    value = np.zeros((h, w))
    for side in p.options["sides"]:
        value = np.maximum(value, np.clip(1 - (dist[side] + 0.15 * (n - 0.5)) * 2.2, 0, 1))
    out = np.zeros((h, w, 4))
    out[..., :3] = value[..., None]
    out[..., 3] = 1.0
    return _from_float(out).convert("RGB")


def overlay(p, rng):
    """A translucent tile overlay: a tinted wash with a border and, by option, hatching."""
    w, h = p.size
    colour = p.colour(0, GOOD)
    x, y = _grid(w, h)
    out = _rgba(w, h, colour, p.options.get("alpha", 0.25))
    if p.options.get("hatch"):
        _paint(out, (((x + y) % 8) < 2).astype(np.float64), colour, 0.5)
    border = (np.minimum.reduce([x, y, w - 1 - x, h - 1 - y]) < 2).astype(np.float64)
    _paint(out, border, colour, 0.9)
    return _from_float(np.clip(out, 0, 1))


# -- battle pictures (formulas kept from the first battle content) -------------------------------

def explosion(p, rng):
    """A fireball that swells and fades over the frames; the option hue shifts it."""
    size = p.size[1]
    frames = p.frames
    hue = p.options.get("hue", 0)
    x, y = _grid(p.size[0], size)
    frame = np.floor(x / size)
    fx = x - frame * size
    t = (frame + 0.5) / frames
    c = (size - 1) / 2.0
    r = np.hypot(fx - c, y - c) / (size / 2.0)
    radius = 0.3 + 0.7 * t
    heat = np.where(r > radius, 0.0, (1.0 - r / radius) * (1.0 - t * 0.8))
    ripple = 0.85 + 0.15 * np.sin(11.0 * r + 5.0 * frame + hue)
    out = np.zeros((size, p.size[0], 4))
    out[..., 0] = np.minimum(1.0, heat * 2.0)
    out[..., 1] = np.minimum(1.0, heat * (1.4 - 0.5 * hue / 6.0)) * ripple
    out[..., 2] = np.minimum(1.0, heat * heat * (0.6 + hue / 12.0))
    out[..., 3] = np.minimum(1.0, heat * 1.8)
    return _from_float(np.clip(out, 0, 1))


def shock_ring(p, rng):
    w, h = p.size
    x, y = _grid(w, h)
    c = (w - 1) / 2.0
    r = np.hypot(x - c, y - c) / c
    a = np.maximum(0.0, 1.0 - np.abs(r - 0.8) / 0.15)
    out = np.zeros((h, w, 4))
    out[..., 0] = (180 + 75 * a) / 255
    out[..., 1] = (200 + 55 * a) / 255
    out[..., 2] = 1.0
    out[..., 3] = a
    return _from_float(np.clip(out, 0, 1))


def pattern(p, rng):
    """A small model texture: checks, stripes or a grid in one colour (option "kind")."""
    w, h = p.size
    colour = np.array(p.colour(0, (170, 170, 160))) / 255.0
    x, y = _grid(w, h)
    u, v = x / w, y / h
    kind = p.options["kind"]
    if kind == "checks":
        value = 0.6 + 0.4 * ((np.floor(u * 8) + np.floor(v * 8)) % 2)
    elif kind == "stripes":
        value = 0.5 + 0.5 * np.sin(12 * math.pi * v) ** 2
    else:
        value = np.where((np.floor(u * 16) % 4 == 0) | (np.floor(v * 16) % 4 == 0), 1.0, 0.3)
    out = np.zeros((h, w, 4))
    out[..., :3] = colour * value[..., None]
    out[..., 3] = 0.35 + 0.4 * value
    return _from_float(np.clip(out, 0, 1))


def normal_map(p, rng):
    """A tangent-space normal map of hull plating: a grid of slightly raised plates with
    bevelled seams and a little noise, encoded as (x, y, z) * 0.5 + 0.5; opaque."""
    w, h = p.size
    cells = p.options.get("cells", 4)
    x, y = _grid(w, h)
    fx = (x * cells / w) % 1.0
    fy = (y * cells / h) % 1.0
    # Height: 1 inside a plate, falling to 0 over the bevel at its edges.
    bevel = 0.12
    height = np.minimum(np.clip(np.minimum(fx, 1 - fx) / bevel, 0, 1), np.clip(np.minimum(fy, 1 - fy) / bevel, 0, 1))
    height = height * 0.8 + 0.2 * _noise(rng, w, h, 8, 3)
    gx = (np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)) * 0.5
    gy = (np.roll(height, -1, axis=0) - np.roll(height, 1, axis=0)) * 0.5
    strength = p.options.get("strength", 2.0)
    n = np.stack([-gx * strength, -gy * strength, np.ones_like(gx)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    out = np.ones((h, w, 4))
    out[..., :3] = n * 0.5 + 0.5
    return _from_float(out).convert("RGB")


def light_map(p, rng):
    """A self-illumination map: black with rows of small lit windows in the colour; opaque."""
    w, h = p.size
    colour = np.array(p.colour(0, (255, 220, 150))) / 255.0
    out = np.zeros((h, w, 4))
    out[..., 3] = 1.0
    rows = max(1, h // 16)
    for row in range(rows):
        cy = int((row + 0.5) * h / rows)
        for cx in range(2, w - 2, 6):
            if rng.random() < p.options.get("lit", 0.35):
                out[max(0, cy - 1):cy + 1, cx:cx + 3, :3] = colour * (0.6 + 0.4 * rng.random())
    return _from_float(out).convert("RGB")


def tech_entry(p, rng):
    """An entry of the technology chart in neutral greys (the chart tints it with the category's
    colour): a corner-cut plate with a name band; a researched one is brighter and solid, a
    selected one has a white edge."""
    w, h = p.size
    done, selected = p.options.get("done", False), p.options.get("selected", False)
    x, y = _grid(w, h)
    t = y / max(h - 1, 1)
    level = (0.78 if done else 0.50) * (1.06 - 0.16 * t)
    out = np.zeros((h, w, 4))
    out[..., 0] = out[..., 1] = out[..., 2] = level
    out[..., 3] = 0.95 if done else 0.72
    band = ((y >= h * 0.36) & (y < h * 0.82) & (x > 18) & (x < w - 18)).astype(np.float64)
    _paint(out, band, (40, 48, 60), 0.55)
    border, inside = _frame_border(w, h, 6)
    _paint(out, border, (255, 255, 255) if selected else (200, 200, 200), 1.0 if selected else 0.8)
    if selected:
        inner, _ = _frame_border(w - 2, h - 2, 5)
        ring = np.zeros((h, w))
        ring[1:h - 1, 1:w - 1] = inner
        _paint(out, ring, (255, 255, 255), 0.9)
    out[..., 3] *= inside
    return _from_float(np.clip(out, 0, 1))


def tech_frame(p, rng):
    """The parts of the chart's icon row, light grey for the tint: the strip (1 px wide, stretched),
    its left and right brackets, the tick line between levels and the ellipsis of a row too long."""
    w, h = p.size
    kind = p.options["kind"]
    x, y = _grid(w, h)
    out = np.zeros((h, w, 4))
    grey = (215, 220, 228)
    if kind == "strip":
        _paint(out, ((y >= 1) & (y < h - 1)).astype(np.float64), (60, 66, 78), 0.85)
        _paint(out, ((y == 1) | (y == h - 2)).astype(np.float64), grey)
    elif kind in ("left", "right"):
        body = ((y >= 1) & (y < h - 1)).astype(np.float64)
        cut = np.abs(x - (0 if kind == "left" else w - 1)) + np.minimum(y, h - 1 - y) < 4
        body[cut] = 0
        _paint(out, body, (60, 66, 78), 0.85)
        edge = (((y == 1) | (y == h - 2)) | (x == (0 if kind == "left" else w - 1))).astype(np.float64)
        edge[cut] = 0
        _paint(out, edge, grey)
    elif kind == "tick":
        _paint(out, (np.abs(x - (w - 1) / 2) < 1).astype(np.float64), grey, 0.9)
    else:  # ellipsis: three dots
        for i in range(3):
            cx = w * (0.2 + 0.3 * i)
            dot = ((x - cx) ** 2 + (y - h / 2) ** 2 <= (w / 10) ** 2).astype(np.float64)
            _paint(out, dot, (240, 244, 250))
    return _from_float(np.clip(out, 0, 1))


def grid_tile(p, rng):
    """The chart's ground: a faint grid on dark glass, light enough for the civilization's tint."""
    w, h = p.size
    x, y = _grid(w, h)
    out = _rgba(w, h, (26, 32, 44), 1.0)
    minor = ((x % 16 == 0) | (y % 16 == 0)).astype(np.float64)
    major = ((x % 64 == 0) | (y % 64 == 0)).astype(np.float64)
    _paint(out, minor, (90, 100, 120), 0.35)
    _paint(out, major, (140, 150, 170), 0.5)
    return _from_float(np.clip(out, 0, 1))


def tinted_grid(p, rng):
    """A model view's ground: a grid in neutral greys, brightest in the middle and fading to the
    edges, so that the view's tint colours it and the model stands out in the middle."""
    w, h = p.size
    x, y = _grid(w, h)
    out = _rgba(w, h, (30, 30, 30), 1.0)
    minor = ((x % 16 == 0) | (y % 16 == 0)).astype(np.float64)
    major = ((x % 64 == 0) | (y % 64 == 0)).astype(np.float64)
    _paint(out, minor, (120, 120, 120), 0.45)
    _paint(out, major, (200, 200, 200), 0.6)
    # A soft fall-off towards the edges.
    dx, dy = (x - (w - 1) / 2) / (w / 2), (y - (h - 1) / 2) / (h / 2)
    fade = np.clip(1.0 - 0.55 * (dx ** 2 + dy ** 2), 0.3, 1.0)
    out[..., :3] *= fade[..., None]
    return _from_float(np.clip(out, 0, 1))


FAMILIES = {
    "tech_entry": tech_entry, "tech_frame": tech_frame, "grid_tile": grid_tile, "tinted_grid": tinted_grid,
    "panel": panel, "inner_panel": inner_panel, "button": button, "glyph_button": glyph_button, "entry": entry, "backdrop": backdrop,
    "emblem": emblem, "busy_strip": busy_strip, "solid": solid, "cursor": cursor, "icon": icon,
    "portrait": portrait, "logo": logo, "texture": texture, "star": star, "halo": halo, "scene": scene,
    "planet": planet, "blend_mask": blend_mask, "overlay": overlay, "explosion": explosion,
    "shock_ring": shock_ring, "pattern": pattern, "clouds": clouds,
    "normal_map": normal_map, "light_map": light_map,
}
