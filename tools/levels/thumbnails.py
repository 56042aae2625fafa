#!/usr/bin/env python3
"""Level pictures for the level selects: the whole course of a level seen from the side, from
the start to just past the finish, in the level's own sky and ground colours: the sky's
gradient, two layers of distant hills, the ground with a lighter lip, the obstacles as dark
shapes, the start post, the checkpoints and the chequered finish flag. Heights are drawn
stretched, so a course of half a kilometre still shows its hills and jumps in a small picture.

Read from a level's tree as make_levels.py writes it (data/templates/LevelN.json), written to
data/textures/level_N.png. The same level always gives the same bytes.
Run: tools/levels/thumbnails.py [level numbers...]  (all twenty by default)."""
import json
import math
import os
import random
import sys

from kit import DATA
from png import png_bytes

WIDTH, HEIGHT = 192, 108
SS = 2  # drawn at twice the size, then averaged down: smooth edges
# Where the ground line may run, as fractions of the picture's height from the top: its highest
# point at TOP, its lowest at BOTTOM (a flatter course stays nearer the middle).
TOP, BOTTOM = 0.42, 0.80
MAX_STRETCH = 14.0  # heights at most this many times the scale of lengths
RUN_OUT = 12.0  # metres shown past the finish line


def hex_rgb(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def luminance(c):
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]


class LevelShape:
    """What the picture needs of a level tree: colours, ground line, solid things, gates."""

    def __init__(self, tree):
        self.top = self.bottom = self.hills = None
        self.seed = 1
        self.ground_color = None
        self.points = []
        self.solids = []  # (x, y, w, h, degrees) in world units, centre and size
        self.checkpoints = []
        self.finish = None
        self._walk(tree, (0.0, 0.0))
        if not self.points:
            raise ValueError("a level without a ground line")
        if self.top is None:
            self.top, self.bottom, self.hills = hex_rgb("#5fa8e8"), hex_rgb("#cfe8f7"), hex_rgb("#6aa36b")
        if self.ground_color is None:
            self.ground_color = hex_rgb("#4c8a3f")

    def _walk(self, node, origin):
        pos = node.get("position", [0, 0, 0])
        here = (origin[0] + pos[0], origin[1] + pos[1])
        comps = {c["type"]: c for c in node.get("components", [])}
        if node.get("name") == "Scenery" or node.get("template"):
            return  # beside the course, or the bike and its kit
        if "SkyBackdrop" in comps:
            s = comps["SkyBackdrop"]
            self.top, self.bottom = hex_rgb(s["topColor"]), hex_rgb(s["bottomColor"])
            self.hills = hex_rgb(s.get("hillColor", "#6aa36b"))
            self.seed = s.get("seed", 1)
        if "GroundStrip" in comps:
            self.points = [(here[0] + x, here[1] + y) for x, y in comps["GroundStrip"]["points"]]
            mesh = comps.get("MeshRenderer", {})
            if "color" in mesh and not mesh.get("texture"):
                self.ground_color = hex_rgb(mesh["color"])
            elif mesh.get("texture") and "topColor" in mesh:
                self.ground_color = hex_rgb(mesh["topColor"])  # a textured ground's own colour is its top's
        elif node.get("tag") == "Finish":
            self.finish = here
            return
        elif node.get("tag") == "Checkpoint":
            self.checkpoints.append(here)
            return
        elif "BoxCollider" in comps and not comps["BoxCollider"].get("isTrigger"):
            size = comps["BoxCollider"]["size"]
            self.solids.append((here[0], here[1], size[0], size[1], node.get("rotation", [0, 0, 0])[2]))
        for child in node.get("children", []):
            self._walk(child, here)

    def ground_y(self, x):
        pts = self.points
        if x <= pts[0][0]:
            return pts[0][1]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x0 <= x <= x1:
                return y0 if x1 == x0 else y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return pts[-1][1]

    def span(self):
        """The stretch of the course the picture shows, left and right ends in metres."""
        left = self.points[0][0]
        right = self.points[-1][0]
        if self.finish:
            right = min(right, self.finish[0] + RUN_OUT)
        return left, right


