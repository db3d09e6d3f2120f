#!/usr/bin/env python3
"""Writes the animal templates in assets/templates/animals/ from the species table below.

Every species is a low-poly quadruped built the same way, so the shared clips (which move
Model/FrontLeft, Model/FrontRight, Model/BackLeft and Model/BackRight) animate them all:
a body, a neck, a head and four legs, each hit zone drawn by a shape of its own size, plus
the features that make the species recognisable (antlers, a mane, a trunk, stripes...).
The JSON files are the assets the game loads; edit the table and run this again
(python3 tools/species.py) rather than editing them by hand.
"""
import json
import math
import os
import re

from species_mesh import FAR, Mesh, add, lerp

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates", "animals")

# Behaviour of each kind of animal: its controller component, state machine and whether it
# follows flee paths.
KINDS = {
    "runner": {"controller": "animals/deer", "follower": True},
    "predator": {"controller": "animals/predator", "follower": False},
    "charger": {"controller": "animals/attacker", "follower": False},
}

# name: file and object name; kind; body (width, height, length); leg length; leg
# thickness; head (width, height, length); neck rise and reach; colours; features; the
# controller's values; health and score.
# A predator's bite: AttackAnimalMinDistance is its reach along the ground (units) and
# AttackDamagePerSecond the health it takes from the hunter (of 2000) each second it is on
# him: a wolf takes a full bar in 10 s, the big cats and the bear in 6-8 s, the giants in 4-5 s.
# The death cry of each species, from the clip bank's six.
CRIES = {"stag": "death_deer", "deer": "death_deer", "baby_deer": "death_deer", "moose": "death_deer",
         "zebra": "death_deer", "lion": "death_lion", "lioness": "death_lion", "white_puma": "death_lion",
         "black_puma": "death_lion", "wolf": "death_wolf", "bear": "death_bear", "elephant": "death_elephant",
         "rhino": "death_elephant", "triceratops": "death_elephant", "crocodile": "death_crocodile"}

