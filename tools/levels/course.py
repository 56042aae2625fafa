"""Course sections for Flipline's levels, on top of kit.py: a Course walks along +x, extending
one ground line and dropping obstacles, props, movers, checkpoints and autopilot hints as it
goes, so a level reads as a list of sections. Heights are in metres, speeds in metres per
second; the bike tops out near 19 m/s on the flat."""
import math
import random

from kit import (LOOKS, Terrain, block, checkpoint, crate, finish_line, ground, hud_accent, mover, r, ramp, sign,
                 sky)
from scenery import Scenery

# Colours per look: blocks and walls, planks, props, movers, sign boards, the start gate.
PALETTES = {
    "meadow": {"block": "#8d8f94", "plank": "#9a6b3f", "prop": "#b07a3c", "mover": "#d94848",
               "sign": "#ffcc33", "flag": "#f0f0f0", "deco": "#3f7d36"},
    "desert": {"block": "#b5703e", "plank": "#7b4a26", "prop": "#d9a35f", "mover": "#4f6fd9",
               "sign": "#ff6a3d", "flag": "#fff2d6", "deco": "#6f8f3a"},
    "night": {"block": "#2d3350", "plank": "#5a4b8a", "prop": "#3fd0c0", "mover": "#ff3fa4",
              "sign": "#7df0ff", "flag": "#d0f8ff", "deco": "#5c2d7a"},
    "snow": {"block": "#8fa3b8", "plank": "#6b4a35", "prop": "#c7e3f2", "mover": "#ff4d6d",
             "sign": "#ff4d6d", "flag": "#ffffff", "deco": "#2f5d4a"},
}

# What the tyres throw up on each look: the dust (brown dirt, pale sand, grey gravel, white
# powder) and the stones a hard landing kicks out.
DUST = {"meadow": ("#8a6a48", "#3b2f24"), "desert": ("#e8d5a8", "#8a6a45"),
        "night": ("#8e9298", "#303236"), "snow": ("#f4f8fc", "#56606c")}


def surface_dust(look):
    dust, stones = DUST[look]
    return {"type": "SurfaceDust", "color": dust, "stoneColor": stones}


def hint(name, x, length, max_speed=0.0, min_speed=0.0, flip=""):
    """A stretch where the autopilot rides slower or flips as asked (players never see it)."""
    c = {"type": "AutopilotHint", "length": r(length)}
    if max_speed:
        c["maxSpeed"] = max_speed
    if min_speed:
        c["minSpeed"] = min_speed
    if flip:
        c["flip"] = flip
    return {"name": name, "position": [r(x), 0, 0], "components": [c]}


