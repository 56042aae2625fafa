#!/usr/bin/env python3
"""Writes the proof ride of every level: the autopilot's finishing ride, recorded by the game itself
(`flipline --headless --scene Main --level N --autopilot --record ...`), shipped as
data/replays/levelN.flr so a player can watch it from the level select ("SHOW ME") and race it as a
ghost, and its ride-clock time in data/replays/proof-times.json, from which the medal times of every
level are then set (make_levels.py, see medal_times.py).

A proof is only a proof on the build and the levels it was made with: run this again after a change
to the physics, the bike, the autopilot or a level (a test fails when a shipped proof no longer
reproduces). The replay file's header is read here, so nothing else needs to know its layout.
Run: tools/levels/make_proofs.py [--game PROGRAM] [level numbers...]  (all twenty by default)."""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
REPLAYS = os.path.join(ROOT, "data", "replays")
TIMES = os.path.join(REPLAYS, "proof-times.json")
LEVELS = 20


def read_varint(data, pos):
    value, shift = 0, 0
    while True:
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, pos


def replay_header(path):
    """The JSON header of a replay file: magic "FLRP", a format byte, then the header's length."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"FLRP":
        raise ValueError(path + " is not a replay")
    length, pos = read_varint(data, 5)
    return json.loads(data[pos:pos + length])


def prove(game, level):
    with tempfile.TemporaryDirectory() as player:
        out = os.path.join(REPLAYS, "level%d.flr" % level)
        ran = subprocess.run([game, "--headless", "--scene", "Main", "--level", str(level), "--autopilot",
                              "--ads", "nofill", "--log-level", "error", "--record", out, "--data-dir", player],
                             capture_output=True, text=True)
        report = ran.stdout.strip().splitlines()[-1] if ran.stdout.strip() else ran.stderr.strip()
        if ran.returncode != 0 or "finished, time" not in report:
            raise RuntimeError("level %d: %s" % (level, report))
        header = replay_header(out)
        if not header["finished"]:
            raise RuntimeError("level %d: the recorded ride did not finish" % level)
        return level, header["rideMs"], report


def main(argv):
    game = os.path.join(ROOT, "build", "release", "flipline")
    if len(argv) >= 2 and argv[0] == "--game":
        game, argv = argv[1], argv[2:]
    levels = [int(a) for a in argv] or list(range(1, LEVELS + 1))
    os.makedirs(REPLAYS, exist_ok=True)
    times = {}
    if os.path.exists(TIMES):
        with open(TIMES) as f:
            times = json.load(f)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for level, ms, report in pool.map(lambda n: prove(game, n), levels):
            times[str(level)] = ms
            print(report)
    with open(TIMES, "w") as f:
        json.dump({k: times[k] for k in sorted(times, key=int)}, f, indent=2)
        f.write("\n")
    # The medal times follow from the proof times; the levels' hash leaves them out, so writing
    # them does not make the proofs old.
    subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_levels.py")],
                   check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main(sys.argv[1:])
