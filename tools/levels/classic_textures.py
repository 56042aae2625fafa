#!/usr/bin/env python3
"""Writes the few pictures of the older level screens that the texture generator does not make:
a plain white panel (tinted by each element's colour) and the next-level and first-level
pictures of the in-game menu."""
import os

from kit import DATA
from png import write_png_pixels


def write_png(relpath, w, h, pixel):
    write_png_pixels(os.path.join(DATA, relpath), w, h, pixel)


def rounded(x, y, w, h, radius):
    """Coverage (0..1) of a rounded rectangle filling the picture, for soft edges."""
    cx = min(max(x + 0.5, radius), w - radius)
    cy = min(max(y + 0.5, radius), h - radius)
    d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
    return max(0.0, min(1.0, radius - d + 0.5))


def chevron(px, py, tip_x, half_h, thickness):
    """Inside a '>' whose tip is at (tip_x, 0.5) in unit coordinates."""
    dy = abs(py - 0.5)
    if dy > half_h:
        return False
    edge = tip_x - dy * 0.9
    return edge - thickness <= px <= edge


def picture(w, h, fill, marks):
    def pixel(x, y):
        a = rounded(x, y, w, h, h * 0.22)
        if a <= 0:
            return (0, 0, 0, 0)
        u, v = (x + 0.5) / w, (y + 0.5) / h
        inner = rounded(x, y, w, h, h * 0.22) if 4 <= x < w - 4 and 4 <= y < h - 4 else 0
        if marks(u, v):
            return (255, 255, 255, int(255 * a))
        r, g, b = fill if inner else (255, 255, 255)
        shade = 1.0 - 0.25 * v  # lighter at the top
        return (int(r * shade), int(g * shade), int(b * shade), int(255 * a))
    return pixel


write_png("textures/classic_panel.png", 8, 8, lambda x, y: (255, 255, 255, 255))
# Two chevrons: on to the next level.
write_png("textures/classic_next.png", 192, 96, picture(
    192, 96, (58, 170, 88), lambda u, v: chevron(u, v, 0.55, 0.28, 0.09) or chevron(u, v, 0.72, 0.28, 0.09)))
# A bar and a chevron pointing back to it: round again from the first level.
write_png("textures/classic_first.png", 192, 96, picture(
    192, 96, (226, 150, 40),
    lambda u, v: (0.30 <= u <= 0.36 and abs(v - 0.5) <= 0.28) or chevron(1.0 - u, v, 0.45, 0.28, 0.09)))
