#!/usr/bin/env python3
"""Writes the main scene: the menus of the single-scene screens (main menu, a level select of
three pages, load, game-over and win screens) under "GUI", the camera, the ad and promotion
managers. Levels are placed into this scene at the origin."""
from kit import *
from course import PALETTES, Course

NAVY = (32, 44, 70, 235)
BLUE = (40, 120, 220, 255)
GREEN = (48, 170, 90, 255)
ORANGE = (240, 140, 40, 255)
GREY = (90, 98, 112, 255)
PANEL = (16, 22, 36, 200)


def label(name, text, anchor, offset, size, font, color="#ffffff", bold=True, pivot=(0.5, 0.5)):
    return {"name": name, "components": [{"type": "UILabel", "text": text, "fontSize": font, "bold": bold,
                                          "color": color, "anchor": list(anchor), "pivot": list(pivot),
                                          "offset": list(offset), "size": list(size), "depth": 3,
                                          "shadowColor": TEXT_SHADOW}]}


PANEL_TEXTURE = "textures/panel.png"  # see hud_textures.py
PANEL_FILL = 0.6  # the grey of its fill, which the tint multiplies


def panel(name, anchor, offset, size, tint=PANEL, texture=PANEL_TEXTURE, depth=0):
    if texture == PANEL_TEXTURE:
        tint = [min(255, round(v / PANEL_FILL)) for v in tint[:3]] + [tint[3]]
    return {"name": name, "components": [{"type": "UITexture", "texture": texture, "tint": list(tint),
                                          "anchor": list(anchor), "pivot": [0.5, 0.5], "offset": list(offset),
                                          "size": list(size), "depth": depth, "onPress": []}]}


def button(name, text, offset, size, press, tint=BLUE, font=30, anchor=(0.5, 0.5), extra=None, texture="textures/button_wide.png"):
    b = {"name": name,
         "components": [{"type": "UITexture", "texture": texture, "tint": list(tint), "anchor": list(anchor),
                         "pivot": [0.5, 0.5], "offset": list(offset), "size": list(size), "depth": 2,
                         "onPress": press}],
         "children": [label("Label", text, anchor, offset, size, font)]}
    if extra:
        b["components"] += extra
    return b


def screen(name, children, active=False, dim=True):
    kids = ([panel("Dim", (0.5, 0.5), (0, 0), (1600, 1000), tint=(8, 12, 20, 150), texture=None, depth=-5)]
            if dim else []) + children
    node = {"name": name, "children": kids}
    if not active:
        node["active"] = False
    return node


# What a press on a locked level button says, under the level select's heading.
LOCKED_MESSAGE = "GUI/LevelSelect/LockedMessage"


def locked_message():
    node = label("LockedMessage", "", (0.5, 0.5), (0, 197), (760, 36), 24, color="#ffb14d")
    node["components"].append({"type": "PopupText", "duration": 2.6, "hold": 1.8, "rise": 8})
    return node


def best_time_label(n, x, y):
    # The level's best time and medal, in the gap under its button; empty while none is kept.
    node = label("Best", "", (0.5, 0.5), (x, y - 70), (150, 20), 16, color="#ffe14d")
    node["components"].append({"type": "BestTimeLabel", "level": n})
    return node


