"""The medal times of the levels, from the proof rides: data/replays/proof-times.json holds the
ride-clock milliseconds of the autopilot's finishing ride of every level ({"1": ms, ...}).

The rule: gold is 5 % over the proof ride, silver 20 % over it and bronze 45 % over it, each
rounded up to the next tenth of a second and each at least a tenth of a second over the one
before. So gold is always slower than the proof ride: the proof shows it can be won."""
import json
import math
import os

PROOF_TIMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "replays",
                           "proof-times.json")
MARGINS = (("gold", 1.05), ("silver", 1.20), ("bronze", 1.45))
TENTH = 100  # ms


def proof_times(path=PROOF_TIMES):
    with open(path) as f:
        times = json.load(f)
    return {int(k): int(v) for k, v in times.items()}


def medal_times(proof_ms):
    out = {}
    floor = proof_ms
    for name, margin in MARGINS:
        ms = max(math.ceil(proof_ms * margin / TENTH) * TENTH, (floor // TENTH + 1) * TENTH)
        out[name] = ms
        floor = ms
    return out


def medal_component(level, times=None):
    times = times if times is not None else proof_times()
    if level not in times:
        raise SystemExit(f"{PROOF_TIMES}: no proof time for level {level}")
    return {"type": "MedalTimes", **medal_times(times[level])}
