#!/usr/bin/env python3
"""Writes Flipline's twenty levels, data/templates/Level1.json ... Level20.json, and the
LevelRunner scene that rides one of them (`flipline --scene LevelRunner --level N`), and each
level's picture for the level selects, data/textures/level_N.png (see thumbnails.py).

Four looks of five levels each: meadow (1-5), desert (6-10), night (11-15), snow (16-20).
Difficulty rises through each look and across them; 10, 15, 19 and 20 are the hard ones.
Run: tools/levels/make_levels.py [level numbers...]  (all of them by default)."""
import sys

from course import Course
from kit import camera, screen_text, write_json
from medal_times import medal_component, proof_times
from thumbnails import write_thumbnail


# --- Meadow --------------------------------------------------------------------------------------

def level1():
    # First ride: throttle on the flat, brake before a steep dip, lean over gentle rollers. The
    # shortest of the meadow: each level after it takes a little longer.
    c = Course(1, "meadow")
    c.sign(8).flat(50).hill(36, 2.0).flat(30)
    c.sign(-4).hint(c.x, 60, max_speed=11).slope(34, -5).flat(20).slope(30, 5)
    c.flat(30).sign(-6).rollers(4, 12, 0.7).flat(30)
    c.hill(40, 3.0, top=10).flat(25).dip(30, 2.0).flat(30)
    c.sign(-6).rollers(3, 14, 0.9).flat(20)
    return c.finish()


def level2():
    # Hills and the first small air: table-tops without pits.
    c = Course(2, "meadow")
    c.flat(50).rollers(3, 14, 1.0).flat(30)
    c.table(8, 1.4, 8).flat(40).hill(50, 4.0, top=6).flat(20)
    c.table(9, 1.8, 10).flat(30).rollers(5, 10, 0.8).flat(25)
    c.slope(40, 6).flat(15).table(8, 1.6, 8).slope(45, -6).flat(30)
    return c.finish()


def level3():
    # Gaps: kickers with pits behind them, and a checkpoint between them.
    c = Course(3, "meadow")
    c.flat(60).table(8, 1.5, 8).flat(40)
    c.kicker(8, 1.8, gap=6, land_drop=0.5).flat(40).crates(3, spacing=1.6).flat(30)
    c.checkpoint()
    # The gaps widen slowly, each landing a little lower than its lip, so a rider who is slow on
    # the throttle still makes the far side.
    c.hill(40, 3.0).flat(30).kicker(9, 2.2, gap=7, land_drop=1.0).flat(40)
    c.table(9, 1.8, 10).flat(30)
    c.rollers(3, 12, 1.0).flat(30).kicker(9, 2.0, gap=8, land_drop=1.5).flat(40)
    return c.finish()


def level4():
    # Planks onto blocks, loose crates, low steps.
    c = Course(4, "meadow")
    c.flat(50).plank_ramp(5, 14, 10).flat(30).crates(4, spacing=1.4).flat(30)
    c.steps(3, 0.25, 4, max_speed=9).flat(20).slope(30, -0.75).flat(20)
    c.checkpoint()
    c.table(9, 1.8, 10).flat(30).plank_ramp(6, 16, 14, drop_length=10).flat(25)
    # Past the crates (ridden slowly) the bike needs a longer run-up for the gap, and the gap
    # is one a first-week rider clears.
    c.crate_stack(8, max_speed=6.0).flat(55).kicker(9, 2.2, gap=7, land_drop=1.0).flat(30)
    c.checkpoint()
    c.hill(40, 3.5, top=8).flat(20).steps(4, 0.25, 4, max_speed=9).flat(25).slope(35, -1.0).flat(20)
    return c.finish()


def level5():
    # Flips: long-air kickers made for back flips, and a gate that goes up and down.
    c = Course(5, "meadow")
    c.flat(70).kicker(10, 3.0, land_drop=3.0, land_length=18, flip="back").flat(50)
    c.gate(20, 4, 0.25).flat(50)
    c.checkpoint()
    c.kicker(10, 3.2, gap=8, land_drop=3.0, land_length=18, flip="back").flat(50)
    c.rollers(3, 12, 1.0).flat(30).table(9, 2.0, 10).flat(30)
    c.checkpoint()
    c.gate(25, 4, 0.3, offset=0.5).flat(50).kicker(10, 3.2, land_drop=4.0, land_length=20, flip="back").flat(40)
    c.hill(50, 4.0, top=6).flat(30).rollers(3, 12, 0.8).flat(30)
    return c.finish()


# --- Desert --------------------------------------------------------------------------------------

