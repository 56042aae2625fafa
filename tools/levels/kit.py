"""Building blocks for Flipline's level files: ground given as a polyline (with helpers for
ramps, arcs and gaps), obstacles, checkpoints, props, moving obstacles, and the level kit.

Every function returns a plain dict in the game's data format; a level script puts them in a
tree and writes it with write_json."""
import json
import math
import os

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
PLANE = 56  # rigid-body constraints: freeze position z, rotation x and y


def write_json(relpath, tree):
    path = os.path.join(DATA, relpath)
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def r(v, nd=3):
    return round(v, nd)


# --- Terrain -----------------------------------------------------------------------------------

class Terrain:
    """A ground line built left to right. Each call continues from the last point."""

    def __init__(self, x=-30.0, y=0.0):
        self.points = [(x, y)]

    @property
    def end(self):
        return self.points[-1]

    def to(self, x, y):
        self.points.append((float(x), float(y)))
        return self

    def flat(self, length):
        x, y = self.end
        return self.to(x + length, y)

    def slope(self, length, rise):
        x, y = self.end
        return self.to(x + length, y + rise)

    def arc(self, length, rise, steps=8, ease="in"):
        """A curve over `length` that gains `rise`: ease "in" starts flat and ends steep (a
        kicker's lip), "out" starts steep and ends flat (a landing), "both" is an S."""
        x0, y0 = self.end
        for i in range(1, steps + 1):
            t = i / steps
            if ease == "in":
                f = 1 - math.cos(t * math.pi / 2)
            elif ease == "out":
                f = math.sin(t * math.pi / 2)
            else:
                f = (1 - math.cos(t * math.pi)) / 2
            self.to(x0 + length * t, y0 + rise * f)
        return self

    def bump(self, length, height, steps=10):
        x0, y0 = self.end
        for i in range(1, steps + 1):
            t = i / steps
            self.to(x0 + length * t, y0 + height * math.sin(t * math.pi))
        return self

    def steps_up(self, count, rise, tread):
        for _ in range(count):
            x, y = self.end
            self.to(x + 0.05, y + rise).flat(tread)
        return self

    def pieces(self):
        return [[r(x), r(y)] for x, y in self.points]


# The ground's texture for each look (made by tools/assetgen): the band under the surface line,
# 6 m of ground across and 3 m deep, with the lip, dirt and strata. Below the band the front face
# is the strip's own colour; the picture ends in the colour that face shows in the sun's shade
# (GROUND_DEEP, the same as the generator's), so the two meet without an edge.
GROUND_TEXTURES = {look: f"textures/ground_{look}.png" for look in ("meadow", "desert", "night", "snow")}
GROUND_TILE = [6, 3]
GROUND_DEEP = {"meadow": "#34231a", "desert": "#7a4a2e", "night": "#1e2028", "snow": "#38353f"}
FRONT_LIGHT = 0.64  # how much light the front face gets: the renderer's shading of a face toward -z


def unlit(hex_color, light):
    """The colour that shows as hex_color once lit by `light`."""
    rgb = [int(hex_color[k:k + 2], 16) for k in (1, 3, 5)]
    return "#" + "".join(f"{min(255, round(c / light)):02x}" for c in rgb)


def ground(name, terrain, color, depth=5.0, thickness=30.0, tag="Ground", friction=0.9, look=None):
    """The course's ground, drawn in the ground's layer behind what stands on it. With a look it
    wears that look's texture on its front face: `color` is then its top's colour, and the front
    below the band carries on in the band's deepest colour."""
    pts = terrain.pieces() if isinstance(terrain, Terrain) else terrain
    mesh = {"type": "MeshRenderer", "shape": "groundStrip", "points": pts, "depth": depth,
            "thickness": thickness, "color": color, "drawLayer": -10}
    if look is not None:
        mesh.update({"color": "#ffffff", "topColor": color, "frontColor": unlit(GROUND_DEEP[look], FRONT_LIGHT),
                     "texture": GROUND_TEXTURES[look], "textureTile": GROUND_TILE})
    return {"name": name, "tag": tag, "layer": "Ground",
            "components": [
                {"type": "GroundStrip", "points": pts, "depth": depth, "thickness": thickness, "friction": friction},
                mesh]}


# --- Solid things --------------------------------------------------------------------------------

