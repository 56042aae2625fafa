"""The scenery around a course: props behind it on a backdrop ground apron, a crowd and flags
at the finish, and a foreground row of tufts, stones and posts in front of it. Everything here
is drawn only (no colliders), so it never changes a ride.

The props are models made by tools/assetgen (data/meshes/prop_*.json), each standing with its
base at y = 0 and centred on x = 0, z = 0; their sizes are read from the files, so a prop keeps
its feet on the ground whatever the generator makes of it."""
import json
import math
import os

from kit import DATA, apron, model_prop, r

RIDING = 2.5  # |z| below this is the course's own strip: no prop reaches into it
APRON_BANDS = [2.5, 6.0, 16.0]  # the backdrop ground runs from z = 2.5 to 16, in these bands
FG_MARGIN = 2.0  # a foreground prop's top stays at least this far below the surface line
PIECE = 40.0  # the drawn grounds come in pieces this long
NEAR_PIECE = 10.0  # ... the nearest band in shorter ones, its front face reaching less far down

# Per look: the props behind the course, as (model, weight, scale range, depth range, yaw range
# in degrees). Flat things (fences, signs, boards) keep facing the camera: small yaw only.
BEHIND = {
    "meadow": [("prop_tree1", 3, (0.8, 1.3), (4, 25), 180), ("prop_tree2", 3, (0.8, 1.3), (5, 25), 180),
               ("prop_tree3", 2, (0.9, 1.3), (6, 25), 180), ("prop_bush1", 3, (0.7, 1.3), (3, 14), 180),
               ("prop_bush2", 2, (0.7, 1.3), (3, 14), 180), ("prop_rock1", 2, (0.6, 1.4), (3, 20), 180),
               ("prop_fence", 2, (1.0, 1.0), (3, 8), 8), ("prop_haybale", 2, (0.9, 1.1), (4, 16), 40)],
    "desert": [("prop_saguaro1", 3, (0.8, 1.3), (4, 25), 180), ("prop_saguaro2", 3, (0.8, 1.3), (4, 25), 180),
               ("prop_rock2", 3, (0.6, 1.5), (3, 20), 180), ("prop_mesa", 2, (0.8, 1.4), (16, 26), 20),
               ("prop_deadbush", 3, (0.7, 1.3), (3, 14), 180), ("prop_drum", 2, (1.0, 1.0), (3, 10), 180),
               ("prop_warnsign", 1, (1.0, 1.0), (3, 8), 10)],
    "night": [("prop_lamppost", 6, (1.0, 1.1), (3.5, 20), 0), ("prop_cone", 2, (1.0, 1.2), (3, 8), 180),
              ("prop_pylon", 2, (0.9, 1.1), (12, 26), 10), ("prop_barrier", 3, (1.0, 1.0), (3, 10), 8),
              ("prop_billboard", 2, (0.9, 1.2), (8, 22), 10), ("prop_quarryrock", 2, (0.7, 1.5), (5, 24), 180)],
    "snow": [("prop_pine1", 3, (0.8, 1.3), (4, 25), 180), ("prop_pine2", 3, (0.8, 1.3), (4, 25), 180),
             ("prop_pine3", 2, (0.9, 1.4), (6, 25), 180), ("prop_snowrock", 3, (0.6, 1.4), (3, 20), 180),
             ("prop_snowman", 1, (0.9, 1.1), (3, 8), 30), ("prop_skifence", 2, (1.0, 1.0), (3, 8), 8),
             ("prop_slalomflag", 2, (1.0, 1.0), (3, 7), 10)],
}

# Per look: the foreground row, as (model, weight, scale range).
FRONT = {
    "meadow": [("prop_fg_tuft", 5, (0.8, 1.1)), ("prop_fg_stone", 2, (0.7, 1.0)), ("prop_fg_post", 1, (0.9, 1.0))],
    "desert": [("prop_fg_drytuft", 3, (0.8, 1.1)), ("prop_fg_sandstone", 3, (0.7, 1.0))],
    "night": [("prop_fg_bollard", 2, (0.9, 1.0)), ("prop_fg_stone", 3, (0.7, 1.0)), ("prop_fg_drytuft", 1, (0.8, 1.0))],
    "snow": [("prop_fg_snow", 4, (0.8, 1.1)), ("prop_fg_stone", 1, (0.7, 1.0)), ("prop_fg_post", 1, (0.9, 1.0))],
}

# Rows behind the course: (depth range, mean spacing along x in metres). Farther rows are seen
# over a wider stretch of course, so they are sparser for the same count on the screen.
ROWS = [((3.0, 7.0), 8.0), ((7.0, 15.0), 13.0)]
FRONT_SPACING = 14.0