SPECIES = [
    dict(file="stag", look=dict(torso="deer", head="long", leg="hoof"),
         name="Stag", kind="runner", body=(0.5, 0.7, 1.6), leg=0.9, legw=0.14, head=(0.3, 0.35, 0.45),
         neck=(0.28, 0.15), color=(0.47, 0.31, 0.18), belly=(0.78, 0.66, 0.5), features=["antlers", "tail_short"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.5, runSpeed=7, IdleWhileWalking=True,
                  AttackAnimalMinDistance=2), hp=100, score=10),
    dict(file="deer", look=dict(torso="deer", head="long", leg="hoof"),
         name="Deer", kind="runner", body=(0.4, 0.55, 1.2), leg=0.75, legw=0.12, head=(0.25, 0.3, 0.35),
         neck=(0.22, 0.1), color=(0.62, 0.42, 0.24), belly=(0.86, 0.76, 0.6), features=["ears", "tail_short"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.2, runSpeed=6), hp=100, score=10),
    dict(file="baby_deer", look=dict(torso="deer", head="long", leg="hoof"),
         name="BabyDeer", kind="runner", body=(0.3, 0.4, 0.85), leg=0.55, legw=0.09,
         head=(0.2, 0.24, 0.28), neck=(0.16, 0.08), color=(0.7, 0.45, 0.25), belly=(0.9, 0.82, 0.68),
         features=["ears", "spots", "tail_short"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.0, runSpeed=6.5), hp=60, score=8),
    dict(file="moose", look=dict(torso="deer", head="moose", leg="hoof"),
         name="Moose", kind="runner", body=(0.7, 0.95, 2.1), leg=1.15, legw=0.18, head=(0.34, 0.42, 0.7),
         neck=(0.2, 0.2), color=(0.26, 0.17, 0.1), belly=(0.4, 0.3, 0.2), features=["palmate", "bell", "hump"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.3, runSpeed=6), hp=160, score=14),
    dict(file="zebra", look=dict(torso="horse", head="long", leg="hoof"),
         name="Zebra", kind="runner", body=(0.5, 0.65, 1.5), leg=0.85, legw=0.13, head=(0.26, 0.34, 0.55),
         neck=(0.3, 0.18), color=(0.93, 0.93, 0.9), belly=(0.93, 0.93, 0.9), features=["stripes", "mane_short", "ears", "tail_long"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.4, runSpeed=7.5), hp=110, score=12),
    dict(file="lion", look=dict(torso="cat", head="cat", leg="paw"),
         name="Lion", kind="predator", body=(0.6, 0.75, 1.8), leg=0.7, legw=0.16, head=(0.45, 0.45, 0.5),
         neck=(0.1, 0.1), color=(0.78, 0.58, 0.3), belly=(0.88, 0.74, 0.5), features=["mane", "tail_long"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=2.5, runSpeed=6, AttackDamagePerSecond=300),
         hp=100, score=10),
    dict(file="lioness", look=dict(torso="cat", head="cat", leg="paw"),
         name="Lioness", kind="predator", body=(0.5, 0.65, 1.6), leg=0.65, legw=0.14,
         head=(0.34, 0.36, 0.45), neck=(0.1, 0.1), color=(0.82, 0.64, 0.38), belly=(0.92, 0.8, 0.6),
         features=["ears", "tail_long"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=2.6, runSpeed=6.5, AttackDamagePerSecond=260),
         hp=100, score=12),
    dict(file="wolf", look=dict(torso="dog", head="dog", leg="paw"),
         name="Wolf", kind="predator", body=(0.4, 0.5, 1.2), leg=0.6, legw=0.12, head=(0.28, 0.3, 0.4),
         neck=(0.12, 0.1), color=(0.86, 0.86, 0.88), belly=(0.95, 0.95, 0.96), features=["ears_pointed", "snout", "tail_bushy"],
         ctl=dict(animalState="Walk", animalType="AttackCivilian", walkSpeed=2.2, runSpeed=6, AttackAnimalMinDistance=2,
                  AttackDamagePerSecond=200),
         hp=100, score=10),
    dict(file="white_puma", look=dict(torso="cat", head="cat", leg="paw", points=(0.42, 0.36, 0.32)),
         name="WhitePuma", kind="predator", body=(0.45, 0.55, 1.45), leg=0.6, legw=0.13,
         head=(0.3, 0.3, 0.36), neck=(0.1, 0.08), color=(0.88, 0.82, 0.7), belly=(0.96, 0.93, 0.86),
         features=["ears", "rosettes", "tail_long"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=2.6, runSpeed=7, AttackDamagePerSecond=240),
         hp=100, score=12),
    dict(file="black_puma", look=dict(torso="cat", head="cat", leg="paw"),
         name="BlackPuma", kind="predator", body=(0.45, 0.55, 1.45), leg=0.6, legw=0.13,
         head=(0.3, 0.3, 0.36), neck=(0.1, 0.08), color=(0.1, 0.1, 0.11), belly=(0.16, 0.16, 0.17),
         features=["ears", "tail_long"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=2.6, runSpeed=7, AttackDamagePerSecond=240),
         hp=100, score=12),
    dict(file="bear", look=dict(torso="bear", head="bear", leg="bear", muzzle=(0.58, 0.42, 0.28)),
         name="Bear", kind="charger", body=(0.9, 1.0, 2.0), leg=0.7, legw=0.24, head=(0.5, 0.5, 0.5),
         neck=(0.1, 0.1), color=(0.36, 0.22, 0.12), belly=(0.3, 0.19, 0.1), features=["ears_round", "snout", "hump"],
         charger=dict(enemystate="E1", animalType="bear", walkSpeed=2.5, AttackAnimalMinDistance=3, AttackDamagePerSecond=320),
         hp=100, score=10),
    dict(file="elephant", look=dict(torso="barrel", head="elephant", leg="column"),
         name="Elephant", kind="charger", body=(1.5, 1.7, 3.0), leg=1.4, legw=0.42, head=(0.9, 1.0, 0.8),
         neck=(0.0, 0.05), color=(0.5, 0.5, 0.52), belly=(0.45, 0.45, 0.47), features=["trunk", "tusks", "ears_big", "tail_thin"],
         charger=dict(enemystate="E1", animalType="rino", walkSpeed=2.0, AttackAnimalMinDistance=5, AttackDamagePerSecond=400),
         hp=300, score=25),
    dict(file="rhino", look=dict(torso="barrel", head="rhino", leg="column"),
         name="Rhino", kind="charger", body=(1.0, 1.05, 2.4), leg=0.75, legw=0.3, head=(0.5, 0.55, 0.8),
         neck=(0.0, 0.05), color=(0.46, 0.44, 0.42), belly=(0.4, 0.38, 0.36), features=["horn", "ears", "tail_thin"],
         charger=dict(enemystate="E1", animalType="rino", walkSpeed=2.4, AttackAnimalMinDistance=4, AttackDamagePerSecond=360),
         hp=250, score=22),
    dict(file="crocodile", look=dict(torso="croc", head="croc", leg="croc"),
         name="Crocodile", kind="predator", body=(0.7, 0.4, 2.4), leg=0.3, legw=0.14,
         head=(0.45, 0.28, 0.9), neck=(-0.02, 0.05), color=(0.26, 0.34, 0.18), belly=(0.62, 0.6, 0.42),
         features=["ridges", "tail_croc"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=1.4, runSpeed=4, AttackAnimalMinDistance=3,
                  AttackDamagePerSecond=280), hp=140, score=15),
    dict(file="triceratops", look=dict(torso="barrel", head="dino", leg="column"),
         name="Triceratops", kind="charger", body=(1.6, 1.6, 3.6), leg=1.1, legw=0.4,
         head=(1.0, 0.9, 1.1), neck=(-0.1, 0.05), color=(0.36, 0.46, 0.3), belly=(0.56, 0.58, 0.42),
         features=["frill", "three_horns", "tail_dino"],
         charger=dict(enemystate="E1", animalType="rino", walkSpeed=2.2, AttackAnimalMinDistance=5, AttackDamagePerSecond=450),
         hp=400, score=40),
]