def block(name, x, y, w, h, color, rot=0.0, tag=None, depth=2.0, friction=0.8):
    """A solid box standing with its bottom centre at (x, y) (before rotation)."""
    node = {"name": name, "position": [r(x), r(y + h / 2), 0], "rotation": [0, 0, rot],
            "components": [
                {"type": "BoxCollider", "size": [w, h, depth], "friction": friction},
                {"type": "MeshRenderer", "shape": "box", "size": [w, h, depth], "color": color}]}
    if tag:
        node["tag"] = tag
    return node


def ramp(name, x, y, length, angle, color, thickness=0.3, tag=None):
    """A plank ramp rising at `angle` degrees from (x, y); untagged, so it is not ground."""
    a = math.radians(angle)
    cx = x + math.cos(a) * length / 2 + math.sin(a) * thickness / 2
    cy = y + math.sin(a) * length / 2 - math.cos(a) * thickness / 2
    node = {"name": name, "position": [r(cx), r(cy), 0], "rotation": [0, 0, angle],
            "components": [
                {"type": "BoxCollider", "size": [length, thickness, 2.5], "friction": 0.9},
                {"type": "MeshRenderer", "shape": "box", "size": [length, thickness, 2.5], "color": color}]}
    if tag:
        node["tag"] = tag
    return node


def crate(name, x, y, size=0.8, mass=1.5, color="#b07a3c"):
    """A loose prop that puts itself back every 5 seconds."""
    return {"name": name, "position": [r(x), r(y + size / 2), 0], "layer": "Props",
            "components": [
                {"type": "RigidBody", "mass": mass, "constraints": PLANE},
                {"type": "BoxCollider", "size": [size, size, size], "friction": 0.7},
                {"type": "MeshRenderer", "shape": "box", "size": [size, size, size], "color": color},
                {"type": "ResetDynamicObject"}]}


def mover(name, points, mode, speed, w, h, color, offset=0.0, shape="box"):
    """An obstacle on a spline: mode 2 loop, 4 ping-pong, 1 once. Kinematic, so it pushes."""
    rail = {"name": name + "Rail", "components": [{"type": "Spline", "points": [[r(a), r(b), 0] for a, b in points],
                                                  "faceAlongPath": False}]}
    obstacle = {"name": name, "position": [points[0][0], points[0][1], 0],
                "components": [
                    {"type": "RigidBody", "isKinematic": True, "mass": 20, "constraints": PLANE},
                    {"type": "BoxCollider", "size": [w, h, 2.0]},
                    {"type": "MeshRenderer", "shape": shape, "size": [w, h, 2.0], "color": color},
                    {"type": "SplineAnimator", "spline": "..",
                     "wrapMode": mode, "speed": speed, "offSet": offset}]}
    # The obstacle hangs below its rail, whose spline it follows.
    rail["children"] = [obstacle]
    return rail


def checkpoint(name, x, y, color="#f0f0f0"):
    """A gate the rider passes: a trigger tall enough for the whole bike, and a marker that
    reads from afar: a tall striped pole on a foot with a big flag, which turns green once the
    rider has passed."""
    def part(part_name, pos, size, part_color):
        return {"name": part_name, "position": list(pos),
                "components": [{"type": "MeshRenderer", "shape": "box", "size": list(size), "color": part_color}]}

    pole = [part(f"Stripe{i}", (0, 0.3 + i * 0.6, 1.4), (0.16, 0.6, 0.16), "#f2f2f2" if i % 2 else "#d23c3c")
            for i in range(8)]
    return {"name": name, "tag": "Checkpoint", "position": [r(x), r(y), 0],
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.0, 0], "size": [1.0, 4.0, 3.0]},
                {"type": "AudioSource", "clip": "sounds/checkpoint.wav", "playOnAwake": False, "volume": 0.8},
                {"type": "Checkpoint", "motorcyclePrefab": "Motorcycle", "objectToChangeColor": "./Flag"}],
            "children": [
                part("Foot", (0, 0.08, 1.4), (0.7, 0.16, 0.7), "#3b3b3b"),
                part("Flag", (0.86, 4.25, 1.4), (1.6, 1.0, 0.06), color),
                part("Cap", (0, 4.9, 1.4), (0.26, 0.2, 0.26), "#3b3b3b"),
            ] + pole}


