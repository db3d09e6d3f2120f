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
import re
import os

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
    dict(file="stag", name="Stag", kind="runner", body=(0.5, 0.7, 1.6), leg=0.9, legw=0.14, head=(0.3, 0.35, 0.45),
         neck=(0.28, 0.15), color=(0.47, 0.31, 0.18), belly=(0.78, 0.66, 0.5), features=["antlers", "tail_short"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.5, runSpeed=7, IdleWhileWalking=True,
                  AttackAnimalMinDistance=2), hp=100, score=10),
    dict(file="deer", name="Deer", kind="runner", body=(0.4, 0.55, 1.2), leg=0.75, legw=0.12, head=(0.25, 0.3, 0.35),
         neck=(0.22, 0.1), color=(0.62, 0.42, 0.24), belly=(0.86, 0.76, 0.6), features=["ears", "tail_short"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.2, runSpeed=6), hp=100, score=10),
    dict(file="baby_deer", name="BabyDeer", kind="runner", body=(0.3, 0.4, 0.85), leg=0.55, legw=0.09,
         head=(0.2, 0.24, 0.28), neck=(0.16, 0.08), color=(0.7, 0.45, 0.25), belly=(0.9, 0.82, 0.68),
         features=["ears", "spots", "tail_short"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.0, runSpeed=6.5), hp=60, score=8),
    dict(file="moose", name="Moose", kind="runner", body=(0.7, 0.95, 2.1), leg=1.15, legw=0.18, head=(0.34, 0.42, 0.7),
         neck=(0.2, 0.2), color=(0.26, 0.17, 0.1), belly=(0.4, 0.3, 0.2), features=["palmate", "bell", "hump"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.3, runSpeed=6), hp=160, score=14),
    dict(file="zebra", name="Zebra", kind="runner", body=(0.5, 0.65, 1.5), leg=0.85, legw=0.13, head=(0.26, 0.34, 0.55),
         neck=(0.3, 0.18), color=(0.93, 0.93, 0.9), belly=(0.93, 0.93, 0.9), features=["stripes", "mane_short", "ears", "tail_long"],
         ctl=dict(animalState="Walk", animalType="Run", walkSpeed=1.4, runSpeed=7.5), hp=110, score=12),
    dict(file="lion", name="Lion", kind="predator", body=(0.6, 0.75, 1.8), leg=0.7, legw=0.16, head=(0.45, 0.45, 0.5),
         neck=(0.1, 0.1), color=(0.78, 0.58, 0.3), belly=(0.88, 0.74, 0.5), features=["mane", "tail_long"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=2.5, runSpeed=6, AttackDamagePerSecond=300),
         hp=100, score=10),
    dict(file="lioness", name="Lioness", kind="predator", body=(0.5, 0.65, 1.6), leg=0.65, legw=0.14,
         head=(0.34, 0.36, 0.45), neck=(0.1, 0.1), color=(0.82, 0.64, 0.38), belly=(0.92, 0.8, 0.6),
         features=["ears", "tail_long"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=2.6, runSpeed=6.5, AttackDamagePerSecond=260),
         hp=100, score=12),
    dict(file="wolf", name="Wolf", kind="predator", body=(0.4, 0.5, 1.2), leg=0.6, legw=0.12, head=(0.28, 0.3, 0.4),
         neck=(0.12, 0.1), color=(0.86, 0.86, 0.88), belly=(0.95, 0.95, 0.96), features=["ears_pointed", "snout", "tail_bushy"],
         ctl=dict(animalState="Walk", animalType="AttackCivilian", walkSpeed=2.2, runSpeed=6, AttackAnimalMinDistance=2,
                  AttackDamagePerSecond=200),
         hp=100, score=10),
    dict(file="white_puma", name="WhitePuma", kind="predator", body=(0.45, 0.55, 1.45), leg=0.6, legw=0.13,
         head=(0.3, 0.3, 0.36), neck=(0.1, 0.08), color=(0.9, 0.9, 0.92), belly=(0.97, 0.97, 0.98),
         features=["ears", "rosettes", "tail_long"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=2.6, runSpeed=7, AttackDamagePerSecond=240),
         hp=100, score=12),
    dict(file="black_puma", name="BlackPuma", kind="predator", body=(0.45, 0.55, 1.45), leg=0.6, legw=0.13,
         head=(0.3, 0.3, 0.36), neck=(0.1, 0.08), color=(0.1, 0.1, 0.11), belly=(0.16, 0.16, 0.17),
         features=["ears", "tail_long"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=2.6, runSpeed=7, AttackDamagePerSecond=240),
         hp=100, score=12),
    dict(file="bear", name="Bear", kind="charger", body=(0.9, 1.0, 2.0), leg=0.7, legw=0.24, head=(0.5, 0.5, 0.5),
         neck=(0.1, 0.1), color=(0.36, 0.22, 0.12), belly=(0.3, 0.19, 0.1), features=["ears_round", "snout", "hump"],
         charger=dict(enemystate="E1", animalType="bear", walkSpeed=2.5, AttackAnimalMinDistance=3, AttackDamagePerSecond=320),
         hp=100, score=10),
    dict(file="elephant", name="Elephant", kind="charger", body=(1.5, 1.7, 3.0), leg=1.4, legw=0.42, head=(0.9, 1.0, 0.8),
         neck=(0.0, 0.05), color=(0.5, 0.5, 0.52), belly=(0.45, 0.45, 0.47), features=["trunk", "tusks", "ears_big", "tail_thin"],
         charger=dict(enemystate="E1", animalType="rino", walkSpeed=2.0, AttackAnimalMinDistance=5, AttackDamagePerSecond=400),
         hp=300, score=25),
    dict(file="rhino", name="Rhino", kind="charger", body=(1.0, 1.05, 2.4), leg=0.75, legw=0.3, head=(0.5, 0.55, 0.8),
         neck=(0.0, 0.05), color=(0.46, 0.44, 0.42), belly=(0.4, 0.38, 0.36), features=["horn", "ears", "tail_thin"],
         charger=dict(enemystate="E1", animalType="rino", walkSpeed=2.4, AttackAnimalMinDistance=4, AttackDamagePerSecond=360),
         hp=250, score=22),
    dict(file="crocodile", name="Crocodile", kind="predator", body=(0.7, 0.4, 2.4), leg=0.3, legw=0.14,
         head=(0.45, 0.28, 0.9), neck=(-0.02, 0.05), color=(0.26, 0.34, 0.18), belly=(0.62, 0.6, 0.42),
         features=["ridges", "tail_croc"],
         ctl=dict(animalState="Idle", animalType="Attack", walkSpeed=1.4, runSpeed=4, AttackAnimalMinDistance=3,
                  AttackDamagePerSecond=280), hp=140, score=15),
    dict(file="triceratops", name="Triceratops", kind="charger", body=(1.6, 1.6, 3.6), leg=1.1, legw=0.4,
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


def features(sp, head_len, head_w, head_h):
    """Extra shapes on the head (returned first) and on the body (second)."""
    f = sp["features"]
    c = sp["color"]
    dark = shade(c, 0.55)
    bw, bh, bl = sp["body"]
    on_head, on_body = [], []
    horn = (0.92, 0.88, 0.78)
    if "antlers" in f:
        for s in (-1, 1):
            on_head.append(part("Antler", (s * head_w * 0.35, head_h * 0.5, head_len * 0.15), [
                shape("Cylinder", (0.05, 0.55, 0.05), (0, 0.27, 0), (0.55, 0.45, 0.32))], [
                part("Tine", (0, 0.3, 0), [shape("Cylinder", (0.04, 0.3, 0.04), (0, 0.15, 0), (0.55, 0.45, 0.32))],
                     rot=(35, 0, s * -30)),
                part("Tine", (0, 0.5, 0), [shape("Cylinder", (0.04, 0.28, 0.04), (0, 0.14, 0), (0.55, 0.45, 0.32))],
                     rot=(-30, 0, s * -20))], rot=(0, 0, s * -25)))
    if "palmate" in f:
        for s in (-1, 1):
            on_head.append(part("Antler", (s * head_w * 0.45, head_h * 0.45, head_len * 0.1), [
                shape("Box", (0.5, 0.06, 0.3), (s * 0.28, 0.1, 0), (0.62, 0.55, 0.42))], rot=(0, 0, s * -20)))
    if "three_horns" in f:
        for s in (-1, 1):
            on_head.append(part("Horn", (s * head_w * 0.28, head_h * 0.4, head_len * 0.35),
                                [shape("Cone", (0.12, 0.7, 0.12), (0, 0.35, 0), horn)], rot=(60, 0, 0)))
        on_head.append(part("Horn", (0, 0.05, head_len * 0.9), [shape("Cone", (0.12, 0.35, 0.12), (0, 0.17, 0), horn)],
                            rot=(40, 0, 0)))
    if "horn" in f:
        on_head.append(part("Horn", (0, head_h * 0.3, head_len * 0.85), [shape("Cone", (0.16, 0.5, 0.16), (0, 0.25, 0), horn)],
                            rot=(25, 0, 0)))
        on_head.append(part("Horn", (0, head_h * 0.45, head_len * 0.55), [shape("Cone", (0.1, 0.25, 0.1), (0, 0.12, 0), horn)],
                            rot=(15, 0, 0)))
    if "frill" in f:
        on_head.append(part("Frill", (0, head_h * 0.45, -head_len * 0.05),
                            [shape("Box", (head_w * 1.7, head_h * 1.2, 0.12), (0, 0, 0), shade(c, 0.8))], rot=(-25, 0, 0)))
    if "trunk" in f:
        on_head.append(part("Trunk", (0, -head_h * 0.1, head_len * 0.95),
                            [shape("Cylinder", (0.22, 1.3, 0.22), (0, -0.6, 0), shade(c, 0.95))], rot=(-12, 0, 0)))
    if "tusks" in f:
        for s in (-1, 1):
            on_head.append(part("Tusk", (s * head_w * 0.25, -head_h * 0.35, head_len * 0.85),
                                [shape("Cone", (0.08, 0.6, 0.08), (0, 0.3, 0), horn)], rot=(100, 0, 0)))
    if "ears_big" in f:
        for s in (-1, 1):
            on_head.append(part("Ear", (s * head_w * 0.55, 0.05, head_len * 0.2),
                                [shape("Box", (0.08, 0.8, 0.7), (s * 0.05, 0, -0.2), shade(c, 0.9))], rot=(0, s * 25, 0)))
    if "ears" in f or "ears_pointed" in f or "ears_round" in f:
        kind = "Sphere" if "ears_round" in f else "Cone"
        for s in (-1, 1):
            on_head.append(part("Ear", (s * head_w * 0.35, head_h * 0.5, head_len * 0.2),
                                [shape(kind, (0.08, 0.16, 0.06), (0, 0.07, 0), dark)], rot=(0, 0, s * -20)))
    if "snout" in f:
        on_head.append(part("Snout", (0, -head_h * 0.15, head_len), [shape("Box", (head_w * 0.5, head_h * 0.45, head_len * 0.4),
                                                                        (0, 0, 0.1), shade(c, 0.85))]))
        on_head.append(part("Nose", (0, -head_h * 0.05, head_len * 1.2), [shape("Sphere", (0.06, 0.06, 0.06), (0, 0, 0), (0.08, 0.08, 0.08))]))
    if "ridges" in f:
        for i in range(5):
            on_body.append(part("Ridge", (0, bh * 0.5, bl * (0.35 - i * 0.17)), [shape("Box", (0.1, 0.08, 0.12), (0, 0.04, 0), dark)]))
    if "stripes" in f:
        for i in range(7):
            on_body.append(part("Stripe", (0, 0, bl * (0.4 - i * 0.13)),
                                [shape("Box", (bw * 1.03, bh * 1.03, 0.07), (0, 0, 0), (0.08, 0.08, 0.08))]))
    if "spots" in f or "rosettes" in f:
        spot = (0.95, 0.92, 0.85) if "spots" in f else shade(c, 0.7)
        for i, (x, z) in enumerate([(-1, 0.3), (1, 0.1), (-1, -0.15), (1, -0.3), (-1, 0.0), (1, 0.35)]):
            on_body.append(part("Spot", (x * bw * 0.51, bh * (0.1 + 0.12 * (i % 2)), bl * z),
                                [shape("Box", (0.02, 0.08, 0.1), (0, 0, 0), spot)]))
    if "mane" in f:
        on_body.append(part("Mane", (0, bh * 0.2, bl * 0.5), [shape("Sphere", (bw * 1.4, bh * 1.3, 0.6), (0, 0, 0), (0.42, 0.26, 0.12))]))
    if "mane_short" in f:
        on_body.append(part("Mane", (0, bh * 0.55, bl * 0.5), [shape("Box", (0.06, 0.12, 0.5), (0, 0, 0), (0.08, 0.08, 0.08))], rot=(-35, 0, 0)))
    if "hump" in f:
        on_body.append(part("Hump", (0, bh * 0.45, bl * 0.25), [shape("Sphere", (bw * 0.8, bh * 0.4, bl * 0.35), (0, 0, 0), c)]))
    if "bell" in f:
        on_head.append(part("Bell", (0, -head_h * 0.6, head_len * 0.1), [shape("Box", (0.08, 0.3, 0.12), (0, -0.1, 0), dark)]))
    tails = {"tail_short": ((0.12, 0.12, 0.18), 20, "Box"), "tail_long": ((0.06, 0.06, 0.8), -40, "Cylinder"),
             "tail_bushy": ((0.14, 0.14, 0.55), -30, "Sphere"), "tail_thin": ((0.04, 0.04, 0.6), -70, "Cylinder"),
             "tail_croc": ((bw * 0.5, bh * 0.45, bl * 0.75), -5, "Cone"), "tail_dino": ((bw * 0.45, bh * 0.4, bl * 0.55), -15, "Cone")}
    for key, (size, pitch, kind) in tails.items():
        if key in f:
            if kind in ("Cylinder", "Cone"):
                # Cylinders and cones stand along y: lay them back along -z.
                sz = (size[0], size[2], size[1])
                on_body.append(part("Tail", (0, bh * 0.3, -bl * 0.5), [shape(kind, sz, (0, -sz[1] * 0.5, 0), c)],
                                    rot=(90 + pitch, 0, 0)))
            else:
                on_body.append(part("Tail", (0, bh * 0.3, -bl * 0.5), [shape(kind, size, (0, 0, -size[2] * 0.5), c)],
                                    rot=(pitch, 0, 0)))
    return on_head, on_body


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
    on_head, on_body = features(sp, hl, hw, hh)
    zones = []
    zones.append(part("Body", (0, body_y, 0), [
        {"type": "BoxCollider", "size": vec(bw, bh, bl), "center": vec(0, 0, 0)},
        receiver("Hit_Body", sp, 1.0),
        shape("Box", (bw, bh, bl), (0, 0, 0), c)], [
        part("Belly", (0, -bh * 0.38, 0), [shape("Box", (bw * 0.92, bh * 0.26, bl * 0.8), (0, 0, 0), sp["belly"])])] + on_body,
        tag="hit_body"))
    neck_len = max(0.05, (rise ** 2 + reach ** 2) ** 0.5 + hh * 0.5)
    zones.append(part("Neck", (0, body_y + bh * 0.25, bl * 0.42), [
        shape("Box", (hw * 0.7, neck_len + 0.1, hh * 0.8), (0, neck_len * 0.5, 0), c)], rot=(35 if reach > 0 else 10, 0, 0)))
    zones.append(part("Head", (0, head_y, head_z), [
        {"type": "BoxCollider", "size": vec(hw, hh, hl), "center": vec(0, 0, hl * 0.5)},
        receiver("Hit_Head", sp, 2.0),
        shape("Box", (hw, hh, hl), (0, 0, hl * 0.5), shade(c, 0.95))], [
        part("Eye", (hw * 0.5, hh * 0.15, hl * 0.55), [shape("Sphere", (0.05, 0.05, 0.05), (0, 0, 0), (0.05, 0.05, 0.05))]),
        part("Eye", (-hw * 0.5, hh * 0.15, hl * 0.55), [shape("Sphere", (0.05, 0.05, 0.05), (0, 0, 0), (0.05, 0.05, 0.05))])] + on_head,
        tag="hit_head"))
    hoof = shade(c, 0.4)
    for name, x, z in (("FrontLeft", -lx, lz), ("FrontRight", lx, lz), ("BackLeft", -lx, -lz), ("BackRight", lx, -lz)):
        zones.append(part(name, (x, leg, z), [
            {"type": "BoxCollider", "size": vec(legw, leg, legw), "center": vec(0, -leg * 0.5, 0)},
            receiver("Hit_Body", sp, 0.5),
            shape("Cylinder", (legw, leg, legw), (0, -leg * 0.5, 0), shade(c, 0.9))], [
            part("Hoof", (0, -leg + 0.05, 0), [shape("Cylinder", (legw * 1.1, 0.1, legw * 1.1), (0, 0, 0), hoof)])],
            tag="hit_arm"))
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
            {"name": "Model", "components": [], "children": zones},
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
    for sp in SPECIES:
        with open(os.path.join(ROOT, sp["file"] + ".json"), "w") as f:
            json.dump(animal(sp), f, indent=1)
            f.write("\n")
    with open(os.path.join(ROOT, "civilian.json"), "w") as f:
        json.dump(civilian(), f, indent=1)
        f.write("\n")
    print("wrote %d templates to %s" % (len(SPECIES) + 1, os.path.normpath(ROOT)))


if __name__ == "__main__":
    main()