def vec(*v):
    return [round(float(x), 4) for x in v]


def shape(kind, size, center=(0, 0, 0), color=(0.6, 0.6, 0.6)):
    return {"type": "ShapeRenderer", "shape": kind, "size": vec(*size), "center": vec(*center), "color": vec(*color, 1)}


def part(name, pos, comps=None, children=None, rot=None, tag=None):
    o = {"name": name, "position": vec(*pos)}
    if rot:
        o["rotation"] = vec(*rot)
    if tag:
        o["tag"] = tag
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def receiver(kind, sp, mult):
    wound = sp["name"] + "/Wound"
    return {"type": kind, "ParticleHit": wound, "DecayFX": wound, "DecayDuration": 2, "ParticleLifeTime": 2,
            "DamageMult": mult, "Suffix": 0}


def shade(c, f):
    return tuple(min(1.0, x * f) for x in c)


# Cross-sections of the torso from rump (0) to chest (1): (place, half-width and half-height
# as shares of the hit box's, lift as a share of its half-height). Rings squarer than
# ellipses (`exp` above 2) for the crocodile's flat back.
TORSOS = {
    "deer": [(0, 0.5, 0.6, 0.1), (0.12, 0.88, 0.92, 0.06), (0.45, 0.8, 0.82, 0.04), (0.75, 0.92, 1.0, 0),
             (0.92, 0.78, 0.88, 0.06), (1, 0.42, 0.52, 0.18)],
    "horse": [(0, 0.55, 0.62, 0.08), (0.12, 0.92, 0.95, 0.04), (0.5, 0.9, 0.92, 0), (0.8, 0.95, 1.0, 0),
              (0.94, 0.75, 0.85, 0.1), (1, 0.42, 0.52, 0.2)],
    "cat": [(0, 0.5, 0.55, 0.12), (0.12, 0.85, 0.86, 0.1), (0.45, 0.72, 0.7, 0.16), (0.75, 0.95, 1.0, 0),
            (0.92, 0.84, 0.9, 0.04), (1, 0.45, 0.5, 0.1)],
    "dog": [(0, 0.5, 0.55, 0.12), (0.12, 0.82, 0.85, 0.1), (0.45, 0.72, 0.72, 0.14), (0.75, 0.95, 1.0, 0),
            (0.92, 0.8, 0.9, 0.06), (1, 0.42, 0.5, 0.14)],
    "bear": [(0, 0.66, 0.62, -0.12), (0.15, 1.0, 0.9, -0.1), (0.5, 1.05, 0.98, 0), (0.72, 1.05, 1.2, 0.2),
             (0.88, 0.92, 1.05, 0.1), (1, 0.55, 0.6, -0.05)],
    "barrel": [(0, 0.6, 0.65, 0), (0.12, 0.95, 0.95, 0), (0.5, 1.02, 1.0, -0.03), (0.85, 0.96, 0.96, 0.02),
               (1, 0.55, 0.6, 0.06)],
    "croc": [(0, 0.7, 0.78, 0), (0.2, 0.95, 0.95, 0), (0.6, 1.0, 1.0, 0), (0.9, 0.85, 0.9, 0), (1, 0.55, 0.65, 0)],
}
# The head from its back (0) to the tip of the muzzle (1), as the torso's, in shares of the
# head's hit box.
HEADS = {
    "long": [(0, 0.72, 0.78, 0.15), (0.3, 0.85, 0.85, 0.12), (0.62, 0.55, 0.6, -0.12), (1, 0.36, 0.44, -0.32)],
    "moose": [(0, 0.72, 0.78, 0.2), (0.3, 0.8, 0.8, 0.15), (0.6, 0.55, 0.6, -0.05), (0.85, 0.6, 0.62, -0.2),
              (1, 0.5, 0.5, -0.35)],
    "cat": [(0, 0.85, 0.9, 0.05), (0.3, 1.0, 1.0, 0.05), (0.6, 0.82, 0.72, -0.15), (0.85, 0.62, 0.5, -0.25),
            (1, 0.45, 0.34, -0.3)],
    "dog": [(0, 0.78, 0.85, 0.12), (0.35, 0.9, 0.85, 0.1), (0.7, 0.44, 0.45, -0.2), (1, 0.3, 0.32, -0.3)],
    "bear": [(0, 0.9, 0.9, 0.05), (0.4, 1.0, 0.95, 0.05), (0.72, 0.55, 0.5, -0.22), (1, 0.4, 0.38, -0.28)],
    "elephant": [(0, 0.88, 0.9, 0.12), (0.4, 1.0, 1.0, 0.1), (0.8, 0.7, 0.8, -0.1), (1, 0.42, 0.45, -0.4)],
    "rhino": [(0, 0.78, 0.8, 0.15), (0.4, 0.85, 0.8, 0.05), (0.8, 0.6, 0.55, -0.2), (1, 0.45, 0.4, -0.3)],
    "croc": [(0, 0.9, 0.95, 0), (0.3, 0.86, 0.75, -0.05), (0.7, 0.72, 0.5, -0.15), (1, 0.6, 0.38, -0.2)],
    "dino": [(0, 0.8, 0.8, 0.1), (0.4, 0.85, 0.8, 0), (0.8, 0.5, 0.55, -0.2), (1, 0.28, 0.35, -0.38)],
}
# A leg from the hip (0) to the ground (1): (place, radius as a share of half the leg's
# thickness, forward shift as a share of its length). Back legs bend at the hock.
LEGS = {
    "hoof": ([(0, 1.5, 0), (0.15, 1.3, 0), (0.45, 0.8, 0), (0.6, 0.62, 0), (0.88, 0.55, 0), (0.94, 0.72, 0.01), (1, 0.78, 0.02)],
             [(0, 1.8, -0.04), (0.2, 1.45, -0.06), (0.45, 0.85, -0.07), (0.55, 0.7, -0.08), (0.88, 0.55, 0),
              (0.94, 0.72, 0.01), (1, 0.78, 0.02)]),
    "paw": ([(0, 1.6, 0), (0.2, 1.4, 0), (0.5, 0.95, 0), (0.8, 0.8, 0), (0.93, 1.0, 0.04), (1, 1.05, 0.08)],
            [(0, 1.9, -0.04), (0.2, 1.55, -0.06), (0.5, 0.9, -0.08), (0.8, 0.78, 0), (0.93, 1.0, 0.04), (1, 1.05, 0.08)]),
    "bear": ([(0, 1.7, 0), (0.3, 1.45, 0), (0.7, 1.2, 0), (0.9, 1.25, 0.03), (1, 1.4, 0.1)],
             [(0, 1.9, -0.03), (0.3, 1.5, -0.04), (0.7, 1.2, 0), (0.9, 1.25, 0.03), (1, 1.4, 0.1)]),
    "column": ([(0, 1.2, 0), (0.4, 1.02, 0), (0.85, 0.98, 0), (0.97, 1.1, 0.01), (1, 1.12, 0.01)],
               [(0, 1.3, -0.02), (0.4, 1.05, -0.03), (0.85, 0.98, 0), (0.97, 1.1, 0.01), (1, 1.12, 0.01)]),
    "croc": ([(0, 1.3, 0), (0.55, 0.9, 0.05), (0.85, 0.95, 0.15), (1, 1.2, 0.3)],
             [(0, 1.4, 0), (0.55, 0.95, -0.05), (0.85, 0.95, 0.1), (1, 1.2, 0.3)]),
}