def level6():
    # Dunes: big rolling sand, long jumps off the crests.
    c = Course(6, "desert")
    c.flat(50).hill(60, 5.0).flat(20).hill(50, 4.0).flat(30)
    c.kicker(10, 3.0, gap=10, land_drop=2.0, land_length=18).flat(40)
    c.checkpoint()
    c.hill(70, 7.0, top=10).flat(20).rollers(4, 14, 1.4).flat(30)
    c.kicker(10, 3.2, land_drop=4.0, land_length=20, flip="back").flat(40)
    c.checkpoint()
    c.hill(60, 6.0).flat(20).table(10, 2.4, 14, flip="back").flat(40)
    return c.finish()


def level7():
    # Mesa: banks to climb, steps, and ledges to drop off.
    c = Course(7, "desert")
    c.flat(60).wall(4.0, run=10).flat(30).drop(4.0).flat(30)
    c.steps(4, 0.3, 4.5, max_speed=9).flat(25).drop(1.2).flat(30)
    c.checkpoint()
    c.wall(6.0, run=14).flat(25).steps(3, 0.3, 5, max_speed=9).flat(20).drop(6.9, land_length=16).flat(30)
    c.kicker(9, 2.4, gap=8, land_drop=1.0).flat(30)
    c.checkpoint()
    c.wall(5.0, run=11).flat(20).plank_ramp(5, 14, 10).flat(15).drop(5.0, land_length=14).flat(30)
    return c.finish()


def level8():
    # Canyon: wide gaps and a block circling over the way.
    c = Course(8, "desert")
    # The first gap lands lower than its lip: wide, but within a beginner's reach.
    c.flat(70).kicker(9, 2.4, gap=10, land_drop=1.5).flat(40)
    c.sweeper(20, 0.22).flat(50)
    c.checkpoint()
    # Straight after the checkpoint: a low lip, so a rider who climbs it slowly still carries
    # the speed for the gap, and the gaps grow one metre at a time from there.
    c.kicker(10, 2.4, gap=10, land_drop=1.5, land_length=16).flat(40)
    c.hill(50, 4.0).flat(20).kicker(10, 3.0, gap=11, land_drop=3.0, land_length=18).flat(40)
    c.checkpoint()
    c.sweeper(20, 0.25, offset=0.4).flat(40).kicker(10, 3.2, gap=12, land_drop=3.0, land_length=18, flip="back")
    c.flat(40)
    return c.finish()


def level9():
    # Ruins: planks, stacked crates, a bridge that slides over a pit, gates.
    c = Course(9, "desert")
    c.flat(50).plank_ramp(6, 15, 12).flat(30).crate_stack(6).flat(30)
    c.gate(20, 4, 0.3).flat(40)
    c.checkpoint()
    c.flat(10)
    c.bridge_pit(0.08)
    c.flat(40).plank_ramp(5, 14, 8).flat(25).kicker(9, 2.4, gap=9).flat(30)
    c.checkpoint()
    c.gate(20, 4, 0.35, offset=0.3).flat(30).crates(5, spacing=1.3).flat(30)
    c.table(10, 2.4, 12, flip="back").flat(40)
    return c.finish()


def level10():
    # Hard: long gaps with steep landings, climbs between them, two gates, three checkpoints. The
    # lips are long and low: a rider who takes them slowly keeps the speed the gaps need, and the
    # landings fall away deep below them.
    c = Course(10, "desert")
    c.flat(60).kicker(12, 2.4, gap=12, land_drop=3.0, land_length=16).flat(30)
    c.wall(5.0, run=11).flat(15).drop(5.0, land_length=12).flat(25)
    c.checkpoint()
    # The gates stand close behind the checkpoint: ridden up to slowly, a rider who sees one
    # coming down still stops short of it.
    c.gate(20, 4, 0.35, max_speed=6).flat(20).gate(22, 4, 0.4, offset=0.5, max_speed=6).flat(40)
    c.kicker(12, 2.4, gap=13, land_drop=3.5, land_length=18).flat(30)
    c.checkpoint()
    # Steps taken slowly: faster, the bike hops off one onto the next one's edge nose first.
    c.steps(5, 0.3, 4, max_speed=6).flat(20).drop(1.5).flat(30)
    c.sweeper(20, 0.3).flat(40).kicker(11, 3.4, land_drop=5.0, land_length=22, flip="back").flat(30)
    c.checkpoint()
    c.kicker(12, 2.4, gap=13, land_drop=4.0, land_length=18).flat(30).crates(4).flat(40)
    return c.finish()


# --- Night ---------------------------------------------------------------------------------------

