#!/usr/bin/env python3
# Writes data/templates/Motorcycle.json: the bike-and-rider rig. The numbers live here, where
# the geometry is worked out; the JSON is what the game reads. Run: tools/levels/make_bike.py
import json, math

MOTO, RAG = "Motorcycle", "Ragdoll"
PLANE = 56  # freeze position z, rotation x and y

def model(name, file, pos=(0, 0), rot=0, z=0.0, components=()):
    # a model made by the asset tool (tools/assetgen/BikeMeshes.cpp), drawn in the space of the
    # body it sits on
    return {"name": name, "position": [pos[0], pos[1], z], "rotation": [0, 0, rot],
            "components": [{"type": "MeshRenderer", "shape": "model", "model": f"meshes/{file}.json",
                            "color": "#ffffff"}] + list(components)}

def mount(name, pos):
    # an empty point a ShockLink part hangs from
    return {"name": name, "position": [round(pos[0], 4), round(pos[1], 4), 0]}

def link(name, file, frm, to, stretch=False, pos=(0, 0)):
    # a part drawn between two mounts on different bodies; it follows them every frame
    return model(name, file, pos, components=[{"type": "ShockLink", "from": frm, "to": to, "length": 1.0,
                                               "stretch": stretch}])

R = 0.34

# The wheels are heavy for their size: their weight sits low, which keeps the front down when the
# throttle pulls hard on a grippy rear tyre. The rear tyre grips hard enough to stop the bike on
# its own (about 5.5 m/s2 from 17 m/s on dirt) and drags on the engine when the throttle is shut
# (angular drag: a closed throttle slows the bike by about 1.3 m/s2).
WHEEL_MASS = 1.5

def wheel(name, x, friction, angular_drag, look):
    return {
        "name": name, "tag": "Player", "layer": MOTO, "position": [x, R, 0],
        "components": [
            {"type": "RigidBody", "mass": WHEEL_MASS, "angularDrag": angular_drag, "constraints": PLANE,
             "collisionDetection": 1},
            {"type": "SphereCollider", "radius": R, "friction": friction},
        ],
        "children": [model("Tyre", look)],
    }

def hinge(connected, anchor, **kw):
    j = {"type": "HingeJoint", "connectedBody": connected, "anchor": anchor, "axis": [0, 0, 1]}
    j.update(kw)
    return j

# Rider geometry (world, bike at rest)
torso_c, torso_rot = (-0.12, 1.28), -25.0
def rot(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))
shoulder = tuple(torso_c[i] + rot((0, 0.25), torso_rot)[i] for i in range(2))
hip = tuple(torso_c[i] + rot((0, -0.3), torso_rot)[i] for i in range(2))
grip = (0.38, 1.12)
peg = (-0.14, 0.5)

def limb(name, a, b, radius, mass, z, joint, visuals):
    c = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    dx, dy = a[0] - b[0], a[1] - b[1]
    length = math.hypot(dx, dy)
    ang = math.degrees(math.atan2(-dx, dy))  # local +y points from b to a
    return {
        "name": name, "layer": RAG, "position": [round(c[0], 4), round(c[1], 4), z], "rotation": [0, 0, round(ang, 3)],
        "components": [
            {"type": "RigidBody", "mass": mass, "angularDrag": 0.2, "constraints": PLANE},
            {"type": "CapsuleCollider", "radius": radius, "height": length + 2 * radius, "direction": 1, "friction": 0.8},
            joint(round(-length / 2, 4)),
        ],
        "children": visuals(length),
    }

def arm(name, z):
    # sleeve, forearm and glove, from the shoulder to the grip
    return limb(name, shoulder, grip, 0.055, 0.3, z,
                lambda end: hinge("Chassis", [0, end, 0]), lambda L: [model("Sleeve", "rider_arm")])

def leg(name, z):
    # a bent knee: thigh along the tank, shin down to a boot on the peg
    return limb(name, hip, peg, 0.075, 0.45, z, lambda end: hinge("Chassis", [0, end, 0]),
                lambda L: [model("Pants", "rider_leg")])