MESHES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "meshes", "animals")


def profile(keys, t):
    """The keyframed profile at `t` (0..1), eased between its keys."""
    for (t0, *a), (t1, *b) in zip(keys, keys[1:]):
        if t <= t1:
            f = (t - t0) / max(1e-6, t1 - t0)
            f = f * f * (3 - 2 * f)
            return [x + (y - x) * f for x, y in zip(a, b)]
    return list(keys[-1][1:])


def mix(a, b, f):
    f = min(1.0, max(0.0, f))
    return tuple(x + (y - x) * f for x, y in zip(a, b))


def coat(sp):
    """The species' paint: `color(i, u, v, rings)` of a torso ring, for belly, back,
    stripes, spots and rosettes."""
    f, c, belly = sp["features"], sp["color"], sp["belly"]
    back = shade(c, 0.9)

    def color(i, u, v, rings):
        col = mix(c, belly, (-v - 0.25) / 0.45)
        if v > 0.55:
            col = mix(col, back, (v - 0.55) / 0.45)
        if "stripes" in f and 1 <= i <= rings - 2 and v > -0.7 and i % 2 == 0:
            col = (0.07, 0.07, 0.07)
        if ("spots" in f or "rosettes" in f) and v > -0.35:
            k = int(round((math.atan2(v, u) / (2 * math.pi)) * 10)) % 10
            if (i * 3 + k * 7) % 5 == 0:
                col = (0.96, 0.93, 0.86) if "spots" in f else shade(c, 0.62)
        return col
    return color


