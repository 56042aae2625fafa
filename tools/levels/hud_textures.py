#!/usr/bin/env python3
"""Writes the pictures of the head-up display's finish that the texture generator does not make:
the plate under the score and the messages (a rounded bar: a dark fill, a light rim and a soft
shadow, all tinted by the level's accent), the menu and restart buttons of each look (a dark
plate in the shape of textures/button.png's with a rim in the look's accent drawn in), and the
menus' panel: a rounded rectangle whose fill is PANEL_FILL grey under a white rim, so that a
tint gives a panel of that colour (divided by the fill) with a rim a little lighter."""
import os

from kit import DATA, LOOKS, hud_button_texture, look_accent
from png import write_png_pixels


def round_rect_distance(px, py, x0, y0, x1, y1, radius):
    """Signed distance from a point to a rounded rectangle's edge (negative inside)."""
    cx = min(max(px, x0 + radius), x1 - radius)
    cy = min(max(py, y0 + radius), y1 - radius)
    d = ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5 - radius
    if x0 + radius <= px <= x1 - radius and y0 + radius <= py <= y1 - radius:
        d = -min(px - x0, x1 - px, py - y0, y1 - py)
    return d


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def over(dst, src):
    """src (r, g, b, a) over dst, both straight alpha, components 0..1."""
    a = src[3] + dst[3] * (1 - src[3])
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * src[3] + dst[i] * dst[3] * (1 - src[3])) / a for i in range(3)) + (a,)


def to_bytes(c):
    return tuple(max(0, min(255, round(v * 255))) for v in c)


def plate(w, h):
    x0, y0, x1, y1 = 2.0, 2.0, w - 2.0, h - 5.0
    radius = (y1 - y0) / 2  # a pill: the display keeps its ends round at any length

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        c = (0.0, 0.0, 0.0, 0.0)
        shadow = round_rect_distance(px, py - 3, x0, y0, x1, y1, radius)
        c = over(c, (0, 0, 0, 0.32 * max(0.0, min(1.0, (2.5 - shadow) / 5))))
        d = round_rect_distance(px, py, x0, y0, x1, y1, radius)
        t = (py - y0) / (y1 - y0)
        shade = 0.34 - 0.12 * t  # lighter at the top
        c = over(c, (shade, shade, shade, 0.8 * coverage(d)))
        c = over(c, (1, 1, 1, 0.95 * coverage(d) * coverage(-d - 2.6)))  # the rim, inside the edge
        return to_bytes(c)
    return pixel


PANEL_FILL = 0.6


def panel(w, h):
    x0, y0, x1, y1 = 3.0, 2.0, w - 3.0, h - 6.0
    radius = 16.0

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        shadow = round_rect_distance(px, py - 3, x0, y0, x1, y1, radius)
        c = over((0.0, 0.0, 0.0, 0.0), (0, 0, 0, 0.4 * max(0.0, min(1.0, (3.0 - shadow) / 6))))
        d = round_rect_distance(px, py, x0, y0, x1, y1, radius)
        c = over(c, (PANEL_FILL, PANEL_FILL, PANEL_FILL, coverage(d)))
        c = over(c, (1, 1, 1, coverage(d) * coverage(-d - 2.0)))
        return to_bytes(c)
    return pixel


def hex_rgb(s):
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def hud_button(w, h, accent):
    # The plate of the generated button: 6 pixels in from the sides, 4 from the top.
    m = 6.0
    x0, y0, x1, y1 = m, m - 2, w - m, h - m - 2
    radius = (h - 2 * m) * 0.32
    top, bottom = (0.2, 0.23, 0.3), (0.13, 0.15, 0.2)

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        shadow = round_rect_distance(px, py - 3, x0, y0, x1, y1, radius)
        c = over((0.0, 0.0, 0.0, 0.0), (0, 0, 0, 0.35 * max(0.0, min(1.0, (3.0 - shadow) / 6))))
        d = round_rect_distance(px, py, x0, y0, x1, y1, radius)
        t = (py - y0) / (y1 - y0)
        fill = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
        c = over(c, fill + (0.88 * coverage(d),))
        if py < (y0 + y1) / 2:
            c = over(c, (1, 1, 1, 0.07 * coverage(d + 4)))  # a faint gloss on the upper half
        c = over(c, accent + (0.85 * coverage(d + 0.5) * coverage(-d - 3.5),))
        return to_bytes(c)
    return pixel


write_png_pixels(os.path.join(DATA, "textures", "hud_plate.png"), 256, 52, plate(256, 52))
for look in LOOKS:
    write_png_pixels(os.path.join(DATA, hud_button_texture(look)), 256, 96, hud_button(256, 96, hex_rgb(look_accent(look))))
write_png_pixels(os.path.join(DATA, "textures", "panel.png"), 480, 300, panel(480, 300))
