#!/usr/bin/env python3
"""Writes the level kit template and the RideTest scene: a test course for the bike."""
from kit import *

write_json("templates/LevelKit.json", level_kit())

t = Terrain(-30, 0).flat(90)             # flat run to x = 60
t.arc(9, 2.6, ease="in")                 # kicker for a back flip, lip at x = 69
t.to(69.3, 0)                            # steep back face of the kicker
t.flat(18)                               # gap floor
t.to(87.5, 2.0).arc(9, -2.0, ease="out")  # landing ramp down to x = 96.5
t.flat(100)                              # to x = 196.5
t.flat(60)

top, bottom, hills, ground_color, accent = LOOKS["meadow"]
saw = mover("Saw", [(165, 0.6), (165, 3.2)], 2, 0.35, 1.2, 1.2, "#d94848")
scene = {"objects": [
    camera(),
    sky("meadow"),
    {"name": "GUI", "children": [
        {"name": "GameOver", "active": False, "children": [
            screen_text("Caption", "CRASHED", [0.5, 0.5], [0.5, 0.5], [0, 40], 64, color="#ff5a4d")]}]},
    {"template": "LevelKit", "name": "Kit"},
    {"name": "Course", "children": [
        ground("Ground", t, ground_color),
        checkpoint("Checkpoint1", 40, 0),
        checkpoint("Checkpoint2", 110, 0),
        ramp("Ramp", 130, 0, 6, 14, "#8a6a4a"),
        crate("Crate", 150, 0),
        saw,
        block("Wall", 200, 0, 1.2, 4.0, "#7d7f86"),
        sign("Sign", 55, 0, accent),
    ]},
]}
write_json("scenes/RideTest.json", scene)