def torso_mesh(sp, head_at):
    """The Body's mesh in its own axes: torso, neck up to the head at `head_at` (Body axes),
    tail and the features on the body."""
    bw, bh, bl = sp["body"]
    hw, hh, hl = sp["head"]
    f, c = sp["features"], sp["color"]
    look = sp["look"]
    m = Mesh()
    rings = 13 if "stripes" in f else 9
    keys = TORSOS[look["torso"]]
    paint = coat(sp)
    cs, rs = [], []
    for i in range(rings):
        t = i / (rings - 1)
        w, h, lift = profile(keys, t)
        cs.append((0, lift * bh * 0.5, -bl * 0.5 + bl * t))
        rs.append((w * bw * 0.5, h * bh * 0.5))
    m.sweep(cs, rs, lambda i, u, v: paint(i, u, v, rings), segs=8, exp=2.6 if look["torso"] == "croc" else 2.0)
    # The neck, from the top of the chest into the back of the head.
    start = (0, bh * 0.12, bl * 0.36)
    end = add(head_at, (0, -hh * 0.05, hl * 0.15))
    neck = [lerp(start, end, t) for t in (0, 0.35, 0.7, 1)]
    nr = [((bw * 0.3) * (1 - t) + hw * 0.4 * t, (bh * 0.36) * (1 - t) + hh * 0.44 * t) for t in (0, 0.35, 0.7, 1)]
    m.sweep(neck, nr, lambda i, u, v: mix(c, sp["belly"], (-v - 0.3) / 0.5), segs=6)
    dark = shade(c, 0.55)
    if "mane_short" in f:
        crest = [add(p, (0, r[1] * 0.95, 0)) for p, r in zip(neck, nr)]
        m.tube(crest, 0.06, 0.04, (0.07, 0.07, 0.07), segs=5)
    if "mane" in f:
        m.ellipsoid((0, bh * 0.12, bl * 0.42), (bw * 0.56, bh * 0.62, bl * 0.16), (0.42, 0.26, 0.12))
    if "hump" in f:
        m.ellipsoid((0, bh * 0.4, bl * 0.22), (bw * 0.34, bh * 0.24, bl * 0.22), shade(c, 0.95))
    if "ridges" in f:
        for i in range(6):
            z = bl * (0.35 - i * 0.15)
            m.tube([(0, bh * 0.42, z), (0, bh * 0.62, z - 0.03)], 0.06, 0.0, dark, segs=4)
    rump = (0, bh * 0.22, -bl * 0.47)
    if "tail_short" in f:
        m.ellipsoid(add(rump, (0, bh * 0.05, -0.04)), (0.06, 0.09, 0.07), sp["belly"], axis=(0, 0.5, -1))
    tip = sp["look"].get("points", shade(c, 0.45))
    if "tail_long" in f:
        pts = [rump, add(rump, (0, -bh * 0.2, -0.22)), add(rump, (0, -bh * 0.55, -0.38)), add(rump, (0, -bh * 0.7, -0.52)),
               add(rump, (0, -bh * 0.62, -0.62))]
        m.tube(pts, 0.05, 0.035, lambda i, u, v: tip if i >= 3 else c, segs=6)
    if "tail_bushy" in f:
        m.ellipsoid(add(rump, (0, -bh * 0.35, -0.22)), (0.09, 0.09, 0.28), shade(c, 0.92), axis=(0, -0.8, -1))
    if "tail_thin" in f:
        pts = [rump, add(rump, (0, -bh * 0.25, -0.12)), add(rump, (0, -bh * 0.6, -0.16))]
        m.tube(pts, 0.04, 0.025, lambda i, u, v: dark if i >= 2 else c, segs=5)
    if "tail_croc" in f or "tail_dino" in f:
        croc = "tail_croc" in f
        length = bl * (0.8 if croc else 0.6)
        n = 7
        pts, rr = [], []
        for i in range(n):
            t = i / (n - 1)
            pts.append((0, -bh * (0.05 + (0.5 if croc else 0.3) * t), -bl * 0.4 - length * t))
            rr.append((bw * 0.36 * (1 - t) + 0.03, bh * 0.38 * (1 - t) + 0.03))
        m.sweep(pts, rr, lambda i, u, v: mix(c, sp["belly"], (-v - 0.3) / 0.5), segs=8,
                exp=2.6 if croc else 2.0)
        if croc:
            for i in range(1, n - 1):
                p = add(pts[i], (0, rr[i][1] * 0.9, 0))
                m.tube([p, add(p, (0, 0.12 * (1 - i / n), -0.03))], 0.05, 0.0, dark, segs=4)
    return m


