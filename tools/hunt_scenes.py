#!/usr/bin/env python3
"""Writes the three hunting scenes, their environments, the level contents and the animal
groups from the tables below. Run from the repository root:  python3 tools/hunt_scenes.py

The three scenes differ only in their environment and in which levels they hold, so they
are written from one table; edit the tables here and re-run rather than the JSON.
"""
import copy
import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
TPL = os.path.join(ASSETS, "templates")

# Build index of the hunting scene of each level 1-40 (the game's own table in levels.cpp).
SCENE_OF_LEVEL = [None,
                  3, 4, 5, 4, 5, 3, 3, 3, 4, 4,
                  4, 3, 3, 4, 3, 5, 4, 5, 4, 5,
                  4, 5, 3, 4, 5, 5, 3, 4, 4, 5,
                  3, 3, 4, 4, 5, 3, 4, 5, 4, 3]
SCENES = {3: ("hunt_forest.json", "Hunt Forest", 0),
          4: ("hunt_highlands.json", "Hunt Highlands", 1),
          5: ("hunt_savanna.json", "Hunt Savanna", 2)}
WAVE_LEVEL_OF_SCENE = {3: 6, 4: 21, 5: 35}


def content_index(level):
    return {27: 27, 28: 26}.get(level, level - 1)


# ---- levels -----------------------------------------------------------------------------
# Each level: the species (template, the name the target check knows it by), the herd, how
# far they stand, and what they do. `kind`:
#   calm     walk about and never take the alert (the first levels teach the scope)
#   flee     walk, and once a shot is heard run along their flee path toward the exit
#   charge   come at the hunter when alerted
#   civilian a walker with a civilian in the field and an attacker hunting it
# Name of the first animal: the species check looks it up by name (game_manager.cpp).
SPECIES = {
    "stag": ("animals/stag", "STAGB"), "deer": ("animals/baby_deer", "BABTSTAG"),
    "lion": ("animals/lion", "LION"), "elephant": ("animals/elephant", "ELEPHENMENT"),
    "crocodile": ("animals/crocodile", "CROCODILE"), "wolf": ("animals/wolf", "WOLF"),
    "moose": ("animals/moose", "MOSSE"), "bear": ("animals/bear", "BEAR"),
    "triceratops": ("animals/triceratops", "TRICO"), "whitepuma": ("animals/white_puma", "WHITELEOPARD"),
    "blackpuma": ("animals/black_puma", "BLACKLEOPARD"), "zebra": ("animals/zebra", "ZEBRAAa"),
    "rhino": ("animals/rhino", "RINO"), "lioness": ("animals/lioness", "LIONQUEEN"),
}

# level: (species, count, distance metres, kind, extra)
LEVELS = {
    1: ("stag", 2, 30, "calm", ""),
    2: ("stag", 3, 38, "calm", ""),
    3: ("stag", 3, 45, "flee", ""),
    4: ("stag", 4, 50, "flee", ""),
    5: ("deer", 3, 42, "flee", ""),
    6: ("stag", 2, 40, "calm", "waves"),
    7: ("deer", 4, 48, "flee", ""),
    8: ("wolf", 2, 40, "charge", ""),
    9: ("wolf", 3, 45, "charge", ""),
    10: ("bear", 1, 45, "charge", ""),
    11: ("bear", 2, 50, "charge", ""),
    12: ("wolf", 1, 38, "civilian", ""),
    13: ("moose", 3, 55, "flee", ""),
    14: ("whitepuma", 2, 50, "charge", ""),
    15: ("blackpuma", 2, 48, "charge", ""),
    16: ("lion", 2, 55, "charge", ""),
    17: ("moose", 3, 55, "flee", ""),
    18: ("zebra", 3, 52, "flee", ""),
    19: ("stag", 3, 55, "calm", "path"),
    20: ("lioness", 2, 55, "charge", ""),
    21: ("wolf", 2, 45, "charge", "waves"),
    22: ("elephant", 1, 65, "charge", ""),
    23: ("bear", 3, 55, "charge", ""),
    24: ("whitepuma", 3, 60, "charge", ""),
    25: ("crocodile", 2, 40, "charge", ""),
    26: ("zebra", 4, 52, "flee", ""),
    27: ("deer", 3, 42, "flee", ""),
    28: ("wolf", 1, 45, "civilian", ""),
    29: ("moose", 3, 50, "flee", ""),
    30: ("lion", 3, 62, "charge", ""),
    31: ("blackpuma", 3, 60, "charge", ""),
    32: ("stag", 4, 55, "flee", ""),
    33: ("bear", 4, 62, "charge", ""),
    34: ("whitepuma", 4, 66, "charge", ""),
    35: ("zebra", 3, 55, "flee", "waves"),
    36: ("wolf", 5, 58, "charge", ""),
    37: ("moose", 3, 50, "flee", ""),
    38: ("rhino", 1, 70, "charge", ""),
    39: ("elephant", 2, 75, "charge", ""),
    40: ("triceratops", 1, 80, "charge", ""),
}

# Scripted waves of each scene's wave level: (species, count, distance).
WAVES = {
    6: [("stag", 2, 45), ("deer", 3, 50), ("stag", 3, 55)],
    21: [("wolf", 2, 50), ("wolf", 3, 55), ("bear", 1, 55)],
    35: [("zebra", 3, 60), ("lion", 1, 55), ("lioness", 2, 60)],
}

# Firing spot of each environment: a raised hide looking north (+z) over the hunting ground.
SPOT = {0: ([0, 1.2, 0], [0, 0, 0]), 1: ([0, 1.2, 0], [0, 0, 0]), 2: ([0, 1.2, 0], [0, 0, 0])}


def rnd(level):
    return random.Random(1000 + level)


def animal(name, species, pos, yaw, kind, level):
    tpl = SPECIES[species][0]
    o = {"name": name, "template": tpl, "position": pos, "rotation": [0, yaw, 0]}
    ctrl = "Attack_AI" if species in ("bear", "elephant", "rhino", "triceratops") else "Animal_Controller"
    if ctrl == "Animal_Controller":
        types = {"calm": "DoNothing", "flee": "Run", "charge": "Attack", "civilian": "AttackCivilian"}
        o["components"] = [{"type": "Animal_Controller", "animalType": types[kind],
                            "animalState": "Walk" if kind != "charge" else "Idle"}]
        if kind in ("flee", "charge"):
            # Early runners and chargers are slow; the pace rises with the campaign.
            o["components"][0]["runSpeed"] = round(min(6.5, 1.2 + 0.18 * level), 2)
    return o


