"""Pieces of the older screen generation: one scene per level (scene index = level number) and
the level-select scene (index 21). The level scenes wrap a level template ("Level<N>") with the
older touch controls, the level caption and the in-game menus."""
import math

from kit import TEXT_SHADOW, camera, screen_text

LEVELS = 20
SELECT_SCENE = 21
FOV = 50  # the kit camera's vertical field of view


def band_box(name, d, y0, y1, extra=None):
    """A collider in front of the main camera covering the screen band between the heights y0
    and y1 (fractions of the screen height from the bottom), wide enough for any screen."""
    half = d * math.tan(math.radians(FOV / 2))
    bottom, top = (2 * y0 - 1) * half, (2 * y1 - 1) * half
    node = {"name": name, "position": [0, round((bottom + top) / 2, 4), d],
            "components": [{"type": "BoxCollider", "size": [60, round(top - bottom, 4), 0.02]}]}
    if extra:
        node["components"] += extra
    return node


def picture(name, texture, anchor, inset, color=(1, 1, 1, 1), depth=20, active=True):
    node = {"name": name, "components": [{"type": "ScreenTexture", "texture": texture, "anchor": anchor,
                                          "pixelInset": inset, "color": list(color), "depth": depth}]}
    if not active:
        node["active"] = False
    return node


def label(name, text, anchor, offset, size, color="#ffffff", depth=30):
    node = screen_text(name, text, anchor, [0.5, 0.5], offset, size, color=color)
    node["components"][0]["depth"] = depth
    return node


def older_controls():
    """The older on-screen controls as laid out for a 1024 x 768 screen from the lower-left
    corner; mobileControls scales them to the real screen. The escape button keeps its x."""
    def control(name, texture, inset):
        return {"name": name, "components": [{"type": "ScreenTexture", "texture": texture, "anchor": [0, 0],
                                              "pixelInset": inset, "color": [1, 1, 1, 0.7], "depth": 5}]}
    return {"name": "MobileControlsManager", "components": [{"type": "mobileControls"}],
            "children": [
                control("brake", "textures/touch_brake.png", [878, 150, 110, 120]),
                control("throttle", "textures/touch_throttle.png", [878, 20, 110, 120]),
                control("left", "textures/touch_left.png", [15, 22, 120, 120]),
                control("right", "textures/touch_right.png", [170, 22, 120, 120]),
                control("undo", "textures/touch_undo.png", [908, 670, 95, 95]),
                control("ollie", "textures/touch_ollie.png", [90, 150, 120, 120]),
                control("esc", "textures/touch_esc.png", [16, 670, 95, 95]),
            ]}


def caption(level):
    """The level caption at the top with the tutorial picture below it (first level only)."""
    return [
        picture("CaptionBackground", "textures/caption_bg.png", [0.5, 1], [-150, -78, 300, 56],
                color=(0.15, 0.18, 0.25, 0.85), depth=8),
        {"name": "LevelCaption",
         "components": [
             {"type": "ScreenText", "text": "LEVEL %d" % level, "fontSize": 34, "bold": True, "color": "#ffe14d",
              "anchor": [0.5, 1], "pivot": [0.5, 0.5], "pixelOffset": [0, -50], "depth": 9,
              "shadowColor": TEXT_SHADOW},
             {"type": "ScreenTexture", "texture": "textures/tutorial_1.png", "anchor": [0.5, 0.5],
              "pixelInset": [-256, -90, 512, 256], "depth": 9},
             {"type": "iphoneText", "texture2": "textures/tutorial_1_touch.png"}]},
    ]