# The steering axis runs from the front axle up toward the top clamp, raked 22 degrees; the
# fork tubes hang from the top clamp, the lower legs stand on the axle, and the two slide over
# each other as the fork works. The rear shock hangs from the frame under the seat and stands on
# the swingarm just behind its pivot.
fork_top = (0.72 - 0.3746 * 0.78, 0.34 + 0.9272 * 0.78 - 0.72)  # in the chassis's space
shock_top = (-0.26, 0.14)                                       # in the chassis's space
shock_bottom = (0.10, -0.02)                                    # in the swingarm's space

chassis = {
    "name": "Chassis", "tag": "Player", "layer": MOTO, "position": [0, 0.72, 0],
    "components": [
        {"type": "RigidBody", "mass": 4.6, "angularDrag": 1.6, "constraints": PLANE},
        {"type": "BoxCollider", "size": [1.0, 0.28, 0.3], "friction": 0.6},
        {"type": "AudioSource", "clip": "sounds/engine.wav", "loop": True, "playOnAwake": True, "volume": 0.55,
         "spatial": True, "minDistance": 20, "maxDistance": 80},
    ],
    "children": [
        model("Bodywork", "bike_frame"),
        mount("ForkTop", fork_top), mount("ShockTop", shock_top),
        link("ForkTubes", "bike_fork_upper", "../ForkTop", "../../FrontWheel", pos=fork_top),
        link("Shock", "bike_shock_body", "../ShockTop", "../../RearFork/ShockBottom", pos=shock_top),
        link("ShockSpring", "bike_shock_spring", "../ShockTop", "../../RearFork/ShockBottom", stretch=True,
             pos=shock_top),
    ],
}

# The front end: the fork's upper tubes, the steering head and the handlebar sit on the chassis;
# the front "fork" body is a short leading link from a pivot under the steering head to the
# axle, sprung, with the lower fork legs on it, so the wheel travels up and down like a
# telescopic fork would: about 10 cm each way, soft enough to sag under the bike's weight and
# damped so a landing does not bounce the front back up.
front_fork = {
    "name": "FrontFork", "tag": "Player", "layer": MOTO, "position": [0.57, 0.40, 0], "rotation": [0, 0, -21.8],
    "components": [
        {"type": "RigidBody", "mass": 0.5, "angularDrag": 0.1, "constraints": PLANE},
        {"type": "BoxCollider", "size": [0.32, 0.07, 0.2], "friction": 0.5},
        hinge("Chassis", [-0.16, 0, 0], useLimits=True, limits={"min": -20, "max": 20}, useSpring=True,
              spring={"spring": 150, "damper": 12, "targetPosition": 0}),
    ],
    "children": [link("ForkLegs", "bike_fork_lower", "../../FrontWheel", "../../Chassis/ForkTop", pos=(0.16, 0))],
}

# The swingarm: about 25 cm of travel up, 8 cm down, a soft spring and a stiff damper, so the
# rear soaks up a landing and does not spring back and kick the tail up off a lip.
rear_fork = {
    "name": "RearFork", "tag": "Player", "layer": MOTO, "position": [-0.435, 0.445, 0], "rotation": [0, 0, 20.2],
    "components": [
        {"type": "RigidBody", "mass": 0.5, "angularDrag": 0.1, "constraints": PLANE},
        {"type": "BoxCollider", "size": [0.62, 0.08, 0.2], "friction": 0.5},
        hinge("Chassis", [0.305, 0, 0], useLimits=True, limits={"min": -25, "max": 8}, useSpring=True,
              spring={"spring": 160, "damper": 30, "targetPosition": 0}),
    ],
    "children": [model("Swingarm", "bike_swingarm"), mount("ShockBottom", shock_bottom),
                 link("ShockRod", "bike_shock_rod", "../ShockBottom", "../../Chassis/ShockTop", pos=shock_bottom)],
}