class Course:
    def __init__(self, number, look, seed=None, friction=0.9):
        self.number = number
        self.look = look
        self.pal = PALETTES[look]
        self.rng = random.Random(seed if seed is not None else number * 7919)
        self.t = Terrain(-40.0, 0.0).flat(55)  # the start: flat from x = -40 to x = 15
        self.friction = friction
        self.objects = []
        self.counts = {}
        self.checkpoints = []

    # --- bookkeeping -------------------------------------------------------------------------
    def name(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return f"{kind}{self.counts[kind]}"

    @property
    def x(self):
        return self.t.end[0]

    @property
    def y(self):
        return self.t.end[1]

    def add(self, *nodes):
        self.objects.extend(nodes)
        return self

    def hint(self, x, length, max_speed=0.0, min_speed=0.0, flip=""):
        return self.add(hint(self.name("Hint"), x, length, max_speed, min_speed, flip))

    def sign(self, dx=0.0, color=None):
        return self.add(sign(self.name("Sign"), self.x + dx, self.y, color or self.pal["sign"]))

    # --- ground ------------------------------------------------------------------------------
    def flat(self, length):
        self.t.flat(length)
        return self

    def slope(self, length, rise):
        """A straight slope, eased in and out so the wheels roll onto it."""
        ease = min(6.0, length / 4)
        self.t.arc(ease, rise * ease / length / 2, steps=4, ease="in")
        self.t.slope(length - 2 * ease, rise * (1 - ease / length))
        self.t.arc(ease, rise * ease / length / 2, steps=4, ease="out")
        return self

    def hill(self, length, height, top=0.0):
        """Up and over a rounded hill (S-curves), with an optional flat top."""
        self.t.arc(length / 2, height, steps=10, ease="both")
        if top:
            self.t.flat(top)
        self.t.arc(length / 2, -height, steps=10, ease="both")
        return self

    def rollers(self, count, length, height):
        for _ in range(count):
            self.t.bump(length, height, steps=10)
        return self

    def dip(self, length, depth):
        self.t.arc(length / 2, -depth, steps=10, ease="both")
        self.t.arc(length / 2, depth, steps=10, ease="both")
        return self

    def checkpoint(self, run_in=6.0, run_out=10.0):
        """A checkpoint on flat ground (a respawned bike starts upright there)."""
        self.flat(run_in)
        self.checkpoints.append(self.x)
        self.add(checkpoint(self.name("Checkpoint"), self.x, self.y, self.pal["flag"]))
        return self.flat(run_out)

    # --- jumps -------------------------------------------------------------------------------
    def kicker(self, length, rise, gap=0.0, pit=3.0, land_drop=0.0, land_length=14.0, flip="", max_speed=0.0,
               min_speed=0.0):
        """A lip that throws the bike: `gap` metres of pit after it (0 for none), then a landing
        ramp that starts `land_drop` below the lip and eases down to flat ground."""
        x0, y0 = self.x, self.y
        self.t.arc(length, rise, steps=10, ease="in")
        lip_x, lip_y = self.t.end
        top = lip_y - land_drop
        if gap > 0:
            floor = min(y0, top) - pit
            self.t.to(lip_x + 0.3, floor)
            self.t.flat(gap - 0.6)
            self.t.to(self.x + 0.3, top)
        else:
            self.t.to(lip_x + 0.3, top)
        self.t.arc(land_length, (y0 - land_drop) - top, steps=12, ease="out")
        if flip or max_speed or min_speed:
            self.hint(x0 - 30, 30 + length + gap + land_length, max_speed, min_speed, flip)
        return self

    def table(self, length, rise, top, land_length=12.0, flip=""):
        """A table-top: up a kicker, across a flat top, down a landing slope; no pit to fear."""
        x0 = self.x
        self.t.arc(length, rise, steps=10, ease="in")
        self.t.to(self.x + 0.3, self.y)
        self.t.flat(top)
        self.t.arc(land_length, -rise, steps=12, ease="out")
        if flip:
            self.hint(x0 - 30, 30 + length + top + land_length, flip=flip)
        return self

    def drop(self, height, land_length=10.0):
        """A ledge: the ground falls away and a landing slope catches the bike below."""
        self.t.to(self.x + 0.3, self.y - height * 0.35)
        self.t.arc(land_length, -height * 0.65, steps=10, ease="out")
        return self

    # --- climbing ----------------------------------------------------------------------------
    def steps(self, count, rise, tread, max_speed=0.0, bevel=None):
        """Steps up, each with a short chamfer on its edge so a wheel can climb it."""
        x0 = self.x
        bevel = rise * 1.2 if bevel is None else bevel
        for _ in range(count):
            self.t.to(self.x + bevel, self.y + rise).flat(tread)
        if max_speed:
            self.hint(x0 - 15, 15 + count * tread, max_speed)
        return self

    def wall(self, height, run=None):
        """A steep bank to ride up onto a plateau."""
        run = run if run is not None else height * 1.2
        self.t.arc(run, height, steps=10, ease="both")
        return self

    # --- things on the ground ----------------------------------------------------------------
    def crates(self, count, spacing=1.2, size=0.5, dx=0.0, mass=0.3, max_speed=7.0):
        """Light loose crates lying in the way: ridden into, they fly off and come back later."""
        x = self.x + dx
        for i in range(count):
            self.add(crate(self.name("Crate"), x + i * spacing, self.y, size=size, mass=mass, color=self.pal["prop"]))
        if max_speed:
            self.hint(x - 25, 27 + count * spacing, max_speed)
        return self

    def crate_stack(self, dx=0.0, size=0.5, mass=0.3, max_speed=7.0):
        x, y = self.x + dx, self.y
        for i, (cx, cy) in enumerate([(0, 0), (size * 1.05, 0), (size * 0.52, size)]):
            self.add(crate(self.name("Crate"), x + cx, y + cy, size=size, mass=mass, color=self.pal["prop"]))
        if max_speed:
            self.hint(x - 25, 28 + size * 2, max_speed)
        return self

    def plank_ramp(self, length, angle, platform, drop_length=8.0):
        """An untagged plank up onto a block platform, then off its far edge back to the ground."""
        a = math.radians(angle)
        x, y = self.x, self.y
        h = math.sin(a) * length
        run = math.cos(a) * length
        self.add(ramp(self.name("Plank"), x, y, length, angle, self.pal["plank"]))
        self.add(block(self.name("Platform"), x + run + platform / 2 - 0.05, y, platform, h, self.pal["block"]))
        self.flat(run + platform + drop_length)
        return self

    def box(self, dx, w, h, dy=0.0):
        """A solid block standing on the ground ahead (to ride over, or under when raised)."""
        return self.add(block(self.name("Block"), self.x + dx + w / 2, self.y + dy, w, h, self.pal["block"]))

    # --- moving obstacles --------------------------------------------------------------------
    def gate(self, dx, mode, speed, low=1.0, high=5.0, w=0.8, h=3.0, offset=0.0, max_speed=8.0):
        """A block that moves up and down across the way; the rider passes while it is up."""
        x, y = self.x + dx, self.y
        pts = [(x, y + low + h / 2), (x, y + high + h / 2)]
        node = mover(self.name("Gate"), pts, mode, speed, w, h, self.pal["mover"], offset)
        if mode == 2:
            node["components"][0]["closed"] = True  # in loop mode it goes up and comes back down
        self.add(node)
        self.hint(x - 25, 28, max_speed)
        return self

    def sweeper(self, dx, speed, radius=2.0, height=1.0, size=0.9, offset=0.0, max_speed=8.0):
        """A block that circles over the way (loop mode), down to rider height at its lowest."""
        cx, cy = self.x + dx, self.y + height + radius + size / 2
        pts = []
        for i in range(8):
            a = -math.pi / 2 + i * 2 * math.pi / 8
            pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
        node = mover(self.name("Sweeper"), pts, 2, speed, size, size, self.pal["mover"], offset)
        node["components"][0]["closed"] = True
        self.add(node)
        self.hint(cx - 25, 28, max_speed)
        return self

    def bridge_pit(self, speed, width=4.0, depth=3.0, deck=0.5, max_speed=10.0):
        """A pit with a bridge deck that rises out of it once (over 1 / speed seconds from the
        start of the level) and stays level with the ground: come early and there is no way over."""
        x, y = self.x, self.y
        w = width + 0.3
        pts = [(x + width / 2, y - depth + deck / 2), (x + width / 2, y - deck / 2)]
        self.add(mover(self.name("Bridge"), pts, 1, speed, w, deck, self.pal["mover"]))
        self.t.to(x + 0.05, y - depth).flat(width - 0.1).to(x + width, y)
        self.hint(x - 40, 40 + width + 10, max_speed)
        return self

    # --- the end -----------------------------------------------------------------------------
    def finish(self, run_in=20.0, run_out=70.0):
        # The run-out is long enough for the bike to stop on its locked rear wheel from top
        # speed (about 40 m from its speed at the line), so a finished rider never rolls off the world's end.
        self.flat(run_in)
        self.finish_x = self.x
        self.add(finish_line("FinishLine", self.x, self.y))
        self.flat(run_out)
        return self

    def ground_y(self, x):
        pts = self.t.points
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x0 <= x <= x1:
                return y0 if x1 == x0 else y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return pts[-1][1]

    def scenery(self):
        """What stands around the course and says where the level is: props behind it on a
        backdrop ground, a crowd at the finish, a foreground row in front. Drawn only. The group
        under "Scenery" is named after the look, which levelcheck reports as the level's theme."""
        _, _, hills, ground_color, _ = LOOKS[self.look]
        start, end = self.t.points[0][0], self.t.points[-1][0]
        nodes = Scenery(self.look, self.rng, self.ground_y, start, self.finish_x, end, ground_color, hills).nodes()
        return {"name": "Scenery", "children": [{"name": self.look.title(), "children": nodes}]}

    def level(self):
        top, bottom, hills, ground_color, accent = LOOKS[self.look]
        ground_node = ground("Ground", self.t, ground_color, friction=self.friction, look=self.look)
        ground_node["components"].append(surface_dust(self.look))
        return {"name": f"Level{self.number}", "tag": "Level",
                "children": [{"template": "LevelKit", "name": "Kit", "position": [0, 0, 0],
                              "overrides": hud_accent(self.look)},
                             sky(self.look, seed=self.number),
                             ground_node, self.scenery()] + self.objects}

    def length(self):
        return self.finish_x
