#!/usr/bin/env python3
# Writes data/templates/Motorcycle.json: the bike-and-rider rig. The numbers live here, where
# the geometry is worked out; the JSON is what the game reads. Run: tools/levels/make_bike.py
import json, math

MOTO, RAG = "Motorcycle", "Ragdoll"
PLANE = 56  # freeze position z, rotation x and y

def box(name, pos, size, color, rot=0, z=0.0):
    return {"name": name, "position": [pos[0], pos[1], z], "rotation": [0, 0, rot],
            "components": [{"type": "MeshRenderer", "shape": "box", "size": size, "color": color}]}

def cyl_z(name, pos, dia, width, color, z=0.0, segments=20):
    # a cylinder whose axis points along z (towards the camera)
    return {"name": name, "position": [pos[0], pos[1], z], "rotation": [90, 0, 0],
            "components": [{"type": "MeshRenderer", "shape": "cylinder", "size": [dia, width, dia],
                            "color": color, "segments": segments}]}

def capsule(name, pos, radius, length, color, rot=0, z=0.0):
    return {"name": name, "position": [pos[0], pos[1], z], "rotation": [0, 0, rot],
            "components": [{"type": "MeshRenderer", "shape": "capsule", "size": [radius * 2, length, radius * 2],
                            "color": color, "segments": 14}]}

def sphere(name, pos, radius, color, z=0.0):
    return {"name": name, "position": [pos[0], pos[1], z],
            "components": [{"type": "MeshRenderer", "shape": "sphere", "size": [radius * 2] * 3, "color": color,
                            "segments": 16}]}

RED, DARK, GREY, BLACK, WHITE = "#d8262b", "#222428", "#9aa0a8", "#111111", "#f2f2f2"
JERSEY, PANTS, HELMET, VISOR, BOOT = "#1f6fd1", "#2b2f3a", "#ffd21f", "#1b2a3a", "#3a3a3a"
R = 0.34

# The wheels are heavy for their size: their weight sits low, which keeps the front down when the
# throttle pulls hard on a grippy rear tyre. The rear tyre grips hard enough to stop the bike on
# its own (about 5.5 m/s2 from 17 m/s on dirt) and drags on the engine when the throttle is shut
# (angular drag: a closed throttle slows the bike by about 1.3 m/s2).
WHEEL_MASS = 1.5