torso = {
    "name": "Torso", "tag": "Player", "layer": RAG, "position": [torso_c[0], torso_c[1], 0], "rotation": [0, 0, torso_rot],
    "components": [
        {"type": "RigidBody", "mass": 1.1, "angularDrag": 0.2, "constraints": PLANE},
        {"type": "CapsuleCollider", "radius": 0.14, "height": 0.62, "direction": 1, "friction": 0.8},
        {"type": "DriveJoint", "connectedBody": "Chassis", "anchor": [0, -0.3, 0], "spring": 700, "damper": 30,
         "angularSpring": 140, "angularDamper": 7},
        hinge("LeftArm", [0, 0.25, 0], useLimits=True, limits={"min": -80, "max": 80}),
        hinge("RightArm", [0, 0.25, 0], useLimits=True, limits={"min": -80, "max": 80}),
        hinge("LeftLeg", [0, -0.3, 0], useLimits=True, limits={"min": -60, "max": 60}),
        hinge("RightLeg", [0, -0.3, 0], useLimits=True, limits={"min": -60, "max": 60}),
    ],
    "children": [
        model("Jersey", "rider_torso"),
        {"name": "Head", "layer": RAG, "position": [0.02, 0.45, 0],
         "components": [{"type": "SphereCollider", "radius": 0.14}],
         "children": [model("Helmet", "rider_helmet")]},
        {"name": "BodyTrigger", "layer": RAG, "position": [0, 0.1, 0],
         "components": [
             {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.18, "height": 0.98, "direction": 1},
             {"type": "BodyTrigger", "bonesCrackSound": "sounds/bonecrack.wav", "hitSound": "sounds/impact.wav",
              "oohCrowdSound": "sounds/crowdgasp.wav", "winTextColor": "#ffe14d", "crashTextColor": "#ff5a4d"},
         ]},
    ],
}

children = [torso, front_fork, rear_fork, wheel("FrontWheel", 0.72, 1.4, 0.05, "bike_wheel_front"),
            wheel("RearWheel", -0.72, 2.0, 1.8, "bike_wheel_rear"), chassis,
            arm("LeftArm", 0.2), arm("RightArm", -0.2), leg("LeftLeg", 0.16), leg("RightLeg", -0.16)]
# Rear wheel hinges on the swingarm, front wheel on the fork.
children[3]["components"].append(hinge("FrontFork", [0, 0, 0]))
children[4]["components"].append(hinge("RearFork", [0, 0, 0]))
children.append({"name": "Dust", "position": [-0.72, 0.05, 0], "components": [
    {"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 45, "lifetime": 0.7, "startSpeed": 2.2,
     "startSpeedRandom": 0.8, "startSize": 0.18, "endSize": 0.55, "startColor": [0.62, 0.5, 0.36, 0.75],
     "endColor": [0.62, 0.52, 0.4, 0], "direction": [-1, 0.6, 0], "coneAngle": 30, "gravityModifier": 0.15,
     "seed": 7}]})


def effects():
    """What the ride throws up, drawn only: dust from the rear tyre by how hard it slides, a puff
    and stones on a hard landing, sparks off a wall in a crash. The colours of dust and stones
    come from the surface the wheel is on (SurfaceDust on the level's ground)."""
    soft = "textures/particle.png"
    def system(max_particles, texture=soft, **kw):
        p = {"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 0, "maxParticles": max_particles,
             "texture": texture, "seed": 11}
        p.update(kw)
        return p
    return {"name": "Effects", "children": [
        {"name": "SlipDust", "components": [
            system(90, seed=13),
            {"type": "WheelDust", "wheel": "RearWheel", "particles": "Effects/SlipDust", "tinted": "Dust"}]},
        {"name": "LandingPuff", "components": [
            system(60, seed=17),
            {"type": "LandingDust", "frontWheel": "FrontWheel", "rearWheel": "RearWheel",
             "puff": "Effects/LandingPuff", "stones": "Effects/LandingStones"}]},
        {"name": "LandingStones", "components": [system(24, texture="", seed=19)]},
        {"name": "Sparks", "components": [
            system(60, texture="", seed=23),
            {"type": "CrashSparks", "rider": "Torso", "bike": "Chassis", "particles": "Effects/Sparks"}]},
    ]}

children.append(effects())

# The soft shadow under the bike: a flat disc of rings whose alpha falls off outward (written
# to data/meshes/bike_shadow.json), laid on the ground below the chassis by GroundShadow and
# drawn with the ground decals, over the course's ground and under the bike.
SHADOW_MODEL = "meshes/bike_shadow.json"