def head_mesh(sp):
    """The Head's mesh in its own axes (the back of the head at the origin, the muzzle
    along +z): skull and muzzle, eyes, nose and the features on the head."""
    hw, hh, hl = sp["head"]
    f, c = sp["features"], sp["color"]
    look = sp["look"]
    kind = look["head"]
    points = look.get("points")
    m = Mesh()
    keys = HEADS[kind]
    rings = 6
    cs, rs = [], []
    for i in range(rings):
        t = i / (rings - 1)
        w, h, lift = profile(keys, t)
        cs.append((0, lift * hh * 0.5, -hl * 0.08 + hl * 1.08 * t))
        rs.append((w * hw * 0.5, h * hh * 0.5))
    muzzle = points or look.get("muzzle") or (shade(sp["belly"], 1.0) if kind in ("cat", "dog") else shade(c, 0.8))
    skin = shade(c, 0.95)
    m.sweep(cs, rs, lambda i, u, v: mix(skin, muzzle, (i - rings * 0.55) / (rings * 0.35)), segs=7,
            exp=2.5 if kind == "croc" else 2.0)
    eye = max(0.025, hw * 0.09)
    for s in (-1, 1):
        w, h, lift = profile(keys, 0.42)
        m.ellipsoid((s * w * hw * 0.45, lift * hh * 0.5 + h * hh * 0.22, hl * 0.38), (eye, eye, eye), (0.04, 0.04, 0.04),
                    segs=4, rings=2)
    tip_w, tip_h, tip_lift = profile(keys, 1.0)
    nose_at = (0, tip_lift * hh * 0.5 + tip_h * hh * 0.2, hl * 1.0)
    if kind in ("cat", "dog", "bear"):
        m.ellipsoid(nose_at, (tip_w * hw * 0.32, tip_h * hh * 0.25, hl * 0.05), (0.08, 0.07, 0.07), segs=6, rings=3)
    dark = shade(c, 0.55)
    horn = (0.92, 0.88, 0.78)
    ear = points or dark
    if "ears" in f or "ears_pointed" in f:
        size = hh * (0.42 if kind in ("long", "moose") else 0.3 if "ears_pointed" in f else 0.22)
        for s in (-1, 1):
            m.ellipsoid((s * hw * 0.32, hh * 0.5 + size * 0.6, hl * 0.1), (hw * 0.14, hw * 0.045, size),
                        lambda i, u, v: ear if i >= 2 else skin, axis=(s * 0.45, 1, -0.25), segs=5, rings=3)
    if "ears_round" in f:
        for s in (-1, 1):
            m.ellipsoid((s * hw * 0.36, hh * 0.46, hl * 0.12), (hw * 0.17, hw * 0.17, hw * 0.07), dark, segs=6, rings=3)
    if "ears_big" in f:
        for s in (-1, 1):
            m.ellipsoid((s * hw * 0.56, -hh * 0.02, hl * 0.18), (hh * 0.5, hw * 0.05, hl * 0.42), shade(c, 0.88),
                        axis=(s * 0.35, -0.2, -1), hint=(s, 0, 0), segs=8, rings=5)
    if "antlers" in f:
        bone = (0.55, 0.45, 0.32)
        for s in (-1, 1):
            b = (s * hw * 0.3, hh * 0.45, hl * 0.12)
            beam = [b, add(b, (s * 0.14, 0.28, -0.05)), add(b, (s * 0.28, 0.55, -0.12)), add(b, (s * 0.36, 0.82, -0.04))]
            m.tube(beam, 0.035, 0.014, bone, segs=5)
            m.tube([beam[1], add(beam[1], (s * 0.02, 0.16, 0.17))], 0.022, 0.008, bone, segs=4)
            m.tube([beam[2], add(beam[2], (s * 0.03, 0.2, 0.14))], 0.02, 0.008, bone, segs=4)
            m.tube([b, add(b, (s * 0.04, 0.1, 0.16))], 0.02, 0.008, bone, segs=4)
    if "palmate" in f:
        bone = (0.62, 0.55, 0.42)
        for s in (-1, 1):
            b = (s * hw * 0.42, hh * 0.45, hl * 0.1)
            m.tube([b, add(b, (s * 0.18, 0.1, 0))], 0.045, 0.04, bone, segs=5)
            plate = add(b, (s * 0.42, 0.2, -0.02))
            m.ellipsoid(plate, (0.24, 0.035, 0.3), bone, axis=(s, 0.45, 0), segs=8, rings=5)
            for k in range(4):
                p = add(plate, (s * (0.05 + 0.07 * k), 0.1 + 0.03 * k, 0.18 - 0.1 * k))
                m.tube([p, add(p, (s * 0.04, 0.12, 0.02))], 0.025, 0.0, bone, segs=4)
    if "bell" in f:
        m.ellipsoid((0, -hh * 0.62, hl * 0.3), (0.05, 0.15, 0.06), dark, segs=6, rings=4)
    if "horn" in f:
        base = (0, cs[-2][1] + rs[-2][1] * 0.8, hl * 0.82)
        m.tube([base, add(base, (0, 0.24, 0.04)), add(base, (0, 0.46, -0.04))], 0.09, 0.0, horn, segs=6)
        base2 = (0, cs[3][1] + rs[3][1] * 0.85, hl * 0.55)
        m.tube([base2, add(base2, (0, 0.2, -0.02))], 0.06, 0.0, horn, segs=5)
    if "three_horns" in f:
        for s in (-1, 1):
            b = (s * hw * 0.26, hh * 0.4, hl * 0.35)
            m.tube([b, add(b, (s * 0.05, 0.3, 0.32)), add(b, (s * 0.06, 0.42, 0.72))], 0.1, 0.0, horn, segs=6)
        base = (0, cs[-2][1] + rs[-2][1] * 0.8, hl * 0.86)
        m.tube([base, add(base, (0, 0.26, 0.05))], 0.08, 0.0, horn, segs=5)
    if "frill" in f:
        n = 7
        pts, rr = [], []
        for i in range(n):
            x = -hw * 0.95 + hw * 1.9 * i / (n - 1)
            k = 1 - (x / (hw * 0.95)) ** 2
            pts.append((x, hh * 0.5 + 0.1 * k, -hl * 0.02 - 0.15 * k))
            rr.append((0.06, hh * 0.22 + hh * 0.42 * math.sqrt(max(0.0, k))))
        m.sweep(pts, rr, lambda i, u, v: shade(c, 0.72) if abs(v) > 0.8 else shade(c, 0.88), segs=8)
    if "trunk" in f:
        t0 = (0, cs[-1][1], hl * 0.95)
        pts = [t0, add(t0, (0, -0.35, 0.14)), add(t0, (0, -0.8, 0.12)), add(t0, (0, -1.15, 0.04)), add(t0, (0, -1.32, 0.12))]
        m.tube(pts, 0.15, 0.07, shade(c, 0.92), segs=7)
    if "tusks" in f:
        for s in (-1, 1):
            b = (s * hw * 0.22, -hh * 0.28, hl * 0.82)
            m.tube([b, add(b, (s * 0.02, -0.14, 0.24)), add(b, (s * 0.05, -0.12, 0.5)), add(b, (s * 0.07, 0.02, 0.66))],
                   0.055, 0.012, horn, segs=5)
    if "mane" in f:
        m.ellipsoid((0, hh * 0.02, hl * 0.12), (hw * 0.95, hh * 1.0, hl * 0.42), (0.42, 0.26, 0.12), segs=10, rings=5)
    return m