def wheel(name, x, friction, angular_drag):
    spokes = [box(f"Spoke{i}", (0, 0), [0.5, 0.025, 0.03], GREY, rot=i * 60) for i in range(3)]
    return {
        "name": name, "tag": "Player", "layer": MOTO, "position": [x, R, 0],
        "components": [
            {"type": "RigidBody", "mass": WHEEL_MASS, "angularDrag": angular_drag, "constraints": PLANE,
             "collisionDetection": 1},
            {"type": "SphereCollider", "radius": R, "friction": friction},
        ],
        "children": [cyl_z("Tyre", (0, 0), 2 * R, 0.15, "#1a1a1a", segments=24),
                     cyl_z("Rim", (0, 0), 2 * R - 0.1, 0.17, "#c9ccd1", segments=24),
                     cyl_z("Hub", (0, 0), 0.1, 0.2, DARK)] + [dict(s, position=[0, 0, -0.09]) for s in spokes],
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
    return limb(name, shoulder, grip, 0.055, 0.3, z,
                lambda end: hinge("Chassis", [0, end, 0]),
                lambda L: [capsule("Sleeve", (0, L * 0.2), 0.065, L * 0.6, JERSEY),
                           capsule("Forearm", (0, -L * 0.25), 0.055, L * 0.55, JERSEY),
                           sphere("Glove", (0, -L / 2), 0.06, BLACK)])

def leg(name, z):
    def visuals(L):
        # a bent knee: thigh forward from the hip, shin down to the peg
        return [capsule("Thigh", (0.1, L * 0.22), 0.085, L * 0.62, PANTS, rot=-60),
                capsule("Shin", (0.14, -L * 0.2), 0.07, L * 0.6, PANTS, rot=10),
                box("Boot", (0.16, -L / 2 + 0.02), [0.2, 0.1, 0.1], BOOT)]
    return limb(name, hip, peg, 0.075, 0.45, z, lambda end: hinge("Chassis", [0, end, 0]), visuals)

chassis = {
    "name": "Chassis", "tag": "Player", "layer": MOTO, "position": [0, 0.72, 0],
    "components": [
        {"type": "RigidBody", "mass": 4.6, "angularDrag": 1.6, "constraints": PLANE},
        {"type": "BoxCollider", "size": [1.0, 0.28, 0.3], "friction": 0.6},
        {"type": "AudioSource", "clip": "sounds/engine.wav", "loop": True, "playOnAwake": True, "volume": 0.55,
         "spatial": True, "minDistance": 20, "maxDistance": 80},
    ],
    "children": [
        box("Frame", (0.05, 0.0), [0.85, 0.07, 0.12], RED, rot=-12),
        box("Downtube", (0.3, -0.08), [0.08, 0.42, 0.1], RED, rot=-30),
        box("Tank", (0.17, 0.17), [0.46, 0.2, 0.3], RED, rot=-8),
        box("TankStripe", (0.17, 0.17), [0.4, 0.05, 0.31], WHITE, rot=-8),
        box("Seat", (-0.3, 0.17), [0.62, 0.08, 0.26], BLACK, rot=3),
        box("SidePanel", (-0.38, 0.08), [0.34, 0.16, 0.3], WHITE, rot=6),
        box("RearFender", (-0.72, 0.22), [0.42, 0.04, 0.2], WHITE, rot=14),
        box("Engine", (0.02, -0.13), [0.36, 0.3, 0.28], "#55595f"),
        box("Cylinder", (0.12, 0.02), [0.16, 0.22, 0.24], "#70757c", rot=-20),
        cyl_z("Sprocket", (-0.1, -0.18), 0.14, 0.3, DARK),
        capsule("Exhaust", (-0.42, 0.06), 0.045, 0.8, "#b8bcc2", rot=76, z=-0.14),
        box("NumberPlate", (0.5, 0.2), [0.04, 0.2, 0.22], WHITE, rot=-20),
        box("Shock", (-0.2, -0.02), [0.06, 0.3, 0.06], "#e8b21f", rot=30),
        box("TubeNear", (0.56, 0.02), [0.05, 0.55, 0.05], "#d9dce0", rot=22, z=-0.1),
        box("TubeFar", (0.56, 0.02), [0.05, 0.55, 0.05], "#d9dce0", rot=22, z=0.1),
        box("Clamp", (0.47, 0.24), [0.1, 0.06, 0.26], DARK, rot=22),
        box("Riser", (0.4, 0.33), [0.04, 0.12, 0.05], DARK, rot=22),
        cyl_z("Handlebar", (0.38, 0.4), 0.04, 0.62, BLACK),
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
    "children": [
        box("LegNear", (0.12, 0.22), [0.06, 0.42, 0.05], "#3d4046", rot=43.8, z=-0.1),
        box("LegFar", (0.12, 0.22), [0.06, 0.42, 0.05], "#3d4046", rot=43.8, z=0.1),
        box("Fender", (0.2, 0.4), [0.36, 0.04, 0.2], RED, rot=10),
    ],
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
    "children": [box("Arm", (0, 0), [0.62, 0.07, 0.05], "#c9ccd1", z=-0.1),
                 box("ArmFar", (0, 0), [0.62, 0.07, 0.05], "#c9ccd1", z=0.1)],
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
        capsule("Jersey", (0, 0), 0.15, 0.64, JERSEY),
        box("Number", (0, 0.05), [0.18, 0.18, 0.31], WHITE),
        {"name": "Head", "layer": RAG, "position": [0.02, 0.45, 0],
         "components": [{"type": "SphereCollider", "radius": 0.14}],
         "children": [sphere("Helmet", (0, 0), 0.15, HELMET),
                      box("Visor", (0.1, 0.0), [0.12, 0.09, 0.22], VISOR),
                      box("Peak", (0.1, 0.1), [0.18, 0.03, 0.2], HELMET, rot=-15),
                      box("Chin", (0.12, -0.08), [0.1, 0.06, 0.16], HELMET)]},
        {"name": "BodyTrigger", "layer": RAG, "position": [0, 0.1, 0],
         "components": [
             {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.18, "height": 0.98, "direction": 1},
             {"type": "BodyTrigger", "bonesCrackSound": "sounds/bonecrack.wav", "hitSound": "sounds/impact.wav",
              "oohCrowdSound": "sounds/crowdgasp.wav", "winTextColor": "#ffe14d", "crashTextColor": "#ff5a4d"},
         ]},
    ],
}

children = [torso, front_fork, rear_fork, wheel("FrontWheel", 0.72, 1.4, 0.05), wheel("RearWheel", -0.72, 2.0, 1.8), chassis,
            arm("LeftArm", 0.2), arm("RightArm", -0.2), leg("LeftLeg", 0.16), leg("RightLeg", -0.16)]
# Rear wheel hinges on the swingarm, front wheel on the fork.
children[3]["components"].append(hinge("FrontFork", [0, 0, 0]))
children[4]["components"].append(hinge("RearFork", [0, 0, 0]))
children.append({"name": "Dust", "position": [-0.72, 0.05, 0], "components": [
    {"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 45, "lifetime": 0.7, "startSpeed": 2.2,
     "startSpeedRandom": 0.8, "startSize": 0.18, "endSize": 0.55, "startColor": [0.62, 0.5, 0.36, 0.75],
     "endColor": [0.62, 0.52, 0.4, 0], "direction": [-1, 0.6, 0], "coneAngle": 30, "gravityModifier": 0.15,
     "seed": 7}]})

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
if __name__ == "__main__":
    import os
    out = os.path.join(os.path.dirname(__file__), "..", "..", "data", "templates", "Motorcycle.json")
    with open(out, "w") as f:
        json.dump(bike, f, indent=1)
        f.write("\n")
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "data", SHADOW_MODEL), "w") as f:
        json.dump(shadow_model(), f, separators=(",", ":"))
        f.write("\n")
