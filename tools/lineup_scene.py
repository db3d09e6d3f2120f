#!/usr/bin/env python3
"""Writes a data folder that shows every species side by side, for looking at them:
    python3 tools/lineup_scene.py /tmp/lineup [snow|grass] [dead]
    ./build/release/src/app/wildscope shot --assets /tmp/lineup --scene 0 --frames 30 --out lineup.png
The folder links the game's own assets and adds one scene (build index 0): the species in two
rows on flat ground, seen from the side, on snow or grass; with "dead" each is killed on the
first frame, so a shot after 2 s shows them lying.
"""
import json
import os
import sys

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
SPECIES = ["stag", "deer", "baby_deer", "moose", "zebra", "lion", "lioness", "wolf", "white_puma", "black_puma",
           "bear", "elephant", "rhino", "crocodile", "triceratops"]


def main():
    out = sys.argv[1]
    ground = sys.argv[2] if len(sys.argv) > 2 else "grass"
    dead = "dead" in sys.argv[3:]
    # "row0" / "row1": the camera close on the first or the second row.
    cam = ([3, 3.2, -15], 50)
    if "row0" in sys.argv[3:]:
        cam = ([2.5, 1.6, -5], 58)
    if "row1" in sys.argv[3:]:
        cam = ([-3, 2.2, 4], 58)
    # "only=NAME": that species alone, close up.
    only = [a[5:] for a in sys.argv[3:] if a.startswith("only=")]
    if only:
        cam = ([-5.5, 1.4, 1.0], 50)
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    for name in os.listdir(ASSETS):
        if name != "scenes" and not os.path.exists(os.path.join(out, name)):
            os.symlink(os.path.join(ASSETS, name), os.path.join(out, name))
    snow = ground == "snow"
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": cam[0], "rotation": [6, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": cam[1], "farClipPlane": 800}]},
        {"name": "Sky", "components": [{"type": "Sky", "zenith": [0.45, 0.58, 0.75, 1], "horizon": [0.86, 0.9, 0.95, 1],
                                        "fogDensity": 0.004}]},
        {"name": "Ground", "position": [0, 0, 0], "components": [
            {"type": "TerrainCollider", "samplesX": 3, "samplesZ": 3, "spacing": 100, "heightScale": 1, "heights": [0] * 9},
            {"type": "TerrainPaint", "low": [0.88, 0.91, 0.96, 1] if snow else [0.36, 0.52, 0.24, 1],
             "high": [0.95, 0.97, 1, 1] if snow else [0.5, 0.55, 0.3, 1]}]},
    ]
    x, row = -8.0, 0
    widths = {"elephant": 3.5, "triceratops": 4, "rhino": 3, "moose": 3, "bear": 3, "crocodile": 3}
    for i, sp in enumerate(only or SPECIES):
        if i == 8:
            x, row = -9.0, 1
        w = widths.get(sp, 2.2)
        o = {"name": sp, "template": "animals/" + sp, "position": [x + w / 2, 0, 6 + row * 8], "rotation": [0, 90, 0]}
        if dead:
            o["components"] = [{"type": "DamageManager", "hp": 0}]
        objects.append(o)
        x += w + 0.6
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    with open(os.path.join(out, "scenes", "lineup.json"), "w") as f:
        json.dump({"name": "Lineup", "objects": objects}, f, indent=1)
    with open(os.path.join(out, "scenes", "build.json"), "w") as f:
        json.dump({"scenes": [{"name": "Lineup", "file": "lineup.json"}]}, f, indent=1)


if __name__ == "__main__":
    main()