def leg_mesh(sp, back):
    """A leg's mesh in its own axes: from the hip (origin) down to the ground at -leg."""
    leg, legw = sp["leg"], sp["legw"]
    c = sp["color"]
    look = sp["look"]
    keys = LEGS[look["leg"]][1 if back else 0]
    foot = look.get("points", shade(c, 0.4))
    zebra = "stripes" in sp["features"]
    m = Mesh()
    rings = 8 if zebra else 6
    top = min(0.3 * leg, sp["body"][1] * 0.3)
    cs, rs, ts = [], [], []
    for i in range(rings):
        t = i / (rings - 1)
        r, fwd = profile(keys, t)
        cs.append((0, top - (top + leg) * t, fwd * leg))
        rs.append((r * legw * 0.55, r * legw * 0.45))
        ts.append(t)

    def color(i, u, v):
        if ts[i] > 0.9:
            return foot
        if zebra and i % 2 == 1 and ts[i] < 0.8:
            return (0.07, 0.07, 0.07)
        return shade(c, 0.92)
    m.sweep(cs, rs, color, segs=5, hint=(0, 0, 1))
    return m


def mesh_shape(name, build, *args):
    """Writes the mesh `build(*args)` makes as assets/meshes/animals/NAME.json, and its far
    level of detail as NAME_far.json in the same unit cube (the renderer draws that one when
    the shape is a few pixels tall), and returns the ShapeRenderer that draws them."""
    m = build(*args)
    size, center = m.write(os.path.join(MESHES, name + ".json"))
    FAR["on"] = True
    try:
        far = build(*args)
    finally:
        FAR["on"] = False
    far.write(os.path.join(MESHES, name + "_far.json"), m.bounds())
    TRIANGLES[name] = m.triangles()
    TRIANGLES[name + "_far"] = far.triangles()
    return {"type": "ShapeRenderer", "shape": "Mesh", "mesh": "animals/" + name, "size": vec(*size),
            "center": vec(*center), "color": [1, 1, 1, 1]}


# Triangles of each mesh written, for the summary line.
TRIANGLES = {}