class Frame:
    """From the world (metres, y up) to the picture (pixels, y down), for w x h pixels."""

    def __init__(self, shape, w, h):
        self.left, self.right = shape.span()
        self.sx = (w - 1) / (self.right - self.left)
        ys = [y for x, y in shape.points if self.left <= x <= self.right]
        low, high = min(ys), max(ys)
        self.sy = min((BOTTOM - TOP) * h / max(high - low, 0.01), MAX_STRETCH * self.sx)
        self.mid_y = (low + high) / 2
        self.mid_row = (TOP + BOTTOM) / 2 * h

    def px(self, x):
        return (x - self.left) * self.sx

    def py(self, y):
        return self.mid_row - (y - self.mid_y) * self.sy

    def world_x(self, px):
        return self.left + px / self.sx


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.pix = [[(0.0, 0.0, 0.0)] * w for _ in range(h)]

    def put(self, x, y, c, a=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.pix[y][x] = c if a >= 1 else mix(self.pix[y][x], c, a)

    def polygon(self, pts, c):
        """A convex polygon, filled where pixel centres fall inside."""
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        n = len(pts)
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            for x in range(max(0, int(min(xs))), min(self.w, int(max(xs)) + 1)):
                cx, cy = x + 0.5, y + 0.5
                sign = 0
                inside = True
                for i in range(n):
                    ax, ay = pts[i]
                    bx, by = pts[(i + 1) % n]
                    cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)
                    if cross != 0:
                        if sign == 0:
                            sign = 1 if cross > 0 else -1
                        elif (cross > 0) != (sign > 0):
                            inside = False
                            break
                if inside:
                    self.pix[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c)

    def averaged(self, k):
        """Rows of RGBA bytes, each k x k block of pixels averaged into one."""
        rows = []
        for y in range(self.h // k):
            row = bytearray()
            for x in range(self.w // k):
                acc = [0.0, 0.0, 0.0]
                for j in range(k):
                    for i in range(k):
                        p = self.pix[y * k + j][x * k + i]
                        for ch in range(3):
                            acc[ch] += p[ch]
                row.extend(max(0, min(255, round(v / (k * k) * 255))) for v in acc)
                row.append(255)
            rows.append(bytes(row))
        return rows


def hill_profile(rng_seed, layer, u):
    """A height from 0 to 1 at u (0..1 across the picture): broad hills with smaller bumps."""
    rng = random.Random(rng_seed * 977 + layer * 131)
    waves = [(rng.uniform(1.2, 2.2) * (1 + layer), rng.uniform(0, 6.3), 0.55),
             (rng.uniform(3.0, 5.0) * (1 + layer * 0.5), rng.uniform(0, 6.3), 0.3),
             (rng.uniform(7.0, 11.0), rng.uniform(0, 6.3), 0.15)]
    return sum(a * (0.5 + 0.5 * math.sin(f * u * 2 * math.pi + p)) for f, p, a in waves)


def draw(shape):
    w, h = WIDTH * SS, HEIGHT * SS
    f = Frame(shape, w, h)
    pic = Picture(w, h)
    ground = shape.ground_color
    surface = [f.py(shape.ground_y(f.world_x(x + 0.5))) for x in range(w)]

    # The sky, lighter toward the horizon, with stars on a dark one.
    for y in range(h):
        c = mix(shape.top, shape.bottom, min(1.0, y / (0.7 * h)))
        for x in range(w):
            pic.pix[y][x] = c
    if luminance(shape.top) < 0.25:
        rng = random.Random(shape.seed)
        for _ in range(40):
            x, y = rng.randrange(w), rng.randrange(int(h * 0.5))
            pic.put(x, y, (1, 1, 1), rng.uniform(0.4, 0.9))

    # Two layers of distant hills, the farther paler.
    for layer, (base, height, share) in enumerate(((0.66, 0.26, 0.45), (0.74, 0.2, 0.8))):
        color = mix(shape.bottom, shape.hills, share)
        for x in range(w):
            top = h * (base - height * hill_profile(shape.seed, layer, x / w))
            for y in range(max(0, int(top)), h):
                pic.pix[y][x] = color

    # The ground: its lip lighter, a fine dark edge under the lip, darker with depth.
    lip_color = mix(ground, (1, 1, 1), 0.45) if luminance(ground) < 0.7 else mix(ground, (1, 1, 1), 0.8)
    edge = mix(ground, (0, 0, 0), 0.35)
    deep = mix(ground, (0, 0, 0), 0.45 if luminance(ground) < 0.7 else 0.3)
    lip = 1.6 * SS
    for x in range(w):
        s = surface[x]
        for y in range(max(0, int(s)), h):
            d = y + 0.5 - s
            if d < 0:
                continue
            if d < lip:
                c = lip_color
            elif d < lip + SS * 0.8:
                c = edge
            else:
                c = mix(ground, deep, max(0.0, min(1.0, (y / h - TOP) / (1 - TOP))))
            pic.pix[y][x] = c

    # Obstacles as dark shapes, never thinner than a pixel of the picture.
    dark = mix(mix(ground, (0.1, 0.1, 0.14), 0.75), shape.top, 0.1)
    for (x, y, bw, bh, deg) in shape.solids:
        if not f.left - 5 <= x <= f.right + 5:
            continue
        a = math.radians(deg)
        cx, cy = f.px(x), f.py(y)
        e1 = (math.cos(a) * bw / 2 * f.sx, -math.sin(a) * bw / 2 * f.sy)
        e2 = (-math.sin(a) * bh / 2 * f.sx, -math.cos(a) * bh / 2 * f.sy)
        axes = []
        for e in (e1, e2):
            n = math.hypot(*e)
            k = max(1.0, SS * 0.75 / n) if n > 0 else 1.0
            axes.append((e[0] * k, e[1] * k))
        (ux, uy), (vx, vy) = axes
        pic.polygon([(cx - ux - vx, cy - uy - vy), (cx + ux - vx, cy + uy - vy),
                     (cx + ux + vx, cy + uy + vy), (cx - ux + vx, cy - uy + vy)], dark)

    def post(x, y, height):
        px, base = f.px(x), f.py(y)
        pic.rect(px - SS * 0.6, base - height, px + SS * 0.6, base, (0.93, 0.93, 0.93))
        return px, base - height

    # The start: a post with a green pennant; a checkpoint: a shorter one with a white flag.
    px, top = post(0.0, shape.ground_y(0.0), 15 * SS)
    pic.polygon([(px + SS * 0.6, top), (px + 8 * SS, top + 3 * SS), (px + SS * 0.6, top + 6 * SS)], (0.2, 0.8, 0.35))
    for x, y in shape.checkpoints:
        px, top = post(x, y, 10 * SS)
        pic.polygon([(px + SS * 0.6, top), (px + 6 * SS, top + 2 * SS), (px + SS * 0.6, top + 4 * SS)],
                    (0.95, 0.95, 0.95))
    # The finish: a taller post with a chequered flag, 3 x 2 squares.
    if shape.finish:
        px, top = post(shape.finish[0], shape.finish[1], 22 * SS)
        sq = 3 * SS
        for i in range(4):
            for j in range(3):
                c = (0.08, 0.08, 0.08) if (i + j) % 2 else (0.97, 0.97, 0.97)
                x0 = px - 4 * sq + i * sq
                pic.rect(x0, top + j * sq, x0 + sq, top + (j + 1) * sq, c)
    return pic.averaged(SS)


def thumbnail_png(tree):
    """The PNG file's bytes for the level in this tree."""
    return png_bytes(WIDTH, HEIGHT, draw(LevelShape(tree)))


def write_thumbnail(number, tree):
    path = os.path.join(DATA, "textures", f"level_{number}.png")
    with open(path, "wb") as out:
        out.write(thumbnail_png(tree))
    return path


def main(argv):
    for n in [int(a) for a in argv] or range(1, 21):
        with open(os.path.join(DATA, "templates", f"Level{n}.json")) as f:
            write_thumbnail(n, json.load(f))
        print(f"textures/level_{n}.png")


if __name__ == "__main__":
    main(sys.argv[1:])