def flee_paths(level, dist, r):
    """Two flee paths that cross the field and end at a far exit: an animal that gets there
    is gone and the level fails, so the paths are long enough to give the hunter time."""
    paths = []
    for side, sx in (("West", -1), ("East", 1)):
        # Out to the side, back across the far end of the ground, then away: about 120 m.
        pts = [[sx * 8, 0, dist - 4], [sx * 28, 0, dist + 2], [sx * 34, 0, dist + 18], [sx * 18, 0, dist + 30],
               [-sx * 6, 0, dist + 34], [-sx * 26, 0, dist + 40], [-sx * 40, 0, dist + 52]]
        paths.append({"name": "Flee%s%d" % (side, level), "components": [{"type": "WaypointPath"}], "children": [
            {"name": "Start", "tag": "startPoint", "position": pts[0]}] +
            [{"name": "P%d" % i, "position": p} for i, p in enumerate(pts[1:], 1)]})
        paths.append({"name": "Exit%s%d" % (side, level), "tag": "endPoint", "position": pts[-1],
                      "components": [{"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 4]}]})
    return paths


def herd(level, species, count, dist, kind, r, prefix=""):
    out = []
    for i in range(count):
        # Early big herds: the first three bolt on the shot, the rest keep grazing; from level
        # 25 on the whole herd runs.
        k = kind if not (kind == "flee" and i >= 3 and level < 25) else "calm"
        ang = math.radians(-35 + 70 * (i + 0.5) / count + r.uniform(-6, 6))
        d = dist + r.uniform(-5, 8)
        pos = [round(math.sin(ang) * d, 1), 0, round(math.cos(ang) * d, 1)]
        name = SPECIES[species][1] if (i == 0 and not prefix) else "%s%s%d_%d" % (prefix, species.capitalize(), level, i + 1)
        out.append(animal(name, species, pos, round(r.uniform(0, 360)), k, level))
    return out


def group(level):
    species, count, dist, kind, extra = LEVELS[level]
    r = rnd(level)
    kids = herd(level, species, count, dist, kind, r)
    if kind == "flee":
        kids += flee_paths(level, dist, r)
    if kind == "civilian":
        kids.append({"name": "Civilian", "template": "animals/civilian", "position": [-14, 0, dist - 22]})
        kids += herd(level, "stag", 2, dist + 10, "calm", r, prefix="Grazing")
    return {"name": "Group%d" % level, "children": kids}


def wave(level, w):
    species, count, dist = WAVES[level][w]
    r = rnd(level * 10 + w)
    kind = "charge" if species in ("wolf", "bear", "lion", "lioness") else "calm"
    kids = herd(level, species, count, dist, kind, r, prefix="W%d" % w)
    return {"name": "Wave%d_%d" % (level, w), "children": kids}


# The hunting brief's one line on how the level plays, by its kind; wave levels say so first.
RULES = {
    "waves": "Waves follow: more animals come in after each one",
    "civilian": "Spare the civilian: one hit on him fails the hunt",
    "flee": "Runners bolt at the first shot: stop them before the exit",
    "charge": "Chargers come for you: drop them before they reach you",
    "calm": "Take your time: they will not run",
}
ENDLESS_RULE = "Endless hunt: survive wave after wave, each one harder"
VERSUS_RULE = "Versus: down your target before the clock runs out"


def rule(level):
    _, _, _, kind, extra = LEVELS[level]
    return RULES["waves" if extra == "waves" else kind]


def star_thresholds(level):
    # Three stars: four hits in five shots within 25 s plus 15 s a target (waves count too);
    # two stars: every other shot a hit within twice that.
    _, count, _, _, extra = LEVELS[level]
    targets = count + (sum(w[1] for w in WAVES[level]) if extra == "waves" else 0)
    three = 25 + 15 * targets
    return {"type": "LevelStars", "twoAccuracy": 50, "twoSeconds": 2 * three,
            "threeAccuracy": 80, "threeSeconds": three}


def level_targets(level):
    """(hit points, metres from the hunter) of every animal the level sends, waves included;
    a runner is reckoned 20 m farther, as it is shot on its way out."""
    import species as species_table
    hp = {"animals/" + sp["file"]: sp["hp"] for sp in species_table.SPECIES}
    kind = LEVELS[level][3]
    out = []
    groups = [group(level)] + ([wave(level, w) for w in range(len(WAVES[level]))] if level in WAVES else [])
    for g in groups:
        for o in g["children"]:
            if o.get("template") in hp:
                x, _, z = o["position"]
                out.append((hp[o["template"]], math.hypot(x, z) + (20 if kind == "flee" else 0)))
    return out


def level_rounds(level):
    """(rounds, kit): the level's rounds and the armory index of the rifle and bullet they
    expect (tools/level_rounds.py)."""
    import level_rounds as rounds_model
    arms = rounds_model.armory()
    return rounds_model.rounds(level, level_targets(level), arms), rounds_model.expected_kit(level, arms)


def content(level):
    e = SCENES[SCENE_OF_LEVEL[level]][2]
    pos, rot = SPOT[e]
    kids = [{"name": "Spots", "tag": "level", "children": [{"name": "Spot1", "position": pos, "rotation": rot}]}]
    kids.append(rest(e))
    rounds, kit = level_rounds(level)
    return {"name": "Content%d" % level,
            "components": [{"type": "LevelRule", "rule": rule(level), "rounds": rounds, "kit": kit},
                           star_thresholds(level)], "children": kids}


def rest(e):
    """Fallen logs beside the firing spot, out of the line of fire."""
    bark = [[0.36, 0.25, 0.14, 1], [0.4, 0.36, 0.32, 1], [0.5, 0.4, 0.26, 1]][e]
    return {"name": "Rest", "children": [
        {"name": "LogLeft", "position": [-2.6, 0.25, 1.0], "rotation": [0, 25, 90], "components": [
            {"type": "ShapeRenderer", "shape": "Cylinder", "size": [0.45, 3.2, 0.45], "color": bark}]},
        {"name": "LogRight", "position": [2.8, 0.25, 0.4], "rotation": [0, -35, 90], "components": [
            {"type": "ShapeRenderer", "shape": "Cylinder", "size": [0.4, 2.6, 0.4], "color": bark}]}]}


# ---- environments -----------------------------------------------------------------------

def terrain(e):
    """Heights of a 400 m square: a flat hunting ground around the hide, rising into hills
    (forest), steep snowy ridges (highlands) or low dunes around a water hole (savanna)."""
    n, spacing = 41, 10
    h = []
    r = random.Random(77 + e)
    bumps = [(r.uniform(-200, 200), r.uniform(-200, 200), r.uniform(20, 60), r.uniform(-1, 1)) for _ in range(30)]
    for j in range(n):
        for i in range(n):
            x = (i - (n - 1) / 2) * spacing
            z = (j - (n - 1) / 2) * spacing
            d = math.hypot(x, z - 40)
            rim = max(0.0, d - 110) / 90  # 0 inside the ground, 1 at the edge
            base = [14, 38, 6][e] * rim ** 1.6
            noise = sum(a * math.exp(-((x - bx) ** 2 + (z - bz) ** 2) / (w * w)) for bx, bz, w, a in bumps)
            y = base + noise * [4, 9, 1.5][e] * min(1.0, rim * 2)
            if e == 2 and math.hypot(x + 60, z - 110) < 30:
                y = -1.5 * (1 - math.hypot(x + 60, z - 110) / 30)  # the water hole's dip
            h.append(round(y, 2))
    return {"name": "Terrain", "tag": "scene",
            "components": [{"type": "TerrainCollider", "samplesX": n, "samplesZ": n, "spacing": spacing,
                            "heightScale": 1, "heights": h}, TERRAIN_PAINT[e], GRASS[e]]}


# Tufts round the hunter: lush meadow grass in the forest, a few dry stalks through the
# highland snow, thick straw-coloured grass on the savanna.
GRASS = [
    {"type": "GrassField", "color": [0.27, 0.45, 0.17, 1], "density": 1.1, "radius": 50, "height": 0.45},
    {"type": "GrassField", "color": [0.52, 0.48, 0.34, 1], "density": 0.35, "radius": 40, "height": 0.3},
    {"type": "GrassField", "color": [0.66, 0.56, 0.3, 1], "density": 1.6, "radius": 55, "height": 0.55},
]


# Each environment's ground: a green mountain forest with bare rock and snowy tops, white
# highlands over dark rock, and dry savanna grass running to red earth on the rises.
TERRAIN_PAINT = [
    {"type": "TerrainPaint", "low": [0.30, 0.47, 0.20, 1], "high": [0.40, 0.45, 0.25, 1],
     "steep": [0.44, 0.41, 0.37, 1], "peak": [0.90, 0.92, 0.95, 1], "highAt": 0.6, "peakLine": 0.78,
     "peakBlend": 0.1, "variation": 0.05},
    {"type": "TerrainPaint", "low": [0.80, 0.84, 0.86, 1], "high": [0.93, 0.95, 0.98, 1],
     "steep": [0.38, 0.39, 0.43, 1], "peak": [0.97, 0.98, 1.0, 1], "highAt": 0.4, "peakLine": 0.3,
     "peakBlend": 0.1, "variation": 0.035},
    {"type": "TerrainPaint", "low": [0.71, 0.63, 0.37, 1], "high": [0.66, 0.50, 0.31, 1],
     "steep": [0.58, 0.43, 0.31, 1], "highAt": 0.7, "peakLine": 2, "variation": 0.06},
]


def shape(name, kind, pos, size, color, center=None):
    c = {"type": "ShapeRenderer", "shape": kind, "size": size, "color": color}
    if center:
        c["center"] = center
    return {"name": name, "position": pos, "components": [c]}


def water(name, pos, size, color):
    """A still water surface: a flat disc drawn as water (sky mirrored at a slant, a slow ripple)."""
    obj = shape(name, "Cylinder", pos, size, color)
    obj["components"][0]["material"] = "Water"
    return obj


# The forest's pond: centre x, z and half-widths, metres.
POND = (50, 48, 8, 5.5)


def in_pond(x, z, margin):
    return ((x - POND[0]) / (POND[2] + margin)) ** 2 + ((z - POND[1]) / (POND[3] + margin)) ** 2 < 1


def shadow(obj, radius):
    """A soft contact shadow under a prop, `radius` metres (about its crown or its width)."""
    obj.setdefault("components", []).append({"type": "ContactShadow", "radius": radius})
    return obj


def ring_points(r, count, rmin, rmax, keep_clear):
    """Scattered points in the ring rmin-rmax around the ground, away from the firing lanes."""
    pts = []
    while len(pts) < count:
        a = r.uniform(0, 2 * math.pi)
        d = r.uniform(rmin, rmax)
        x, z = math.sin(a) * d, math.cos(a) * d + 40
        if keep_clear(x, z):
            continue
        pts.append((round(x, 1), round(z, 1)))
    return pts


def lane_clear(x, z):
    # The hunting ground in front of the hide stays open; the hide's back is screened.
    return (abs(x) < 60 and -6 < z < 130) or math.hypot(x, z) < 8


def environment(e):
    r = random.Random(500 + e)
    kids = [terrain(e)]
    if e == 0:  # forest: a clearing ringed with pines and broadleaf trees, ferns, mossy rocks
        for i, (x, z) in enumerate(ring_points(r, 70, 55, 180, lane_clear)):
            hgt = r.uniform(7, 13)
            if i % 3:
                kids.append(shadow({"name": "Pine%d" % i, "position": [x, 0, z], "children": [
                    shape("Trunk", "Cylinder", [0, hgt * 0.2, 0], [0.5, hgt * 0.4, 0.5], [0.33, 0.22, 0.12, 1]),
                    shape("Crown", "Cone", [0, hgt * 0.55, 0], [3.6, hgt * 0.8, 3.6], [0.12, 0.33, 0.15, 1])]}, 1.7))
            else:
                kids.append(shadow({"name": "Oak%d" % i, "position": [x, 0, z], "children": [
                    shape("Trunk", "Cylinder", [0, hgt * 0.25, 0], [0.7, hgt * 0.5, 0.7], [0.36, 0.25, 0.14, 1]),
                    shape("Crown", "Sphere", [0, hgt * 0.65, 0], [5, 4.2, 5], [0.2, 0.42, 0.17, 1])]}, 2.3))
        for i in range(40):
            x = r.choice((-1, 1)) * r.uniform(24, 60)
            z = r.uniform(-40, 40)
            hgt = r.uniform(8, 14)
            kids.append(shadow({"name": "EdgePine%d" % i, "position": [round(x, 1), 0, round(z, 1)], "children": [
                shape("Trunk", "Cylinder", [0, hgt * 0.2, 0], [0.5, hgt * 0.4, 0.5], [0.33, 0.22, 0.12, 1]),
                shape("Crown", "Cone", [0, hgt * 0.55, 0], [3.4, hgt * 0.8, 3.4], [0.1, 0.3, 0.13, 1])]}, 1.6))
        for i in range(28):
            x, z = r.uniform(-55, 55), r.uniform(12, 125)
            if in_pond(x, z, 2):
                continue
            kids.append(shadow(shape("Fern%d" % i, "Sphere", [round(x, 1), 0.3, round(z, 1)], [1.4, 0.7, 1.4],
                                     [0.26, 0.48, 0.2, 1]), 0.75))
        for i in range(10):
            x, z = r.uniform(-58, 58), r.uniform(20, 120)
            s = r.uniform(0.8, 2)
            if in_pond(x, z, s + 1):
                continue
            kids.append(shadow(shape("Rock%d" % i, "Sphere", [round(x, 1), 0.2, round(z, 1)], [s * 1.5, s, s * 1.2],
                                     [0.42, 0.44, 0.38, 1]), round(s * 0.7, 2)))
        # A still pond at the right of the open ground, beside the herds and the flee paths.
        kids.append(shape("PondBank", "Cylinder", [POND[0], 0.01, POND[1]], [POND[2] * 2 + 3, 0.04, POND[3] * 2 + 3],
                          [0.33, 0.3, 0.2, 1]))
        kids.append(water("Pond", [POND[0], 0.04, POND[1]], [POND[2] * 2, 0.04, POND[3] * 2], [0.16, 0.34, 0.3, 1]))
    elif e == 1:  # snowy highlands: scattered snow-laden firs, boulders, snowfields and ice
        for i, (x, z) in enumerate(ring_points(r, 40, 60, 170, lane_clear)):
            hgt = r.uniform(6, 10)
            kids.append(shadow({"name": "Fir%d" % i, "position": [x, 0, z], "children": [
                shape("Trunk", "Cylinder", [0, hgt * 0.15, 0], [0.4, hgt * 0.3, 0.4], [0.3, 0.22, 0.15, 1]),
                shape("Crown", "Cone", [0, hgt * 0.5, 0], [3, hgt * 0.8, 3], [0.16, 0.3, 0.24, 1]),
                shape("Snow", "Cone", [0, hgt * 0.78, 0], [1.7, hgt * 0.3, 1.7], [0.95, 0.97, 1, 1])]}, 1.4))
        for i in range(14):
            x, z = r.uniform(-70, 70), r.uniform(15, 140)
            s = r.uniform(1, 3)
            kids.append(shadow({"name": "Boulder%d" % i, "position": [round(x, 1), 0.3, round(z, 1)], "children": [
                shape("Stone", "Sphere", [0, 0, 0], [s * 1.6, s, s * 1.3], [0.48, 0.5, 0.54, 1]),
                shape("Cap", "Sphere", [0, s * 0.35, 0], [s * 1.3, s * 0.4, s * 1.0], [0.93, 0.95, 0.98, 1])]},
                round(s * 0.75, 2)))
        for i in range(9):
            x, z = r.uniform(-90, 90), r.uniform(10, 150)
            kids.append(shape("SnowDrift%d" % i, "Sphere", [round(x, 1), 0, round(z, 1)],
                              [r.uniform(14, 30), 1.2, r.uniform(10, 24)], [0.95, 0.97, 1, 1]))
        kids.append(shape("FrozenTarn", "Cylinder", [45, 0.04, 95], [26, 0.08, 18], [0.7, 0.82, 0.9, 1]))
    else:  # savanna: acacias with flat crowns, dry bushes, termite mounds, a water hole
        kids.append(water("WaterHole", [-60, -0.2, 110], [46, 0.1, 40], [0.22, 0.36, 0.34, 1]))
        kids.append(shape("MudBank", "Cylinder", [-60, -0.3, 110], [54, 0.1, 48], [0.45, 0.36, 0.24, 1]))
        for i, (x, z) in enumerate(ring_points(r, 30, 45, 190, lambda x, z: lane_clear(x, z) or math.hypot(x + 60, z - 110) < 32)):
            hgt = r.uniform(5, 8)
            kids.append(shadow({"name": "Acacia%d" % i, "position": [x, 0, z], "children": [
                shape("Trunk", "Cylinder", [0, hgt * 0.4, 0], [0.4, hgt * 0.8, 0.4], [0.4, 0.3, 0.2, 1]),
                shape("Crown", "Cylinder", [0, hgt * 0.85, 0], [7, 0.9, 7], [0.36, 0.45, 0.18, 1])]}, 3))
        for i in range(26):
            x, z = r.uniform(-80, 80), r.uniform(10, 150)
            if math.hypot(x + 60, z - 110) < 30:
                continue
            kids.append(shadow(shape("Bush%d" % i, "Sphere", [round(x, 1), 0.4, round(z, 1)], [1.8, 0.9, 1.6],
                                     [0.55, 0.52, 0.26, 1]), 0.9))
        for i in range(7):
            x, z = r.uniform(-70, 70), r.uniform(30, 140)
            kids.append(shadow(shape("Mound%d" % i, "Cone", [round(x, 1), 0, round(z, 1)], [1.6, 2.6, 1.6],
                                     [0.62, 0.45, 0.3, 1], center=[0, 1.3, 0]), 0.9))
    names = ["Forest", "Highlands", "Savanna"]
    # Each place has its own air: a green-blue forest haze, a cold pale highland sky with thicker
    # fog, a warm dusty savanna.
    skies = [
        {"zenith": [0.22, 0.43, 0.72, 1], "horizon": [0.70, 0.80, 0.80, 1], "ground": [0.36, 0.44, 0.32, 1], "fogDensity": 0.004},
        {"zenith": [0.42, 0.55, 0.72, 1], "horizon": [0.86, 0.90, 0.95, 1], "ground": [0.78, 0.80, 0.84, 1], "fogDensity": 0.006},
        {"zenith": [0.30, 0.50, 0.78, 1], "horizon": [0.93, 0.83, 0.64, 1], "ground": [0.62, 0.52, 0.36, 1], "fogDensity": 0.003},
    ]
    kids.append({"name": "Sky", "components": [dict({"type": "Sky"}, **skies[e])]})
    return {"name": "Environment" + names[e], "children": kids}


def interface(e):
    """The per-environment set: the ambient sound of the place (wind and birds in the forest,
    gusts and ravens in the highlands, cicadas, hornbills and the water hole on the savanna)."""
    clips = ["ambient_forest", "ambient_highlands", "ambient_savanna"]
    return {"name": "Interface%d" % e, "children": [
        {"name": "Ambience", "components": [{"type": "AudioSource", "clip": clips[e], "loop": True,
                                              "playOnAwake": True, "volume": 0.6}]}]}


# ---- the interface of a hunting scene ---------------------------------------------------
WHITE = [1, 1, 1, 1]
ORANGE = [0.98, 0.58, 0.12, 1]
GOLD = [1.0, 0.84, 0.30, 1]
# Panels are dark enough that nothing of the hunt reads through them.
DARK = [0.05, 0.06, 0.05, 0.97]
# The banner advertisement's strip at the foot of the screen, centred (DESIGN.md,
# "Advertisements"): at most 67 canvas units high (on a 4:3 screen) and 426 wide. What stands
# at the foot of the middle, or of the right where the strip may reach, stays above this.
BANNER_CLEAR = 70


def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": [amin[0], amin[1], 0], "anchorMax": [amax[0], amax[1], 0],
            "pivot": [pivot[0], pivot[1], 0], "anchoredPosition": [pos[0], pos[1], 0], "sizeDelta": [size[0], size[1], 0]}


def fill():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def at(anchor, pos, size):
    return rect(anchor, anchor, pos, size)


def text(name, s, anchor, pos, size, font=28, color=WHITE, align="MiddleCenter", bold=False):
    t = {"type": "Text", "text": s, "fontSize": font, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        t["fontStyle"] = "Bold"
    return {"name": name, "components": [at(anchor, pos, size), t]}


def mode_only(obj, modes):
    """The object shows in these modes (`MainMenu.currentMode`) only."""
    obj["components"].append({"type": "ModeOnly", "modes": list(modes)})
    return obj


def button(name, label, anchor, pos, size, calls, color=ORANGE, font=30):
    return {"name": name, "components": [at(anchor, pos, size),
                                         {"type": "RoundRectGraphic", "color": color, "radius": 14, "hasTop": True},
                                         {"type": "Button", "onClick": calls}],
            "children": [{"name": "Label", "components": [fill(), {
                "type": "Text", "text": label, "fontSize": font, "color": WHITE, "alignment": "MiddleCenter",
                "raycastTarget": False, "fontStyle": "Bold"}]}]}


def cmd(c):
    return [{"target": "GameManager", "op": "gameManager.ButtonsArgs", "arg": c}]


def op(o):
    return [{"target": "GameManager", "op": "gameManager." + o}]


def brief_stars(c):
    # What two and three stars ask of this level, from its content's LevelStars.
    t = text("Stars", "", c, (0, -48), (1000, 32), 22, GOLD, bold=True)
    t["components"].append({"type": "BriefStars"})
    return t


def complete_stars(c):
    # The stars this completion earned, written by the controller.
    return text("StarsText", "", c, (0, -80), (500, 40), 30, GOLD, bold=True)


def panel(name, title, kids, active=False, shade=DARK):
    # Modal: while it is up the crosshair and the scope are not drawn over it.
    p = {"name": name, "components": [fill(), {"type": "Image", "color": shade}, {"type": "ModalPanel"}], "children": []}
    if not active:
        p["active"] = False
    # The title goes last: panels address their views by child index (the complete panel's
    # child 0 is the reward view, child 1 the doubling offer).
    p["children"] += kids
    if title:
        p["children"].append(text("Title", title, (0.5, 0.5), (0, 220), (900, 80), 56, ORANGE, bold=True))
    return p


def marker(name, active=False):
    o = {"name": name}
    if not active:
        o["active"] = False
    return o


def start_camera():
    # The endless arena's start camera: "Wavepannelshow" switches it on between waves; its
    # sweep down to the hunter ends with `startgameend`, which gives the hunt back.
    return {"name": "isstartcamtrue", "active": False, "children": [
        {"name": "StartCamera", "position": [0, 14, -10], "rotation": [14, -25, 0], "components": [
            {"type": "Camera", "fieldOfView": 50, "depth": 6, "nearClipPlane": 0.1, "farClipPlane": 1500},
            {"type": "ADDNEWW"},
            {"type": "ClipPlayer", "clips": ["hunt/endless_start"], "clip": "hunt/endless_start",
             "playAutomatically": True}]}]}


SPECIES_TITLES = ["STAG", "LION", "ELEPHANT", "CROCODILE", "WOLF", "MOOSE", "BEAR", "BABY DEER",
                  "TRICERATOPS", "WHITE PUMA", "BLACK PUMA", "ZEBRA", "RHINO", "LIONESS"]


def hud():
    c = (0.5, 0.5)
    tl, tr, bl, br, tc = (0, 1), (1, 1), (0, 0), (1, 0), (0.5, 1)
    slider_kids = [
        {"name": "Background", "components": [fill(), {"type": "Image", "color": [0, 0, 0, 0.5]}]},
        {"name": "FillArea", "components": [fill()], "children": [
            {"name": "Fill", "components": [fill(), {"type": "Image", "color": ORANGE}]}]},
        {"name": "HandleArea", "components": [fill()], "children": [
            {"name": "Handle", "components": [rect((0, 0), (1, 0), (0, 0), (16, 40)),
                                              {"type": "Image", "color": WHITE}],
             # The zoom reads left of the handle ("ZOOM x2"), clear of it.
             "children": [text("Label", "", (0.5, 0.5), (-115, 0), (170, 36), 22, align="MiddleRight", bold=True)]}]}]
    return {"name": "HUD", "components": [fill()], "children": [
        # The look pad lies under every other control: a drag anywhere turns the view.
        {"name": "LookPad", "components": [fill(), {"type": "Image", "color": [0, 0, 0, 0]},
                                           {"type": "TouchPad", "horizontalAxis": "Mouse X",
                                            "verticalAxis": "Mouse Y", "sensitivity": 0.1}]},
        {"name": "TopBar", "components": [rect((0, 1), (1, 1), (0, -40), (0, 80)),
                                          {"type": "Image", "color": [0, 0, 0, 0.35]}]},
        text("AmmoLabel", "AMMO", tl, (90, -26), (140, 30), 20, ORANGE, bold=True),
        text("ammoText", "", tl, (90, -56), (140, 36), 32, bold=True),
        text("TargetsLabel", "TARGETS", tc, (-80, -26), (160, 30), 20, ORANGE, bold=True),
        text("TotalTargetText", "", tc, (-80, -56), (160, 36), 32, bold=True),
        text("levelnumber", "", tc, (110, -42), (260, 40), 30, bold=True),
        # The hunt's cash: versus pays none, so it shows no empty "CASH" there.
        mode_only(text("CashLabel", "CASH", tr, (-220, -26), (160, 30), 20, ORANGE, bold=True), range(6)),
        mode_only(text("istextcash", "", tr, (-220, -56), (160, 36), 32, bold=True), range(6)),
        # Versus against the player's ghost: both kill counts, in the bar where the cash
        # stands in the other modes.
        dict(text("GhostLine", "", tr, (-300, -42), (300, 40), 26, bold=True), active=False),
        text("BalanceLabel", "BANK $", tr, (-330, -100), (100, 30), 18, ORANGE, bold=True),
        text("scorenametext", "", tr, (-220, -100), (160, 30), 22),
        text("DiamondsLabel", "DIAMONDS", tr, (-330, -130), (140, 30), 18, ORANGE, bold=True),
        text("scoreametextgameplay", "", tr, (-220, -130), (160, 30), 22),
        text("usernametextgameplay", "", tl, (90, -100), (200, 30), 22),
        button("Pause", "II", tr, (-60, -40), (70, 60), cmd("pause"), [0.2, 0.2, 0.2, 0.8], 30),
        {"name": "Health", "components": [at(bl, (180, 40), (300, 22)),
                                          {"type": "Slider", "minValue": 0, "maxValue": 2000, "value": 2000,
                                           "interactable": False, "fillRect": "./Fill"}],
         "children": [{"name": "Background", "components": [fill(), {"type": "Image", "color": [0, 0, 0, 0.5]}]},
                      {"name": "Fill", "components": [fill(), {"type": "Image", "color": [0.8, 0.15, 0.12, 1]}]}]},
        text("HealthLabel", "HEALTH", bl, (80, 72), (140, 26), 18, ORANGE, bold=True),
        # The scope's zoom: slid above 0 the scope is up, its value picks the magnification.
        {"name": "ScopeSlider", "components": [at(br, (-50, 380), (40, 240)),
                                               {"type": "Slider", "minValue": 0, "maxValue": 3.9, "value": 0,
                                                "direction": "BottomToTop",
                                                "fillRect": "./FillArea/Fill", "handleRect": "./HandleArea/Handle",
                                                "onValueChanged": [{"target": "Player",
                                                                    "op": "FPSInputController.SliderValueForZoom"}]}],
         "children": slider_kids},
        {"name": "Fire", "components": [at(br, (-150, 120), (150, 150)),
                                        {"type": "RoundRectGraphic", "color": [0.75, 0.12, 0.08, 0.85], "radius": 75, "hasTop": True},
                                        {"type": "TouchButton", "buttonName": "Fire1"}],
         "children": [text("Label", "FIRE", c, (0, 0), (150, 60), 32, bold=True)]},
        {"name": "Zoom", "components": [at(br, (-320, BANNER_CLEAR + 55), (110, 110)),
                                        {"type": "RoundRectGraphic", "color": [0.15, 0.15, 0.15, 0.8], "radius": 55, "hasTop": True},
                                        {"type": "TouchButton", "buttonName": "Fire2"}],
         "children": [text("Label", "SCOPE", c, (0, 0), (110, 40), 22, bold=True)]},
        # The distance to the animal under the crosshair ("38 m"), just below right of it.
        text("indicatortext", "", c, (90, -40), (120, 30), 22, ORANGE),
        # A shot's feedback stands right of the crosshair, one line each: the zone word (or
        # "MISS"), then the hit's score lines, which ShotFeedback shows and hides together.
        dict(text("HitMarker", "", c, (270, 56), (300, 44), 36, bold=True), active=False),
        {"name": "HitFeedback", "active": False, "children": [
            text("pointsonhit", "", c, (270, 18), (300, 36), 28, ORANGE, bold=True),
            text("isheadtexta", "", c, (270, -16), (300, 30), 22),
            text("islungstext", "", c, (270, -16), (300, 30), 22),
            text("isbodytext", "", c, (270, -16), (300, 30), 22),
            text("ACUU", "", c, (270, -46), (300, 30), 22)]},
        # Left of the middle: right of it "TIME LEFT: 02:30" ran into "BANK $" on a 4:3 screen.
        text("timeText", "", tc, (-60, -100), (300, 30), 22, bold=True),
        {"name": "istexxt", "active": False, "children": [
            text("ReadyLabel", "NEXT SHOT IN", c, (0, -88), (300, 30), 20, ORANGE, bold=True),
            text("startText", "", c, (0, -125), (100, 50), 44, bold=True)]},
        # The versus mode shows this panel too; its wave counter is the arena's alone.
        {"name": "ispannelendless", "children": [
            {"name": "WaveCounter", "components": [fill(), {"type": "ModeOnly", "modes": [4]}], "children": [
                text("WaveLabel", "WAVE", tl, (260, -26), (160, 30), 20, ORANGE, bold=True),
                text("wavecountstext", "", tl, (260, -56), (160, 36), 30, bold=True)]}]},
        marker("ispannelendless2cgf", True),
        # Between the target's name and the kill line, anchored to the top like the name.
        {"name": "wavetextshow", "active": False, "children": [
            text("Banner", "WAVES INCOMING", tc, (0, -177), (500, 34), 26, ORANGE, bold=True)]},
        {"name": "iscircleobj", "active": False, "components": [at(c, (0, 0), (260, 260)),
                                                                  {"type": "RoundRectGraphic", "color": [0.9, 0.1, 0.1, 0.25], "radius": 130,
                                                                   "hasTop": True}]},
    ]}


# ---- the first hunt's hints ------------------------------------------------------------
TIP_HEIGHT = 56


def tip_card(line, pad_line, anchor, pos, width, skip=True):
    """A hint card: its line (another while a game controller is plugged in) and a SKIP."""
    text_w = width - (110 if skip else 30)
    text_x = -(width - text_w) / 2 + 15 if skip else 0
    c = (0.5, 0.5)
    kids = [{"name": "Back", "components": [fill(), {"type": "RoundRectGraphic", "color": [0.05, 0.06, 0.05, 0.88],
                                                   "radius": 14, "hasTop": True, "raycastTarget": False}]},
            text("Line", line, c, (text_x, 0), (text_w, 40), 22, bold=True),
            dict(text("PadLine", pad_line, c, (text_x, 0), (text_w, 40), 22, bold=True), active=False)]
    if skip:
        kids.append(button("Skip", "SKIP", (1, 0.5), (-52, 0), (84, 40),
                           [{"target": "UI/FirstHuntTips", "op": "FirstHuntTips.Skip"}], [0.35, 0.35, 0.35, 1], 18))
    return {"name": "Card", "components": [at(anchor, pos, (width, TIP_HEIGHT))], "children": kids}


def tip_ring(anchor, pos, size, radius):
    return {"name": "Ring", "components": [at(anchor, pos, size),
                                           {"type": "TipRing", "color": ORANGE, "radius": radius, "thickness": 5}]}


def tip_arrow(name, anchor, pos, size, direction):
    return {"name": name, "components": [at(anchor, pos, size),
                                         {"type": "TipArrow", "color": ORANGE, "direction": direction}]}


def first_hunt_tips():
    """Level 1's hints on a first play (FirstHuntTips): one card a step, beside the control it
    teaches with a ring round it, kept clear of the HUD's texts and of the banner strip."""
    lm, br, tc = (0, 0.5), (1, 0), (0.5, 1)
    steps = [
        ("Look", [tip_card("Drag to look around", "Move a stick to look around", lm, (290, 40), 500),
                  tip_arrow("ArrowLeft", lm, (20, 40), (24, 36), "Left"),
                  tip_arrow("ArrowRight", lm, (560, 40), (24, 36), "Right")]),
        # Left of the SCOPE button (br (-320, 125), 110 across), on the banner's clear line.
        ("Scope", [tip_card("Tap SCOPE to raise the scope", "Pull LT to raise the scope", br, (-690, 125), 540),
                   tip_arrow("Arrow", br, (-403, 125), (24, 36), "Right"),
                   tip_ring(br, (-320, 125), (136, 136), 68)]),
        # Left of the zoom slider (br (-50, 380), 40 x 240) and of its handle's label, above the
        # distance under the crosshair at every screen shape.
        ("Zoom", [tip_card("Slide the bar or scroll to zoom", "Press RB or LB to zoom", br, (-550, 450), 560),
                  tip_arrow("Arrow", br, (-258, 450), (20, 30), "Right"),
                  tip_ring(br, (-50, 380), (52, 262), 18)]),
        # Above the SCOPE button, left of where the zoom label travels; the ring round FIRE.
        ("Fire", [tip_card("Tap FIRE to shoot: aim for the head or heart",
                           "Pull RT to shoot: aim for the head or heart", br, (-620, 228), 720),
                  tip_arrow("Arrow", br, (-150, 226), (36, 28), "Down"),
                  tip_ring(br, (-150, 120), (176, 176), 88)]),
        # Over the flight itself, whose own "TAP TO SKIP" stands at the foot of the screen.
        ("BulletCam", [tip_card("The last shot flies in slow motion", "The last shot flies in slow motion",
                                tc, (0, -110), 540, skip=False)]),
    ]
    objs = [{"name": name, "active": False, "children": kids} for name, kids in steps]
    names = [name for name, _ in steps]
    return {"name": "FirstHuntTips", "components": [{
        "type": "FirstHuntTips", "Steps": ["UI/FirstHuntTips/" + n for n in names],
        "Lines": ["UI/FirstHuntTips/%s/Card/Line" % n for n in names],
        "PadLines": ["UI/FirstHuntTips/%s/Card/PadLine" % n for n in names],
        "Look": "Player", "ZoomSlider": "UI/HUD/ScopeSlider", "Feedback": "UI/ShotFeedback", "LookDegrees": 5}],
        "children": objs}


def ui_root(scene):
    c = (0.5, 0.5)
    species = {"name": "Species", "components": [at((0.5, 1), (0, -145), (500, 40))], "children": [
        dict(text("Panel%d" % i, "TARGET: " + t, (0.5, 0.5), (0, 0), (500, 40), 24, ORANGE, bold=True), active=False)
        for i, t in enumerate(SPECIES_TITLES)]}
    # The kill line of each species, above the crosshair; ShotFeedback shows the one of a
    # kill for a moment (its text is how it finds it: "<TITLE> DOWN").
    kills = {"name": "KillPanels", "components": [at(c, (0, 104), (600, 50))], "children": [
        dict(text("Kill%d" % i, t + " DOWN", (0.5, 0.5), (0, 0), (600, 50), 40, ORANGE, bold=True), active=False)
        for i, t in enumerate(SPECIES_TITLES)]}
    feedback = {"name": "ShotFeedback", "components": [
        {"type": "ShotFeedback", "marker": "UI/HUD/HitMarker", "hitLines": "UI/HUD/HitFeedback",
         "killPanels": "UI/KillPanels", "seconds": 1.5}]}
    versus_species = {"name": "VersusSpecies", "components": [at((0.5, 1), (0, -160), (500, 40))], "children": [
        dict(text("Versus%d" % i, "HUNT: " + t, (0.5, 0.5), (0, 0), (500, 40), 24, ORANGE, bold=True), active=False)
        for i, t in enumerate(["LION", "BEAR", "RHINO", "WOLF", "ELEPHANT", "STAG", "SHEEP", "GOAT", "ZEBRA"])]}
    info = panel("infoPanel", "", [
        text("Heading", "HUNTING BRIEF", c, (0, 230), (700, 70), 52, ORANGE, bold=True),
        text("animalsnameintroCOMPLETE", "", c, (0, 150), (800, 60), 42, bold=True),
        # The level's rule in one line: its content's LevelRule, or the mode's own.
        {"name": "Rule", "components": [at(c, (0, 100), (1000, 36)),
                                        {"type": "Text", "text": "", "fontSize": 26, "color": WHITE,
                                         "alignment": "MiddleCenter", "raycastTarget": False},
                                        {"type": "BriefRule", "endless": ENDLESS_RULE, "versus": VERSUS_RULE}]},
        brief_stars(c),
        text("TargetsLabel", "TARGETS", c, (-300, 60), (260, 40), 26, ORANGE),
        text("infoTargetText", "", c, (-300, 10), (260, 60), 48, bold=True),
        text("RoundsLabel", "ROUNDS", c, (0, 60), (260, 40), 26, ORANGE),
        text("infoRoundsText", "", c, (0, 10), (260, 60), 48, bold=True),
        text("RewardLabel", "REWARD", c, (300, 60), (260, 40), 26, ORANGE),
        text("infoRewardText", "", c, (300, 10), (260, 60), 48, bold=True),
        # What a body shot cannot do: the new player learns where to aim.
        text("AimTip", "Head or heart kills at once; a body shot may need more", c, (0, -92), (1000, 32), 22),
        # Kept for the controller, not shown (see the complete panel).
        {"name": "AnimalPrices", "active": False, "children": [
            text("PriceTextanimalsint", "", c, (-160, -60), (260, 40), 24),
            text("PriceDiamondsanimalsint", "", c, (160, -60), (260, 40), 24)]},
        button("Start", "START HUNT", c, (0, -170), (360, 90), cmd("info"), font=36),
    ])
    complete = panel("LevelCompletePanel", "LEVEL COMPLETE", [
        # What this level earned, then the balances it went into.
        {"name": "RewardView", "active": False, "children": [
            text("EarnedLabel", "EARNED", c, (0, 135), (600, 30), 22, ORANGE, bold=True),
            text("rewardText", "", c, (-150, 92), (300, 60), 48, bold=True),
            text("rewardDiamondsText", "", c, (150, 92), (300, 60), 48, bold=True),
            text("RewardDiamondsLabel", "DIAMONDS", c, (150, 56), (300, 26), 18, ORANGE),
            text("RewardCashLabel", "CASH", c, (-150, 56), (300, 26), 18, ORANGE),
            text("BalanceLabel", "YOUR BALANCE", c, (0, 14), (600, 30), 22, ORANGE, bold=True),
            text("scorenametextcomplete", "", c, (-150, -22), (300, 40), 30),
            text("scoreametextgameplaycomplete", "", c, (150, -22), (300, 40), 30),
            complete_stars(c),
            # The menu's animal prices are kept for the controller but not shown: they mean
            # nothing to a player here.
            {"name": "AnimalPrices", "active": False, "children": [
                text("PriceTextanimals", "", c, (-150, -70), (300, 30), 20),
                text("PriceDiamondsanimals", "", c, (150, -70), (300, 30), 20)]},
            button("Home", "HOME", c, (-375, -170), (230, 80), cmd("home"), [0.35, 0.35, 0.35, 1]),
            button("Restart", "PLAY AGAIN", c, (-125, -170), (230, 80), cmd("restart"), [0.35, 0.35, 0.35, 1]),
            # The level's kill again, with the bullet camera and the x-ray of the struck zone.
            # Shown by the controller once the level's kill can be replayed.
            dict(button("KillReplay", "REPLAY", c, (125, -170), (230, 80), cmd("killreplay"), [0.2, 0.42, 0.62, 1]),
                 name="KillReplay", active=False),
            dict(button("isnessstt", "NEXT", c, (375, -170), (230, 80), cmd("next")), name="isnessstt"),
        ]},
        {"name": "DoubleOffer", "components": [fill()], "children": [
            text("Offer", "DOUBLE YOUR REWARD?", c, (0, 100), (800, 60), 40, bold=True),
            text("Amount", "", c, (0, 40), (600, 50), 36, ORANGE, bold=True),
            dict(button("MakeItDoubleUsingReward", "WATCH VIDEO  x2", c, (0, -50), (420, 90), op("CashDoubler")),
                 name="MakeItDoubleUsingReward"),
            # Held back by the panel timer for a few seconds, so the offer is seen.
            dict(button("NoThanks", "NO, THANKS", c, (0, -170), (300, 70), cmd("continue"), [0.35, 0.35, 0.35, 1], 26),
                 active=False),
        ]},
        text("ldobletextt", "", c, (0, 172), (600, 40), 28, bold=True),
    ])
    complete["components"].append({"type": "LevelUpCloser", "CloseBtn": "UI/LevelCompletePanel/DoubleOffer/NoThanks",
                                   "Doubler": "UI/LevelCompletePanel/DoubleOffer/Amount"})
    # Over the kill replay: what it is, and at the impact the zone the round struck.
    replay_view = {"name": "KillReplayView", "active": False, "components": [fill()], "children": [
        text("Caption", "KILL REPLAY", (0, 1), (190, -50), (340, 50), 32, ORANGE, bold=True),
        dict(text("Zone", "", c, (0, -240), (900, 80), 60, [1, 0.32, 0.22, 1], bold=True), active=False)]}
    fail = panel("LevelFailPanel", "LEVEL FAILED", [
        text("Reason", "THE HUNT IS OVER", c, (0, 140), (800, 50), 34, bold=True),
        dict(button("levelfailnextfalse", "SKIP LEVEL (VIDEO)", c, (0, 30), (420, 80), op("SkipFailLevel")),
             name="levelfailnextfalse"),
        button("Restart", "TRY AGAIN", c, (-160, -90), (280, 80), cmd("restart")),
        button("Home", "HOME", c, (160, -90), (280, 80), cmd("home"), [0.35, 0.35, 0.35, 1]),
        dict(button("isnextskip", "NEXT", c, (0, -200), (280, 70), op("SkipRewardedAfterVideo")), name="isnextskip",
             active=False),
    ])
    # The pause panel says how many targets are left (the campaign's and the versus count
    # read the same tally; only one shows a number at a time in practice, both the same).
    pause = panel("LevelPausePanel", "PAUSED", [
        text("TargetsLeftLabel", "TARGETS LEFT", c, (-40, 150), (260, 40), 28, ORANGE, bold=True),
        # Both counts are written; each mode shows one of them.
        mode_only(text("totalimhtarget", "", c, (110, 150), (80, 40), 30, bold=True), range(6)),
        mode_only(text("totalimhtargetmultiplayer", "", c, (110, 150), (80, 40), 30, bold=True), [6]),
        button("Resume", "RESUME", c, (0, 80), (360, 80), cmd("resume")),
        button("Restart", "RESTART", c, (0, -20), (360, 80), cmd("restart"), [0.35, 0.35, 0.35, 1]),
        button("Home", "HOME", c, (0, -120), (360, 80), cmd("home"), [0.35, 0.35, 0.35, 1]),
        text("CashLabel", "CASH", c, (-150, -190), (260, 26), 18, ORANGE, bold=True),
        text("pauseCashText", "", c, (-150, -222), (260, 36), 28),
        text("DiamondsLabel", "DIAMONDS", c, (150, -190), (260, 26), 18, ORANGE, bold=True),
        text("pauseDiamondsText", "", c, (150, -222), (260, 36), 28),
    ])
    revive = panel("revivepannel", "REVIVE?", [
        dict(text("BUlletlowtext", "OUT OF AMMUNITION", c, (0, 130), (700, 50), 34), active=False),
        dict(text("healthlowtext", "YOU ARE BADLY HURT", c, (0, 130), (700, 50), 34), active=False),
        button("Watch", "WATCH VIDEO TO REVIVE", c, (0, 10), (480, 90), cmd("revivewatch")),
        button("Close", "GIVE UP", c, (0, -110), (300, 70), cmd("reviveclose"), [0.35, 0.35, 0.35, 1], 26),
        marker("taptoskip"),
    ])
    network = panel("NEtworkerrorpannel", "NO VIDEO AVAILABLE", [
        text("Body", "Please check your connection and try again.", c, (0, 80), (800, 50), 28),
        button("Close", "OK", c, (0, -60), (240, 80), cmd("networkvideopannelclose")),
    ], shade=[0.03, 0.04, 0.03, 0.96])  # nearly opaque: it comes up over the revive or complete panel
    # Shown by the controller from the start of the endless hunt and never hidden: a banner, not a
    # modal panel, so it must not catch taps. It sits at the foot of the screen, clear of the
    # target's name and the kill line.
    wave_panel = {"name": "wavepannel", "active": False, "children": [
        text("Title", "ENDLESS HUNT", (0.5, 0), (0, BANNER_CLEAR + 17), (400, 34), 24, ORANGE, bold=True)]}
    waveshow = panel("waveshowpannel", "WAVE CLEARED", [
        button("Go", "NEXT WAVE", c, (0, -60), (300, 80), cmd("Wavepannelshow")),
    ])
    waveshow["components"].append({"type": "LevelUpCloser"})
    loading = panel("loadingPanal", "", [text("Loading", "LOADING...", c, (0, 0), (600, 80), 48, bold=True)],
                    shade=[0.03, 0.04, 0.03, 1])
    skip = {"name": "isskiptrue", "active": False, "components": [fill(), {"type": "Image", "color": [0, 0, 0, 0]},
                                                                 {"type": "Button", "onClick": [{"target": "IntroRig/Pivot/IntroCamera", "op": "destroy.isskipdemo"}]}],
            "children": [text("Hint", "TAP TO SKIP", (0.5, 0), (0, BANNER_CLEAR + 20), (400, 40), 26)]}
    # The bullet camera's skip: its behaviour shows the control exactly while the last shot's
    # slow-motion flight is on screen; a tap hands over to the death camera and the completion.
    bullet_skip = {"name": "BulletCamSkip", "components": [{"type": "BulletCamSkip", "Control": "UI/BulletCamSkip/Control"}],
                   "children": [{"name": "Control", "active": False, "components": [
                       fill(), {"type": "Image", "color": [0, 0, 0, 0]},
                       {"type": "Button", "onClick": [{"target": "UI/BulletCamSkip", "op": "BulletCamSkip.Skip"}]}],
                       "children": [
                           {"name": "Pill", "components": [at((0.5, 0), (0, BANNER_CLEAR + 25), (300, 50)),
                                                           {"type": "RoundRectGraphic", "color": [0, 0, 0, 0.45],
                                                            "radius": 25, "hasTop": True, "raycastTarget": False}]},
                           text("Hint", "TAP TO SKIP", (0.5, 0), (0, BANNER_CLEAR + 25), (300, 50), 26, bold=True)]}]}
    # The bonus banner of a hit: up for a moment, then its clip's end event hides it.
    score_bonus = {"name": "scorebonouspannel", "active": False, "components": [
        {"type": "ADDNEWW"},
        {"type": "ClipPlayer", "clips": ["hunt/score_bonus"], "clip": "hunt/score_bonus", "playAutomatically": True}],
        "children": [
        text("Bonus", "SCORE BONUS!", c, (270, -84), (400, 44), 32, ORANGE, bold=True)]}
    # Scaled halfway between the screen's width and height, so wide and squarish screens
    # both keep room for the HUD.
    return {"name": "UI", "components": [{"type": "Canvas", "sortOrder": 1, "matchWidthOrHeight": 0.5}], "children": [
        hud(), first_hunt_tips(), species, kills, feedback, versus_species, info, complete, fail, pause, revive, network, wave_panel, waveshow,
        score_bonus, skip, bullet_skip, loading,
        text("usernametext", "", (0, 1), (90, -130), (200, 30), 22),
        marker("isslowmotionfalse", True),
        {"name": "isdeathcam", "active": False, "children": [{"name": "DeathCamera", "template": "weapon/death_camera"}]},
        marker("endlessenv"), marker("ANIMALINTROALL"), marker("isdeathefect"), marker("isfailbeep"),
        marker("deathcameera"), marker("leveldeatheffect"),
        {"name": "CanvasCamera", "active": False, "children": [marker("View")]},
        replay_view,
    ]}


# ---- the scene -------------------------------------------------------------------------

GUN_LAYER = 8


def player():
    """The player rig, copied in so that its rifles can be wired to this scene's scope
    slider and bullet-time templates (a copy of a template cannot reach into its children)."""
    with open(os.path.join(TPL, "weapon", "player.json")) as f:
        p = json.load(f)
    p = copy.deepcopy(p)
    p["name"] = "Player"
    p["tag"] = "Player"
    p["position"] = [0, 1.2, 0]

    def walk(o):
        for c in o.get("components", []):
            if c["type"] == "Gun":
                c["zoomDelt"] = "UI/HUD/ScopeSlider"
                c["BulletSlowMotion"] = {"template": "weapon/bullettime_0"}
                for i in range(2, 7):
                    c["BulletSlowMotion%d" % i] = {"template": "weapon/bullettime_%d" % (i - 1)}
        for k in o.get("children", []):
            walk(k)
    walk(p)

    # The rifles draw once, through the rifle camera: they sit on their own layer, which the
    # view camera leaves out.
    def layer(o):
        o["layer"] = GUN_LAYER
        for k in o.get("children", []):
            layer(k)
    for child in p["children"]:
        cams = [c for c in child.get("components", []) if c["type"] == "Camera"]
        if child["name"] == "Camera" and cams:
            cams[0]["cullingMask"] = ~(1 << GUN_LAYER) & 0x7FFFFFFF
        elif child["name"] == "RifleCamera" and cams:
            cams[0]["cullingMask"] = 1 << GUN_LAYER
        elif any(c["type"] == "Gun" for c in child.get("components", [])):
            layer(child)
    for c in p["components"]:
        if c["type"] == "FPSInputController":
            c["shootButton"] = "UI/HUD/Fire"
            c["zoomSlider"] = "UI/HUD/ScopeSlider"
    # The rig's own director (test switch off) gets the scene's health slider.
    p["components"] = [c for c in p["components"] if c["type"] != "slowMotionBulletImpact"]
    p["components"].append({"type": "slowMotionBulletImpact", "slowMotionTestOn": False, "slowMotionTest": False,
                            "CameraToDisable": ["./Camera", "./RifleCamera"], "healthslider": "UI/HUD/Health"})
    return p


def scene(index):
    fname, title, env = SCENES[index]
    wave_level = WAVE_LEVEL_OF_SCENE[index]
    levels_here = [l for l in range(1, 41) if SCENE_OF_LEVEL[l] == index]
    gm = {"type": "gameManager"}
    texts = ["rewardText", "starsText", "infoRewardText", "infoTargetText", "infoRoundsText", "TotalTargetText", "totalimhtarget",
             "totalimhtargetmultiplayer", "ammoText", "startText", "istextcash", "animalsnameintroCOMPLETE",
             "levelnumber", "ldobletextt", "wavecountstext", "indicatortext", "pointsonhit", "ACUU", "isheadtexta",
             "islungstext", "isbodytext", "timeText", "usernametext", "usernametextgameplay", "scorenametext",
             "scoreametextgameplay", "scorenametextcomplete", "scoreametextgameplaycomplete", "PriceTextanimals",
             "PriceDiamondsanimals", "PriceTextanimalsint", "PriceDiamondsanimalsint", "failReasonText",
             "rewardDiamondsText", "pauseCashText", "pauseDiamondsText", "versusWinText", "versusLossText"]
    where = {
        "rewardText": "UI/LevelCompletePanel/RewardView/rewardText",
        "starsText": "UI/LevelCompletePanel/RewardView/StarsText",
        "infoRewardText": "UI/infoPanel/infoRewardText", "infoTargetText": "UI/infoPanel/infoTargetText",
        "infoRoundsText": "UI/infoPanel/infoRoundsText",
        "TotalTargetText": "UI/HUD/TotalTargetText", "ammoText": "UI/HUD/ammoText",
        "startText": "UI/HUD/istexxt/startText", "istextcash": "UI/HUD/istextcash",
        "animalsnameintroCOMPLETE": "UI/infoPanel/animalsnameintroCOMPLETE", "levelnumber": "UI/HUD/levelnumber",
        "ldobletextt": "UI/LevelCompletePanel/ldobletextt",
        "failReasonText": "UI/LevelFailPanel/Reason",
        "rewardDiamondsText": "UI/LevelCompletePanel/RewardView/rewardDiamondsText",
        "pauseCashText": "UI/LevelPausePanel/pauseCashText", "pauseDiamondsText": "UI/LevelPausePanel/pauseDiamondsText",
        "versusWinText": "VersusPanels/ismultiplayercomplete/Result",
        "versusLossText": "VersusPanels/ismultiplayerlevelfail/Result",
        "wavecountstext": "UI/HUD/ispannelendless/WaveCounter/wavecountstext", "indicatortext": "UI/HUD/indicatortext",
        "pointsonhit": "UI/HUD/HitFeedback/pointsonhit", "ACUU": "UI/HUD/HitFeedback/ACUU",
        "isheadtexta": "UI/HUD/HitFeedback/isheadtexta", "islungstext": "UI/HUD/HitFeedback/islungstext",
        "isbodytext": "UI/HUD/HitFeedback/isbodytext", "timeText": "UI/HUD/timeText",
        "usernametextgameplay": "UI/HUD/usernametextgameplay",
        "scoreametextgameplay": "UI/HUD/scoreametextgameplay", "scorenametext": "UI/HUD/scorenametext",
        "totalimhtarget": "UI/LevelPausePanel/totalimhtarget",
        "totalimhtargetmultiplayer": "UI/LevelPausePanel/totalimhtargetmultiplayer",
        "scorenametextcomplete": "UI/LevelCompletePanel/RewardView/scorenametextcomplete",
        "scoreametextgameplaycomplete": "UI/LevelCompletePanel/RewardView/scoreametextgameplaycomplete",
        "PriceTextanimals": "UI/LevelCompletePanel/RewardView/AnimalPrices/PriceTextanimals",
        "PriceDiamondsanimals": "UI/LevelCompletePanel/RewardView/AnimalPrices/PriceDiamondsanimals",
        "PriceTextanimalsint": "UI/infoPanel/AnimalPrices/PriceTextanimalsint",
        "PriceDiamondsanimalsint": "UI/infoPanel/AnimalPrices/PriceDiamondsanimalsint",
    }
    for t in texts:
        gm[t] = where.get(t, "UI/" + t)
    objects = {
        "HUD": "UI/HUD", "LevelPausePanel": "UI/LevelPausePanel", "LevelFailPanel": "UI/LevelFailPanel",
        "LevelCompletePanel": "UI/LevelCompletePanel",
        "MakeItDoubleUsingReward": "UI/LevelCompletePanel/DoubleOffer/MakeItDoubleUsingReward",
        "CanvasCamera": "UI/CanvasCamera", "Player": "Player", "Levels": "Levels",
        "infoPanel": "UI/infoPanel", "loadingPanal": "UI/loadingPanal", "isslowmotionfalse": "UI/isslowmotionfalse",
        "isdeathcam": "UI/isdeathcam", "istexxt": "UI/HUD/istexxt",
        "levelfailnextfalse": "UI/LevelFailPanel/levelfailnextfalse", "wavetextshow": "UI/HUD/wavetextshow",
        "endlessenv": "UI/endlessenv", "isskiptrue": "UI/isskiptrue", "taptoskip": "UI/revivepannel/taptoskip",
        "ANIMALINTROALL": "UI/ANIMALINTROALL", "wavepannel": "UI/wavepannel",
        "scorebonouspannel": "UI/scorebonouspannel", "revivepannel": "UI/revivepannel",
        "ispannelendless": "UI/HUD/ispannelendless", "ispannelendless2cgf": "UI/HUD/ispannelendless2cgf",
        "isdeathefect": "UI/isdeathefect", "isfailbeep": "UI/isfailbeep", "iscircleobj": "UI/HUD/iscircleobj",
        "NEtworkerrorpannel": "UI/NEtworkerrorpannel", "isstartcamtrue": "isstartcamtrue",
        "waveshowpannel": "UI/waveshowpannel", "BUlletlowtext": "UI/revivepannel/BUlletlowtext",
        "healthlowtext": "UI/revivepannel/healthlowtext", "deathcameera": "UI/deathcameera",
        "isnessstt": "UI/LevelCompletePanel/RewardView/isnessstt", "isnextskip": "UI/LevelFailPanel/isnextskip",
        "leveldeatheffect": "UI/leveldeatheffect", "PLAYERHEALTH": "UI/HUD/Health",
    }
    gm.update(objects)
    for f in ("betselectionpannel", "waitingpannel", "foundoppnentpannel", "inapppannelbet", "connectingpannel",
              "playerdetailecompleteandfail", "ismultiplayerlevelfail", "ismultiplayercomplete"):
        gm[f] = "VersusPanels/" + f
    gm["betBalanceText"] = "VersusPanels/betselectionpannel/Balance"
    gm["infoTargetsLabel"] = "UI/infoPanel/TargetsLabel"
    gm["infoRewardLabel"] = "UI/infoPanel/RewardLabel"
    vp = "VersusPanels/playerdetailecompleteandfail/"
    gm["countryname"] = [vp + "Countries/Country%d" % i for i in range(11)]
    gm["oponentplayer"] = [vp + "Opponents/Opponent%d" % i for i in range(11)]
    gm["countrynamegameplay"] = ["VersusPanels/Gameplay/Countries/Country%d" % i for i in range(11)]
    gm["oponentplayergameplay"] = ["VersusPanels/Gameplay/Opponents/Opponent%d" % i for i in range(11)]
    gm["AmimalDeathSounds"] = ["death_deer", "death_crocodile", "death_wolf", "death_bear", "death_lion",
                               "death_elephant"]
    gm["Animalshotminspannel"] = ["UI/Species/Panel%d" % i for i in range(14)]
    gm["animalkillcominpannel"] = ["UI/KillPanels/Kill%d" % i for i in range(14)]
    gm["Animalshotminspannelmukltiplayer"] = ["UI/VersusSpecies/Versus%d" % i for i in range(9)]
    gm["ANIMALS"] = ["Animals/Group%d" % i for i in range(42)]
    gm["Waves"] = ["EndlessArena/Waves/Wave%d" % i for i in range(12)]
    gm["wavesse"] = [{"template": "levels/wave%d_%d" % (wave_level, w)} for w in range(3)]
    gm["MoveAblePath"] = ["MovingPath"]

    placer = {"type": "enviornmentinstieaiate",
              "enviornment": [{"template": "env/environment%d" % e} for e in range(3)],
              "levelscanvasandscript": [{"template": "env/interface%d" % e} for e in range(3)],
              "levelsinsteaniate": [{"template": "levels/content%d" % i} for i in range(40)]}

    groups = []
    for g in range(42):
        # Only this scene's levels carry animals; the others stay empty (never switched on here).
        if 1 <= g <= 40 and SCENE_OF_LEVEL[g] == index:
            groups.append({"name": "Group%d" % g, "template": "levels/group%d" % g, "active": False})
        else:
            groups.append({"name": "Group%d" % g, "active": False})
    # Versus (mode 6): child 0 of Levels child 6 holds the match animals, named as the
    # versus target check looks them up.
    versus_match = {"name": "Match", "active": False, "children": [
        {"name": "LION", "template": "endless/versus_lion", "position": [-12, 0, 55]},
        {"name": "STANDARD_WOLF", "template": "endless/versus_wolf", "position": [10, 0, 48]}]}
    levels_obj = {"name": "Levels", "children": [{"name": "Mode%d" % m, "children": [marker("Set")]} for m in range(6)] +
                  [{"name": "Mode6", "children": [versus_match]}]}
    # Level 19 rides a slow cart: "info" puts the hunter on MovingPath, which loops along the
    # track beside the hunting ground. It keeps its heading so the ride does not turn the view.
    track = {"name": "CartTrack", "components": [{"type": "WaypointPath", "closed": True}], "children": [
        {"name": "P%d" % i, "position": p} for i, p in enumerate(
            [[0, 0, 0], [-12, 0, 5], [-18, 0, 16], [-8, 0, 22], [6, 0, 14], [4, 0, 4]])]}
    moving = {"name": "MovingPath", "position": [0, 0, 0],
              "components": [{"type": "PathFollower", "pathName": "CartTrack", "speed": 1.5, "orientToPath": False,
                              "followOnStart": True}]}

    objs = [
        # Escape and the phone's back key pause and resume where the pause button could be tapped.
        {"name": "GameManager", "components": [gm, {"type": "PauseKey", "pauseButton": "UI/HUD/Pause"}]},
        {"name": "EnvironmentPlacer", "components": [placer]},
        player(),
        {"name": "Roar", "components": [{"type": "AudioSource", "clip": "roar", "playOnAwake": False}]},
        {"name": "Navigation", "tag": "NAV"},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8, -14], "rotation": [14, 0, 0],
         # Below the player's view: it shows the ground whenever the rig is off (panels, the end).
         "components": [{"type": "Camera", "fieldOfView": 55, "depth": -1, "farClipPlane": 1500}]},
        {"name": "ActionCamera", "template": "weapon/action_camera", "position": [0, 2, 0]},
        {"name": "IntroRig", "template": "hunt/intro"},
        start_camera(),
        ui_root(index),
        {"name": "VersusPanels", "template": "hunt/versus_panels"},
        {"name": "EndlessArena", "template": "endless/arena"},
        {"name": "EnemySpawner", "template": "endless/spawner"},
        {"name": "Animals", "children": groups},
        levels_obj,
        track,
        moving,
    ]
    return {"name": title, "objects": objs}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


PLACE = {3: "the forest clearing", 4: "the snowy highlands", 5: "the savanna by the water hole"}
KIND_TEXT = {
    "calm": "They graze and wander and never take the alert, so the hunter has time to line up each shot.",
    "flee": "At the first shot the runners bolt along the flee paths \"startPoint\" to \"endPoint\", out to the "
            "side, back across the far end of the ground and away; one that reaches the exit fails the level.",
    "charge": "Once alerted they come straight at the hunter and drain his health when they reach him.",
    "civilian": "A civilian walks the field and the attacker hunts him: shoot the attacker before it gets there, "
                "and never hit the civilian, or the level fails. Grazing stags stand behind.",
}
NOTES = {
    1: "The first hunt: close, in the open, the scope hardly needed.",
    2: "Three stags a little farther off; the first level that wants the scope.",
    6: "A wave level: three scripted waves come in one after the other before the level completes.",
    19: "The hunter rides the moving path (`MoveAblePath[0]`) while he shoots.",
    21: "A wave level in the highlands: wolves, more wolves, then a bear.",
    35: "A wave level on the savanna: zebras, a lion, then two lionesses.",
    40: "The last level: the triceratops, far out and heavy.",
}


def bite_per_second(species):
    """The species' damage per second on the hunter, from the species table."""
    import species as species_table
    file = SPECIES[species][0].split("/")[1]
    sp = next(x for x in species_table.SPECIES if x["file"] == file)
    return (sp.get("ctl") or sp.get("charger"))["AttackDamagePerSecond"]


def levels_doc():
    out = ["# Levels", "",
           "Written by `tools/hunt_scenes.py` from its level table, with the scenes and groups. Each level is a",
           "group of animals (`levels/groupN`) and a content with its firing spot (`levels/contentN`, the hunter",
           "on a spot at the south end of the hunting ground, looking north). Runners and chargers speed up as",
           "the campaign goes on, from 1.7 m/s at level 3 to 6.5 m/s from level 30 on; herds grow and stand",
           "farther out. Up to level 24 only the first three of a big herd bolt; from level 25 on the whole",
           "herd runs.", ""]
    for level in range(1, 41):
        species, count, dist, kind, extra = LEVELS[level]
        title = SPECIES[species][1]
        sc = SCENE_OF_LEVEL[level]
        names = {"deer": ("young deer", "young deer"), "wolf": ("wolf", "wolves"), "moose": ("moose", "moose"),
                 "whitepuma": ("white puma", "white pumas"), "blackpuma": ("black puma", "black pumas"),
                 "lioness": ("lioness", "lionesses"), "rhino": ("rhino", "rhinos")}
        one, many = names.get(species, (species, species + "s"))
        herd_text = "%d %s" % (count, one if count == 1 else many)
        para = ["**Level %d** (%s, scene %d). %s at about %d m; the species check names them by `%s`. %s"
                % (level, PLACE[sc], sc, herd_text[0].upper() + herd_text[1:], dist, title, KIND_TEXT[kind])]
        if kind == "charge":
            para.append("Each one on him takes %d health a second of his 2000." % bite_per_second(species))
        if level in NOTES:
            para.append(NOTES[level])
        rounds, kit = level_rounds(level)
        para.append("It hands the hunter %d rounds, enough body shots with rifle and bullet %d and a spare share "
                    "(tools/level_rounds.py)." % (rounds, kit))
        para.append("The brief reads \"%s\"." % rule(level))
        out += [" ".join(para), ""]
    return "\n".join(out)


def main():
    for e in range(3):
        write(os.path.join(TPL, "env", "environment%d.json" % e), environment(e))
        write(os.path.join(TPL, "env", "interface%d.json" % e), interface(e))
    for level in range(1, 41):
        write(os.path.join(TPL, "levels", "content%d.json" % content_index(level)), content(level))
        write(os.path.join(TPL, "levels", "group%d.json" % level), group(level))
    for level, waves in WAVES.items():
        for w in range(len(waves)):
            write(os.path.join(TPL, "levels", "wave%d_%d.json" % (level, w)), wave(level, w))
    for index, (fname, _, _) in SCENES.items():
        write(os.path.join(ASSETS, "scenes", fname), scene(index))
    with open(os.path.join(ROOT, "docs", "levels.md"), "w") as f:
        f.write(levels_doc())


if __name__ == "__main__":
    main()