def animal(sp):
    bw, bh, bl = sp["body"]
    leg, legw = sp["leg"], sp["legw"]
    hw, hh, hl = sp["head"]
    rise, reach = sp["neck"]
    c = sp["color"]
    body_y = leg + bh * 0.5
    head_y = body_y + bh * 0.4 + rise
    head_z = bl * 0.5 + reach
    lx = bw * 0.5 - legw * 0.5 - 0.01
    lz = bl * 0.5 - legw * 0.5 - 0.05
    body = mesh_shape(sp["file"] + "_body", torso_mesh, sp, (0, head_y - body_y, head_z))
    head = mesh_shape(sp["file"] + "_head", head_mesh, sp)
    legs = {False: mesh_shape(sp["file"] + "_leg_front", leg_mesh, sp, False),
            True: mesh_shape(sp["file"] + "_leg_back", leg_mesh, sp, True)}
    # The Model turns about a line on the ground under its left flank, so the death clip's
    # quarter turn about z lays the body on its side rather than into the ground; its parts
    # sit as far the other way, so every hit zone stays where it was.
    side = bw * 0.5
    zones = []
    zones.append(part("Body", (side, body_y, 0), [
        {"type": "BoxCollider", "size": vec(bw, bh, bl), "center": vec(0, 0, 0)},
        receiver("Hit_Body", sp, 1.0), body], tag="hit_body"))
    zones.append(part("Head", (side, head_y, head_z), [
        {"type": "BoxCollider", "size": vec(hw, hh, hl), "center": vec(0, 0, hl * 0.5)},
        receiver("Hit_Head", sp, 2.0), head], tag="hit_head"))
    for name, x, z in (("FrontLeft", -lx, lz), ("FrontRight", lx, lz), ("BackLeft", -lx, -lz), ("BackRight", lx, -lz)):
        zones.append(part(name, (side + x, leg, z), [
            {"type": "BoxCollider", "size": vec(legw, leg, legw), "center": vec(0, -leg * 0.5, 0)},
            receiver("Hit_Body", sp, 0.5), legs[z < 0]], tag="hit_arm"))
    comps = []
    kind = KINDS[sp["kind"]]
    if "ctl" in sp:
        comps.append(dict({"type": "Animal_Controller"}, **sp["ctl"]))
    else:
        comps.append(dict({"type": "Attack_AI"}, **sp["charger"]))
    cry = CRIES[sp["file"]]
    comps.append({"type": "DamageManager", "hp": sp["hp"], "Score": sp["score"], "deadbody": [], "hitsound": [cry]})
    # The kill line names the species by this title ("WhitePuma" reads "WHITE PUMA DOWN").
    comps.append({"type": "SpeciesLabel", "title": re.sub(r"(?<!^)(?=[A-Z])", " ", sp["name"]).upper()})
    comps.append({"type": "Animator", "controller": kind["controller"]})
    # Its cry: the death camera plays it over the last target's fall.
    comps.append({"type": "AudioSource", "clip": cry, "playOnAwake": False})
    if kind["follower"]:
        comps.append({"type": "PathFollower", "speed": 5, "turnSpeed": 240, "keepUpright": True})
    comps.append({"type": "RigidBody", "isKinematic": True, "useGravity": False})
    # The root's own trigger meets the exits ("endPoint") of flee paths.
    comps.append({"type": "BoxCollider", "isTrigger": True, "size": vec(bw * 0.4, leg * 0.6, bl * 0.74),
                  "center": vec(0, leg * 0.45, 0)})
    return {
        "name": sp["name"], "tag": "Enemy", "components": comps,
        "children": [
            {"name": "Model", "position": vec(-side, 0, 0), "components": [], "children": zones},
            {"name": "Wound", "position": vec(0, body_y, 0), "components": [{
                "type": "ParticleSystem", "looping": False, "playOnAwake": False, "rate": 0, "lifetime": 0.6,
                "speedMin": 0.5, "speedMax": 1.5, "size": 0.06, "gravity": 1, "coneAngle": 40,
                "color": [0.55, 0.02, 0.02, 1]}]},
        ],
    }


def civilian():
    skin, shirt, trousers = (0.87, 0.7, 0.56), (0.2, 0.45, 0.75), (0.25, 0.25, 0.3)
    limbs = []
    for name, x, y, size, col in (("ArmLeft", -0.25, 1.4, (0.11, 0.6, 0.11), shirt), ("ArmRight", 0.25, 1.4, (0.11, 0.6, 0.11), shirt),
                                  ("LegLeft", -0.1, 0.8, (0.14, 0.8, 0.14), trousers), ("LegRight", 0.1, 0.8, (0.14, 0.8, 0.14), trousers)):
        limbs.append(part(name, (x, y, 0), [shape("Cylinder", size, (0, -size[1] * 0.5, 0), col)]))
    return {
        "name": "Civilian", "tag": "civillian",
        "components": [{"type": "Animator", "controller": "animals/civilian"},
                       {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
                       {"type": "AudioSource", "clip": "civilian_scream", "playOnAwake": False}],
        "children": [{"name": "Model", "components": [], "children": [
            part("Body", (0, 1.05, 0), [shape("Box", (0.4, 0.6, 0.24), (0, 0.05, 0), shirt)]),
            part("Head", (0, 1.6, 0), [shape("Sphere", (0.24, 0.27, 0.24), (0, 0.05, 0), skin)], [
                part("Hair", (0, 0.14, -0.02), [shape("Sphere", (0.25, 0.14, 0.25), (0, 0, 0), (0.25, 0.15, 0.08))])]),
        ] + limbs}],
    }


def main():
    os.makedirs(ROOT, exist_ok=True)
    os.makedirs(MESHES, exist_ok=True)
    for sp in SPECIES:
        with open(os.path.join(ROOT, sp["file"] + ".json"), "w") as f:
            json.dump(animal(sp), f, indent=1)
            f.write("\n")
    with open(os.path.join(ROOT, "civilian.json"), "w") as f:
        json.dump(civilian(), f, indent=1)
        f.write("\n")
    print("wrote %d templates to %s" % (len(SPECIES) + 1, os.path.normpath(ROOT)))
    for sp in SPECIES:
        f = sp["file"]
        def tris(far):
            t = lambda k: TRIANGLES[f + k + far]
            return t("_body") + t("_head") + 2 * (t("_leg_front") + t("_leg_back"))
        print("  %-12s %4d triangles, %4d far" % (f, tris(""), tris("_far")))


if __name__ == "__main__":
    main()
