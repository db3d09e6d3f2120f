#!/usr/bin/env python3
"""The eleven rifles' shapes, one design each, for the armory's models (tools/menu_scene.py) and
the hunter's own rifles in assets/templates/weapon/player.json (run this file to rewrite their
models there; the rest of that template is written by hand).

A design is a list of parts in the rifle's own frame: f forward along the bore, u up, s to the
right, in armory units (the armory's rifles are about 3.3 long). Each part is a box (length,
height, width), a tube along the bore (length, diameter), an upright post (a cylinder standing
along u), a sphere, or a cone pointing forward. The hunter's view takes the same parts a third
the size, turned to look down the bore, with the muzzle where the muzzle flash is.

The parts named Bolt and Magazine are the ones the weapon clips move (Grip/Model/Bolt turns
about the bore and slides back, Grip/Model/Magazine drops): in the hunter's view they are
objects at the model's origin whose shapes are offset, since the clips write their positions.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

WOODS = [[0.45, 0.27, 0.13, 1], [0.36, 0.21, 0.10, 1], [0.55, 0.36, 0.18, 1], [0.22, 0.24, 0.20, 1],
         [0.40, 0.30, 0.18, 1], [0.50, 0.33, 0.16, 1], [0.80, 0.82, 0.85, 1], [0.16, 0.16, 0.17, 1],
         [0.33, 0.36, 0.24, 1], [0.30, 0.16, 0.08, 1], [0.72, 0.56, 0.20, 1]]
METALS = [[0.25, 0.26, 0.28, 1], [0.20, 0.21, 0.23, 1], [0.35, 0.36, 0.38, 1], [0.12, 0.13, 0.14, 1],
          [0.28, 0.29, 0.31, 1], [0.18, 0.18, 0.19, 1], [0.30, 0.33, 0.38, 1], [0.08, 0.08, 0.09, 1],
          [0.22, 0.24, 0.20, 1], [0.26, 0.24, 0.22, 1], [0.85, 0.68, 0.25, 1]]
GLASS = [0.25, 0.55, 0.85, 1]
SCOPE_BLACK = [0.07, 0.07, 0.08, 1]
BORE_U = 0.06  # height of the bore above the receiver's centre line


def box(name, length, height, width, f, u, s=0.0, color=None, tilt=0.0):
    return dict(name=name, kind="box", dims=(length, height, width), at=(f, u, s), color=color, tilt=tilt)


def tube(name, length, diameter, f, u, s=0.0, color=None):
    return dict(name=name, kind="tube", dims=(length, diameter), at=(f, u, s), color=color)


def post(name, height, diameter, f, u, s=0.0, color=None, tilt=0.0):
    return dict(name=name, kind="post", dims=(height, diameter), at=(f, u, s), color=color, tilt=tilt)


def ball(name, d, f, u, s=0.0, color=None):
    return dict(name=name, kind="ball", dims=(d,), at=(f, u, s), color=color)


def shade(c, k):
    return [min(1.0, x * k) for x in c[:3]] + [1]


def scope(length, d, f, u=0.24, color=SCOPE_BLACK, bell=1.45):
    """A tube, an objective bell, an eyepiece, a lens and two mounts."""
    return [tube("Scope", length, d, f, u, color=color),
            tube("ScopeFront", 0.14, d * bell, f + length / 2, u, color=color),
            tube("ScopeBack", 0.12, d * 1.3, f - length / 2, u, color=color),
            tube("Lens", 0.02, d * bell * 0.85, f + length / 2 + 0.075, u, color=GLASS),
            box("MountA", 0.05, u - 0.14, 0.05, f - length * 0.3, (u + 0.1) / 2, color=color),
            box("MountB", 0.05, u - 0.14, 0.05, f + length * 0.25, (u + 0.1) / 2, color=color)]


def barrel(length, d, start=0.22, color=None, muzzle=1.6):
    return [tube("Barrel", length, d, start + length / 2, BORE_U, color=color),
            tube("Muzzle", 0.12, d * muzzle, start + length, BORE_U, color=color)]


def action(metal, length=0.75, mag=(0.16, 0.22), bolt_side=-0.11):
    """Receiver, trigger guard, the magazine and the bolt knob the clips move."""
    return [box("Receiver", length, 0.17, 0.13, -0.15, 0.03, color=metal),
            box("Trigger", 0.22, 0.05, 0.05, -0.35, -0.13, color=metal),
            box("Magazine", mag[0], mag[1], 0.08, -0.05, -0.05 - mag[1] / 2, color=shade(metal, 0.8)),
            ball("Bolt", 0.08, -0.25, 0.06, bolt_side, color=shade(metal, 1.4))]


def sporter_stock(wood, drop=0.0, cheek=False, length=0.95):
    parts = [box("Stock", length, 0.22, 0.12, -0.58 - length / 2, -0.06 - drop / 2, color=wood, tilt=-4 * (drop > 0)),
             box("Butt", 0.10, 0.36, 0.13, -1.08 - length / 2 + 0.48, -0.10 - drop, color=shade(wood, 0.6)),
             box("Grip", 0.14, 0.30, 0.10, -0.55, -0.20, color=wood, tilt=-18)]
    if cheek:
        parts.append(box("Cheek", 0.45, 0.08, 0.13, -1.1, 0.08, color=shade(wood, 1.1)))
    return parts


def design(i):
    wood, metal = WOODS[i], METALS[i]
    if i == 0:  # HUNTER 22: a slim, light sporter with a small scope
        return (sporter_stock(wood, length=0.85) + action(metal, 0.6, (0.12, 0.12)) +
                [box("Forend", 0.65, 0.12, 0.10, 0.5, -0.03, color=wood)] +
                barrel(1.2, 0.05, muzzle=1.2, color=metal) + scope(0.5, 0.08, -0.12, 0.22))
    if i == 1:  # RANGER .243: a long varmint barrel, Monte Carlo cheek piece
        return (sporter_stock(wood, cheek=True) + action(metal) +
                [box("Forend", 0.8, 0.14, 0.12, 0.55, -0.04, color=wood)] +
                barrel(1.55, 0.07, color=metal) + scope(0.62, 0.1, -0.1))
    if i == 2:  # TRAIL .270: a slim grey mountain stock, fluted barrel, compact scope
        flutes = [box("Flute%d" % k, 0.9, 0.012, 0.075, 0.85, BORE_U + 0.03 * (1 if k else -1), color=shade(metal, 0.6))
                  for k in range(2)]
        return (sporter_stock(wood, length=0.9) + action(metal, 0.7, (0.2, 0.16)) +
                [box("Forend", 0.72, 0.12, 0.11, 0.52, -0.04, color=wood)] +
                barrel(1.35, 0.065, color=metal) + flutes + scope(0.5, 0.095, -0.12))
    if i == 3:  # STALKER 30-06: classic walnut with a black forend tip, large objective
        return (sporter_stock(wood, cheek=True) + action(metal) +
                [box("Forend", 0.7, 0.15, 0.12, 0.5, -0.04, color=wood),
                 box("ForendTip", 0.12, 0.15, 0.125, 0.91, -0.04, color=[0.05, 0.05, 0.05, 1])] +
                barrel(1.45, 0.075, color=metal) + scope(0.7, 0.11, -0.1, bell=1.8))
    if i == 4:  # TIMBER .308: a short forest carbine, straight stock, lever loop and tube magazine
        return ([box("Stock", 0.85, 0.2, 0.12, -1.0, -0.08, color=wood, tilt=-6),
                 box("Butt", 0.1, 0.34, 0.13, -1.45, -0.16, color=shade(wood, 0.6)),
                 box("Grip", 0.16, 0.2, 0.1, -0.52, -0.1, color=wood, tilt=-10)] +
                action(metal, 0.65, (0.1, 0.06)) +
                [box("LeverLoop", 0.32, 0.04, 0.04, -0.4, -0.3, color=metal),
                 box("LeverFront", 0.04, 0.2, 0.04, -0.24, -0.2, color=metal),
                 box("Forend", 0.55, 0.13, 0.11, 0.4, -0.04, color=wood),
                 tube("TubeMag", 0.9, 0.05, 0.6, -0.02, color=metal),
                 box("BarrelBand", 0.05, 0.14, 0.11, 0.95, 0.02, color=metal)] +
                barrel(1.0, 0.075, color=metal, muzzle=1.1) + scope(0.42, 0.1, -0.14, 0.22))
    if i == 5:  # SAVANNA .375: a safari rifle: heavy barrel, express sights, sling swivel, low scope
        return (sporter_stock(wood, drop=0.04) + action(metal, 0.8, (0.16, 0.18)) +
                [box("Forend", 0.75, 0.16, 0.13, 0.52, -0.05, color=wood),
                 box("ExpressSight", 0.12, 0.07, 0.06, 0.6, BORE_U + 0.07, color=metal),
                 box("FrontSight", 0.05, 0.08, 0.03, 1.55, BORE_U + 0.07, color=metal),
                 post("Swivel", 0.14, 0.04, 1.2, -0.02, color=metal)] +
                barrel(1.4, 0.095, color=metal, muzzle=1.3) + scope(0.42, 0.11, -0.16, 0.22))
    if i == 6:  # NORDIC 6.5: a pale laminate thumbhole stock and a suppressor
        return ([box("Stock", 0.5, 0.28, 0.12, -1.3, -0.06, color=wood),
                 box("StockTop", 0.45, 0.07, 0.12, -0.82, 0.06, color=wood),
                 box("StockBottom", 0.45, 0.08, 0.12, -0.82, -0.2, color=wood),
                 box("Butt", 0.1, 0.38, 0.13, -1.58, -0.08, color=shade(wood, 0.7)),
                 box("Grip", 0.14, 0.28, 0.1, -0.58, -0.16, color=wood, tilt=-12)] +
                action(metal, 0.7, (0.14, 0.14)) +
                [box("Forend", 0.7, 0.15, 0.12, 0.5, -0.04, color=wood),
                 tube("Suppressor", 0.42, 0.14, 1.62, BORE_U, color=[0.12, 0.12, 0.13, 1])] +
                barrel(1.2, 0.065, color=metal, muzzle=1.0) + scope(0.6, 0.1, -0.12))
    if i == 7:  # GHOST .338: a black tactical chassis: skeleton stock, rail, suppressor, bipod
        return ([box("StockBar", 0.75, 0.05, 0.06, -1.05, 0.02, color=metal),
                 box("StockLower", 0.6, 0.05, 0.06, -1.1, -0.2, color=metal),
                 box("Butt", 0.08, 0.36, 0.12, -1.44, -0.08, color=wood),
                 box("CheekRest", 0.3, 0.07, 0.1, -1.15, 0.08, color=wood),
                 box("Grip", 0.13, 0.3, 0.09, -0.55, -0.2, color=wood, tilt=-22)] +
                action(metal, 0.8, (0.12, 0.28)) +
                [box("Chassis", 0.85, 0.16, 0.13, 0.6, -0.01, color=metal),
                 box("Rail", 1.2, 0.04, 0.07, 0.2, 0.16, color=shade(metal, 1.6)),
                 tube("Suppressor", 0.5, 0.15, 1.8, BORE_U, color=metal),
                 post("BipodLeft", 0.4, 0.035, 0.95, -0.26, -0.06, color=metal, tilt=14),
                 post("BipodRight", 0.4, 0.035, 0.95, -0.26, 0.06, color=metal, tilt=14)] +
                barrel(1.35, 0.075, color=metal, muzzle=1.0) + scope(0.78, 0.11, -0.05, 0.26, bell=1.7))
    if i == 8:  # TITAN .416: heavy, olive synthetic, muzzle brake, bipod, big scope
        return (sporter_stock(wood, drop=0.02, cheek=True, length=1.0) + action(metal, 0.8, (0.18, 0.2)) +
                [box("Forend", 0.85, 0.18, 0.14, 0.58, -0.05, color=wood),
                 box("Brake", 0.2, 0.13, 0.13, 1.93, BORE_U, color=metal),
                 post("BipodLeft", 0.44, 0.04, 0.95, -0.3, -0.07, color=metal, tilt=12),
                 post("BipodRight", 0.44, 0.04, 0.95, -0.3, 0.07, color=metal, tilt=12)] +
                barrel(1.62, 0.1, color=metal, muzzle=1.2) + scope(0.8, 0.12, -0.08, bell=1.8))
    if i == 9:  # MAMMOTH .458: a side-by-side double rifle: two barrels, a rib, open sights
        return (sporter_stock(wood, drop=0.05, length=0.9) +
                [box("Receiver", 0.45, 0.2, 0.2, -0.2, 0.02, color=metal),
                 box("Trigger", 0.22, 0.05, 0.05, -0.35, -0.13, color=metal),
                 box("Magazine", 0.12, 0.06, 0.08, -0.1, -0.1, color=shade(metal, 0.8)),
                 ball("Bolt", 0.09, -0.35, 0.12, 0, color=shade(metal, 1.4)),
                 box("Forend", 0.55, 0.12, 0.18, 0.35, -0.05, color=wood),
                 tube("BarrelLeft", 1.35, 0.085, 0.7, BORE_U, -0.045, color=metal),
                 tube("BarrelRight", 1.35, 0.085, 0.7, BORE_U, 0.045, color=metal),
                 box("Rib", 1.3, 0.03, 0.05, 0.7, BORE_U + 0.05, color=shade(metal, 1.3)),
                 box("ExpressSight", 0.1, 0.06, 0.08, 0.25, BORE_U + 0.08, color=metal),
                 box("FrontSight", 0.04, 0.07, 0.03, 1.33, BORE_U + 0.08, color=[0.9, 0.9, 0.85, 1]),
                 tube("Muzzle", 0.05, 0.19, 1.38, BORE_U, color=metal)])
    # ROYAL .50: a gold anti-materiel rifle: a massive brake, a carry handle, a big box magazine
    return ([box("Stock", 0.7, 0.26, 0.14, -1.1, -0.04, color=wood),
             box("Butt", 0.14, 0.42, 0.15, -1.48, -0.06, color=shade(wood, 0.6)),
             box("MonopodFoot", 0.06, 0.2, 0.06, -1.3, -0.26, color=metal),
             box("Grip", 0.15, 0.32, 0.11, -0.55, -0.21, color=wood, tilt=-20)] +
            action(metal, 1.0, (0.2, 0.3)) +
            [box("Shroud", 0.9, 0.2, 0.16, 0.65, 0.0, color=wood),
             box("CarryHandle", 0.35, 0.05, 0.05, 0.45, 0.36, color=metal),
             box("HandlePost", 0.05, 0.16, 0.05, 0.3, 0.26, color=metal),
             box("Brake", 0.3, 0.2, 0.2, 2.1, BORE_U, color=metal),
             box("BrakePort", 0.06, 0.22, 0.22, 2.05, BORE_U, color=shade(metal, 0.5)),
             post("BipodLeft", 0.5, 0.045, 1.05, -0.32, -0.08, color=metal, tilt=12),
             post("BipodRight", 0.5, 0.045, 1.05, -0.32, 0.08, color=metal, tilt=12)] +
            barrel(1.85, 0.11, color=metal, muzzle=1.3) + scope(0.85, 0.13, -0.1, 0.28, bell=1.8))


def bore_end(parts):
    """The front of the foremost part on the bore: where the flash belongs."""
    return max(p["at"][0] + p["dims"][0] / 2 for p in parts if p["kind"] in ("tube", "box") and abs(p["at"][1] - BORE_U) < 0.02)


def _shape(kind, size, color, center=None):
    c = {"type": "ShapeRenderer", "shape": kind, "size": [round(x, 4) for x in size], "color": color}
    if center is not None:
        c["center"] = [round(x, 4) for x in center]
    return c


def armory_parts(i):
    """The armory's model: forward is +x."""
    out = []
    for p in design(i):
        f, u, s = p["at"]
        o = {"name": p["name"], "position": [round(f, 4), round(u, 4), round(s, 4)]}
        if p["kind"] == "box":
            L, H, W = p["dims"]
            o["components"] = [_shape("Box", (L, H, W), p["color"])]
            if p["tilt"]:
                o["rotation"] = [0, 0, p["tilt"]]
        elif p["kind"] == "tube":
            L, D = p["dims"]
            o["components"] = [_shape("Cylinder", (D, L, D), p["color"])]
            o["rotation"] = [0, 0, 90]
        elif p["kind"] == "post":
            H, D = p["dims"]
            o["components"] = [_shape("Cylinder", (D, H, D), p["color"])]
            if p["tilt"]:
                o["rotation"] = [0, 0, p["tilt"]]
        else:
            d = p["dims"][0]
            o["components"] = [_shape("Sphere", (d, d, d), p["color"])]
        out.append(o)
    return out


