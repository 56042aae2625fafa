#!/usr/bin/env python3
"""Writes the level kit template and the RideTest scene: a test course for the bike."""
from kit import *

write_json("templates/LevelKit.json", level_kit())

t = Terrain(-30, 0).flat(90)             # flat run to x = 60
t.arc(9, 2.6, ease="in")                 # kicker for a back flip, lip at x = 69
t.to(69.3, 0)                            # steep back face of the kicker
t.flat(18)                               # gap floor to x = 87.3
t.to(87.6, 3.0).arc(16, -3.0, ease="out")  # long landing ramp down to x = 103.6
t.flat(160)

top, bottom, hills, ground_color, accent = LOOKS["meadow"]
saw = mover("Saw", [(140, 3.0), (140, 5.0)], 2, 0.35, 1.0, 1.0, "#d94848")
scene = {"objects": [
    camera(),
    sky("meadow"),
    {"name": "GUI", "children": [
        {"name": "GameOver", "active": False, "children": [
            screen_text("Caption", "CRASHED", [0.5, 0.5], [0.5, 0.5], [0, 40], 64, color="#ff5a4d")]}]},
    {"template": "LevelKit", "name": "Kit"},
    {"template": "AdManager", "name": "AdManager"},
    {"name": "Course", "children": [
        ground("Ground", t, ground_color),
        checkpoint("Checkpoint1", 25, 0),
        checkpoint("Checkpoint2", 105, 0),
        crate("Crate", 115, 0),
        ramp("Ramp", 125, 0, 5, 12, "#8a6a4a"),
        saw,
        block("Wall", 160, 0, 1.2, 4.0, "#7d7f86"),
        sign("Sign", 55, 0, accent),
    ]},
]}
write_json("scenes/RideTest.json", scene)