def in_game_menu(name, title, title_color, level, finished, active=False):
    """A full-screen menu: the dim background and its title stretch over the screen; in the upper
    band the left half goes to the level select and the right half on to the next level; the
    lower band restarts the level. Hangs below the main camera so its colliders stay in front of
    it wherever the camera follows the bike."""
    next_text = "FIRST LEVEL" if level == LEVELS else "NEXT LEVEL"
    line = 5 / 12  # H / 2 - H / 12
    node = {"name": name, "active": active,
            "components": [{"type": "inGameMenuManager", "firstLevel": "textures/classic_first.png",
                            ("finishedLevel" if finished else "failedLevel"): "./Background"}],
            "children": [
                # Stretched over the screen by the menu when it opens; the collider lets a
                # click anywhere on the menu count.
                dict(picture("Background", "textures/classic_panel.png", [0, 0], [0, 0, 1280, 720],
                             color=(0.05, 0.07, 0.12, 0.72), depth=20),
                     children=[]),
                {"name": "Items", "children": [
                    label("Title", title, [0.5, 0.78], [0, 0], 64, color=title_color),
                    picture("LevelsButton", "textures/button.png", [0.25, 0.62], [-128, -48, 256, 96],
                            color=(0.25, 0.45, 0.85, 1), depth=21),
                    label("LevelsLabel", "LEVELS", [0.25, 0.62], [0, 0], 30),
                    picture("nextLevel", "textures/classic_next.png", [0.75, 0.62], [-96, -48, 192, 96], depth=21),
                    label("NextLabel", next_text, [0.75, 0.62], [0, -72], 26),
                    picture("RestartPicture", "textures/button_wide.png", [0.5, 0.2], [-180, -40, 360, 80],
                            color=(0.85, 0.3, 0.25, 1), depth=21),
                    label("RestartLabel", "RESTART", [0.5, 0.2], [0, 0], 30),
                    band_box("UpperBand", 1.2, line, 1.0),
                    band_box("RestartButton", 1.0, 0.0, line,
                             [{"type": "inGameMenuButton", "restartButton": True}]),
                ]},
            ]}
    return node


def classic_level_scene(level, kit_path=None):
    """The scene of one level. kit_path is where the level template keeps its level kit, so the
    kit's own menu buttons (made for the single-scene menus; undo and escape take their place)
    can be left out and the score moved to the bottom centre, clear of undo and escape."""
    inst = {"template": "Level%d" % level, "name": "Level%d" % level}
    if kit_path is not None:
        prefix = kit_path + "/" if kit_path else ""  # "" when the template is the kit itself
        inst["overrides"] = [{"path": prefix + "InGameGUI/MenuButton", "active": False},
                             {"path": prefix + "InGameGUI/RestartButton", "active": False},
                             # A paused ride's LEVELS goes back to this generation's level select;
                             # its pause button stands beside undo.
                             {"path": prefix + "InGameGUI", "component": "PausePanel",
                              "fields": {"levelSelectScene": SELECT_SCENE}},
                             {"path": prefix + "InGameGUI/PauseButton", "component": "UITexture",
                              "fields": {"offset": [-160, -22]}},
                             {"path": prefix + "InGameGUI/PauseButton/Label", "component": "UILabel",
                              "fields": {"offset": [-160, -22]}},
                             {"path": prefix + "InGameGUI/score text", "component": "ScreenText",
                              "fields": {"anchor": [0.5, 0], "pivot": [0.5, 0], "pixelOffset": [0, 14]}}]
    cam = camera(framing=False)
    cam["children"] = [{
        "name": "GUI",
        "components": [{"type": "MenuManager", "_LevelNumber": level,
                        "_GameOverScreen": "Main Camera/GUI/LevelFailed",
                        "_WinScreen": "Main Camera/GUI/LevelFinished"}],
        "children": [
            in_game_menu("LevelFailed", "CRASHED", "#ff5a4d", level, False),
            in_game_menu("LevelFinished", "LEVEL COMPLETE", "#ffe14d", level, True),
        ]}]
    return {"objects": [older_controls(), cam] + caption(level) + [inst]}