def finish_line(name, x, y):
    """The finish: a trigger across the course under a chequered banner."""
    squares = []
    for i in range(8):
        for j in range(2):
            squares.append({"name": f"Square{i}{j}", "position": [-1.4 + i * 0.4, 4.3 + j * 0.4, 1.5],
                            "components": [{"type": "MeshRenderer", "shape": "box", "size": [0.4, 0.4, 0.06],
                                            "color": "#111111" if (i + j) % 2 else "#f5f5f5"}]})
    return {"name": name, "tag": "Finish", "position": [r(x), r(y), 0],
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.5, 0], "size": [1.0, 5.0, 3.0]},
                {"type": "FinishedLine"}],
            "children": [
                {"name": "PostNear", "position": [-1.7, 2.4, 1.5],
                 "components": [{"type": "MeshRenderer", "shape": "box", "size": [0.15, 4.8, 0.15], "color": "#d0d0d0"}]},
                {"name": "PostFar", "position": [1.7, 2.4, 1.5],
                 "components": [{"type": "MeshRenderer", "shape": "box", "size": [0.15, 4.8, 0.15], "color": "#d0d0d0"}]},
            ] + squares}


def sign(name, x, y, color="#ffcc33", h=1.4):
    return {"name": name, "position": [r(x), r(y), 2.2],
            "children": [
                {"name": "Pole", "position": [0, h / 2, 0],
                 "components": [{"type": "MeshRenderer", "shape": "box", "size": [0.1, h, 0.1], "color": "#555555"}]},
                {"name": "Board", "position": [0, h, 0], "rotation": [0, 0, 45],
                 "components": [{"type": "MeshRenderer", "shape": "box", "size": [0.6, 0.6, 0.05], "color": color}]}]}


# --- The pieces every level carries -----------------------------------------------------------

# Texts over the world carry a soft dark copy under them, so they read on a bright sky or snow
# as well as on the night.
TEXT_SHADOW = "#0000008c"
# The head-up display's finish: its texts sit on rounded plates (instead of a shadow: a plate
# reads on any sky), its buttons are dark plates with a rim, both in the level's accent colour
# (each level sets its own, see hud_accent()); the meadow's until then. Each button's picture has
# its rim drawn in (hud_textures.py writes one per look), so the display draws one picture a
# button: the head-up display is drawn on every frame of a ride.
HUD_PLATE = "textures/hud_plate.png"
HUD_TEXTS = ("score text", "win text", "crash text", "flip popup", "checkpoint popup", "ride clock", "ride faults")
HUD_BUTTONS = ("MenuButton", "RestartButton", "PauseButton")


def hud_button_texture(look):
    return f"textures/hud_button_{look}.png"


def look_accent(look):
    return LOOKS[look][4]


def screen_text(name, text, anchor, pivot, offset, size, color="#ffffff", bold=True, align=None, enabled=True,
                scaled=False, plate=None):
    c = {"type": "ScreenText", "text": text, "fontSize": size, "bold": bold, "color": color, "anchor": anchor,
         "pivot": pivot, "pixelOffset": offset, "depth": 10}
    if plate:
        c.update({"background": HUD_PLATE, "backgroundColor": look_accent("meadow"), "backgroundPadding": list(plate)})
    else:
        c["shadowColor"] = TEXT_SHADOW
    if scaled:
        c["scaleWithCanvas"] = True
    if align is not None:
        c["alignment"] = align
    if not enabled:
        c["enabled"] = False
    return {"name": name, "components": [c]}


def touch_control(name, texture, anchor, inset):
    return {"name": name, "components": [{"type": "ScreenTexture", "texture": texture, "anchor": anchor,
                                          "pixelInset": inset, "color": [1, 1, 1, 0.6], "depth": 5}]}


def ui_button(name, texture, anchor, pivot, offset, size, label, on_press, tint=(255, 255, 255, 255), font=26):
    return {"name": name,
            "components": [{"type": "UITexture", "texture": texture, "tint": list(tint), "anchor": anchor,
                            "pivot": pivot, "offset": offset, "size": size, "onPress": on_press}],
            "children": [{"name": "Label", "components": [
                {"type": "UILabel", "text": label, "fontSize": font, "bold": True, "color": "#ffffff",
                 "anchor": anchor, "pivot": pivot, "offset": offset, "size": size, "depth": 1}]}]}


def hud_accent(look):
    """Overrides for a level's LevelKit instance: the head-up display's plates and buttons in the
    accent colour of the level's look."""
    return ([{"path": "InGameGUI/" + t, "component": "ScreenText", "fields": {"backgroundColor": look_accent(look)}}
             for t in HUD_TEXTS] +
            [{"path": f"InGameGUI/{b}", "component": "UITexture", "fields": {"texture": hud_button_texture(look)}}
             for b in HUD_BUTTONS])