def level11():
    c = Course(11, "night")
    c.flat(60).rollers(4, 12, 1.0).flat(30).table(10, 2.2, 12, flip="back").flat(40)
    c.checkpoint()
    c.gate(20, 4, 0.3).flat(40).kicker(10, 3.0, gap=10, land_drop=2.0, land_length=18).flat(30)
    c.hill(50, 4.5, top=6).flat(30).table(10, 2.4, 14, flip="back").flat(40)
    c.checkpoint()
    c.rollers(5, 10, 0.9).flat(30).kicker(10, 3.2, land_drop=4.0, land_length=20, flip="back").flat(40)
    return c.finish()


def level12():
    c = Course(12, "night")
    c.flat(60).sweeper(25, 0.25).flat(40).gate(20, 2, 0.3).flat(40)
    c.checkpoint()
    c.kicker(10, 2.8, gap=12, land_drop=1.0, land_length=16).flat(30)
    c.sweeper(20, 0.3, offset=0.5).flat(20).sweeper(20, 0.3).flat(40)
    c.checkpoint()
    c.gate(20, 4, 0.4).flat(30).gate(20, 2, 0.35, offset=0.3).flat(40)
    c.kicker(10, 3.0, gap=12, land_drop=2.0, land_length=18).flat(40)
    return c.finish()


def level13():
    # Front flips: steep downhill kickers where the nose goes over.
    c = Course(13, "night")
    c.flat(60).kicker(10, 3.0, land_drop=4.0, land_length=20, flip="front").flat(40)
    c.rollers(3, 12, 1.0).flat(30)
    c.checkpoint()
    c.kicker(10, 3.2, gap=8, land_drop=4.0, land_length=20, flip="front").flat(40)
    c.table(10, 2.4, 12, flip="back").flat(40)
    c.checkpoint()
    c.hill(40, 4.0).flat(20).kicker(11, 3.4, land_drop=5.0, land_length=22, flip="front").flat(40)
    return c.finish()


def level14():
    c = Course(14, "night")
    c.flat(50).steps(4, 0.3, 4, max_speed=9).flat(20).wall(5.0, run=11).flat(20).drop(6.2, land_length=14)
    c.flat(30)
    c.checkpoint()
    # Five steps in a row taken slowly, as on level 10; then a long low lip whose landing lies
    # below it, so a rider slow off the steps still clears the gap.
    c.plank_ramp(6, 16, 12).flat(20).steps(5, 0.3, 4, max_speed=6).flat(20).drop(1.5).flat(30)
    c.kicker(12, 2.4, gap=12, land_drop=2.5).flat(30)
    c.checkpoint()
    c.wall(7.0, run=15).flat(20).drop(7.0, land_length=18).flat(30).crate_stack(10).flat(40)
    return c.finish()


def level15():
    # Hard: everything the night has, tighter.
    c = Course(15, "night")
    # The first gap comes off a long low lip: a rider slow over it still flies far enough.
    c.flat(60).kicker(12, 2.6, gap=13, land_drop=3.0, land_length=18).flat(25)
    c.sweeper(20, 0.35).flat(20).gate(20, 4, 0.4).flat(30)
    c.checkpoint()
    c.steps(5, 0.32, 3.5, max_speed=8).flat(15).drop(1.6).flat(25)
    c.kicker(10, 3.0, land_drop=5.0, land_length=22, flip="front").flat(30)
    c.checkpoint()
    # As on level 19: the run-up on top of the bank gives the bike the speed for the gap.
    c.wall(6.0, run=13).flat(35).kicker(10, 3.0, gap=14, land_drop=6.0, land_length=22).flat(30)
    c.gate(20, 2, 0.4).flat(20).sweeper(20, 0.35, offset=0.6).flat(30)
    c.checkpoint()
    c.kicker(11, 3.4, gap=10, land_drop=4.0, land_length=20, flip="back").flat(40)
    return c.finish()


# --- Snow ----------------------------------------------------------------------------------------

def level16():
    # Icy slopes: the ground is slippery, the way goes downhill.
    c = Course(16, "snow", friction=0.55)
    c.flat(40).slope(60, -6).flat(20).rollers(4, 14, 1.0).flat(20)
    c.table(10, 2.2, 12).slope(50, -5).flat(30)
    c.checkpoint()
    c.hill(60, 5.0).flat(20).kicker(10, 3.0, land_drop=4.0, land_length=20, flip="back").flat(30)
    c.slope(60, -6).flat(20).dip(40, 3.0).flat(20)
    c.checkpoint()
    c.slope(40, 4).flat(20).kicker(10, 3.0, gap=10, land_drop=3.0, land_length=18).flat(40)
    return c.finish()