def select_button(n, x, y, size=1.3):
    """A level button: a collider with the lock drawn over the plate while the level is locked,
    the level's picture in the upper part of the plate (dark while locked, the lock over it)
    and its number under it."""
    return {"name": str(n), "position": [x, y, 0],
            "components": [{"type": "BoxCollider", "size": [size, size, 0.3]},
                           {"type": "MeshRenderer", "shape": "box", "size": [size + 0.08, size + 0.08, 0.12],
                            "color": "#2b2f3a"}],
            "children": [
                {"name": "Plate", "position": [0, 0, 0.12],
                 "components": [{"type": "MeshRenderer", "shape": "box", "size": [size, size, 0.1],
                                 "color": "#3a9a5c"}]},
                {"name": "Picture", "position": [0, round(size * 0.14, 3), 0],
                 "components": [{"type": "ScreenTexture", "texture": "textures/level_%d.png" % n,
                                 "color": [0.27, 0.3, 0.36, 1], "depth": 8},
                                {"type": "LevelPictureOnObject", "size": [round(size - 0.14, 3),
                                                                          round((size - 0.14) * 9 / 16, 3)],
                                 "lockPicture": "./Lock"}],
                 "children": [{"name": "Lock", "components": [
                     {"type": "ScreenTexture", "texture": "textures/lock.png", "depth": 9}]}]},
                {"name": "Number", "position": [0, round(-size * 0.33, 3), -0.2],
                 "components": [{"type": "ScreenText", "text": str(n), "fontSize": 28, "bold": True,
                                 "color": "#ffffff", "pivot": [0.5, 0.5], "depth": 10,
                                 "shadowColor": TEXT_SHADOW},
                                {"type": "ScreenTextOnObject"}]}]}


def classic_level_select():
    cols, rows, step = 5, 4, 1.65
    buttons = []
    for i in range(LEVELS):
        c, r_ = i % cols, i // cols
        x = (c - (cols - 1) / 2) * step
        y = ((rows - 1) / 2 - r_) * step + 0.2
        buttons.append(select_button(i + 1, round(x, 3), round(y, 3)))
    undo = {"name": "undo", "position": [-6.6, -3.6, 0],
            "components": [{"type": "BoxCollider", "size": [2.2, 0.9, 0.3]},
                           {"type": "MeshRenderer", "shape": "box", "size": [2.2, 0.9, 0.12], "color": "#c7503f"}],
            "children": [{"name": "Label", "position": [0, 0, -0.2],
                          "components": [{"type": "ScreenText", "text": "BACK", "fontSize": 30, "bold": True,
                                          "color": "#ffffff", "pivot": [0.5, 0.5], "depth": 10,
                                          "shadowColor": TEXT_SHADOW},
                                         {"type": "ScreenTextOnObject"}]}]}
    loading = {"name": "LoadingScreen", "active": False,
               # Stretched to the screen at the start: x, y become half the screen, so the
               # anchor sits half a screen below and left of the corner.
               "components": [{"type": "ScreenTexture", "texture": "textures/classic_panel.png",
                               "anchor": [-0.5, -0.5], "pixelInset": [0, 0, 1280, 720],
                               "color": [0.05, 0.07, 0.12, 0.92], "depth": 50}],
               "children": [label("LoadingText", "LOADING...", [0.5, 0.5], [0, 0], 48, depth=51)]}
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fieldOfView": FOV, "nearClip": 0.3, "farClip": 100,
                         "backgroundColor": "#1d2740"}]},
        {"name": "Sky", "components": [{"type": "SkyBackdrop", "topColor": "#1d2740", "bottomColor": "#3b5b8c",
                                        "hillColor": "#26375a", "seed": 4}]},
        label("Title", "SELECT LEVEL", [0.5, 1], [0, -60], 52, color="#ffe14d"),
        {"name": "LevelSelect", "components": [{"type": "select_level_menu", "loadingScreen": "LoadingScreen"}]},
        {"name": "Buttons", "children": buttons},
        undo,
        loading,
    ]}