def feedback_popups():
    """The head-up display's short messages: a landed flip (with its sting) and a passed
    checkpoint, each rising and fading at the top of the screen."""
    flip = screen_text("flip popup", "", [0.5, 1], [0.5, 1], [0, -104], 44, color="#ffe14d", enabled=False,
                       scaled=True, plate=(22, 4))
    flip["components"] += [{"type": "PopupText", "duration": 1.2, "hold": 0.4, "rise": 50},
                           {"type": "AudioSource", "clip": "sounds/flip.wav", "playOnAwake": False, "volume": 0.8}]
    passed = screen_text("checkpoint popup", "", [0.5, 1], [0.5, 1], [0, -232], 40, color="#6cff8a",
                         enabled=False, scaled=True, plate=(22, 4))
    passed["components"].append({"type": "PopupText", "duration": 1.4, "hold": 0.6, "rise": 40})
    return [flip, passed, ghost_gap()]


def ghost_gap():
    """The gap to the ghost at a checkpoint or the finish ("+0.42" behind, "−0.17" ahead), under
    the checkpoint's message, with a shadow instead of a plate so it reads on every look; the
    ghost race colours it."""
    gap = screen_text("ghost gap", "", [0.5, 1], [0.5, 1], [0, -296], 38, enabled=False, scaled=True)
    gap["components"].append({"type": "PopupText", "duration": 2.2, "hold": 1.4, "rise": 30})
    return gap


def ride_clock_texts():
    """The ride clock at the top in the middle, the faults (respawns at a checkpoint) under it."""
    clock = screen_text("ride clock", "0:00.00", [0.5, 1], [0.5, 1], [0, -18], 34, scaled=True, plate=(14, 2))
    clock["components"].append({"type": "RideClockText", "show": "time"})
    faults = screen_text("ride faults", "FAULTS 0", [0.5, 1], [0.5, 1], [0, -66], 20, color="#dfe8f7", scaled=True,
                         plate=(10, 2))
    faults["components"].append({"type": "RideClockText", "show": "faults"})
    return [clock, faults]


def ride_result():
    """The level-complete lines of a scene without the menu's own win screen: the time, the best
    time (or NEW BEST) and the medal, shown at the finish. The head-up display goes at the finish,
    so they have a canvas of their own."""
    text = screen_text("ride result", "", [0.5, 0.5], [0.5, 0.5], [0, 40], 34, color="#ffe14d", enabled=False,
                       scaled=True, plate=(36, 16))
    text["components"].append({"type": "RideResultText", "line": "all", "showOnFinish": True})
    return {"name": "RideResultGUI",
            "components": [{"type": "UICanvas", "referenceResolution": [840, 720], "matchWidthOrHeight": 1,
                            "fitInside": True}],
            "children": [text]}


# The pause panel: the menus' button art on a panel in the middle of the screen, over the ride.
PAUSE_BUTTONS = (("Resume", "RESUME", "Resume", (48, 170, 90, 255)),
                 ("Restart", "RESTART", "Restart", (240, 140, 40, 255)),
                 ("Checkpoint", "LAST CHECKPOINT", "LastCheckpoint", (40, 120, 220, 255)),
                 ("Levels", "LEVELS", "Levels", (90, 98, 112, 255)),
                 ("Settings", "SETTINGS", "Settings", (90, 98, 112, 255)))
PAUSE_FIRST_Y = 110
PAUSE_STEP = 72


def pause_panel():
    """The panel a paused ride shows (PausePanel on the InGameGUI shows it and stacks the buttons
    it shows from the top), hidden until then."""
    def widget(name, texture, tint, offset, size, depth, press=None):
        return {"name": name, "components": [{"type": "UITexture", "texture": texture, "tint": list(tint),
                                              "anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "offset": list(offset),
                                              "size": list(size), "depth": depth, "onPress": press or []}]}
    # The panel art's fill is a grey of 0.6, which the tint multiplies.
    children = [widget("Dim", None, (8, 12, 20, 150), (0, 0), (2400, 1400), 20),
                widget("Panel", "textures/panel.png", (27, 37, 60, 230), (0, -20), (420, 500), 21),
                {"name": "Heading", "components": [
                    {"type": "UILabel", "text": "PAUSED", "fontSize": 44, "bold": True, "color": "#ffe14d",
                     "anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "offset": [0, 180], "size": [400, 60], "depth": 23,
                     "shadowColor": TEXT_SHADOW}]}]
    for i, (name, text, method, tint) in enumerate(PAUSE_BUTTONS):
        y = PAUSE_FIRST_Y - i * PAUSE_STEP
        b = widget(name, "textures/button_wide.png", tint, (0, y), (320, 60), 22,
                   [{"object": "InGameGUI", "method": method}])
        b["children"] = [{"name": "Label", "components": [
            {"type": "UILabel", "text": text, "fontSize": 26, "bold": True, "color": "#ffffff", "anchor": [0.5, 0.5],
             "pivot": [0.5, 0.5], "offset": [0, y], "size": [320, 60], "depth": 23, "shadowColor": TEXT_SHADOW}]}]
        children.append(b)
    return {"name": "Pause", "active": False, "children": children}