def level17():
    c = Course(17, "snow", friction=0.7)
    c.flat(60).kicker(11, 3.4, gap=14, land_drop=4.0, land_length=22).flat(30)
    c.checkpoint()
    c.kicker(11, 3.4, land_drop=6.0, land_length=24, flip="back").flat(30)
    c.hill(60, 5.0).flat(20).kicker(11, 3.4, gap=16, land_drop=3.0, land_length=20).flat(30)
    c.checkpoint()
    c.kicker(11, 3.6, land_drop=6.0, land_length=24, flip="front").flat(40)
    return c.finish()


def level18():
    c = Course(18, "snow", friction=0.7)
    c.flat(60).gate(20, 4, 0.35).flat(30).sweeper(20, 0.3).flat(40)
    c.checkpoint()
    c.flat(10)
    c.bridge_pit(0.06)
    c.flat(30).gate(20, 2, 0.35).flat(30)
    c.checkpoint()
    c.kicker(10, 3.0, gap=12, land_drop=2.0, land_length=18).flat(30)
    c.sweeper(20, 0.35, offset=0.3).flat(20).gate(20, 4, 0.4, offset=0.6).flat(40)
    return c.finish()


def level19():
    # Hard: long, icy, big gaps and climbs.
    c = Course(19, "snow", friction=0.6)
    c.flat(60).kicker(11, 3.4, gap=16, land_drop=3.0, land_length=20).flat(25)
    c.steps(5, 0.3, 4, max_speed=8).flat(20).drop(1.5).flat(25)
    c.checkpoint()
    # The bank slows the bike to a crawl: the run-up on top gives it the speed for the gap.
    c.wall(6.0, run=14).flat(35).kicker(10, 3.0, gap=14, land_drop=6.0, land_length=22).flat(30)
    c.gate(20, 4, 0.4).flat(20).sweeper(20, 0.35).flat(30)
    c.checkpoint()
    c.kicker(11, 3.6, land_drop=6.0, land_length=24, flip="back").flat(25)
    c.kicker(11, 3.4, gap=16, land_drop=2.0, land_length=20).flat(30)
    c.checkpoint()
    c.slope(60, -6).flat(20).kicker(11, 3.6, land_drop=6.0, land_length=24, flip="front").flat(40)
    return c.finish()


def level20():
    # The finale: a long run through every trick in the game.
    c = Course(20, "snow", friction=0.65)
    c.flat(60).kicker(11, 3.4, gap=16, land_drop=3.0, land_length=20).flat(25)
    c.gate(20, 4, 0.4).flat(20).sweeper(20, 0.35, offset=0.2).flat(30)
    c.checkpoint()
    c.steps(5, 0.32, 3.5, max_speed=6).flat(15).wall(6.0, run=13).flat(15).drop(7.6, land_length=18).flat(25)
    c.kicker(11, 3.6, land_drop=6.0, land_length=24, flip="back").flat(30)
    c.checkpoint()
    c.flat(10)
    c.bridge_pit(0.08)
    c.flat(30).kicker(11, 3.4, gap=17, land_drop=3.0, land_length=20).flat(30)
    c.checkpoint()
    c.gate(20, 2, 0.4).flat(20).gate(22, 4, 0.45, offset=0.4).flat(30)
    c.kicker(11, 3.6, land_drop=6.0, land_length=24, flip="front").flat(40)
    return c.finish()


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10,
          level11, level12, level13, level14, level15, level16, level17, level18, level19, level20]


def level_runner():
    """A scene that holds what a level needs around it: the camera, the screens' root "GUI"
    (with the game-over screen first and the menu manager, so the finish records progress)
    and the ad manager. `--level N` places the level."""
    return {"objects": [
        camera(),
        {"name": "GUI", "components": [{"type": "MenuManager"}], "children": [
            {"name": "GameOver", "active": False, "children": [
                screen_text("Caption", "CRASHED", [0.5, 0.5], [0.5, 0.5], [0, 40], 64, color="#ff5a4d")]}]},
        {"template": "AdManager", "name": "AdManager"},
    ]}


def main(argv):
    wanted = [int(a) for a in argv] or list(range(1, 21))
    times = proof_times()
    for n in wanted:
        c = LEVELS[n - 1]()
        tree = c.level()
        # The medal times sit on the level's root, apart from the course.
        tree["components"] = [medal_component(n, times)]
        write_json(f"templates/Level{n}.json", tree)
        write_thumbnail(n, tree)
        print(f"Level{n}: {c.look}, {c.length():.0f} m, {len(c.checkpoints)} checkpoints")
    write_json("scenes/LevelRunner.json", level_runner())


if __name__ == "__main__":
    main(sys.argv[1:])