_bounds = {}


def bounds(model):
    """The model's box, ((minx, miny, minz), (maxx, maxy, maxz)), read from its file."""
    if model not in _bounds:
        path = os.path.join(DATA, "meshes", model + ".json")
        with open(path) as f:
            tris = json.load(f)["triangles"]
        xs = [t[i] for t in tris for i in (0, 3, 6)]
        ys = [t[i] for t in tris for i in (1, 4, 7)]
        zs = [t[i] for t in tris for i in (2, 5, 8)]
        _bounds[model] = ((min(xs), min(ys), min(zs)), (max(xs), max(ys), max(zs)))
    return _bounds[model]


def reach(model, yaw_range):
    """How far the model reaches from its centre in x and in z, for any yaw it may be given."""
    (x0, _, z0), (x1, _, z1) = bounds(model)
    if yaw_range == 0:
        return max(-x0, x1), max(-z0, z1)
    radius = max(math.hypot(a, b) for a in (x0, x1) for b in (z0, z1))
    if yaw_range >= 45:
        return radius, radius
    a = math.radians(yaw_range)
    hx, hz = max(-x0, x1), max(-z0, z1)
    return hx * math.cos(a) + hz * math.sin(a), hz * math.cos(a) + hx * math.sin(a)


def smoothed(line, x0, x1, step=2.0, half=10.0):
    """The course's surface line sampled every `step` metres and averaged over +-`half` metres:
    the backdrop ground follows the course's hills but not its lips, pits and steps."""
    xs = [x0 + i * step for i in range(int((x1 - x0) / step) + 1)]
    raw = [line(x) for x in xs]
    n = int(half / step)
    out = []
    for i, x in enumerate(xs):
        window = raw[max(0, i - n):i + n + 1]
        out.append((x, sum(window) / len(window)))
    return out


def height_on(points, x):
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        if ax <= x <= bx:
            return ay if bx == ax else ay + (by - ay) * (x - ax) / (bx - ax)
    return points[0][1] if x < points[0][0] else points[-1][1]


def lowest(points_or_line, x0, x1, step=0.2):
    """The lowest height of a line (a function of x, or points) from x0 to x1."""
    f = points_or_line if callable(points_or_line) else (lambda x: height_on(points_or_line, x))
    n = max(1, math.ceil((x1 - x0) / step))
    return min(f(x0 + (x1 - x0) * i / n) for i in range(n + 1))


def pick(rng, table):
    total = sum(entry[1] for entry in table)
    v = rng.uniform(0, total)
    for entry in table:
        v -= entry[1]
        if v <= 0:
            return entry
    return table[-1]


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(p + (q - p) * t):02x}" for p, q in zip(ca, cb))