def pause_component():
    fields = {f"{name[0].lower()}{name[1:]}Button": f"InGameGUI/Pause/{name}" for name, _, _, _ in PAUSE_BUTTONS}
    return {"type": "PausePanel", "panel": "InGameGUI/Pause", "backdrop": "InGameGUI/Pause/Panel",
            "backdropTop": 230, "backdropMargin": 60, **fields, "pauseButton": "InGameGUI/PauseButton",
            "menuButton": "InGameGUI/MenuButton", "hudRestartButton": "InGameGUI/RestartButton",
            "firstButtonY": PAUSE_FIRST_Y, "buttonStep": PAUSE_STEP}


def level_kit():
    """The bike, its head-up display, its touch controls and the flip particles."""
    # The texts grow with the window as the buttons do. The canvas follows the height and fits
    # 840 reference pixels across, the widest crash text's: on a screen held upright the score,
    # RESTART and MENU still share the top row side by side.
    hud = {"name": "InGameGUI",
           "components": [{"type": "UICanvas", "referenceResolution": [840, 720], "matchWidthOrHeight": 1,
                           "fitInside": True},
                          {"type": "LevelSelectButtonPress"}, pause_component()],
           "children": [
               screen_text("score text", "SCORE : 0", [0, 1], [0, 1], [24, -18], 34, scaled=True, plate=(14, 2)),
               screen_text("win text", "LEVEL COMPLETE", [0.5, 0.5], [0.5, 0.5], [0, 150], 54, color="#ffe14d",
                           enabled=False, scaled=True, plate=(30, 6)),
               screen_text("crash text", "", [0.5, 0.5], [0.5, 0.5], [0, 150], 30, color="#ff5a4d", enabled=False,
                           scaled=True, plate=(22, 6)),
               ui_button("MenuButton", hud_button_texture("meadow"), [1, 1], [1, 1], [-20, -16], [150, 56], "MENU",
                         [{"object": "InGameGUI", "method": "ButtonPress"}], font=24),
               ui_button("RestartButton", hud_button_texture("meadow"), [1, 1], [1, 1], [-180, -16], [150, 56],
                         "RESTART", [{"object": "InGameGUI", "method": "RestartPress"}], font=24),
               ui_button("PauseButton", hud_button_texture("meadow"), [1, 1], [1, 1], [-340, -16], [72, 56], "II",
                         [{"object": "InGameGUI", "method": "Pause"}], font=24),
           ] + feedback_popups() + ride_clock_texts() + [pause_panel()]}
    controls = {"name": "mobile buttons", "components": [{"type": "TouchControls"}],
                "children": [
                    touch_control("left", "textures/touch_left.png", [0, 0], {"x": 30, "y": 30, "width": 120, "height": 120}),
                    touch_control("right", "textures/touch_right.png", [0, 0], {"x": 170, "y": 30, "width": 120, "height": 120}),
                    touch_control("brake", "textures/touch_brake.png", [1, 0], {"x": -290, "y": 30, "width": 120, "height": 120}),
                    touch_control("throttle", "textures/touch_throttle.png", [1, 0], {"x": -150, "y": 30, "width": 120, "height": 120}),
                    touch_control("jump", "textures/touch_ollie.png", [1, 0], {"x": -150, "y": 170, "width": 120, "height": 120}),
                ]}

    def burst(name, color):
        return {"name": name, "components": [{"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 0,
                                               "lifetime": 1.2, "startSpeed": 0, "startSize": 2.2, "endSize": 4.0,
                                               "startColor": color, "endColor": color[:3] + [0], "seed": 3}]}

    return {"name": "LevelKit",
            "children": [
                {"template": "Motorcycle", "name": "Motorcycle",
                 "overrides": [{"path": "", "component": "Motorcycle_Controller",
                                "fields": {"MobileControls": "mobile buttons"}}]},
                hud, ride_result(), controls,
                burst("backflip particle", [0.3, 0.8, 1.0, 0.9]),
                burst("frontflip particle", [1.0, 0.6, 0.2, 0.9]),
            ]}