def level_button(n, col, row):
    # A frame in the look of the menu's buttons holding the level's picture (drawn by
    # thumbnails.py), its number under it; a locked level's picture is dark, the lock on top.
    # The picture and the lock let presses through to the frame.
    x = -330 + col * 165
    y = 115 - row * 140
    path = f"GUI/LevelSelect/Page{(n - 1) // 7 + 1}/Level{n}"
    return {"name": f"Level{n}",
            "components": [
                {"type": "UITexture", "texture": "textures/button.png", "tint": list(BLUE), "anchor": [0.5, 0.5],
                 "pivot": [0.5, 0.5], "offset": [x, y], "size": [130, 120], "depth": 2,
                 "onPress": [{"object": path, "method": "LoadLevel"}]},
                {"type": "LevelButtonScript", "LevelName": n, "Lock": "./Lock", "Label": "./Label",
                 "Picture": "./Picture", "Message": LOCKED_MESSAGE}],
            "children": [
                {"name": "Picture", "components": [
                    {"type": "UITexture", "texture": f"textures/level_{n}.png", "tint": [70, 76, 92, 255],
                     "anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "offset": [x, y + 14], "size": [112, 63],
                     "depth": 3, "onPress": [], "raycastTarget": False}]},
                label("Label", str(n), (0.5, 0.5), (x, y - 36), (130, 36), 30),
                best_time_label(n, x, y),
                {"name": "Lock", "components": [
                    {"type": "UITexture", "texture": "textures/lock.png", "tint": [255, 255, 255, 255],
                     "anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "offset": [x, y + 14], "size": [46, 46],
                     "depth": 4, "onPress": [], "raycastTarget": False}]}]}