def shadow_model(rings=(1.0, 0.7, 0.4, 0.14), segments=12):
    """A disc of radius 0.5 lying in the x-z plane, facing up, one colour per ring."""
    n = len(rings)
    colors = ["#000000%02x" % round(a * 255) for a in rings]
    tris = []
    def at(r, k):
        a = 2 * math.pi * k / segments
        return [round(r * math.cos(a), 3), 0, round(r * math.sin(a), 3)]
    for i in range(n):
        r0, r1 = 0.5 * i / n, 0.5 * (i + 1) / n
        for k in range(segments):
            # wound so that the face points up (+y), toward the camera above the ground
            if i == 0:
                tris.append([0, 0, 0] + at(r1, k + 1) + at(r1, k) + [i])
            else:
                tris.append(at(r0, k) + at(r1, k + 1) + at(r1, k) + [i])
                tris.append(at(r0, k) + at(r0, k + 1) + at(r1, k + 1) + [i])
    return {"convex": False, "colors": colors, "triangles": tris}

def ground_shadow():
    return {"name": "Shadow", "components": [
        {"type": "MeshRenderer", "shape": "model", "model": SHADOW_MODEL, "color": "#000000", "drawLayer": -5},
        {"type": "GroundShadow", "body": "Chassis", "reach": 6, "opacity": 0.6, "size": [2.1, 1, 2.4]}]}

children.append(ground_shadow())

bike = {
    "name": "Motorcycle",
    "components": [{
        "type": "Motorcycle_Controller", "is2D": True,
        "body": "Chassis", "frontFork": "FrontFork", "rearFork": "RearFork",
        "frontWheel": "FrontWheel", "rearWheel": "RearWheel",
        "leftHand": "LeftArm", "rightHand": "RightArm", "leftFoot": "LeftLeg", "rightFoot": "RightLeg",
        "hips": "Torso", "leanBackwardTargetPosition": [-0.22, -0.04, 0], "leanForwardTargetPosition": [0.2, -0.08, 0],
        "dirt": "Dust", "scoreTextColor": "#ffffff",
    }],
    "children": children,
}

# The ghost that races a recorded ride: the same parts under the same names as the bike's
# bodies, placed from the recording every frame, with their looks only. It has no body,
# collider or joint (it touches nothing in the world), no tag or layer (nothing looks for it)
# and no sound or dust; every model is drawn see-through in a pale blue.
GHOST_COLOR = "#bcd4ff70"


def ghost_look(node):
    """A copy of an object of the bike with only what is drawn: its models and the mounts and
    links they hang from."""
    kept = [c for c in node.get("components", []) if c["type"] in ("MeshRenderer", "ShockLink")]
    out = {"name": node["name"], "position": node.get("position", [0, 0, 0])}
    if "rotation" in node:
        out["rotation"] = node["rotation"]
    if kept:
        out["components"] = [dict(c, color=GHOST_COLOR) if c["type"] == "MeshRenderer" else dict(c) for c in kept]
    looks = [ghost_look(c) for c in node.get("children", [])]
    looks = [c for c in looks if c.get("components") or c.get("children") or is_mount(c)]
    if looks:
        out["children"] = looks
    return out


def is_mount(node):
    return node["name"] in ("ForkTop", "ShockTop", "ShockBottom")


def ghost_bike():
    bodies = [c for c in children if any(k["type"] == "RigidBody" for k in c.get("components", []))]
    return {"name": "GhostBike", "children": [ghost_look(b) for b in bodies]}


if __name__ == "__main__":
    import os
    out = os.path.join(os.path.dirname(__file__), "..", "..", "data", "templates", "Motorcycle.json")
    with open(out, "w") as f:
        json.dump(bike, f, indent=1)
        f.write("\n")
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "data", "templates", "GhostBike.json"), "w") as f:
        json.dump(ghost_bike(), f, indent=1)
        f.write("\n")
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "data", SHADOW_MODEL), "w") as f:
        json.dump(shadow_model(), f, separators=(",", ":"))
        f.write("\n")