def camera(x=0.0, y=1.5, z=-11.0, framing=True):
    # Turned a little up and ahead, so the rider sits low and left of the centre and the
    # player sees more of the course coming. The framing leads the rider, widens the view for
    # speed, height and jumps, and keeps the ground in the picture after the run. Scenes whose
    # colliders hang in front of the camera as screen bands (the older screens) go without it:
    # those bands are laid out for the camera's plain view.
    components = [{"type": "Camera", "fieldOfView": 50, "nearClip": 0.3, "farClip": 400},
                  {"type": "CameraFollow2D"},
                  {"type": "SmoothFollow", "distance": 11, "height": 2}]
    if framing:
        components.append({"type": "CameraFraming"})
    return {"name": "Main Camera", "tag": "MainCamera", "position": [x, y, z], "rotation": [-5, 6, 0],
            "components": components}


LOOKS = {
    # name: sky top, sky bottom, hills, ground, accent
    "meadow": ("#5fa8e8", "#cfe8f7", "#6aa36b", "#4c8a3f", "#ffcc33"),
    "desert": ("#e89a5f", "#f7dfb8", "#c9915a", "#c08646", "#ff6a3d"),
    "night": ("#0d1330", "#3a3f78", "#262a52", "#3f4a6b", "#7df0ff"),
    "snow": ("#7aa7d6", "#eef4fb", "#b9c9dd", "#e6edf5", "#ff4d6d"),
}


# The scenery behind each look, far to near: mountains, mesas or a city; hills or dunes; a
# tree line, cacti, pines or rooftops. Accent: snow caps or lit windows (None: the style's own).
SCENERY = {
    # name: far, mid, near, accent, clouds, cloud colour, stars, moon
    "meadow": ("#93aecb", "#7cb36c", "#4b8446", None, 5, "#ffffffe6", 0, False),
    "desert": ("#d69c6e", "#ddb074", "#a06b3e", None, 3, "#fff6eacc", 0, False),
    "night": ("#272d5a", "#1d2146", "#12152f", "#ffd36b", 3, "#8a90c080", 170, True),
    "snow": ("#8ea7c6", "#d3e0ee", "#3d5d6c", "#f6f9ff", 4, "#ffffffd9", 0, False),
}


def sky(look, seed=1):
    top, bottom, hills, _, _ = LOOKS[look]
    far, mid, near, accent, clouds, cloud_color, stars, moon = SCENERY[look]
    backdrop = {"type": "SkyBackdrop", "topColor": top, "bottomColor": bottom, "hillColor": hills, "seed": seed,
                "style": look, "hillLayers": 3, "farColor": far, "midColor": mid, "nearColor": near,
                "clouds": clouds, "cloudColor": cloud_color, "stars": stars, "moon": moon}
    if accent:
        backdrop["accentColor"] = accent
    return {"name": "Sky", "components": [backdrop]}


# --- Scenery ----------------------------------------------------------------------------------

def apron(name, points, color, z, depth, thickness=30.0, layer=-21, turned=False):
    """A ground strip drawn only (no collider) behind the course, for the scenery to stand on.
    It is drawn in a layer of its own before the props: sorted with them by depth, its long
    triangles would paint over the props far back. A turned strip (half a turn about y, its
    points mirrored to match) shows its front face to the back, where no camera sees it."""
    node = {"name": name, "position": [0, 0, r(z)],
            "components": [{"type": "MeshRenderer", "shape": "groundStrip", "points": points, "depth": r(depth),
                            "thickness": thickness, "color": color, "drawLayer": layer}]}
    if turned:
        node["rotation"] = [0, 180, 0]
        node["components"][0]["points"] = [[r(-x), y] for x, y in reversed(points)]
    return node


def model_prop(name, model, x, y, z, scale=1.0, yaw=0.0, layer=-20):
    """A prop drawn from a model file (data/meshes/MODEL.json), its base at (x, y, z)."""
    s = r(scale)
    return {"name": name, "position": [r(x), r(y), r(z)], "rotation": [0, r(yaw, 1), 0], "scale": [s, s, s],
            "components": [{"type": "MeshRenderer", "shape": "model", "model": f"meshes/{model}.json",
                            "color": "#ffffff", "drawLayer": layer}]}