def first_person(i, muzzle_z, scale=0.34):
    """The hunter's view of rifle i: forward is +z, the muzzle at z = muzzle_z (the flash's
    place), a third of the armory's size. Bolt and Magazine stay at the origin with their
    shapes offset, as the clips write their positions."""
    parts = design(i)
    front = bore_end(parts)
    k = scale

    def place(f, u, s):
        return [-s * k, u * k, (f - front) * k + muzzle_z]

    children = []
    for p in parts:
        f, u, s = p["at"]
        pos = place(f, u, s)
        moved = p["name"] in ("Bolt", "Magazine")
        o = {"name": p["name"]}
        if p["kind"] == "box":
            L, H, W = p["dims"]
            size, rot = (W * k, H * k, L * k), ([-p["tilt"], 0, 0] if p["tilt"] else None)
            kind = "Box"
        elif p["kind"] == "tube":
            L, D = p["dims"]
            size, rot, kind = (D * k, L * k, D * k), [90, 0, 0], "Cylinder"
        elif p["kind"] == "post":
            H, D = p["dims"]
            size, rot, kind = (D * k, H * k, D * k), ([-p["tilt"], 0, 0] if p["tilt"] else None), "Cylinder"
        else:
            d = p["dims"][0] * k
            size, rot, kind = (d, d, d), None, "Sphere"
        if moved:
            o["position"] = [0, 0, 0]
            o["components"] = [_shape(kind, size, p["color"], center=pos)]
        else:
            o["position"] = [round(x, 4) for x in pos]
            o["components"] = [_shape(kind, size, p["color"])]
            if rot:
                o["rotation"] = rot
        children.append(o)
    return children


def rewrite_player():
    path = os.path.join(ROOT, "assets", "templates", "weapon", "player.json")
    with open(path) as f:
        player = json.load(f)
    guns = [c for c in player["children"] if any(k["type"] == "Gun" for k in c.get("components", []))]
    assert len(guns) == 11, "player.json should hold eleven rifles"
    for i, g in enumerate(guns):
        grip = next(c for c in g["children"] if c["name"] == "Grip")
        muzzle = next(c for c in grip["children"] if c["name"] == "Muzzle")
        model = next(c for c in grip["children"] if c["name"] == "Model")
        model.pop("components", None)  # the model is its parts; it only carries the clips' motion
        model["children"] = first_person(i, muzzle["position"][2])
    with open(path, "w") as f:
        json.dump(player, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    rewrite_player()