def page(p, first, last):
    buttons = []
    for i, n in enumerate(range(first, last + 1)):
        buttons.append(level_button(n, i % 5, i // 5))
    node = {"name": f"Page{p}", "children": buttons + [
        label("PageNumber", f"PAGE {p} / 3", (0.5, 0.5), (0, -250), (300, 40), 24, color="#c8d2e6")]}
    if p != 1:
        node["active"] = False
    return node


# Promotion banner slots: copies of the BannerSlot (main set, bannerID = screen number) and
# BackscreenSlot (backscreen set, bannerID = position) templates. Each press goes to the slot's
# own handler, found by its path.
PROMO_FEED = "http://127.0.0.1:8642/ad/"


def promo_slot(template, path, banner_id, anchor, pivot, offset, size):
    return {"template": template, "name": path.rsplit("/", 1)[1], "overrides": [
        {"component": "UITexture", "fields": {"anchor": list(anchor), "pivot": list(pivot), "offset": list(offset),
                                              "size": list(size),
                                              "onPress": {"object": path, "method": "FncBtnPress"}}},
        {"component": "ZPX_Handler", "fields": {"bannerID": banner_id}}]}


def main_banners(screen_path, count):
    # A rail of main banners (288 x 72, 9/16 of their size) down the left edge, clear of the
    # centred buttons; the lowest lines up with PLAY.
    return [promo_slot("BannerSlot", f"{screen_path}/Banner{n}", n, (0, 0.5), (0, 0.5), (24, 80 - (n - 1) * 88),
                       (288, 72)) for n in range(1, count + 1)]


def backscreen_tiles(screen_path, y, size=112, spacing=140, anchor=(0.5, 0.5), x=0):
    # A row of three backscreen tiles, the first on the left.
    return [promo_slot("BackscreenSlot", f"{screen_path}/Tile{n}", n, anchor, (0.5, 0.5),
                       (x + (n - 2) * spacing, y), (size, size)) for n in range(1, 4)]


GUI = "GUI"
main_menu = screen("MainMenu", [
    {"name": "Logo", "components": [{"type": "UITexture", "texture": "textures/logo.png", "tint": [255, 255, 255, 255],
                                     "anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "offset": [0, 175],
                                     "size": [520, 200], "depth": 1, "onPress": []}]},
    label("Title", "FLIPLINE", (0.5, 0.5), (0, 40), (800, 90), 78, color="#ffe14d"),
    label("Tagline", "stunts, flips and twenty courses", (0.5, 0.5), (0, -10), (800, 40), 26, color="#dfe8f7", bold=False),
    button("Play", "PLAY", (0, -95), (360, 86), [{"object": GUI, "method": "LoadLevelSelect"}], tint=GREEN, font=40),
    button("MoreGames", "MORE GAMES", (-200, -205), (300, 70), [{"object": "GUI/MainMenu/MoreGames", "method": "OpenStore"}],
           tint=BLUE, font=26,
           extra=[{"type": "MoreGamesButton", "Platform": 0, "googlePlayDeveloperId": "Flipline+Games",
                   "amazonDeveloperName": "Flipline Games", "iTunesArtistName": "flipline-games",
                   "iTunesArtistId": "1000000000", "webSiteHost": "www.example.com", "webSiteTag": "flipline",
                   "windowsPhonePublisherName": "Flipline Games"}]),
    button("Premium", "PREMIUM", (200, -205), (300, 70), [{"object": GUI, "method": "PremiumLink"}], tint=ORANGE, font=26),
    # The classic screens: one scene per level, their own level select is scene 21.
    button("Classic", "CLASSIC", (0, -290), (240, 56), [{"object": "GUI/MainMenu/Classic", "method": "LoadScene"}],
           tint=GREY, font=22, extra=[{"type": "SceneButton", "sceneIndex": 21}]),
    button("Settings", "SETTINGS", (-120, -45), (200, 56), [{"object": "GUI/Settings", "method": "Open"}],
           tint=GREY, font=22, anchor=(1, 1)),
    label("Keys", "ARROWS: throttle, brake, lean     R: restart     C: last checkpoint     ESC: back",
          (0.5, 0), (0, 22), (1100, 30), 18, color="#dfe8f7", bold=False),
] + main_banners("GUI/MainMenu", 3), active=True, dim=False)

level_select = screen("LevelSelect", [
    panel("Panel", (0.5, 0.5), (0, -10), (940, 600)),
    label("Heading", "CHOOSE A LEVEL", (0.5, 0.5), (0, 245), (700, 60), 44, color="#ffe14d"),
    page(1, 1, 7), page(2, 8, 14), page(3, 15, 20),
    button("Previous", "", (-540, -10), (90, 90), [{"object": GUI, "method": "LastPage"}], tint=(210, 225, 255, 255),
           texture="textures/arrow_left.png", extra=[{"type": "PageArrow", "direction": -1}]),
    button("Next", "", (540, -10), (90, 90), [{"object": GUI, "method": "NextPage"}], tint=(210, 225, 255, 255),
           texture="textures/arrow_right.png", extra=[{"type": "PageArrow", "direction": 1}]),
    locked_message(),
    button("Back", "BACK", (0, -310), (220, 60), [{"object": "GUI/LevelSelect/Back", "method": "Switch"}], tint=GREY,
           font=24, extra=[{"type": "ScreenSwitch", "show": "GUI/MainMenu", "hide": "GUI/LevelSelect"}]),
    # What a level button does next: the autopilot's proof ride shown ("SHOW ME"), or raced as a
    # ghost; each press turns its choice on or off (green while on), neither means ride.
    button("ShowMe", "SHOW ME", (-290, -310), (240, 60), [{"object": GUI, "method": "ToggleShowMe"}], tint=GREY,
           font=24),
    button("RaceProof", "RACE THE PROOF", (290, -310), (270, 60), [{"object": GUI, "method": "ToggleRaceProof"}],
           tint=GREY, font=22),
] + backscreen_tiles("GUI/LevelSelect", -162))

load_screen = screen("LoadScreen", [label("Loading", "LOADING...", (0.5, 0.5), (0, 0), (600, 80), 54)])

def ride_result_line(name, line, offset, height, font, color):
    # A line of the finished ride (its time, the best time or NEW BEST, the medal won), written
    # by the ride clock's result when the screen shows.
    node = label(name, "", (0.5, 0.5), offset, (600, height), font, color=color)
    node["components"].append({"type": "RideResultText", "line": line})
    return node


win_screen = screen("WinScreen", [
    panel("Panel", (0.5, 0.5), (0, 0), (640, 470)),
    label("Heading", "LEVEL COMPLETE!", (0.5, 0.5), (0, 175), (600, 70), 52, color="#ffe14d"),
    label("Hint", "nice riding", (0.5, 0.5), (0, 127), (600, 36), 26, color="#dfe8f7", bold=False),
    ride_result_line("Time", "time", (0, 86), 40, 32, "#ffffff"),
    ride_result_line("Best", "best", (0, 50), 32, 24, "#9fe8ff"),
    ride_result_line("Medal", "medal", (0, 16), 32, 26, "#ffe14d"),
    button("NextLevel", "NEXT LEVEL", (0, -60), (340, 80), [{"object": GUI, "method": "LoadNextLevel"}], tint=GREEN, font=32),
    button("Levels", "LEVELS", (0, -155), (260, 64), [{"object": "GUI/WinScreen", "method": "ButtonPress"}], tint=GREY, font=26),
])
win_screen["components"] = [{"type": "LevelSelectButtonPress"}]

# The game-over screen keeps to the right edge, clear of the rider, whom the camera keeps left
# of the middle, and of the level's crash text; it fades in over the first second, so the
# player sees the crash before the buttons.
RIGHT = (1, 0.5)
OVER_X = -224
game_over = screen("GameOverScreen", [
    panel("Panel", RIGHT, (OVER_X, -20), (400, 480), tint=(16, 22, 36, 170)),
    label("Heading", "CRASHED!", RIGHT, (OVER_X, 160), (400, 70), 56, color="#ff6a5a"),
    button("Restart", "RESTART", (OVER_X, 70), (320, 78), [{"object": "GUI/GameOverScreen", "method": "RestartPress"}],
           tint=ORANGE, font=32, anchor=RIGHT),
    button("Levels", "LEVELS", (OVER_X, -25), (260, 64), [{"object": "GUI/GameOverScreen", "method": "ButtonPress"}],
           tint=GREY, font=26, anchor=RIGHT),
] + backscreen_tiles("GUI/GameOverScreen", -160, size=100, spacing=120, anchor=RIGHT, x=OVER_X), dim=False)
game_over["components"] = [{"type": "LevelSelectButtonPress"}, {"type": "UIFadeGroup", "fadeInSeconds": 1.0}]

# The settings screen: a page of values (each change applies and saves at once) and a page
# that lists the controls.
S = "GUI/Settings"
ROWS = [185, 127, 69, 11, -47, -105, -163]


def setting_label(name, text, y):
    return label(name, text, (0.5, 0.5), (-190, y), (380, 50), 28, pivot=(0.5, 0.5))


def stepper(name, text, y, down, up):
    return {"name": name, "children": [
        setting_label("Name", text, y),
        button("Down", "-", (70, y), (64, 54), [{"object": S, "method": down}], tint=GREY, font=34),
        label("Value", "", (0.5, 0.5), (180, y), (150, 50), 28, color="#ffe14d"),
        button("Up", "+", (290, y), (64, 54), [{"object": S, "method": up}], tint=GREY, font=34)]}


def toggle(name, text, y, method, width=220):
    return {"name": name, "children": [
        setting_label("Name", text, y),
        button("Button", "", (180, y), (width, 54), [{"object": S, "method": method}], tint=BLUE, font=26)]}


settings_page = {"name": "Page", "children": [
    label("Heading", "SETTINGS", (0.5, 0.5), (0, 250), (700, 60), 44, color="#ffe14d"),
    stepper("Music", "MUSIC", ROWS[0], "MusicDown", "MusicUp"),
    stepper("Effects", "EFFECTS", ROWS[1], "EffectsDown", "EffectsUp"),
    toggle("Fullscreen", "FULL SCREEN", ROWS[2], "ToggleFullscreen"),
    toggle("WindowSize", "WINDOW SIZE", ROWS[3], "NextWindowSize"),
    toggle("Touch", "TOUCH CONTROLS", ROWS[4], "ToggleTouch"),
    stepper("Tilt", "TILT SENSITIVITY", ROWS[5], "TiltDown", "TiltUp"),
    toggle("Ghost", "GHOST RACE", ROWS[6], "ToggleGhost"),
    button("Controls", "CONTROLS", (-270, -250), (240, 62), [{"object": S, "method": "ShowControls"}], tint=BLUE, font=26),
    button("Defaults", "DEFAULTS", (0, -250), (240, 62), [{"object": S, "method": "ResetDefaults"}], tint=ORANGE, font=26),
    button("Back", "BACK", (270, -250), (240, 62), [{"object": S, "method": "Close"}], tint=GREEN, font=26),
]}

# The controls page: a row an action, its two keys and its controller button each a button
# that waits for the player's new one (ControlsPage); the keys the game keeps for itself are
# listed under them.
C = S + "/Controls"
ACTIONS = [  # (row object, title, the settings file's name)
    ("Throttle", "THROTTLE", "throttle"),
    ("Brake", "BRAKE", "brake"),
    ("LeanBack", "LEAN BACK", "lean_back"),
    ("LeanForward", "LEAN FORWARD", "lean_forward"),
    ("Restart", "RESTART", "restart"),
    ("Checkpoint", "LAST CHECKPOINT", "checkpoint"),
    ("Continue", "CONTINUE", "continue"),
    ("Press", "CLICK", "press"),
]
CONTROL_COLUMNS = (("Key1", "KEY", -70, 170, "key1"), ("Key2", "2ND KEY", 115, 170, "key2"),
                   ("Button", "CONTROLLER", 305, 160, "button"))
FIXED_KEYS = "KEPT:  Esc back   arrows, Tab, Enter menus   stick, d-pad ride   F11 full screen   F3 debug   F12 screenshot   P reserved"


def controls_row(i, row, title, file_name):
    y = 150 - i * 42
    cells = [label("Name", title, (0.5, 0.5), (-300, y), (260, 36), 20)]
    for name, _, x, w, slot in CONTROL_COLUMNS:
        cells.append(button(name, "", (x, y), (w, 36), [{"object": C, "method": "Choose", "argument": f"{file_name}.{slot}"}],
                            tint=BLUE if slot != "button" else GREY, font=18))
    return {"name": row, "children": cells}


controls_page = {"name": "Controls", "active": False, "components": [{"type": "ControlsPage", "message": C + "/Message"}],
                 "children": [
    label("Heading", "CONTROLS", (0.5, 0.5), (0, 250), (700, 60), 44, color="#ffe14d"),
    {"name": "Header", "children": [label("Action", "ACTION", (0.5, 0.5), (-300, 192), (260, 34), 20, color="#ffe14d")] +
     [label(name, text, (0.5, 0.5), (x, 192), (w, 34), 20, color="#ffe14d") for name, text, x, w, _ in CONTROL_COLUMNS]}] +
    [controls_row(i, *row) for i, row in enumerate(ACTIONS)] + [
    label("Message", "", (0.5, 0.5), (0, -182), (900, 32), 20, color="#ffb14d"),
    label("Fixed", FIXED_KEYS, (0.5, 0.5), (0, -214), (920, 26), 14, color="#c8d2e6", bold=False),
    button("Reset", "RESET TO DEFAULTS", (-150, -262), (320, 58), [{"object": C, "method": "ResetToDefaults"}], tint=ORANGE, font=24),
    button("Back", "BACK", (180, -262), (240, 58), [{"object": S, "method": "HideControls"}], tint=GREEN, font=26)]}

settings_screen = screen("Settings", [panel("Panel", (0.5, 0.5), (0, 0), (960, 640)), settings_page, controls_page])
settings_screen["components"] = [{
    "type": "SettingsMenu", "mainMenu": "GUI/MainMenu", "settingsPage": S + "/Page", "controlsPage": S + "/Controls",
    "musicValue": S + "/Page/Music/Value", "effectsValue": S + "/Page/Effects/Value",
    "fullscreenValue": S + "/Page/Fullscreen/Button/Label", "windowSizeValue": S + "/Page/WindowSize/Button/Label",
    "touchValue": S + "/Page/Touch/Button/Label", "tiltValue": S + "/Page/Tilt/Value",
    "ghostValue": S + "/Page/Ghost/Button/Label"}]

# --- The layout for screens held upright ---------------------------------------------------------
# On a screen taller than wide the menus stand in a column, in pixels of a 720 x 1280 reference.
# Each widget of these screens gets a portrait place: its own from the table below (anchor,
# offset, size; the pieces on a button, its label and lock, follow it), or else the one it has
# on a landscape screen, which fits 720 across.
PORTRAIT_REFERENCE = (720, 1280)
PORTRAIT_SCREENS = ("MainMenu", "LevelSelect", "LoadScreen", "WinScreen", "GameOverScreen", "Settings")
# The list of controls is too wide for an upright screen: it keeps its landscape layout, fitted.
PORTRAIT_KEEP_LANDSCAPE = ("GUI/Settings/Controls",)
PORTRAIT_FONTS = {"GUI/MainMenu/Keys": 13}


def portrait_level_places():
    places = {}
    for p, (first, last) in enumerate(((1, 7), (8, 14), (15, 20)), start=1):
        count = last - first + 1
        for i, n in enumerate(range(first, last + 1)):
            col, row = i % 3, i // 3
            in_row = min(3, count - row * 3)
            x = (col - (in_row - 1) / 2) * 190
            places[f"GUI/LevelSelect/Page{p}/Level{n}"] = ((0.5, 0.5), (x, 300 - row * 170), (150, 138))
    return places


def portrait_settings_places():
    # Each setting's name above its buttons; the page's buttons two and one to a row.
    places = {
        "GUI/Settings/Panel": ((0.5, 0.5), (0, 0), (700, 1160)),
        "GUI/Settings/Page/Heading": ((0.5, 0.5), (0, 500), (660, 60)),
        "GUI/Settings/Page/Controls": ((0.5, 0.5), (-170, -320), (300, 66)),
        "GUI/Settings/Page/Defaults": ((0.5, 0.5), (170, -320), (300, 66)),
        "GUI/Settings/Page/Back": ((0.5, 0.5), (0, -420), (300, 66)),
    }
    steppers, toggles = ("Music", "Effects", "Tilt"), ("Fullscreen", "WindowSize", "Touch", "Ghost")
    for i, row in enumerate(("Music", "Effects", "Fullscreen", "WindowSize", "Touch", "Tilt", "Ghost")):
        y = 400 - i * 100
        at = f"{S}/Page/{row}"
        places[f"{at}/Name"] = ((0.5, 0.5), (0, y + 25), (600, 44))
        if row in steppers:
            places[f"{at}/Down"] = ((0.5, 0.5), (-130, y - 25), (70, 56))
            places[f"{at}/Value"] = ((0.5, 0.5), (0, y - 25), (170, 50))
            places[f"{at}/Up"] = ((0.5, 0.5), (130, y - 25), (70, 56))
        if row in toggles:
            places[f"{at}/Button"] = ((0.5, 0.5), (0, y - 25), (300, 56))
    return places


PORTRAIT = {
    "GUI/MainMenu/Logo": ((0.5, 0.5), (0, 420), (520, 200)),
    "GUI/MainMenu/Title": ((0.5, 0.5), (0, 270), (700, 90)),
    "GUI/MainMenu/Tagline": ((0.5, 0.5), (0, 212), (700, 40)),
    "GUI/MainMenu/Play": ((0.5, 0.5), (0, 110), (400, 96)),
    "GUI/MainMenu/MoreGames": ((0.5, 0.5), (0, 0), (340, 76)),
    "GUI/MainMenu/Premium": ((0.5, 0.5), (0, -95), (340, 76)),
    "GUI/MainMenu/Classic": ((0.5, 0.5), (0, -180), (260, 60)),
    "GUI/MainMenu/Keys": ((0.5, 0), (0, 26), (700, 30)),
    **{f"GUI/MainMenu/Banner{n}": ((0.5, 0.5), (-144, -290 - (n - 1) * 88), (288, 72)) for n in range(1, 4)},
    "GUI/LevelSelect/Panel": ((0.5, 0.5), (0, 0), (680, 1060)),
    "GUI/LevelSelect/Heading": ((0.5, 0.5), (0, 450), (660, 60)),
    **portrait_level_places(),
    **{f"GUI/LevelSelect/Page{p}/PageNumber": ((0.5, 0.5), (0, -200), (300, 40)) for p in range(1, 4)},
    "GUI/LevelSelect/Previous": ((0.5, 0.5), (-220, -200), (100, 100)),
    "GUI/LevelSelect/Next": ((0.5, 0.5), (220, -200), (100, 100)),
    **{f"GUI/LevelSelect/Tile{n}": ((0.5, 0.5), ((n - 2) * 150, -340), (120, 120)) for n in range(1, 4)},
    "GUI/LevelSelect/ShowMe": ((0.5, 0.5), (-165, -430), (300, 54)),
    "GUI/LevelSelect/RaceProof": ((0.5, 0.5), (165, -430), (300, 54)),
    "GUI/LevelSelect/Back": ((0.5, 0.5), (0, -502), (240, 60)),
    # The game-over panel stands lower than on a landscape screen, clear of the crash text.
    "GUI/GameOverScreen/Panel": ((0.5, 0.5), (0, -170), (600, 400)),
    "GUI/GameOverScreen/Heading": ((0.5, 0.5), (0, -20), (600, 70)),
    "GUI/GameOverScreen/Restart": ((0.5, 0.5), (0, -110), (320, 78)),
    "GUI/GameOverScreen/Levels": ((0.5, 0.5), (0, -205), (260, 64)),
    **{f"GUI/GameOverScreen/Tile{n}": ((0.5, 0.5), ((n - 2) * 130, -300), (100, 100)) for n in range(1, 4)},
    **portrait_settings_places(),
}


def widget_of(node):
    for c in node.get("components", []):
        if c["type"] in ("UITexture", "UILabel"):
            return c
    for o in node.get("overrides", []):
        if o.get("component") == "UITexture" and "offset" in o["fields"]:
            return o["fields"]
    return None


def set_portrait(w, anchor, offset, size):
    w["portrait"] = True
    w["portraitAnchor"] = [round(v, 2) for v in anchor]
    w["portraitOffset"] = [round(v, 2) for v in offset]
    w["portraitSize"] = [round(v, 2) for v in size]


def place_portrait(node, path, parent=None):
    """Gives the widget at node (and below it) its portrait place; parent is the landscape and
    portrait place of the widget it hangs on, which a piece without its own place follows."""
    if path in PORTRAIT_KEEP_LANDSCAPE:
        return
    w = widget_of(node)
    mine = None
    if w is not None:
        if path in PORTRAIT:
            mine = ((w["offset"], w["size"]), PORTRAIT[path])
            set_portrait(w, *PORTRAIT[path])
        elif parent:
            (poff, psize), (pa, ppoff, ppsize) = parent
            k = ppsize[0] / psize[0]
            offset = [ppoff[i] + (w["offset"][i] - poff[i]) * k for i in range(2)]
            size = [v * k for v in w["size"]]
            set_portrait(w, pa, offset, size)
            mine = ((w["offset"], w["size"]), (pa, offset, size))
        elif node.get("name") == "Dim":
            set_portrait(w, w["anchor"], w["offset"], [w["size"][1], w["size"][0]])
        else:
            set_portrait(w, w["anchor"], w["offset"], w["size"])
        if path in PORTRAIT_FONTS:
            w["portraitFontSize"] = PORTRAIT_FONTS[path]
    for child in node.get("children", []):
        place_portrait(child, f"{path}/{child['name']}", mine or parent)


gui = {"name": "GUI",
       "components": [
           # Fitting inside keeps the screens whole on a narrow window; a phone held upright gets
           # the portrait layout below.
           {"type": "UICanvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "fitInside": True,
            "portraitReferenceResolution": list(PORTRAIT_REFERENCE)},
           {"type": "MenuManager", "LevelPage1": "GUI/LevelSelect/Page1", "LevelPage2": "GUI/LevelSelect/Page2",
            "LevelPage3": "GUI/LevelSelect/Page3", "_MainMenu": "GUI/MainMenu", "_LevelSelect": "GUI/LevelSelect",
            "_LoadScreen": "GUI/LoadScreen", "_GameOverScreen": "GUI/GameOverScreen", "_WinScreen": "GUI/WinScreen",
            "_ShowMeButton": "GUI/LevelSelect/ShowMe", "_RaceProofButton": "GUI/LevelSelect/RaceProof",
            "premiumLink": "https://play.google.com/store/apps/details?id=com.fliplinegames.flipline.premium"}],
       # The game-over screen is the first child: a crash shows it.
       "children": [game_over, main_menu, level_select, load_screen, win_screen, settings_screen]}

for s in gui["children"]:
    if s["name"] in PORTRAIT_SCREENS:
        for child in s["children"]:
            place_portrait(child, f"GUI/{s['name']}/{child['name']}")

# Behind the menu: a stretch of the level the player is up to, far from where levels are
# placed. One backdrop per look, in the order of the levels (five each); MenuBackdrop shows the
# one of the highest open level. Each is a little course of that look: its sky, its ground and
# the scenery beside it come from course.py as the levels' do.
MENU_X = -1000
LOOK_ORDER = ("meadow", "desert", "night", "snow")


def menu_backdrop(look):
    c = Course(0, look, seed=5)
    c.t = Terrain(-60, -0.5).flat(20).bump(12, 1.2).flat(8).arc(10, 1.5, ease="both").flat(20).arc(
        12, -1.5, ease="both").flat(40)
    c.finish_x = 60  # the scenery runs to 30 m past it
    tree = c.level()
    kids = [node for node in tree["children"] if node.get("template") != "LevelKit"]
    # The look's scenery frames the view; nothing near stands behind the column of the menu's
    # buttons (x from -5 to 9 m), where it would cut through their labels.
    def clear_of_buttons(piece):
        pos = piece.get("position")
        return not pos or not (-5 < pos[0] < 9 and pos[2] < 12)

    for node in kids:
        if node.get("name") == "Scenery":
            for group in node["children"]:
                group["children"] = [p for p in group.get("children", []) if clear_of_buttons(p)]
    for node in kids:
        if node.get("name") == "Sky":
            node["components"][0]["seed"] = 5
        if node.get("name") == "Ground":
            node["tag"] = "Untagged"  # scenery: never the ground a bike rides
    kids += [sign("Sign", 10, 0.7, PALETTES[look]["sign"]),
             block("Crate", -6, -0.4, 0.8, 0.8, PALETTES[look]["prop"])]
    node = {"name": look.capitalize(), "position": [MENU_X, 0, 0], "children": kids}
    if look != LOOK_ORDER[0]:
        node["active"] = False  # until MenuBackdrop picks it
    return node


scene = {"objects": [
    camera(x=MENU_X, y=2.2),
    gui,
    {"template": "AdManager", "name": "AdManager"},
    # The backscreen tiles are square: their feed is the sample server's second one.
    {"template": "PromoManager", "name": "PromoManager", "overrides": [
        {"component": "ZPX_Manager", "fields": {"ZPX_AdURL_Backscreen": PROMO_FEED + "2.json"}}]},
    {"name": "MenuBackdrop", "components": [{"type": "MenuBackdrop", "levelsPerLook": 5}],
     "children": [menu_backdrop(look) for look in LOOK_ORDER]},
]}
write_json("scenes/Main.json", scene)