class Scenery:
    def __init__(self, look, rng, line, start, finish, end, ground_color, hill_color):
        self.look, self.rng, self.line = look, rng, line
        self.start, self.finish, self.end = start, finish, end
        self.apron_line = smoothed(line, start, end)
        self.ground_color, self.hill_color = ground_color, hill_color
        self.count = {}

    def name(self, model):
        kind = model[len("prop_"):].rstrip("0123456789").replace("_", " ").title().replace(" ", "")
        self.count[kind] = self.count.get(kind, 0) + 1
        return f"{kind}{self.count[kind]}"

    def behind(self, model, x, z, scale, yaw):
        """A prop standing on the apron at (x, z), sunk to the lowest ground under its foot."""
        hx, _ = reach(model, 0)
        foot = hx * scale * 0.6
        y = lowest(self.apron_line, x - foot, x + foot) - 0.05
        return model_prop(self.name(model), model, x, y, z, scale, yaw, layer=-20)

    def rows(self):
        nodes = []
        for (z_lo, z_hi), spacing in ROWS:
            x = self.start + 12 + self.rng.uniform(0, spacing)
            while x < self.end - 12:
                model, _, (s_lo, s_hi), (d_lo, d_hi), yaw_range = pick(self.rng, self.table_for(z_lo, z_hi))
                s = self.rng.uniform(s_lo, s_hi)
                _, hz = reach(model, yaw_range)
                lo = max(z_lo, d_lo, RIDING + hz * s + 0.2)
                hi = min(z_hi, d_hi)
                if lo <= hi and not (self.finish - 14 < x < self.finish + 14 and lo < 8):
                    z = self.rng.uniform(lo, hi)
                    yaw = self.rng.uniform(-yaw_range, yaw_range)
                    nodes.append(self.behind(model, x, z, s, yaw))
                x += spacing * self.rng.uniform(0.5, 1.5)
        return nodes

    def table_for(self, z_lo, z_hi):
        table = [e for e in BEHIND[self.look] if e[3][0] < z_hi and e[3][1] > z_lo]
        return table or BEHIND[self.look]

    def finish_area(self):
        """A crowd in rows behind the finish line, under flags, and a banner across the back."""
        nodes = []
        crowds = ["prop_crowd1", "prop_crowd2", "prop_crowd3"]
        for row, z in enumerate((4.2, 6.0)):
            x = self.finish - 12 + row * 1.5
            while x < self.finish + 12:
                model = crowds[self.rng.randrange(len(crowds))]
                if abs(x - self.finish) > 2.5 or row > 0:
                    nodes.append(self.behind(model, x, z, self.rng.uniform(0.95, 1.05), self.rng.uniform(-8, 8)))
                x += reach(model, 0)[0] * 2 + self.rng.uniform(0.2, 1.0)
        nodes.append(self.behind("prop_banner", self.finish + 9.0, 9.0, 1.0, 0))
        for i, dx in enumerate((-13, -8, 8, 13)):
            nodes.append(self.behind(f"prop_flag{i % 3 + 1}", self.finish + dx, 3.4, self.rng.uniform(0.9, 1.1), 0))
        return nodes

    def front(self):
        """The foreground row: mounds with tufts, stones and posts whose tops stay below the
        course's surface line at their x, so they show below the ground's front edge and never
        in front of the rider; their bodies reach below the bottom of the screen."""
        nodes = []
        x = self.start + 10 + self.rng.uniform(0, FRONT_SPACING)
        while x < self.end - 10:
            model, _, (s_lo, s_hi) = pick(self.rng, FRONT[self.look])
            s = self.rng.uniform(s_lo, s_hi)
            height = bounds(model)[1][1]
            hx, hz = reach(model, 25)
            top = lowest(self.line, x - hx * s - 0.2, x + hx * s + 0.2) - FG_MARGIN - self.rng.uniform(0, 0.6)
            z = -self.rng.uniform(RIDING + hz * s + 0.4, RIDING + hz * s + 2.2)
            nodes.append(model_prop(self.name(model), model, x, top - height * s, z, s, self.rng.uniform(-20, 20),
                                    layer=10))
            x += FRONT_SPACING * self.rng.uniform(0.6, 1.4)
        return nodes

    def pieces(self, name, line, color, z, depth, layer, below, turned=False, length=None):
        """A drawn ground in pieces of about PIECE metres: the display drops the pieces out of
        view, and each piece's front face reaches only `below(x0, x1, low)` metres under
        its own lowest point (`low`), not under the whole level's."""
        nodes, i = [], 0
        while i < len(line) - 1:
            j = i
            while j < len(line) - 1 and line[j + 1][0] - line[i][0] <= (length or PIECE):
                j += 1
            j = max(j, i + 1)
            part = line[i:j + 1]
            thickness = below(part[0][0], part[-1][0], min(y for _, y in part))
            nodes.append(apron(f"{name}{len(nodes) + 1}", [[r(x), r(y)] for x, y in part], color, z, depth,
                               thickness=r(thickness, 2), layer=layer, turned=turned))
            i = j
        return nodes

    def nodes(self):
        # The backdrop comes in bands of depth as well as in pieces along the course: a triangle
        # reaching far back is a long sliver on the screen, and the display pays for the box
        # around each triangle it fills. Only the nearest band's front face can show (where the
        # course dips below the backdrop, as a pit's far wall); it reaches down to the course's
        # lowest point there. The bands behind it are turned about, their front faces away from
        # the camera, so those hidden faces cost nothing to draw.
        def behind_face(x0, x1, low):
            return max(0.5, low - lowest(self.line, x0, x1) + 0.5)

        color = mix(self.ground_color, self.hill_color, 0.3)
        ground = []
        for i, (z0, z1) in enumerate(zip(APRON_BANDS, APRON_BANDS[1:])):
            ground += self.pieces(f"Apron{i + 1}_", self.apron_line, color, (z0 + z1) / 2, z1 - z0, -21,
                                  behind_face if i == 0 else (lambda x0, x1, low: 0.0), turned=i > 0,
                                  length=NEAR_PIECE if i == 0 else PIECE)
        return ground + [{"name": "Behind", "children": self.rows() + self.finish_area()},
                         {"name": "Front", "children": self.front()}]
